// Temporary files the program leaves behind only when it is killed or the machine stops: they are
// removed at start-up, while the instance lock is held, so that no running copy still needs them.
// Each is recognised by the exact form of its name, nothing else is touched:
//   - in the database folder, a table rewrite's "<table>.rewrite-XXXXXX" and a restore's copies
//     ".<table>.restore-XXXXXX" (also with a rewrite's ".rewrite-XXXXXX" behind), <table> being one
//     of the seven table file names;
//   - in the backup folder, a backup's ".YYYY-MM-DD.zip.part-XXXXXX";
//   - in the resources folder, a new database's folder "database.new-XXXXXX" with its files.
// The database folder's are left while the engine's journal holds a change to complete (a power cut's
// journal may name a restore's copies: the open of the database completes it, and the next start
// removes what is left).
// X stands for a letter or digit, Y, M and D for digits. Only plain files (and that folder) are
// removed; links are never followed.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Removes the leftovers of the three folders (each path ending with a separator); returns the paths
// removed.
wxArrayString RemoveLeftoverFiles(const wxString& resourcesDir, const wxString& databaseDir,
                                  const wxString& backupDir);
