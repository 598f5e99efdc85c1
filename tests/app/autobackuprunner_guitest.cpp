// The day's backup behind the main window: the window first, changes made at once land in the archive
// whole or not at all per table, and closing the program while it runs leaves no archive and no thread.
#include "app/autobackuprunner.h"
#include "dbengine/tablegate.h"
#include "tests/app/app_fixture.h"
#include "tests/support/facade_records.h"

#include <wx/gauge.h>
#include <wx/statusbr.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
bool AwaitHeld()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!CAutoBackupRunner::IsHeldForTesting() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return CAutoBackupRunner::IsHeldForTesting();
}

// The runner's wait handler, and what the status bar showed while a write waited.
TTableWaitHandler g_RunnerHandler = nullptr;
std::atomic<bool> g_Waiting{false};
wxString g_ShownWhileWaiting;

void NoteWait(bool waiting)
{
    g_RunnerHandler(waiting);
    if (!waiting)
        return;
    g_ShownWhileWaiting = wxGetApp().GetFrame()->GetStatusBar()->GetStatusText(0);
    g_Waiting = true;
}

wxArrayString ProgramOnly()
{
    wxArrayString args;
    args.Add("bellwig");
    return args;
}
} // namespace

class AutoBackupRunnerTest : public AppTest
{
protected:
    void TearDown() override
    {
        CAutoBackupRunner::HoldForTesting(false);
        AppTest::TearDown();
    }

    wxString StatusText() const { return Frame()->GetStatusBar()->GetStatusText(0); }
    wxGauge* ProgressBar() const
    {
        for (wxWindow* child : Frame()->GetStatusBar()->GetChildren())
            if (auto* gauge = dynamic_cast<wxGauge*>(child))
                return gauge;
        return nullptr;
    }
};

// The backup is held inside the copy of account.table, the first file. Operations written meanwhile go
// through at once; an account waits, with the message, until that file is copied. The archive verifies
// and restores to the accounts as they were and to a leading run of the operations, each whole.
TEST_F(AutoBackupRunnerTest, ChangesMadeAtOnceRestoreToOneStatePerTable)
{
    WriteQuietConfig();
    MakeDatabase();
    CAutoBackupRunner::HoldForTesting(true);
    ASSERT_TRUE(wxGetApp().StartUp(ProgramOnly()));
    ASSERT_TRUE(Frame() && Frame()->IsShown());
    EXPECT_FALSE(wxGetApp().IsAutoBackupRunning()); // the window first
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(wxGetApp().IsAutoBackupRunning());
    ASSERT_TRUE(AwaitHeld());
    ASSERT_NE(ProgressBar(), nullptr);
    EXPECT_TRUE(ProgressBar()->GetToolTipText().StartsWith(L"Резервное копирование базы данных: "))
        << ProgressBar()->GetToolTipText();

    const int accounts = GetAccountCount();
    const wxDateTime day(1, wxDateTime::Mar, 2024);
    auto addOperations = [&](int from, int to)
    {
        for (int i = from; i < to; ++i)
            AddTestOperation(OPER_EXPENSE, day, 1, 5, 100 + i, 100 + i, wxString::Format(L"Покупка %d", i));
    };
    addOperations(0, 20);
    g_RunnerHandler = GetTableWaitHandler();
    ASSERT_NE(g_RunnerHandler, nullptr);
    g_Waiting = false;
    SetTableWaitHandler(NoteWait);
    const wxString before = StatusText();
    std::thread release(
        []
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!g_Waiting && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            CAutoBackupRunner::HoldForTesting(false);
        });
    AddTestAccount(false, L"Вклад", 0);
    release.join();
    ASSERT_TRUE(g_Waiting);
    EXPECT_EQ(g_ShownWhileWaiting, L"Идёт резервное копирование…");
    EXPECT_EQ(StatusText(), before);
    addOperations(20, 60);
    wxGetApp().WaitForAutoBackup();
    EXPECT_FALSE(wxGetApp().IsAutoBackupRunning());
    EXPECT_EQ(StatusText(), before);
    EXPECT_EQ(ProgressBar(), nullptr);
    const wxString archive = Res("backup/2024-03-09.zip");
    ASSERT_TRUE(VerifyBackupArchive(archive));
    Stop();

    ASSERT_TRUE(RestoreDatabase(archive));
    EXPECT_EQ(GetAccountCount(), accounts);
    const int operations = GetOperationCount();
    EXPECT_GE(operations, 20);
    EXPECT_LE(operations, 60);
    for (int i = 0; i < operations; ++i)
    {
        const TOperation* op = GetOperation(i);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->COMMENTS, wxString::Format(L"Покупка %d", i));
        EXPECT_EQ(op->SRCSUM, 100 + i);
    }
}

// Closing the program while the backup runs stops it: no archive, no temporary file, the worker joined.
// The next start makes the day's archive.
TEST_F(AutoBackupRunnerTest, ClosingWhileItRunsLeavesNoArchiveAndNoThread)
{
    WriteQuietConfig();
    CAutoBackupRunner::HoldForTesting(true);
    ASSERT_TRUE(wxGetApp().StartUp(ProgramOnly()));
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(AwaitHeld());
    Stop();
    EXPECT_FALSE(wxGetApp().IsAutoBackupRunning());
    EXPECT_TRUE(SnapshotTree(Res("backup/")).empty());

    CAutoBackupRunner::HoldForTesting(false);
    COptions::ResetToDefaults();
    COptions::Create();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(VerifyBackupArchive(Res("backup/2024-03-09.zip")));
}
