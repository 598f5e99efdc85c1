// Saving a report as an HTML file, as every file the user saves is (core/textfile.h; its test seam
// makes the write fail): through a temporary file beside the target, read back and renamed over it, so
// that a failure or a crash never leaves a damaged or half-written file; a link keeps pointing at the
// saved file.
#pragma once

#include <wx/string.h>

// REQUIRES: `path` names a file in an existing folder.
// Writes `html` as UTF-8 without a byte-order mark to `path`, replacing an existing file (whose access
// rights the new one takes). False, with `path` untouched and no temporary file left, when any step fails.
bool SaveReportFile(const wxString& path, const wxString& html);
