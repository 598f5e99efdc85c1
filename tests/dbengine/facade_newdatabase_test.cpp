// A new database is built whole in a temporary folder and moved into place last: a kill while the default
// content is written leaves no table at all, and the next attempt makes the whole database.
#include "tests/support/facade_fixture.h"

#include <wx/filename.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const char* const kTables[] = {"account.table", "bill.table",  "budget.table",   "event.table",
                               "family.table",  "money.table", "operation.table"};

class NewDatabaseTest : public DatabaseTest
{
protected:
    NewDatabaseTest() : DatabaseTest(kOpenLater) {}
    void TearDown() override
    {
        SetNewDatabaseHookForTesting(nullptr);
        DatabaseTest::TearDown();
    }
    wxString Res() const { return wxString::FromUTF8(m_dir.Path().c_str()) + "/"; }

    int TablesInPlace() const
    {
        int count = 0;
        for (const char* name : kTables)
            count += wxFileName::FileExists(GetDatabaseDir() + name) ? 1 : 0;
        return count;
    }
    // The entries of the resources folder (not the database folder itself).
    std::vector<wxString> ResourcesEntries() const
    {
        std::vector<wxString> names;
        wxDir dir(Res());
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }
    void ExpectTheWholeDefaultDatabase() const
    {
        EXPECT_EQ(TablesInPlace(), 7);
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(GetAccountCount(), 3);
        EXPECT_EQ(GetBillCount(), 1 + 10 + 32);
        EXPECT_EQ(GetUserCount(), 1);
        EXPECT_EQ(GetMoneyCount(), 1);
        CloseDatabase();
    }
};
} // namespace

TEST_F(NewDatabaseTest, AnEmptyOrMissingFolderGetsTheWholeDatabaseAndNoLeftover)
{
    ASSERT_TRUE(CreateNewDatabase());
    ExpectTheWholeDefaultDatabase();
    EXPECT_EQ(ResourcesEntries(), std::vector<wxString>{L"database"});
}

// A folder that holds other files (not tables) keeps them; the tables are moved in one by one.
TEST_F(NewDatabaseTest, OtherFilesOfTheFolderStay)
{
    ASSERT_TRUE(WriteBytes(GetDatabaseDir() + "notes.txt", FileBytes{'n'}));
    ASSERT_TRUE(CreateNewDatabase());
    ExpectTheWholeDefaultDatabase();
    EXPECT_EQ(ReadBytes(GetDatabaseDir() + "notes.txt"), FileBytes{'n'});
    EXPECT_EQ(ResourcesEntries(), std::vector<wxString>{L"database"});
}

TEST_F(NewDatabaseTest, AKillWhileTheContentIsWrittenLeavesNoTableAndTheNextRunMakesItWhole)
{
    SetNewDatabaseHookForTesting([] { _exit(3); }); // killed after the last write, before the move
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
        _exit(CreateNewDatabase() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);
    SetNewDatabaseHookForTesting(nullptr);

    EXPECT_EQ(TablesInPlace(), 0);
    ASSERT_EQ(ResourcesEntries().size(), 2u); // the database folder and the unfinished one beside it
    EXPECT_TRUE(ResourcesEntries()[1].StartsWith("database.new-"));
    ASSERT_TRUE(CreateNewDatabase());
    ExpectTheWholeDefaultDatabase();
}
