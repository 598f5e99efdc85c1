// Opening and closing the database: the globals, a failed load, the base currency's format.
#include "tests/support/facade_fixture.h"
#include "tests/support/table_dump.h"

#include "core/moneyutils.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool AllGlobalsNull()
{
    return g_FamilyTable == nullptr && g_MoneyTable == nullptr && g_BillTable == nullptr &&
           g_AccountTable == nullptr && g_EventTable == nullptr && g_OperationTable == nullptr &&
           g_BudgetTable == nullptr;
}
} // namespace

TEST_F(FacadeTest, OpenCreatesTheTablesAndCloseNullsEveryGlobal)
{
    EXPECT_TRUE(IsDatabaseOpen());
    ASSERT_NE(GetRootAccount(), nullptr);
    ASSERT_NE(GetRootBill(), nullptr);
    ASSERT_NE(GetBaseMoney(), nullptr);
    EXPECT_EQ(GetUserCount(), 1);
    EXPECT_EQ(GetOperationCount(), 0);

    CloseDatabase();
    EXPECT_FALSE(IsDatabaseOpen());
    EXPECT_TRUE(AllGlobalsNull());
    CloseDatabase(); // harmless when closed
    EXPECT_TRUE(AllGlobalsNull());
}

TEST_F(FacadeTest, ReopeningKeepsTheRecords)
{
    AddAccount(L"Кошелёк", 0, 0, 1500);
    ASSERT_TRUE(OpenDatabase()); // an open database is closed first
    const TAccount* account = FindAccount(1);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->NAME, L"Кошелёк");
    EXPECT_EQ(account->CREDIT, 1500);
}

// A damaged table file, whichever it is, makes the open fail, leaves no global set and the file as it was.
TEST_F(FacadeTest, ADamagedTableFailsTheOpenAndLeavesNoGlobal)
{
    const char* tables[] = {"family.table", "money.table",     "bill.table",  "account.table",
                            "event.table",  "operation.table", "budget.table"};
    const FileBytes garbage = {'N', 'O', 'T', 'A', 'T', 'A', 'B', 'L', 'E', '!', 1, 2, 3};
    for (const char* table : tables)
    {
        SCOPED_TRACE(table);
        CloseDatabase();
        const FileBytes good = ReadBytes(DbPath(table));
        ASSERT_FALSE(good.empty());
        ASSERT_TRUE(WriteBytes(DbPath(table), garbage));

        EXPECT_FALSE(OpenDatabase());
        EXPECT_FALSE(IsDatabaseOpen());
        EXPECT_TRUE(AllGlobalsNull());
        EXPECT_EQ(ReadBytes(DbPath(table)), garbage);

        ASSERT_TRUE(WriteBytes(DbPath(table), good));
        ASSERT_TRUE(OpenDatabase());
    }
}

TEST_F(FacadeTest, EmptyFormatsFollowTheBaseCurrencyWhileOpen)
{
    TMoney* base = GetBaseMoney();
    ASSERT_NE(base, nullptr);
    base->FORMATSTR = L"# руб. ## коп.";
    ASSERT_TRUE(UpdateMoney(base));
    EXPECT_EQ(FormatMoney(12345, wxString()), L"123 руб. 45 коп.");
    CloseDatabase();
    EXPECT_EQ(FormatMoney(12345, wxString()), L"123.45");
}

TEST_F(FacadeTest, IndexAccessOutOfRangeGivesNull)
{
    EXPECT_EQ(GetAccount(-1), nullptr);
    EXPECT_EQ(GetAccount(GetAccountCount()), nullptr);
    EXPECT_EQ(GetBill(-1), nullptr);
    EXPECT_EQ(GetMoney(GetMoneyCount()), nullptr);
    EXPECT_EQ(GetUser(-1), nullptr);
    EXPECT_EQ(GetOperation(0), nullptr);
    EXPECT_EQ(GetEvent(0), nullptr);
    EXPECT_EQ(GetAccountGroupItem(-1), nullptr);
    EXPECT_EQ(GetBillGroupItem(-1), nullptr);
    EXPECT_FALSE(UpdateAccount(nullptr));
    EXPECT_FALSE(DeleteOperation(nullptr));
    EXPECT_FALSE(DeleteUser(nullptr));
}

TEST_F(FacadeTest, CurrentUserFollowsTheLogon)
{
    EXPECT_EQ(GetCurrentUserId(), 0);
    EXPECT_EQ(GetCurrentUser(), nullptr);
    SetCurrentUserId(1);
    ASSERT_NE(GetCurrentUser(), nullptr);
    EXPECT_EQ(GetCurrentUser()->UID, 1);
    SetCurrentUserId(0);
}

// A FIFO, a folder or a link where the journal or an older version's intent file belongs is never
// opened (a FIFO would hold the program): the open fails at once, names the entry and leaves it.
TEST_F(FacadeTest, ANonRegularJournalOrIntentFileFailsTheOpenAndIsNamed)
{
    AddAccount(L"Кошелёк");
    CloseDatabase();
    const TableDump tables = DumpTables(GetDatabaseDir());
    for (const char* name : {"tables.journal", "event.pending"})
        for (const char* kind : {"FIFO", "folder", "link"})
        {
            SCOPED_TRACE(testing::Message() << name << " as a " << kind);
            const wxString path = GetDatabaseDir() + name;
            const wxCharBuffer bytes = path.fn_str();
            const std::string k(kind);
            ::remove(bytes); // the journal of the changes so far, invalid
            ASSERT_EQ(k == "FIFO"     ? ::mkfifo(bytes, 0600)
                      : k == "folder" ? ::mkdir(bytes, 0700)
                                      : ::symlink("account.table", bytes),
                      0);
            EXPECT_FALSE(OpenDatabase());
            EXPECT_FALSE(IsDatabaseOpen());
            EXPECT_EQ(GetDatabaseOpenProblem(), path);
            EXPECT_EQ(DumpTables(GetDatabaseDir()), tables);
            ASSERT_EQ(::remove(bytes), 0);
            ASSERT_TRUE(OpenDatabase());
            EXPECT_TRUE(GetDatabaseOpenProblem().empty());
            CloseDatabase();
        }
}
