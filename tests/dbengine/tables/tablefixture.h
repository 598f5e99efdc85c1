// Shared fixture of the table tests: a fresh database folder per test, and table files of older layouts
// written through the engine (the layouts a table's load must bring up to date).
#pragma once

#include "core/folders.h"
#include "dbengine/dstable/dstable.h"
#include "dbengine/tables/tablebase.h"
#include "tests/support/database_fixture.h"
#include "tests/support/table_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class TableTest : public DatabaseFolderTest
{
protected:
    void TearDown() override { SetAppendWriteFailuresForTesting(0); }

    static wxString DbPath(const wxString& name) { return GetDatabaseDir() + name; }
    static std::string DbFile(const wxString& name) { return std::string(DbPath(name).utf8_str()); }
    static tablebytes::Bytes Bytes(const wxString& name) { return tablebytes::ReadFile(DbFile(name)); }
};

// One column of a file written by an older version.
struct OldColumn
{
    const wchar_t* name;
    int type;
    int size; // width for FT_TEXT, bytes for FT_BYTES, ignored otherwise
};

// Writes a table file with these columns and `rows` records; fill(table, row) sets the fields of each.
inline void WriteOldTable(const wxString& path, const std::vector<OldColumn>& columns, int rows,
                          const std::function<void(TDSTable&, int)>& fill)
{
    TDSTable table;
    ASSERT_TRUE(table.Create(path));
    ASSERT_TRUE(table.Open());
    for (const OldColumn& column : columns)
        ASSERT_TRUE(table.AddField(column.name, column.type, column.size > 0 ? column.size : 8));
    for (int row = 0; row < rows; ++row)
    {
        ASSERT_TRUE(table.Append());
        fill(table, row);
        ASSERT_TRUE(table.Update());
    }
    table.Close();
}

inline short Col(const TDSTable& table, const wchar_t* name)
{
    return static_cast<short>(table.FindField(name));
}

// The column names of a table file, in file order.
inline std::vector<wxString> ColumnsOf(const wxString& path)
{
    TDSTable table;
    std::vector<wxString> names;
    if (!table.Open(path))
        return names;
    for (int i = 0; i < table.GetFieldCount(); ++i)
        names.push_back(table.GetFieldName(static_cast<short>(i)));
    return names;
}

inline int RecordsIn(const wxString& path)
{
    TDSTable table;
    return table.Open(path) ? table.GetRecordCount() : -1;
}
