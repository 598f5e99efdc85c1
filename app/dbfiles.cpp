/*
 * Swaps the table files for empty ones by renaming, with the list of paths moved so far as the
 * undo record. A failure after the first rename goes through PutBack, whose result picks between
 * CLEAR_KEPT and CLEAR_NO_DATABASE. The database is closed first, so that it does not hold the
 * files while the journal is discarded and the tables are renamed.
 */
#include "app/dbfiles.h"

#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable_transaction.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

namespace
{
const char* const kClearedSuffix = ".cleared";

// Puts the set-aside files back over whatever stands in their place, then opens the database.
bool PutBack(const std::vector<wxString>& moved)
{
    for (const wxString& path : moved)
        wxRenameFile(path + kClearedSuffix, path, true);
    return OpenDatabase();
}

// PutBack overwrites only the paths that were moved, so a new table that had no old file must be
// deleted here.
void RemoveNewTables(const wxString& folder)
{
    for (const wxString& name : GetTableFileNames())
        if (wxFileName::FileExists(folder + name))
            wxRemoveFile(folder + name);
}
} // namespace

ClearResult ClearDatabaseFiles(wxString& problem)
{
    wxLogNull quiet;
    const wxString folder = GetDatabaseDir();
    CloseDatabase();
    if (!TDSTransaction::Discard(folder)) // nothing of it may roll over the new tables
    {
        problem = folder + TDSTransaction::kJournalName;
        return OpenDatabase() ? CLEAR_KEPT : CLEAR_NO_DATABASE;
    }

    std::vector<wxString> moved;
    for (const wxString& name : GetTableFileNames())
    {
        const wxString path = folder + name;
        if (!wxFileName::Exists(path))
            continue;
        if (!wxRenameFile(path, path + kClearedSuffix, true))
        {
            problem = path;
            return PutBack(moved) ? CLEAR_KEPT : CLEAR_NO_DATABASE;
        }
        moved.push_back(path);
    }

    if (!OpenDatabase())
    {
        // Asked while the files that failed to open are still in place, before RemoveNewTables
        // deletes them.
        problem = FindDamagedTableFile();
        if (problem.empty())
            problem = folder;
        RemoveNewTables(folder);
        return PutBack(moved) ? CLEAR_KEPT : CLEAR_NO_DATABASE;
    }

    ClearResult result = CLEAR_DONE;
    for (const wxString& path : moved)
        if (!wxRemoveFile(path + kClearedSuffix))
        {
            problem = path + kClearedSuffix;
            result = CLEAR_LEFTOVER;
        }
    return result;
}
