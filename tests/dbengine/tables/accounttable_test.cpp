// The accounts table and, through it, the table pattern: a new file, UID rules, older layouts, group
// lists and membership, changes to records the file no longer holds and failed writes after an append.
#include "dbengine/tables/accounttable.h"
#include "tests/dbengine/tables/tablefixture.h"

namespace
{

class AccountTableTest : public TableTest
{
protected:
    // Adds a row under `group` and writes it; the row must exist.
    TAccount* Row(CAccountTable& table, bool isGroup, int32_t group, const wchar_t* name)
    {
        // Add takes the group and the name before the group flag, unlike this helper.
        TAccount* row = table.Add(group, name, isGroup);
        EXPECT_NE(row, nullptr);
        return row;
    }
};

// Loading from a folder without the file creates it with all seven columns and a single root row,
// UID 0, which is its own parent.
TEST_F(AccountTableTest, NewFolderGetsTheSchemaAndTheRootRow)
{
    CAccountTable table;
    ASSERT_TRUE(table.Load());

    EXPECT_EQ(Bytes(L"account.table").size(), 487u);
    EXPECT_EQ(ColumnsOf(DbPath(L"account.table")),
              (std::vector<wxString>{L"UID", L"GROUP", L"NAME", L"MONEY", L"CREDIT", L"COLOR", L"ENABLE"}));
    ASSERT_EQ(table.GetCount(), 1);
    const TAccount* root = table.GetItem(0);
    EXPECT_EQ(root->UID, 0);
    EXPECT_EQ(root->GROUP, 0);
    EXPECT_EQ(root->NAME, L"Все счета");
    EXPECT_EQ(root->COLOR, 0xFFFFFFu);
    EXPECT_TRUE(root->ENABLE);

    // A second load finds the root and adds nothing.
    CAccountTable again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetCount(), 1);
    // The same size as after the first load shows that the file was not appended to, which the row
    // count in memory alone would not prove.
    EXPECT_EQ(Bytes(L"account.table").size(), 487u);
}

// Groups count down from the root's 0 and accounts count up, so the sign of a UID tells the two
// apart and neither sequence disturbs the other.
TEST_F(AccountTableTest, GroupsTakeSmallestMinusOneAndAccountsLargestPlusOne)
{
    CAccountTable table;
    ASSERT_TRUE(table.Load());
    // Each pair is the group flag and the UID it must get. The last account gets 2 although three
    // groups were added in between.
    const int32_t expected[][2] = {{true, -1}, {false, 1}, {true, -2}, {true, -3}, {false, 2}};
    for (const auto& step : expected)
    {
        TAccount* row = table.New(step[0] != 0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->UID, step[1]);
        EXPECT_EQ(row->NAME, step[0] ? L"Новая группа" : L"Новый счет");
        EXPECT_TRUE(row->ENABLE);
        EXPECT_EQ(row->Balance, 0);
    }
    // The array stays in UID order, and a reload gives the same rows.
    CAccountTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    std::vector<int32_t> uids;
    for (int i = 0; i < reloaded.GetCount(); ++i)
        uids.push_back(reloaded.GetItem(i)->UID);
    EXPECT_EQ(uids, (std::vector<int32_t>{-3, -2, -1, 0, 1, 2}));
    EXPECT_EQ(reloaded.Find(-2)->NAME, L"Новая группа");
    // One step beyond each end of the UIDs in use, then one past the last of six positions: each
    // lookup gives null.
    EXPECT_EQ(reloaded.Find(-4), nullptr);
    EXPECT_EQ(reloaded.Find(3), nullptr);
    EXPECT_EQ(reloaded.GetItem(6), nullptr);
}

// Load rewrites an old file in place: the OWNER column goes, COLOR and ENABLE are added at the
// end, and the values of the columns that stay are kept.
TEST_F(AccountTableTest, OlderLayoutGainsColourAndEnableAndLosesOwner)
{
    const int32_t uids[] = {0, -1, 5};
    WriteOldTable(DbPath(L"account.table"),
                  {{L"UID", FT_INT, 0},
                   {L"GROUP", FT_INT, 0},
                   {L"NAME", FT_TEXT, 48},
                   {L"OWNER", FT_INT, 0},
                   {L"MONEY", FT_INT, 0},
                   {L"CREDIT", FT_MONEY, 0}},
                  3,
                  [&](TDSTable& t, int row)
                  {
                      t.SetInt(Col(t, L"UID"), uids[row]);
                      // The third row, UID 5, belongs to the group with UID -1, the second row.
                      // The link has to survive the change of layout.
                      t.SetInt(Col(t, L"GROUP"), row == 2 ? -1 : 0);
                      t.SetString(Col(t, L"NAME"), row == 2 ? L"Кошелёк" : L"x");
                      t.SetInt(Col(t, L"OWNER"), 7);
                      t.SetInt(Col(t, L"MONEY"), 3);
                      t.SetMoney(Col(t, L"CREDIT"), 12345);
                  });

    CAccountTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(ColumnsOf(DbPath(L"account.table")),
              (std::vector<wxString>{L"UID", L"GROUP", L"NAME", L"MONEY", L"CREDIT", L"COLOR", L"ENABLE"}));
    ASSERT_EQ(table.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(table.GetItem(i)->ENABLE);
    EXPECT_EQ(table.Find(0)->COLOR, 0u); // the random number times UID 0
    // The file held "x" here: Load gives the root row its standard name whatever was stored.
    EXPECT_EQ(table.Find(0)->NAME, L"Все счета");
    const TAccount* account = table.Find(5);
    EXPECT_EQ(account->NAME, L"Кошелёк");
    EXPECT_EQ(account->GROUP, -1);
    EXPECT_EQ(account->MONEY, 3);
    EXPECT_EQ(account->CREDIT, 12345);
}

// BuildGroup fills a list inside the table, which GetGroupCount and GetGroupItem then read. It
// holds direct children only, and the next BuildGroup replaces it.
TEST_F(AccountTableTest, GroupListsGroupsFirstThenByPlainName)
{
    CAccountTable table;
    ASSERT_TRUE(table.Load());
    const int32_t top = Row(table, true, 0, L"top")->UID;
    Row(table, true, top, L"b");
    Row(table, true, top, L"a");
    Row(table, false, top, L"a");
    Row(table, false, top, L"B");
    Row(table, false, top, L"Ё");
    Row(table, false, top, L"А");
    Row(table, false, 0, L"loose");

    ASSERT_TRUE(table.BuildGroup(top));
    std::vector<wxString> names;
    // The slash marks groups, since a group and an account here are both named "a".
    for (int i = 0; i < table.GetGroupCount(); ++i)
        names.push_back(table.GetGroupItem(i)->NAME + (table.GetGroupItem(i)->UID < 0 ? L"/" : L""));
    // Names compare by character code, not by alphabet: "B" (0x42) comes before "a" (0x61), and
    // "Ё" (U+0401) before "А" (U+0410).
    EXPECT_EQ(names, (std::vector<wxString>{L"a/", L"b/", L"B", L"a", L"Ё", L"А"}));
    EXPECT_EQ(table.GetGroupItem(6), nullptr);

    // The top level never lists the root row.
    ASSERT_TRUE(table.BuildGroup(0));
    ASSERT_EQ(table.GetGroupCount(), 2);
    // By name alone "loose" would come first; "top" leads because it is a group.
    EXPECT_EQ(table.GetGroupItem(0)->NAME, L"top");
    EXPECT_EQ(table.GetGroupItem(1)->NAME, L"loose");
}

// IsInGroup follows the GROUP links upwards from a row. It has to come to an end and give an
// answer even when the links form a ring or lead to a group that does not exist.
TEST_F(AccountTableTest, MembershipClimbsGroupsAndStopsOnDamagedLinks)
{
    CAccountTable table;
    ASSERT_TRUE(table.Load());
    TAccount* outer = Row(table, true, 0, L"outer");
    TAccount* inner = Row(table, true, outer->UID, L"inner");
    TAccount* deep = Row(table, false, inner->UID, L"deep");
    TAccount* ringA = Row(table, true, 0, L"ring a");
    TAccount* ringB = Row(table, true, ringA->UID, L"ring b");
    TAccount* inRing = Row(table, false, ringB->UID, L"in ring");
    // No row has the UID -77, so the climb from this account breaks off at once.
    TAccount* orphan = Row(table, false, -77, L"orphan");
    ringA->GROUP = ringB->UID; // a cycle, as a damaged file may hold
    ASSERT_TRUE(table.Update(ringA));

    struct Case
    {
        const TAccount* row;
        int32_t uid;
        bool in;
    } cases[] = {
        {deep, 0, true},
        {deep, deep->UID, true},
        {deep, inner->UID, true},
        {deep, outer->UID, true},
        {inner, inner->UID, false},
        {deep, deep->UID + 1, false},
        {deep, -99, false},
        {inRing, outer->UID, false},
        {inRing, ringA->UID, true},
        {orphan, outer->UID, false},
        {orphan, -77, false},
        {nullptr, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.IsInGroup(c.row, c.uid), c.in) << (c.row ? c.row->NAME : L"null") << " in " << c.uid;
}

// The first table still has the row in memory after another table object has removed it from the
// file. Update and Delete must notice this and fail without writing over a neighbouring record.
TEST_F(AccountTableTest, ChangesToARecordTheFileNoLongerHoldsFailAndTouchNothing)
{
    CAccountTable table;
    ASSERT_TRUE(table.Load());
    TAccount* kept = Row(table, false, 0, L"kept");
    TAccount* gone = Row(table, false, 0, L"gone");
    Row(table, false, 0, L"last");
    {
        CAccountTable other; // another writer removes a row behind the first table's back
        ASSERT_TRUE(other.Load());
        ASSERT_TRUE(other.Delete(gone->UID));
    }
    // Taken after the other table's delete, so the comparison below covers only what the failed
    // calls did.
    const tablebytes::Bytes before = Bytes(L"account.table");

    gone->NAME = L"changed";
    EXPECT_FALSE(table.Update(gone));
    EXPECT_FALSE(table.Delete(gone));
    // The count, 4, is one past the last position and is no row's UID either, so there is nothing
    // to delete.
    EXPECT_FALSE(table.Delete(static_cast<unsigned int>(table.GetCount())));
    EXPECT_EQ(Bytes(L"account.table"), before);
    // The root, "kept", "gone" and "last": a failed delete does not drop the row from memory.
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.Find(gone->UID), gone);

    // The table is usable afterwards: records keep their addresses across other changes.
    ASSERT_TRUE(table.Delete(static_cast<int32_t>(3)));
    // The new group gets UID -1 and sorts in front of the root, so positions shift while pointers
    // to the records stay valid.
    ASSERT_NE(table.New(true), nullptr);
    EXPECT_EQ(table.Find(kept->UID), kept);
    kept->NAME = L"renamed";
    EXPECT_TRUE(table.Update(kept));
    CAccountTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.Find(kept->UID)->NAME, L"renamed");
}

// An append whose following write fails has to be undone in the file as well as in memory. A
// zeroed record left behind would read as UID 0, the root's own UID.
TEST_F(AccountTableTest, AFailedWriteAfterAnAppendLeavesNoRecordBehind)
{
    // The root row of a new file: the load fails and leaves no zeroed row.
    SetAppendWriteFailuresForTesting(1);
    CAccountTable table;
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(RecordsIn(DbPath(L"account.table")), 0);

    // The one simulated failure is used up, so the same object can load again and now writes the
    // root row.
    ASSERT_TRUE(table.Load());
    Row(table, false, 0, L"one");
    // One failure for New and one for Add, so both ways of adding a row are tried.
    SetAppendWriteFailuresForTesting(2);
    EXPECT_EQ(table.New(false), nullptr);
    EXPECT_EQ(table.Add(0, L"two", true), nullptr);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(RecordsIn(DbPath(L"account.table")), 2);

    CAccountTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetCount(), 2);
    EXPECT_EQ(reloaded.GetItem(1)->NAME, L"one");
}

// The list from BuildGroup follows a delete by itself: it is not built again between the two
// counts.
TEST_F(AccountTableTest, DeletedRowLeavesTheGroupList)
{
    CAccountTable table;
    ASSERT_TRUE(table.Load());
    Row(table, false, 0, L"a");
    TAccount* b = Row(table, false, 0, L"b");
    ASSERT_TRUE(table.BuildGroup(0));
    ASSERT_EQ(table.GetGroupCount(), 2);
    ASSERT_TRUE(table.Delete(b));
    ASSERT_EQ(table.GetGroupCount(), 1);
    EXPECT_EQ(table.GetGroupItem(0)->NAME, L"a");
}

} // namespace
