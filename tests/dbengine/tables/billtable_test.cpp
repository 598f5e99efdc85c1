// The bills table: its schema and root row, the kind flags of Add, and an older layout without COLOR
// and ENABLE. The pattern it shares with the accounts is tested there.
#include "dbengine/tables/billtable.h"
#include "tests/dbengine/tables/tablefixture.h"

namespace
{

using BillTableTest = TableTest;

// Covers a bill file from its creation to a row that is added, stored and read back by a second
// table.
TEST_F(BillTableTest, NewFolderGetsTheSchemaTheRootAndNewRows)
{
    CBillTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(Bytes(L"bill.table").size(), 531u);
    EXPECT_EQ(ColumnsOf(DbPath(L"bill.table")),
              (std::vector<wxString>{L"UID", L"TYPE", L"GROUP", L"NAME", L"CREDIT", L"DEBET", L"COLOR",
                                     L"ENABLE"}));
    ASSERT_EQ(table.GetCount(), 1);
    const TBill* root = table.GetItem(0);
    EXPECT_EQ(root->UID, 0);
    EXPECT_EQ(root->TYPE, 0);
    EXPECT_EQ(root->NAME, L"Все статьи");
    EXPECT_EQ(root->COLOR, 0xFFFFFFu);
    EXPECT_TRUE(root->ENABLE);

    // Both pointers are read after further rows have been added, which relies on records keeping
    // their addresses.
    const TBill* article = table.New(false);
    const TBill* group = table.New(true);
    ASSERT_NE(article, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(article->UID, 1);
    EXPECT_EQ(article->TYPE, 0);
    EXPECT_EQ(article->NAME, L"Новая статья");
    EXPECT_EQ(group->UID, -1);
    EXPECT_EQ(group->NAME, L"Новая группа");

    // Unlike the accounts' Add, this one takes the kind flags between the name and the group flag.
    const TBill* debt = table.Add(group->UID, L"Должник", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE, false);
    ASSERT_NE(debt, nullptr);
    CBillTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    const TBill* stored = reloaded.Find(debt->UID);
    ASSERT_NE(stored, nullptr);
    // The three flags combined give 7, and they come back from the file unchanged.
    EXPECT_EQ(stored->TYPE, 7);
    EXPECT_EQ(stored->GROUP, -1);
    EXPECT_EQ(stored->NAME, L"Должник");
    // The file has no column of this name, so the total starts at zero after a load.
    EXPECT_EQ(stored->DebetTotal, 0);
}

// The six old columns are kept and COLOR and ENABLE join them, which makes eight.
TEST_F(BillTableTest, OlderLayoutGainsColourAndEnable)
{
    WriteOldTable(DbPath(L"bill.table"),
                  {{L"UID", FT_INT, 0},
                   {L"TYPE", FT_INT, 0},
                   {L"GROUP", FT_INT, 0},
                   {L"NAME", FT_TEXT, 48},
                   {L"CREDIT", FT_MONEY, 0},
                   {L"DEBET", FT_MONEY, 0}},
                  2,
                  [](TDSTable& t, int row)
                  {
                      // Row 0 becomes the root with UID and TYPE 0. Row 1 gets 4 for both, and 4
                      // as a TYPE is BILL_EXPENSE.
                      t.SetInt(Col(t, L"UID"), row * 4);
                      t.SetInt(Col(t, L"TYPE"), row * 4);
                      // Both rows get this name, but only the article keeps it: Load gives the
                      // root its standard name.
                      t.SetString(Col(t, L"NAME"), L"Связь");
                      t.SetMoney(Col(t, L"CREDIT"), 100 * row);
                      t.SetMoney(Col(t, L"DEBET"), -5);
                  });
    CBillTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(ColumnsOf(DbPath(L"bill.table")).size(), 8u);
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.Find(0)->NAME, L"Все статьи");
    // A root brought over from an older layout gets colour 0, while the root of a new file gets
    // 0xFFFFFF.
    EXPECT_EQ(table.Find(0)->COLOR, 0u);
    const TBill* bill = table.Find(4);
    ASSERT_NE(bill, nullptr);
    EXPECT_TRUE(bill->ENABLE);
    EXPECT_EQ(bill->TYPE, BILL_EXPENSE);
    EXPECT_EQ(bill->NAME, L"Связь");
    EXPECT_EQ(bill->CREDIT, 100);
    EXPECT_EQ(bill->DEBET, -5);
}

} // namespace
