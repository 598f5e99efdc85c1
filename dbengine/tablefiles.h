// The seven table files of the database folder as files, for the start-up checks and the clearing of
// the database: their names, which of them are there, and the first one that does not open.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The bare file names of the tables, in TTableId order ("account.table" ... "operation.table").
wxArrayString GetTableFileNames();

// The table files of the database folder as present (a link or anything else by that name counts) or
// missing, each list in TTableId order.
void SortTableFiles(wxArrayString& present, wxArrayString& missing);

// The full path of the first table file, in the order OpenDatabase loads them, that exists but does
// not open as a table or holds damaged columns; empty when every present file opens. Used to say which
// file failed after OpenDatabase returned false (the database must be closed).
wxString FindDamagedTableFile();
