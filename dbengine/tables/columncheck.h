// The column check of the seven tables by file: which table file a failed load stopped at because a
// column name was damaged (see tablebase.h).
#pragma once

#include <wx/string.h>

// True when `path` is the file of one of the seven tables, opens, and holds damaged columns for that
// table. The file is opened and closed; no column is changed.
bool HasDamagedTableColumns(const wxString& path);
