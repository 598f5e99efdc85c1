// A damaged file of every table: the load fails and the file stays byte-identical (never replaced by an
// empty table), with nothing else left in the folder.
#include "dbengine/tables/accounttable.h"
#include "dbengine/tables/billtable.h"
#include "dbengine/tables/budgettable.h"
#include "dbengine/tables/eventtable.h"
#include "dbengine/tables/familytable.h"
#include "dbengine/tables/moneytable.h"
#include "dbengine/tables/operationtable.h"
#include "tests/dbengine/tables/tablefixture.h"

#include <wx/dir.h>

#include <functional>

namespace
{

using tablebytes::Bytes;
using tablebytes::Header;

template <class Table> bool LoadFresh()
{
    Table table;
    return table.Load();
}

struct TableKind
{
    const wchar_t* file;
    std::function<bool()> load;
};

const TableKind kTables[] = {
    {L"account.table", LoadFresh<CAccountTable>}, {L"bill.table", LoadFresh<CBillTable>},
    {L"money.table", LoadFresh<CMoneyTable>},     {L"operation.table", LoadFresh<COperationTable>},
    {L"event.table", LoadFresh<CEventTable>},     {L"family.table", LoadFresh<CFamilyTable>},
    {L"budget.table", LoadFresh<CBudgetTable>},
};

// One column UID and the given number of records claimed in the header, `present` of them in the file.
Bytes ShortOfRecords(int claimed, int present)
{
    tablebytes::Writer w = Header('d', 1, claimed);
    tablebytes::Descriptor(w, FT_INT, 4, 0, "UID");
    for (int i = 0; i < present; ++i)
        w.I32(i);
    return w.Get();
}

struct Damage
{
    const char* what;
    Bytes bytes;
};

std::vector<Damage> Damages()
{
    tablebytes::Writer foreign;
    foreign.Text("NOTATABLE, just some text that happens to be here", 50);
    tablebytes::Writer version = Header('z', 0, 0);
    tablebytes::Writer negative = Header('d', -1, 0);
    tablebytes::Writer oldShort = Header('c', 1, 3);
    tablebytes::Descriptor(oldShort, FT_MONEY, 8, 0, "UID");
    return {
        {"empty file", {}},
        {"wrong magic", foreign.Get()},
        {"unknown version", version.Get()},
        {"negative column count", negative.Get()},
        {"records missing", ShortOfRecords(5, 2)},
        {"old version cut short", oldShort.Get()},
    };
}

std::vector<wxString> FolderEntries()
{
    std::vector<wxString> names;
    wxDir dir(GetDatabaseDir());
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}

using TableDamageTest = TableTest;

TEST_F(TableDamageTest, EveryTableRefusesADamagedFileAndLeavesItAsItWas)
{
    for (const TableKind& kind : kTables)
    {
        for (const Damage& damage : Damages())
        {
            ASSERT_TRUE(tablebytes::WriteFile(DbFile(kind.file), damage.bytes));
            EXPECT_FALSE(kind.load()) << kind.file << ": " << damage.what;
            EXPECT_EQ(Bytes(kind.file), damage.bytes) << kind.file << ": " << damage.what;
            EXPECT_EQ(FolderEntries(), std::vector<wxString>{kind.file}) << kind.file << ": " << damage.what;
        }
        ASSERT_TRUE(wxRemoveFile(DbPath(kind.file)));
        EXPECT_TRUE(kind.load()) << kind.file << " is created when absent";
        ASSERT_TRUE(wxRemoveFile(DbPath(kind.file)));
    }
}

// A UID held by two records (what a delete cut short left in older versions) is refused, not shown
// twice.
TEST_F(TableDamageTest, EveryTableRefusesAUidHeldTwice)
{
    for (const TableKind& kind : kTables)
    {
        ASSERT_TRUE(kind.load()) << kind.file;
        TDSTable table;
        ASSERT_TRUE(table.Open(DbPath(kind.file)));
        const short uid = static_cast<short>(table.FindField(L"UID"));
        for (int copy = 0; copy < 2; ++copy)
        {
            ASSERT_TRUE(table.Append());
            ASSERT_TRUE(table.SetInt(uid, 7));
            ASSERT_TRUE(table.Update());
        }
        table.Close();
        EXPECT_FALSE(kind.load()) << kind.file;
        ASSERT_TRUE(wxRemoveFile(DbPath(kind.file)));
    }
}

} // namespace
