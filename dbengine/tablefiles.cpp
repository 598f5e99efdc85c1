// The table files as files: names, presence and the first that does not open.
#include "dbengine/tablefiles.h"

#include "core/folders.h"
#include "dbengine/dstable/dstable.h"
#include "dbengine/tables/columncheck.h"
#include "dbengine/tables/tablelist.h"

#include <sys/stat.h>

namespace
{
// True when something stands under `path` (a dangling link counts).
bool IsThere(const wxString& path)
{
    struct stat st;
    return lstat(path.fn_str(), &st) == 0;
}
} // namespace

wxArrayString GetTableFileNames()
{
    wxArrayString names;
    for (const char* name : kTableFileNames)
        names.Add(name);
    return names;
}

void SortTableFiles(wxArrayString& present, wxArrayString& missing)
{
    for (const char* name : kTableFileNames)
        (IsThere(GetDatabaseDir() + name) ? present : missing).Add(name);
}

wxString FindDamagedTableFile()
{
    const wxString folder = GetDatabaseDir();
    for (const TTableId id : kTableLoadOrder)
    {
        const wxString path = folder + kTableFileNames[id];
        if (!IsThere(path))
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
