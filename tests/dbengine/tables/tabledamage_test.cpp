// A damaged file of every table: the load fails and the file stays byte-identical (never replaced by an
// empty table), with nothing else left in the folder. A changed byte in the header of a file the program
// wrote: a damaged column name or an unknown type is refused; a missing or an extra column alone is not.
#include "dbengine/tables/accounttable.h"
#include "dbengine/tables/billtable.h"
#include "dbengine/tables/budgettable.h"
#include "dbengine/tables/eventtable.h"
#include "dbengine/tables/familytable.h"
#include "dbengine/tables/moneytable.h"
#include "dbengine/tables/operationtable.h"
#include "library/md5.h"
#include "tests/dbengine/tables/tablefixture.h"

#include <wx/dir.h>

#include <functional>

namespace
{

using tablebytes::Bytes;
using tablebytes::Header;

// Damages table files in the database folder and checks that loading refuses them without touching
// the folder. Each load runs on a newly built table object, so its result depends on the file
// alone. One group of tests writes small broken files byte by byte; another lets the program write
// real tables and then changes one header byte or edits the columns through the engine. The checks
// compare the load's result, the bytes of the file and often the folder listing, and files are
// removed or restored between rounds so that one case does not affect the next.
template <class Table> bool LoadFresh()
{
    Table table;
    return table.Load();
}

// The tables are unrelated types here, so each is reduced to its file name and a function that
// loads it. That lets one loop run the same checks on all seven.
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
    // ShortOfRecords(5, 2) claims five 4-byte records, 20 bytes, but writes only 8. The header and
    // the descriptor agree with each other, which leaves the missing records as the fault.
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

// Each entry is meant to fail at a different point: no header at all, the magic, the version, the
// column count, then the length of the record data.
std::vector<Damage> Damages()
{
    tablebytes::Writer foreign;
    foreign.Text("NOTATABLE, just some text that happens to be here", 50);
    tablebytes::Writer version = Header('z', 0, 0);
    tablebytes::Writer negative = Header('d', -1, 0);
    // Claims three records in the older version 'c' and writes none, so a file that would need
    // converting is also checked for length.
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
    // wxDir lists hidden entries and folders too by default, so a leftover temporary file or
    // backup would show up in the comparison.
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
            // Each round overwrites the file of the round before, so no cleaning up is needed
            // between damages of the same table.
            ASSERT_TRUE(tablebytes::WriteFile(DbFile(kind.file), damage.bytes));
            EXPECT_FALSE(kind.load()) << kind.file << ": " << damage.what;
            EXPECT_EQ(Bytes(kind.file), damage.bytes) << kind.file << ": " << damage.what;
            EXPECT_EQ(FolderEntries(), std::vector<wxString>{kind.file}) << kind.file << ": " << damage.what;
        }
        // Absent and damaged must be told apart: an absent file is created and loads, while even
        // an empty file of zero bytes is refused.
        ASSERT_TRUE(wxRemoveFile(DbPath(kind.file)));
        EXPECT_TRUE(kind.load()) << kind.file << " is created when absent";
        // The next table expects to find its own file alone in the folder.
        ASSERT_TRUE(wxRemoveFile(DbPath(kind.file)));
    }
}

// Every table written by the program, with an event that has a next date, a user with a password and
// a plan.
void WriteRealTables()
{
    // Loading an absent table creates its file, so this leaves all seven in the folder before any
    // of them gets content.
    for (const TableKind& kind : kTables)
        ASSERT_TRUE(kind.load()) << kind.file;
    CEventTable events;
    ASSERT_TRUE(events.Load());
    TEvent* event = events.New();
    ASSERT_NE(event, nullptr);
    event->NEXT = wxDateTime(1, wxDateTime::Mar, 2031);
    ASSERT_TRUE(events.Update(event));
    CFamilyTable family;
    ASSERT_TRUE(family.Load());
    // A new family table already holds a user, so none has to be added here.
    TUser* user = family.GetItem(0);
    ASSERT_NE(user, nullptr);
    user->PASSWD = GetMD5Hash(L"secret");
    ASSERT_TRUE(family.Update(user));
    CBudgetTable budget;
    ASSERT_TRUE(budget.Load());
    // plan is a copy, so the changed PROFIT reaches the file only through Save, which returns -1
    // on failure.
    TBudget plan = budget.Find(2030, 7);
    plan.PROFIT[0] = 12345;
    ASSERT_NE(budget.Save(plan), -1);
}

// Offsets inside one column descriptor. The type is stored low byte first, so changing this one
// byte turns a small type number into another.
const size_t kTypeByte = 0;
const size_t kNameByte = 12;

// The bytes of the file with one byte of a column's descriptor changed.
Bytes WithHeaderByte(const wxString& file, const char* column, size_t byte, unsigned char value)
{
    Bytes bytes = tablebytes::ReadFile(std::string((GetDatabaseDir() + file).utf8_str()));
    // The column count is the little-endian number at bytes 10 to 13 of the file header.
    const int32_t count = int32_t(bytes[10] | bytes[11] << 8 | bytes[12] << 16 | bytes[13] << 24);
    for (int32_t i = 0; i < count; ++i)
    {
        const size_t at = size_t(TDSTable::kHeaderLength) + size_t(TDSTable::kDescriptorLength) * size_t(i);
        // The stored name ends at its NUL, so the comparison is with the whole name and not a
        // prefix.
        if (std::string(reinterpret_cast<const char*>(&bytes[at + kNameByte])) == column)
        {
            bytes[at + byte] = value;
            return bytes;
        }
    }
    // Reached when the column is not found. The test is marked as failed but goes on with
    // unchanged bytes, as this function has to return a value and cannot use ASSERT.
    ADD_FAILURE() << "no column " << column;
    return bytes;
}

struct HeaderChange
{
    const wchar_t* file;
    const char* column;
    // Counted from the start of the column's descriptor, not of the file; hence kNameByte + 3 for
    // the fourth letter of a name.
    size_t byte;
    unsigned char value;
    const char* what;
};

std::vector<HeaderChange> RefusedChanges()
{
    // The third entry puts 0xD0 before the 'A' of PASSWD; 0xD0 opens a two-byte letter and 'A'
    // cannot complete it. The fourth makes two columns carry the same name.
    std::vector<HeaderChange> changes = {
        {L"event.table", "NEXT", kNameByte + 3, 'X', "NEXT named NEXX"},
        {L"family.table", "PASSWD", kNameByte + 5, 'X', "PASSWD named PASSWX"},
        {L"family.table", "PASSWD", kNameByte, 0xD0, "PASSWD named with a byte that is not UTF-8"},
        {L"event.table", "COND1", kNameByte + 4, '2', "COND1 named as COND2 beside it"},
        {L"event.table", "TYPE", kTypeByte, 9, "TYPE of the unknown type 9"},
        {L"budget.table", "ARTICLE", kTypeByte, 9, "ARTICLE of the unknown type 9"},
    };
    for (const TableKind& kind : kTables)
        changes.push_back({kind.file, "UID", kTypeByte, 0x7F, "UID of the unknown type 127"});
    return changes;
}

TEST_F(TableDamageTest, ADamagedColumnNameOrTypeIsRefusedAndNothingIsRewritten)
{
    WriteRealTables();
    const std::vector<wxString> tables = FolderEntries();
    // Empties the list that earlier loads may have added to, so the check in the loop speaks only
    // for the damaged load.
    TDSTable::TakeKeptOriginals();
    for (const HeaderChange& change : RefusedChanges())
    {
        const tablebytes::Bytes original = Bytes(change.file);
        const tablebytes::Bytes damaged =
            WithHeaderByte(change.file, change.column, change.byte, change.value);
        ASSERT_TRUE(tablebytes::WriteFile(DbFile(change.file), damaged));
        // The result is used without a check against the end, so every file named in
        // RefusedChanges must also be in kTables.
        const TableKind* kind =
            std::find_if(std::begin(kTables), std::end(kTables),
                         [&](const TableKind& k) { return wxString(k.file) == change.file; });
        EXPECT_FALSE(kind->load()) << change.what;
        EXPECT_EQ(Bytes(change.file), damaged) << change.what;
        EXPECT_EQ(FolderEntries(), tables) << change.what;
        EXPECT_TRUE(TDSTable::TakeKeptOriginals().empty()) << change.what;
        // Several changes hit the same file, and each must start from the intact one or its damage
        // would add to the last.
        ASSERT_TRUE(tablebytes::WriteFile(DbFile(change.file), original));
    }
}

TEST_F(TableDamageTest, AMissingColumnAloneIsAddedAndAnExtraColumnAloneIsKept)
{
    WriteRealTables();
    {
        TDSTable table; // as a version before NEXT wrote it
        ASSERT_TRUE(table.Open(DbPath(L"event.table")));
        // The event was written with a date in 2031. Dropping the column loses that date, so the 0
        // read below comes from the newly added column.
        ASSERT_TRUE(table.DeleteField(L"NEXT"));
        table.Close();
    }
    {
        CEventTable events;
        ASSERT_TRUE(events.Load());
        ASSERT_EQ(events.GetCount(), 1);
        EXPECT_EQ(events.GetItem(0)->NEXT.GetValue(), 0) << "the added column reads 0";
        EXPECT_EQ(ColumnsOf(DbPath(L"event.table")).back(), L"NEXT");
    }
    {
        TDSTable table; // as a later version with one more column might write it
        ASSERT_TRUE(table.Open(DbPath(L"event.table")));
        ASSERT_TRUE(table.AddField(L"EXTRA", FT_INT));
        // The table has one record, so the last is the one that receives the value.
        ASSERT_TRUE(table.Last());
        ASSERT_TRUE(table.SetInt(Col(table, L"EXTRA"), 77));
        ASSERT_TRUE(table.Update());
        table.Close();
    }
    const tablebytes::Bytes extraAlone = Bytes(L"event.table");
    CEventTable events;
    ASSERT_TRUE(events.Load());
    EXPECT_EQ(events.GetCount(), 1);
    // Identical bytes mean that the unknown column and its 77 are still in the file and that the
    // load wrote nothing.
    EXPECT_EQ(Bytes(L"event.table"), extraAlone);
}

// A UID held by two records (what a delete cut short left in older versions) is refused, not shown
// twice.
TEST_F(TableDamageTest, EveryTableRefusesAUidHeldTwice)
{
    for (const TableKind& kind : kTables)
    {
        // Loading first creates the file with its proper columns, so the repeated UID is the fault
        // that is left to refuse.
        ASSERT_TRUE(kind.load()) << kind.file;
        TDSTable table;
        ASSERT_TRUE(table.Open(DbPath(kind.file)));
        const short uid = static_cast<short>(table.FindField(L"UID"));
        for (int copy = 0; copy < 2; ++copy)
        {
            // The engine itself accepts two records with UID 7; the refusal has to come from the
            // table's load.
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
