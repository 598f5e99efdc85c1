#include "app/dbfiles.h"

#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable.h"
#include "dbengine/dstable/dstable_transaction.h"
#include "dbengine/tables/columncheck.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <vector>

namespace
{
const char* const kClearedSuffix = ".cleared";

// The order in which OpenDatabase loads the tables.
const char* const kLoadOrder[] = {"family.table", "money.table",     "bill.table",  "account.table",
                                  "event.table",  "operation.table", "budget.table"};

// Puts the set-aside files back over whatever stands in their place, then opens the database.
bool PutBack(const std::vector<wxString>& moved)
{
    for (const wxString& path : moved)
        wxRenameFile(path + kClearedSuffix, path, true);
    return OpenDatabase();
}

void RemoveNewTables(const wxString& folder)
{
    for (const wxString& name : GetTableFileNames())
        if (wxFileName::FileExists(folder + name))
            wxRemoveFile(folder + name);
}
} // namespace

wxArrayString GetTableFileNames()
{
    wxArrayString names;
    for (const char* name : {"account.table", "bill.table", "budget.table", "event.table", "family.table",
                             "money.table", "operation.table"})
        names.Add(name);
    return names;
}

wxString FindDamagedTableFile()
{
    const wxString folder = GetDatabaseDir();
    for (const char* name : kLoadOrder)
    {
        const wxString path = folder + name;
        struct stat st;
        if (lstat(path.fn_str(), &st) != 0) // a dangling link is there, and does not open
            continue;
        TDSTable table;
        if (!table.Open(path))
            return path;
        table.Close();
        if (HasDamagedTableColumns(path))
            return path;
    }
    return wxString();
}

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
