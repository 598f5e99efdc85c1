// Page breaks of long printed HTML in time that follows the page, not the document.
//
// The toolkit finds each page break of a printout by asking every cell of the document whether the
// break crosses it, so the preview of a document of P pages and C cells costs P x C: the journal of
// 20,000 operations (2,329 pages) took over a minute, its preview blank all the while. A document that
// went through WrapForPaging has its body in a container of its own kind, whose search asks only the
// cells a break crosses, each by the toolkit's own rule: the same breaks (the tests compare them
// with the toolkit's on the document as it was), found in time that follows the cells on the break.
#pragma once

#include <wx/string.h>

// `html` with the content of its body (all of it when it has no body) inside the paging container.
// The layout is the same; a browser ignores the container's tag.
wxString WrapForPaging(const wxString& html);
