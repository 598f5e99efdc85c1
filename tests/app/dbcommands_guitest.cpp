// The database commands of the main window: backup, restore (file and automatic archive), clearing
// and the restart that follows.
#include "tests/app/app_fixture.h"

#include "app/dbfiles.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// Drives the main window's database commands by calling their menu handlers while a script answers
// the dialogs they open. The results are read from the live accounts, from snapshots of the
// database folder, and from the restart request with the launches recorded once the program stops.
// Restores are recognised by a marker account that is in the archive but not in the live database,
// so finding it proves the data was replaced. For long operations a hook on each copied block
// watches the progress box from inside the running command. Scripts and hooks must be in place
// before the command is called, because it returns after its dialogs are done.
bool HasAccount(const wxString& name)
{
    for (int i = 0; i < GetAccountCount(); ++i)
        if (GetAccount(i)->NAME == name)
            return true;
    return false;
}

// A new account is named first and then stored through UpdateAccount. A failed assertion leaves
// this helper but not the test that called it.
void AddAccount(const wxString& name)
{
    TAccount* account = NewAccount(false);
    ASSERT_NE(account, nullptr);
    account->NAME = name;
    ASSERT_TRUE(UpdateAccount(account));
}

// What a backup or restore slowed down by the seam shows while it runs. Each block copied takes a
// while; on the way the test looks at the progress box, asks the visible page to repaint and waits
// for the paint, then presses "Cancel" when asked to.
class SlowWork
{
public:
    SlowWork(wxWindow* watched, bool cancel) : m_watched(watched), m_cancel(cancel)
    {
        // Set before the hook is installed, since the hook captures nothing and finds its object
        // through this pointer. For the same reason one SlowWork can be active at a time.
        s_current = this;
        m_watched->Bind(wxEVT_PAINT, &SlowWork::OnPaint, this);
        TBackupFaults faults;
        faults.eachBlock = [] { s_current->Block(); };
        SetBackupFaultsForTesting(faults);
    }
    ~SlowWork()
    {
        // The hook goes first, so no later block can reach an object that is being destroyed.
        SetBackupFaultsForTesting(TBackupFaults());
        m_watched->Unbind(wxEVT_PAINT, &SlowWork::OnPaint, this);
        s_current = nullptr;
    }
    bool SawBox() const { return m_sawBox; }
    int MostShown() const { return m_mostShown; }
    bool Repainted() const { return m_repainted; }
    // Tells that the button press was sent; whether the work really stopped is for the test to
    // check by its results.
    bool Cancelled() const { return m_pressed; }

private:
    void OnPaint(wxPaintEvent& event)
    {
        ++m_paints;
        // Passes the paint on to the page's own handler; without it, counting the event would keep
        // the page from being drawn.
        event.Skip();
    }
    static wxProgressDialog* FindBox()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* box = dynamic_cast<wxProgressDialog*>(window); box && box->IsShown())
                return box;
        return nullptr;
    }
    // Runs once per block and moves one step at a time: wait for the box, ask for a repaint, see
    // the paint arrive, press "Cancel". Each step needs the program to handle events between two
    // blocks, which is what the test wants to prove.
    void Block()
    {
        // Stretches a short copy so that the box can appear and events can be handled: 40 blocks
        // take at least a second.
        wxMilliSleep(25);
        wxProgressDialog* box = FindBox();
        if (!box || m_pressed)
            return;
        m_sawBox = true;
        // The peak is kept because the box is gone by the time the test asks.
        m_mostShown = std::max(m_mostShown, box->GetValue());
        if (m_paintsAsked < 0)
        {
            // Remembers the paint count at the moment of asking. With 3 paints so far, a later
            // block must see at least 4 before the page counts as repainted; -1 stands for "not
            // asked yet", as 0 is a possible count.
            m_paintsAsked = m_paints;
            m_watched->Refresh();
            return;
        }
        m_repainted = m_repainted || m_paints > m_paintsAsked;
        // Cancelling waits for both a repaint and some progress, otherwise the work could end
        // before either had been seen.
        if (m_repainted && m_cancel && m_mostShown > 0)
        {
            auto* cancel = wxDynamicCast(box->FindWindow(wxID_CANCEL), wxButton);
            ASSERT_NE(cancel, nullptr);
            wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
            press.SetEventObject(cancel);
            // Handled at once, inside the block hook, so the command meets the cancel when it next
            // looks at the box.
            cancel->GetEventHandler()->ProcessEvent(press);
            // Keeps later blocks from pressing again.
            m_pressed = true;
        }
    }

    static SlowWork* s_current;
    wxWindow* m_watched;
    bool m_cancel;
    bool m_sawBox = false;
    int m_mostShown = 0;
    int m_paints = 0;
    int m_paintsAsked = -1;
    bool m_repainted = false;
    bool m_pressed = false;
};
SlowWork* SlowWork::s_current = nullptr;

class CommandTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The base prepares the test's surroundings first; the configuration must then be written
        // before the test starts the program.
        AppTest::SetUp();
        WriteQuietConfig();
    }
    // Calls the handler directly, so control comes back when the command is finished. The id
    // matters to OnRestoreAutoBackup, which learns from it which archive was chosen.
    void Menu(void (appFrame::*handler)(wxCommandEvent&), int id = wxID_ANY)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        (Frame()->*handler)(event);
    }
    // Makes a valid archive at `path` whose accounts include `marker`; the live database lacks it.
    void MakeArchiveWith(const wxString& path, const wxString& marker)
    {
        MakeDatabase();
        ASSERT_TRUE(OpenDatabase());
        AddAccount(marker);
        ASSERT_TRUE(BackupDatabase(path));
        CloseDatabase();
        wxString problem;
        ASSERT_TRUE(OpenDatabase());
        // Clearing removes the marker together with the old tables and leaves the database open,
        // so the default content can be created at once. The final close frees the files for the
        // program started next.
        ASSERT_EQ(ClearDatabaseFiles(problem), CLEAR_DONE);
        ASSERT_TRUE(CreateDefaultData());
        CloseDatabase();
    }
};
} // namespace

TEST_F(CommandTest, RestoringAForeignZipFailsAndTheProgramGoesOn)
{
    ASSERT_TRUE(Start());
    // Taken after the start, so that files changed by starting up do not count as changes made by
    // the restore.
    const auto before = SnapshotTree(Res("database/"));
    const wxString foreign = Res("foreign.zip");
    ASSERT_TRUE(WriteFileBytes(foreign, ReadFileBytes(Res("backup/2024-03-09.zip")))); // a zip...
    {
        wxFFile zip(foreign, "r+b"); // ...whose comment no longer names this program
        const std::string bytes = ReadFileBytes(foreign);
        // The archive comment stands at the end of a zip, so the search runs backwards and passes
        // over earlier uses of the word.
        const size_t at = bytes.rfind("bellwig");
        ASSERT_NE(at, std::string::npos);
        zip.Seek(static_cast<wxFileOffset>(at));
        // Both words have seven letters, so the comment's stored length stays right and the file
        // remains a well-formed zip.
        zip.Write("someone", 7);
    }
    ModalScript script;
    // The first answer goes to the file dialog, the second closes the message, which is why the
    // message is item 1 of what was shown.
    script.ThenFile(foreign).Then(wxID_OK);
    Menu(&appFrame::OnRestoreFromFile);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].text,
              wxString::FromUTF8("Не удалось восстановить базу данных из резервной копии"));
    EXPECT_TRUE(script.GetShown()[1].style & wxICON_ERROR);
    EXPECT_FALSE(wxGetApp().IsRestartRequested());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsShown());
    EXPECT_TRUE(IsDatabaseOpen());
    EXPECT_EQ(GetAccountCount(), 3);
    EXPECT_EQ(SnapshotTree(Res("database/")), before);
    // A restart is carried out when the program stops, so the launches are looked at after that.
    Stop();
    EXPECT_TRUE(Launches().empty());
}

TEST_F(CommandTest, RestoringFromAFileRestartsAfterTheSettingsAreSaved)
{
    // The spaces in the folder and file names are part of the test.
    const wxString archive = Res("my backups/saved copy.zip");
    wxFileName::Mkdir(Res("my backups"), 0700);
    MakeArchiveWith(archive, "marker");
    ASSERT_TRUE(Start());
    // If the marker were already here, finding it after the restore would prove nothing.
    ASSERT_FALSE(HasAccount("marker"));
    // Gives the window a left edge of 120, which must turn up in the configuration read at launch.
    Frame()->SetSize(120, 130, 610, 410);

    ModalScript script;
    script.ThenFile(archive).Then(wxID_OK);
    Menu(&appFrame::OnRestoreFromFile);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].text,
              wxString::FromUTF8("База данных успешно восстановлена из резервной копии."));
    // The restored data is already live before the restart.
    EXPECT_TRUE(HasAccount("marker"));
    EXPECT_TRUE(wxGetApp().IsRestartRequested());
    Stop();
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_EQ(Launches()[0].argv, GetRestartArguments());
    // The configuration was captured at the moment of launch, so the new position in it shows that
    // saving came before launching.
    EXPECT_TRUE(Launches()[0].config.Contains("Left=120\n")) << Launches()[0].config;
    EXPECT_TRUE(Launches()[0].config.Contains("Language=ru_RU\n"));
}

TEST_F(CommandTest, AnAutomaticArchiveIsFoundByItsItemWhateverItsName)
{
    const wxString archive = Res("backup/2024-03-01 a&b_c.zip");
    wxFileName::Mkdir(Res("backup"), 0700);
    MakeArchiveWith(archive, "from the first");
    ASSERT_TRUE(WriteFileBytes(Res("backup/2024-03-01 a.zip"), "not a backup")); // a label's neighbour
    ASSERT_TRUE(Start());
    int id = wxID_NONE;
    // The item is looked up by its full path, since its id is given out at run time.
    for (const auto& item : Frame()->GetArchiveItems())
        if (item.second == archive)
            id = item.first;
    ASSERT_NE(id, wxID_NONE);
    // '&' marks a shortcut letter in a menu label and GetItemLabelText strips such marks, so it
    // comes back here if the label had it escaped.
    EXPECT_EQ(Frame()->GetMenuBar()->FindItem(id)->GetItemLabelText(), "2024-03-01 a&b_c");

    {
        ModalScript script;
        // Answering "No" must leave the data alone; the block ends this script before the next one
        // begins.
        script.Then(wxID_NO);
        Menu(&appFrame::OnRestoreAutoBackup, id);
        EXPECT_EQ(script.GetShown()[0].text,
                  wxString::FromUTF8("Вы действительно хотите восстановить базу данных на выбранную дату?"));
        EXPECT_FALSE(HasAccount("from the first"));
    }
    ModalScript script;
    script.Then(wxID_YES).Then(wxID_OK);
    Menu(&appFrame::OnRestoreAutoBackup, id);
    EXPECT_TRUE(HasAccount("from the first"));
    EXPECT_TRUE(wxGetApp().IsRestartRequested());
}

// The day's backup runs once the window is shown, so the menu built with the window misses its
// archive: when the backup ends, the items follow the folder, today's archive in and a pruned one out.
TEST_F(CommandTest, TheRestoreMenuFollowsTheDaysBackupThatEndsAfterTheWindow)
{
    for (int day = 1; day <= 8; ++day)
        ASSERT_TRUE(WriteFileBytes(Res("backup/") + wxString::Format("2024-03-%02d.zip", day), "old"));
    wxArrayString args;
    args.Add("bellwig");
    // StartUp is called directly, so that the menu can be examined before the day's backup has
    // ended.
    ASSERT_TRUE(wxGetApp().StartUp(args));
    wxTheApp->ProcessPendingEvents(); // the steps after the window: the backup starts
    const auto archiveLabels = [this]
    {
        std::vector<std::string> labels;
        const int restore = Frame()->GetMenuBar()->FindMenuItem(L"Сервис", L"Восстановление");
        wxMenu* menu = Frame()->GetMenuBar()->FindItem(restore)->GetSubMenu();
        for (const wxMenuItem* item : menu->GetMenuItems())
            if (Frame()->GetArchiveItems().count(item->GetId()))
                labels.push_back(item->GetItemLabelText().utf8_string());
        return labels;
    };
    EXPECT_EQ(archiveLabels().size(), 8u);
    EXPECT_EQ(archiveLabels().front(), "2024-03-01");

    // Waits at most about 10 seconds: 1000 rounds of 10 ms.
    for (int i = 0; i < 1000 && wxGetApp().IsAutoBackupRunning(); ++i)
    {
        wxMilliSleep(10);
        wxYield(); // the runner notices the end on its timer, as in the program
    }
    ASSERT_FALSE(wxGetApp().IsAutoBackupRunning());
    // Eight old archives and today's make nine; seven are kept, so 2024-03-01 and 2024-03-02 go.
    const std::vector<std::string> expected = {"2024-03-03", "2024-03-04", "2024-03-05", "2024-03-06",
                                               "2024-03-07", "2024-03-08", "2024-03-09"};
    EXPECT_EQ(archiveLabels(), expected);
    int today = wxID_NONE;
    for (const auto& item : Frame()->GetArchiveItems())
    {
        // An item left behind for a pruned archive would point to a missing file.
        EXPECT_TRUE(wxFileExists(item.second)) << item.second;
        if (item.second.EndsWith("2024-03-09.zip"))
            today = item.first;
    }
    ASSERT_NE(today, wxID_NONE);
    ModalScript script; // its item leads to the restore question
    script.Then(wxID_NO);
    // Sent through the window's event handler instead of Menu, so it also proves that the item
    // added later is connected to its command.
    wxCommandEvent choose(wxEVT_MENU, today);
    Frame()->GetEventHandler()->ProcessEvent(choose);
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_EQ(script.GetShown()[0].text,
              wxString::FromUTF8("Вы действительно хотите восстановить базу данных на выбранную дату?"));
}

TEST_F(CommandTest, ClearingAndNoLeavesOnlyTheRootRowsForTheNextStart)
{
    ASSERT_TRUE(Start());
    ASSERT_GT(GetBillCount(), 1);
    ModalScript script;
    // "Yes" to clearing, "No" to the default content.
    script.Then(wxID_YES).Then(wxID_NO);
    Menu(&appFrame::OnClearDatabase);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[0].text,
              wxString::FromUTF8("Вы действительно хотите очистить базу данных?\nВсе данные будут утеряны!"));
    EXPECT_EQ(script.GetShown()[1].text,
              wxString::FromUTF8("База данных очищена.\nСоздать стандартные счета и статьи?"));
    EXPECT_TRUE(wxGetApp().IsRestartRequested());
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Launches().size(), 1u);
    EXPECT_EQ(GetAccountCount(), 1);
    EXPECT_EQ(GetBillCount(), 1);
    EXPECT_EQ(GetOperationCount(), 0);
}

TEST_F(CommandTest, ClearingAndYesCreatesTheDefaultContent)
{
    ASSERT_TRUE(Start());
    // The default content has three accounts too, so the count alone could not tell a new database
    // from the old one; this account can.
    AddAccount("gone");
    ModalScript script;
    script.Then(wxID_YES).Then(wxID_YES).Then(wxID_OK);
    Menu(&appFrame::OnClearDatabase);
    ASSERT_EQ(script.GetShown().size(), 3u);
    EXPECT_EQ(script.GetShown()[2].text, wxString::FromUTF8("База данных создана."));
    EXPECT_TRUE(script.GetShown()[2].style & wxICON_INFORMATION);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(GetAccountCount(), 3);
    EXPECT_FALSE(HasAccount("gone"));
}

TEST_F(CommandTest, ClearingThatCannotMoveAFileReportsItAndKeepsTheDatabase)
{
    ASSERT_TRUE(Start());
    AddAccount("kept");
    // A folder now holds the name event.table would be moved to, and the entry inside keeps it
    // from being empty, so the rename fails.
    ASSERT_TRUE(wxFileName::Mkdir(Res("database/event.table.cleared/x"), 0700, wxPATH_MKDIR_FULL));
    ModalScript script;
    script.Then(wxID_YES).Then(wxID_OK);
    Menu(&appFrame::OnClearDatabase);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_TRUE(script.GetShown()[1].text.Contains(Res("database/event.table"))) << script.GetShown()[1].text;
    EXPECT_TRUE(script.GetShown()[1].style & wxICON_ERROR);
    EXPECT_FALSE(wxGetApp().IsRestartRequested());
    EXPECT_TRUE(IsDatabaseOpen());
    EXPECT_TRUE(HasAccount("kept"));
}

TEST_F(CommandTest, AnsweringNoToClearingChangesNothing)
{
    ASSERT_TRUE(Start());
    const auto before = SnapshotTree(Res("database/"));
    ModalScript script;
    script.Then(wxID_NO);
    Menu(&appFrame::OnClearDatabase);
    EXPECT_FALSE(wxGetApp().IsRestartRequested());
    EXPECT_EQ(SnapshotTree(Res("database/")), before);
}

TEST_F(CommandTest, BackupWritesTheChosenFileAndReportsAFailure)
{
    ASSERT_TRUE(Start());
    {
        ModalScript script;
        // Cancelling the file dialog ends the command with no further message.
        script.Then(wxID_CANCEL);
        Menu(&appFrame::OnBackup);
        EXPECT_EQ(script.GetShown().size(), 1u);
    }
    {
        ModalScript script;
        script.ThenFile(Res("copy"));
        Menu(&appFrame::OnBackup);
        EXPECT_EQ(script.GetShown().size(), 1u);          // success is not announced
        EXPECT_TRUE(wxFileName::FileExists(Res("copy"))); // no extension added
    }
    // Removed while the program is running, so the next backup meets a missing table.
    ASSERT_TRUE(wxRemoveFile(Res("database/money.table"))); // a backup without it would be no backup
    ModalScript script;
    script.ThenFile(Res("copy2.zip")).Then(wxID_OK);
    Menu(&appFrame::OnBackup);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].text,
              wxString::FromUTF8("Не удалось создать резервную копию базы данных"));
    EXPECT_EQ(script.GetShown()[1].caption, wxString::FromUTF8("Резервное копирование"));
    // The failed backup must leave nothing under the chosen name.
    EXPECT_FALSE(wxFileName::Exists(Res("copy2.zip")));
}

// A long backup or restore shows its progress and lets the window repaint; "Cancel" stops a backup
// leaving no archive, and a restore before its replacement step, leaving the database as it was.
TEST_F(CommandTest, ALongBackupOrRestoreShowsItsProgressRepaintsAndCanBeCancelled)
{
    const wxString archive = Res("saved.zip");
    MakeArchiveWith(archive, "marker");
    ASSERT_TRUE(Start());
    wxWindow* page = Frame()->GetNotebook()->GetCurrentPage();
    const auto databaseBefore = SnapshotTree(Res("database/"));
    // The whole folder is recorded as well, to notice files left outside the database folder.
    const auto folderBefore = SnapshotTree(Res(""));
    struct Case
    {
        const char* name;
        bool restore;
    };
    for (const Case& c : {Case{"backup", false}, Case{"restore", true}})
    {
        SCOPED_TRACE(c.name);
        {
            SlowWork work(page, true);
            ModalScript script; // the file chosen; no message after a cancel
            script.ThenFile(c.restore ? archive : Res("copy.zip"));
            Menu(c.restore ? &appFrame::OnRestoreFromFile : &appFrame::OnBackup);
            // Just the file dialog: a cancel by the user is not reported as an error.
            EXPECT_EQ(script.GetShown().size(), 1u);
            EXPECT_TRUE(work.SawBox());
            EXPECT_GT(work.MostShown(), 0);
            EXPECT_TRUE(work.Repainted());
            EXPECT_TRUE(work.Cancelled());
        }
        EXPECT_FALSE(wxGetApp().IsRestartRequested());
        EXPECT_TRUE(IsDatabaseOpen());
        EXPECT_FALSE(HasAccount("marker"));
        EXPECT_EQ(SnapshotTree(Res("database/")), databaseBefore);
        // Compares the number of entries and not their contents; the tables were compared byte by
        // byte above.
        EXPECT_EQ(SnapshotTree(Res("")).size(), folderBefore.size()); // no archive, no part file
    }
    {
        // The same backup left to finish must give an archive that passes verification.
        SlowWork work(page, false);
        ModalScript script;
        script.ThenFile(Res("copy.zip"));
        Menu(&appFrame::OnBackup);
        EXPECT_TRUE(work.SawBox());
        EXPECT_TRUE(work.Repainted());
        EXPECT_TRUE(VerifyBackupArchive(Res("copy.zip")));
    }
    // The full restore comes last, because it replaces the accounts and requests a restart, which
    // the earlier checks rule out.
    SlowWork work(page, false);
    ModalScript script;
    script.ThenFile(archive).Then(wxID_OK);
    Menu(&appFrame::OnRestoreFromFile);
    EXPECT_TRUE(work.SawBox());
    EXPECT_TRUE(work.Repainted());
    EXPECT_TRUE(HasAccount("marker"));
    EXPECT_TRUE(wxGetApp().IsRestartRequested());
}
