// The budget table: its schema, plans found and saved by value, removal of emptied plans only, and the
// wildcards of Find.
#include "dbengine/tables/budgettable.h"
#include "tests/dbengine/tables/tablefixture.h"

namespace
{

using BudgetTableTest = TableTest;

TEST_F(BudgetTableTest, NewFolderGetsTheMonthColumns)
{
    CBudgetTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(Bytes(L"budget.table").size(), 990u);
    const std::vector<wxString> columns = ColumnsOf(DbPath(L"budget.table"));
    ASSERT_EQ(columns.size(), 27u);
    EXPECT_EQ(columns[0], L"UID");
    EXPECT_EQ(columns[2], L"ARTICLE");
    EXPECT_EQ(columns[3], L"PROFIT_JAN");
    EXPECT_EQ(columns[4], L"DEPENSE_JAN");
    EXPECT_EQ(columns[25], L"PROFIT_DEC");
    EXPECT_EQ(columns[26], L"DEPENSE_DEC");
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetItem(0).UID, -1);
}

TEST_F(BudgetTableTest, PlansAreSavedByValueAndRemovedOnlyWhenEveryAmountIsZero)
{
    CBudgetTable table;
    ASSERT_TRUE(table.Load());
    TBudget plan = table.Find(2024, 5);
    EXPECT_EQ(plan.UID, -1);
    EXPECT_EQ(plan.YEAR, 2024);
    EXPECT_EQ(plan.ARTICLE, 5);
    EXPECT_TRUE(plan.IsEmpty());
    plan.PROFIT[0] = 100;
    plan.DEPENSE[11] = -100; // adds up to 0, yet is a plan
    EXPECT_EQ(table.Save(plan), 0);
    EXPECT_EQ(plan.UID, -1); // the caller's copy is unchanged

    TBudget stored = table.Find(2024, 5);
    EXPECT_EQ(stored.UID, 0);
    EXPECT_EQ(table.Save(stored), 0); // saved again: stays
    EXPECT_EQ(table.GetCount(), 1);

    TBudget empty = table.Find(2025, 5);
    EXPECT_EQ(table.Save(empty), 1); // a new plan is stored whatever its amounts
    TBudget huge = table.Find(2026, 6);
    huge.PROFIT[3] = INT64_MAX;
    huge.PROFIT[4] = INT64_MAX;
    EXPECT_EQ(table.Save(huge), 2);

    CBudgetTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    ASSERT_EQ(reloaded.GetCount(), 3);
    stored = reloaded.Find(2024, 5);
    EXPECT_EQ(stored.PROFIT[0], 100);
    EXPECT_EQ(stored.DEPENSE[11], -100);
    EXPECT_EQ(reloaded.Find(0, 6).PROFIT[4], INT64_MAX);
    EXPECT_EQ(reloaded.Find(2025, 0).UID, 1);
    EXPECT_EQ(reloaded.Find(0, 0).UID, 0);

    // Emptied: removed from the file and the array, and a new plan comes back.
    stored.PROFIT[0] = 0;
    stored.DEPENSE[11] = 0;
    EXPECT_EQ(reloaded.Save(stored), 0);
    EXPECT_EQ(reloaded.GetCount(), 2);
    EXPECT_EQ(reloaded.Find(2024, 5).UID, -1);
    EXPECT_EQ(RecordsIn(DbPath(L"budget.table")), 2);
    EXPECT_EQ(reloaded.Save(reloaded.Find(2027, 9)), 3);
}

TEST_F(BudgetTableTest, DeleteAndSaveOfAPlanTheFileNoLongerHolds)
{
    CBudgetTable table;
    ASSERT_TRUE(table.Load());
    TBudget plan = table.Find(2024, 1);
    plan.DEPENSE[2] = 500;
    ASSERT_EQ(table.Save(plan), 0);
    EXPECT_FALSE(table.Delete(7));
    {
        CBudgetTable other;
        ASSERT_TRUE(other.Load());
        ASSERT_TRUE(other.Delete(0));
    }
    EXPECT_FALSE(table.Delete(0));
    EXPECT_EQ(table.GetCount(), 1);

    // Saving it again stores it anew: the file and the array agree.
    TBudget again = table.Find(2024, 1);
    again.DEPENSE[2] = 700;
    EXPECT_EQ(table.Save(again), 0);
    CBudgetTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    ASSERT_EQ(reloaded.GetCount(), 1);
    EXPECT_EQ(reloaded.GetItem(0).DEPENSE[2], 700);
}

} // namespace
