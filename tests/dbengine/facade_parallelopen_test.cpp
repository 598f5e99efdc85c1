// The seven tables loading at once: a failure anywhere leaves the files as loading them one after
// another would (nothing written for the tables after the failed one), and a read failing in one of
// the operations' slices fails the open with every table closed. The open in two halves hands the
// tables over only when it is finished.
#include "dbengine/dstable/dstable_parallel.h"
#include "tests/support/facade_fixture.h"

namespace
{

const char* const kTables[] = {"family.table", "money.table",     "bill.table",  "account.table",
                               "event.table",  "operation.table", "budget.table"};
const size_t kTableCount = sizeof kTables / sizeof kTables[0];

bool AllGlobalsNull()
{
    return g_FamilyTable == nullptr && g_MoneyTable == nullptr && g_BillTable == nullptr &&
           g_AccountTable == nullptr && g_EventTable == nullptr && g_OperationTable == nullptr &&
           g_BudgetTable == nullptr;
}

class ParallelOpenTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        dstable::SetWorkerCountForTesting(8);
        FacadeTest::SetUp();
    }
    void TearDown() override
    {
        SetRecordReadFailureForTesting(0);
        dstable::SetSliceMinimumForTesting(0);
        dstable::SetWorkerCountForTesting(0);
        TDSTable::TakeKeptOriginals();
        FacadeTest::TearDown();
    }
};

// Table k damaged, the table before it and those after it missing: the one before is created (as a load
// one after another creates it before it reaches k), those after it are not, and k stays as it was.
TEST_F(ParallelOpenTest, ADamagedTableStopsTheWritesOfTheTablesAfterIt)
{
    CloseDatabase();
    const FolderBytes good = SnapshotFolder(GetDatabaseDir());
    const FileBytes garbage = {'N', 'O', 'T', 'A', 'T', 'A', 'B', 'L', 'E', '!', 1, 2, 3};
    for (int workers : {1, 8})
    {
        dstable::SetWorkerCountForTesting(workers);
        for (size_t damaged = 0; damaged < kTableCount; ++damaged)
        {
            SCOPED_TRACE(testing::Message() << kTables[damaged] << ", " << workers << " threads");
            for (size_t other = 0; other < kTableCount; ++other)
            {
                if (other + 1 == damaged || other > damaged)
                    wxRemoveFile(DbPath(kTables[other]));
            }
            ASSERT_TRUE(WriteBytes(DbPath(kTables[damaged]), garbage));

            EXPECT_FALSE(OpenDatabase());
            EXPECT_TRUE(AllGlobalsNull());
            EXPECT_EQ(ReadBytes(DbPath(kTables[damaged])), garbage);
            for (size_t other = 0; other < kTableCount; ++other)
            {
                if (other != damaged)
                {
                    EXPECT_EQ(wxFileExists(DbPath(kTables[other])), other < damaged) << kTables[other];
                }
            }
            for (const auto& file : good)
                ASSERT_TRUE(WriteBytes(DbPath(file.first.c_str()), file.second));
        }
    }
    EXPECT_TRUE(OpenDatabase());
}

// A read failing in one slice of the journal: the open fails, no table is left open or set, nothing
// changed in the folder; the next open succeeds with every operation.
TEST_F(ParallelOpenTest, AFailedReadInOneWorkerFailsTheOpenCleanly)
{
    for (int i = 0; i < 300; ++i)
        ASSERT_NE(AddOperation(OPER_EXPENSE, Local(2020, 1 + i % 12, 1 + i % 28), 1, 2, 100 + i, 100 + i,
                               wxString::Format(L"comment %d", i)),
                  nullptr);
    CloseDatabase();
    dstable::SetSliceMinimumForTesting(20);
    const FolderBytes before = SnapshotFolder(GetDatabaseDir());
    for (int failing : {1, 2, 3})
    {
        SCOPED_TRACE(failing);
        SetRecordReadFailureForTesting(failing);
        EXPECT_FALSE(OpenDatabase());
        EXPECT_TRUE(AllGlobalsNull());
        EXPECT_FALSE(IsDatabaseOpen());
        SetRecordReadFailureForTesting(0);
        EXPECT_EQ(SnapshotFolder(GetDatabaseDir()), before);
    }
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(GetOperationCount(), 300);
    EXPECT_EQ(FindOperation(299)->COMMENTS.Get(), L"comment 299");
}

// The open that such a read fails names the table it failed in, whichever slice it was in.
TEST_F(ParallelOpenTest, AFailedReadNamesItsTable)
{
    for (int i = 0; i < 300; ++i)
        ASSERT_NE(AddOperation(OPER_EXPENSE, Local(2020, 1, 1 + i % 28), 1, 2, 100, 100), nullptr);
    CloseDatabase();
    dstable::SetSliceMinimumForTesting(20);
    for (int failing : {1, 3, 8}) // of eight slices
    {
        SCOPED_TRACE(failing);
        SetRecordReadFailureForTesting(failing, "operation.table");
        EXPECT_FALSE(OpenDatabase());
        SetRecordReadFailureForTesting(0);
        EXPECT_EQ(GetDatabaseOpenProblem(), DbPath("operation.table"));
    }
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(GetDatabaseOpenProblem(), wxString());
}

// The same database opened with one thread and with many: every table the same.
TEST_F(ParallelOpenTest, ManyThreadsOpenWhatOneOpens)
{
    AddAccount(L"Cash");
    AddBill(L"Food", 1);
    for (int i = 0; i < 120; ++i)
        AddOperation(i % 3 - 1, Local(2021, 1 + i % 12, 1 + i % 27, i % 24), 1 + i % 2, 2, 10 * i, 10 * i,
                     i % 4 ? wxString::Format(L"перевод %d", i) : wxString());
    dstable::SetSliceMinimumForTesting(7);
    auto journal = []
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < GetOperationCount(); ++i)
        {
            const TOperation* op = GetOperation(i);
            rows.push_back(wxString::Format(L"%d %d %lld %d %d %lld %lld %s %d", op->UID, op->TYPE,
                                            static_cast<long long>(OperationMoment(*op)), op->SOURCE,
                                            op->DEST, static_cast<long long>(op->SRCSUM),
                                            static_cast<long long>(op->DSTSUM), op->COMMENTS.Get(), op->EVENT)
                               .ToStdWstring());
        }
        return rows;
    };
    auto names = []
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < GetAccountCount(); ++i)
            rows.push_back(GetAccount(i)->NAME.ToStdWstring());
        for (int i = 0; i < GetBillCount(); ++i)
            rows.push_back(GetBill(i)->NAME.ToStdWstring());
        for (int i = 0; i < GetMoneyCount(); ++i)
            rows.push_back(GetMoney(i)->NAME.ToStdWstring());
        for (int i = 0; i < GetUserCount(); ++i)
            rows.push_back(GetUser(i)->NAME.ToStdWstring());
        return rows;
    };
    dstable::SetWorkerCountForTesting(1);
    ASSERT_TRUE(OpenDatabase());
    const auto serialJournal = journal();
    const auto serialNames = names();
    dstable::SetWorkerCountForTesting(8);
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(journal(), serialJournal);
    EXPECT_EQ(names(), serialNames);
    EXPECT_EQ(GetOperationCount(), 120);
}

} // namespace

namespace
{

// The ledger built in slices gives the balances and debt totals of one built in one walk, today's and
// those of a day among the operations.
TEST_F(ParallelOpenTest, BalancesFromALedgerBuiltInSlicesAreThoseOfOneWalk)
{
    TAccount* cash = AddAccount(L"Cash");
    TAccount* bank = AddAccount(L"Bank");
    TBill* food = AddBill(L"Food", -1);
    TBill* loan = AddBill(L"Loan", 2);
    const int kinds[] = {OPER_INCOME,       OPER_EXPENSE, OPER_TRANSFER,   OPER_BORROW,
                         OPER_BORROW_REPAY, OPER_LEND,    OPER_LEND_RETURN};
    for (int i = 0; i < 200; ++i)
    {
        const int kind = kinds[i % 7];
        const int account = i % 2 ? cash->UID : bank->UID;
        const int article = kind == OPER_EXPENSE || kind == OPER_INCOME ? food->UID : loan->UID;
        const int source = kind > 0 ? article : account;
        const int dest = kind < 0 ? article : (kind == OPER_TRANSFER ? cash->UID : account);
        // Some of them dated after today: the ledger keeps those one by one.
        const wxDateTime date = wxDateTime::Today() + wxDateSpan::Days(i % 11 == 0 ? 30 + i : -i);
        ASSERT_NE(AddOperation(kind, date, source, dest, 100 + i, 90 + i), nullptr);
    }
    CloseDatabase();
    dstable::SetSliceMinimumForTesting(7);
    auto figures = [&]
    {
        std::vector<long long> all;
        for (const wxDateTime& day : {wxDateTime(), wxDateTime::Today() - wxDateSpan::Days(50)})
        {
            EXPECT_TRUE(RecalcBalances(day));
            for (int i = 0; i < GetAccountCount(); ++i)
                all.push_back(GetAccount(i)->Balance);
            for (int i = 0; i < GetBillCount(); ++i)
            {
                all.push_back(GetBill(i)->DebetTotal);
                all.push_back(GetBill(i)->CreditTotal);
            }
        }
        return all;
    };
    dstable::SetWorkerCountForTesting(1);
    ASSERT_TRUE(OpenDatabase());
    const std::vector<long long> walked = figures();
    dstable::SetWorkerCountForTesting(8);
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(figures(), walked);
}

// Begun, the open publishes nothing while the loads run; finished, the tables are those of a plain
// open. The globals are read here while the loads run, so that a load setting one before the
// hand-over shows under the thread checker.
TEST_F(ParallelOpenTest, TheTablesAreHandedOverOnlyWhenTheOpenIsFinished)
{
    for (int i = 0; i < 200; ++i)
        ASSERT_NE(AddOperation(OPER_INCOME, Local(2022, 1 + i % 12, 1 + i % 28), 1, 1, i, i,
                               wxString::Format(L"доход %d", i)),
                  nullptr);
    ASSERT_TRUE(OpenDatabase());
    const int accounts = GetAccountCount();
    const int bills = GetBillCount();
    dstable::SetSliceMinimumForTesting(16);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        BeginOpenDatabase();
        EXPECT_TRUE(IsDatabaseOpening());
        EXPECT_FALSE(IsDatabaseOpen());
        EXPECT_TRUE(AllGlobalsNull());
        ASSERT_TRUE(FinishOpenDatabase());
        EXPECT_FALSE(IsDatabaseOpening());
        EXPECT_EQ(GetOperationCount(), 200);
        EXPECT_EQ(FindOperation(199)->COMMENTS.Get(), L"доход 199");
        EXPECT_EQ(GetAccountCount(), accounts);
        EXPECT_EQ(GetBillCount(), bills);
        EXPECT_NE(GetRootAccount(), nullptr);
    }
    // A change after the hand-over is written and read back as after a plain open.
    TOperation* op = FindOperation(5);
    op->SRCSUM = op->DSTSUM = 777;
    ASSERT_TRUE(UpdateOperation(op));
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(FindOperation(5)->SRCSUM, 777);
    EXPECT_FALSE(FinishOpenDatabase()); // nothing begun
    EXPECT_TRUE(IsDatabaseOpen());
}

// A load failing behind the caller's back (a damaged table, a read failing in one slice) fails the
// finish with every table destroyed and the files as they were; a close before the finish waits for
// the loads and drops them, and the next open works.
TEST_F(ParallelOpenTest, AFailedOrAbandonedOpenLeavesEveryTableClosed)
{
    for (int i = 0; i < 120; ++i)
        ASSERT_NE(AddOperation(OPER_EXPENSE, Local(2020, 1 + i % 12, 1 + i % 28), 1, 2, i, i), nullptr);
    CloseDatabase();
    dstable::SetSliceMinimumForTesting(10);
    const FolderBytes before = SnapshotFolder(GetDatabaseDir());
    const FileBytes garbage = {'N', 'O', 'T', 'A', 'T', 'A', 'B', 'L', 'E', '!', 1, 2, 3};

    ASSERT_TRUE(WriteBytes(DbPath("budget.table"), garbage));
    BeginOpenDatabase();
    EXPECT_FALSE(FinishOpenDatabase());
    EXPECT_TRUE(AllGlobalsNull());
    EXPECT_FALSE(IsDatabaseOpening());
    EXPECT_EQ(ReadBytes(DbPath("budget.table")), garbage);
    ASSERT_TRUE(WriteBytes(DbPath("budget.table"), before.at("budget.table")));

    SetRecordReadFailureForTesting(2);
    BeginOpenDatabase();
    EXPECT_FALSE(FinishOpenDatabase());
    EXPECT_TRUE(AllGlobalsNull());
    SetRecordReadFailureForTesting(0);
    EXPECT_EQ(SnapshotFolder(GetDatabaseDir()), before);

    BeginOpenDatabase();
    CloseDatabase();
    EXPECT_FALSE(IsDatabaseOpening());
    EXPECT_TRUE(AllGlobalsNull());
    EXPECT_FALSE(FinishOpenDatabase());
    EXPECT_EQ(SnapshotFolder(GetDatabaseDir()), before);

    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(GetOperationCount(), 120);
}

} // namespace
