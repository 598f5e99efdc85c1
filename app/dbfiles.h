// Clearing the database: the seven table files set aside and replaced by new, empty tables. The files'
// names and the first damaged one come from the facade (dbengine/tablefiles.h).
//
// Clearing, in this order, so that it never leaves half a database:
//   1. the database is closed and every table file present is renamed to "<name>.cleared";
//   2. the database is opened anew, which creates the seven tables empty;
//   3. the set-aside files are deleted.
// When step 1 or 2 fails, the new files are removed, the old ones are renamed back and the database
// is opened on them: the old database is back, whole. A crash inside the steps leaves the old files
// beside the folder's tables under their ".cleared" names.
#pragma once

#include "dbengine/tablefiles.h"

#include <wx/string.h>

enum ClearResult
{
    CLEAR_DONE,       // the database is new, empty and open
    CLEAR_LEFTOVER,   // as CLEAR_DONE, but an old file could not be deleted (it is named)
    CLEAR_KEPT,       // nothing was cleared: the old database is open again (the failing file is named)
    CLEAR_NO_DATABASE // nothing was cleared and the old database could not be opened again
};

// Clears the database as described above. `problem` receives the path of the file that failed.
// REQUIRES: nothing holds a record of the open database any more.
ClearResult ClearDatabaseFiles(wxString& problem);
