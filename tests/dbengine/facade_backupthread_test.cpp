// A backup on a worker thread while the facade writes: each table file goes into the archive as it stood
// before or after a write, never halfway; a write to the table being copied waits for that copy only.
#include "dbengine/tablegate.h"
#include "tests/support/facade_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
std::atomic<bool> g_WriterWaits{false};

void NoteWait(bool waiting)
{
    if (waiting)
        g_WriterWaits = true;
}

// Spins until `flag` is set or a few seconds have passed; false on the timeout.
bool AwaitFlag(const std::atomic<bool>& flag)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}
} // namespace

class BackupThreadTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        ASSERT_TRUE(CreateDefaultData());
        g_WriterWaits = false;
        SetTableWaitHandler(NoteWait);
    }
    void TearDown() override
    {
        SetTableWaitHandler(nullptr);
        FacadeTest::TearDown();
    }
};

// The worker stops inside the copy of account.table (the first file) until the GUI thread's account
// write has started to wait. The operation written meanwhile passes at once and is in the archive; the
// account waited and is not; every table of the archive opens.
TEST_F(BackupThreadTest, AWriteToTheTableBeingCopiedWaitsAndLandsAfterIt)
{
    const int accounts = GetAccountCount();
    const int operations = GetOperationCount();
    const wxString path = TempPath("day.zip");
    std::atomic<bool> copying{false};
    bool held = false;
    bool backedUp = false;
    std::thread worker(
        [&]
        {
            backedUp = BackupDatabaseFiles(GetDatabaseDir(), path,
                                           [&](wxFileOffset, wxFileOffset)
                                           {
                                               if (!copying.exchange(true))
                                                   held = AwaitFlag(g_WriterWaits);
                                               return true;
                                           });
        });
    ASSERT_TRUE(AwaitFlag(copying));
    AddOperation(OPER_EXPENSE, Local(2025, 5, 1), 1, 5, 700, 700, L"Хлеб");
    EXPECT_FALSE(g_WriterWaits); // another table: no wait
    AddAccount(L"Новый");        // waits until account.table is in the archive
    worker.join();
    ASSERT_TRUE(held);
    ASSERT_TRUE(backedUp);
    EXPECT_EQ(GetAccountCount(), accounts + 1);

    ASSERT_TRUE(VerifyBackupArchive(path));
    ASSERT_TRUE(RestoreDatabase(path));
    EXPECT_EQ(GetAccountCount(), accounts);
    ASSERT_EQ(GetOperationCount(), operations + 1);
    EXPECT_EQ(GetOperation(operations)->COMMENTS, L"Хлеб");
}

// Progress rises to its whole; a backup asked to stop fails and leaves nothing beside the path, as does
// a check asked to stop.
TEST_F(BackupThreadTest, ProgressRisesAndAStopLeavesNothing)
{
    const wxString folder = TempPath("out");
    ASSERT_TRUE(wxMkdir(folder));
    const wxString path = folder + L"/day.zip";
    wxFileOffset last = -1, whole = 0;
    bool rising = true;
    ASSERT_TRUE(BackupDatabaseFiles(GetDatabaseDir(), path,
                                    [&](wxFileOffset done, wxFileOffset total)
                                    {
                                        rising = rising && done >= last && done <= total;
                                        last = done;
                                        whole = total;
                                        return true;
                                    }));
    EXPECT_TRUE(rising);
    EXPECT_GT(whole, 0);
    EXPECT_GT(last, whole / 2); // the reading back counts too

    EXPECT_FALSE(VerifyBackupArchive(path, [](wxFileOffset, wxFileOffset) { return false; }));
    EXPECT_TRUE(VerifyBackupArchive(path));
    ASSERT_TRUE(wxRemoveFile(path));
    int calls = 0;
    EXPECT_FALSE(
        BackupDatabaseFiles(GetDatabaseDir(), path, [&](wxFileOffset, wxFileOffset) { return ++calls < 3; }));
    EXPECT_TRUE(SnapshotFolder(folder + L"/").empty());
}
