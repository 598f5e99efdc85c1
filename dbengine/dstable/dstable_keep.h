// Keeping the original of a table file that a whole-file rewrite (an upgrade or a column change) is
// about to replace, and the list of originals kept in this process, for the program to tell the user.
// Internal to the engine.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace dstable
{

// Keeps the file at path beside it as "<path>.<tag>" ("-2", "-3" ... appended when that name is
// taken): a hard link, or a copy flushed to disk where links are not possible. The kept name is
// added to the list below. Once a path's original is kept, later calls for it keep nothing more until
// the list is taken (an upgrade and the column changes of one load keep the first original only).
// False, nothing kept, when neither works.
bool KeepOriginal(const wxString& path, const wxString& tag);

// The originals kept since the last call, in the order they were kept; the list is emptied.
wxArrayString TakeKeptOriginals();

} // namespace dstable
