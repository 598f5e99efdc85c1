// The balance ledger's build: a journal whose UIDs do not rise strictly, wherever the fault lies, leaves the
// ledger empty (its changes could not be told apart by UID), on one thread or on several.
#include "dbengine/balanceledger.h"
#include "dbengine/dstable/dstable_parallel.h"
#include "tests/dbengine/tables/tablefixture.h"

namespace
{

class BalanceLedgerTest : public TableTest
{
protected:
    void TearDown() override
    {
        dstable::SetWorkerCountForTesting(0);
        dstable::SetSliceMinimumForTesting(0);
        TableTest::TearDown();
    }
};

TEST_F(BalanceLedgerTest, UidsThatDoNotRiseLeaveItEmptyWhereverTheyLie)
{
    COperationTable journal;
    ASSERT_TRUE(journal.Load());
    const int count = 60;
    int64_t income = 0, expense = 0; // what the build must sum on accounts 2 and 1
    for (int i = 0; i < count; ++i)
    {
        TOperation* op = journal.New();
        ASSERT_NE(op, nullptr);
        op->TYPE = i % 2 ? OPER_INCOME : OPER_EXPENSE;
        op->SOURCE = 1;
        op->DEST = 2;
        op->SRCSUM = op->DSTSUM = 100 + i;
        (i % 2 ? income : expense) += 100 + i;
        ASSERT_TRUE(journal.Update(op));
    }
    // Places that matter to a build in slices: with 8 threads and slices of at least 7 operations, the 60
    // fall into 8 slices whose first operations are 0, 7, 15, 22, 30, 37, 45 and 52.
    dstable::SetSliceMinimumForTesting(7);
    struct Case
    {
        const char* where;
        int at;   // the operation whose UID is changed, -1 for none
        int step; // its UID becomes its predecessor's plus this
    } const cases[] = {{"in order", -1, 0},
                       {"a repeat inside a slice", 3, 0},
                       {"a repeat on a slice's first operation", 7, 0},
                       {"a repeat on the last operation", count - 1, 0},
                       {"a fall inside a slice", 20, -1},
                       {"a fall on a slice's first operation", 45, -1}};
    for (int workers : {1, 8})
    {
        dstable::SetWorkerCountForTesting(workers);
        for (const Case& c : cases)
        {
            TOperation* changed = c.at < 0 ? nullptr : journal.GetItem(unsigned(c.at));
            const int32_t uid = changed ? changed->UID : 0;
            if (changed)
                changed->UID = journal.GetItem(unsigned(c.at - 1))->UID + c.step;
            CBalanceLedger ledger;
            const bool built = ledger.Build(journal, INT64_MAX);
            EXPECT_EQ(built, changed == nullptr) << c.where << ", " << workers << " threads";
            EXPECT_EQ(ledger.IsBuilt(), built) << c.where;
            EXPECT_EQ(ledger.PastSum(MOVE_BALANCE, 2), built ? income : 0) << c.where;
            EXPECT_EQ(ledger.PastSum(MOVE_BALANCE, 1), built ? -expense : 0) << c.where;
            if (changed)
                changed->UID = uid;
        }
    }
}

} // namespace
