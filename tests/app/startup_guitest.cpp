// Start-up and shut-down of the program, driven through appMain::StartUp and appMain::ShutDown.
#include "tests/app/app_fixture.h"

#include "app/autobackup.h"
#include "app/instancelock.h"
#include "dbengine/dstable/dstable.h"
#include "dbengine/dstable/dstable_parallel.h"
#include "dialogs/logondialog.h"
#include "library/md5.h"
#include "tests/support/captured_output.h"

#include <wx/choicdlg.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Runs whole starts and shut-downs against a temporary data folder and checks what the user sees
// and what is left on disk. A case prepares the configuration, tables or archives, queues the
// answers to the expected dialogs in a ModalScript and calls Start; afterwards it compares
// windows, box texts and file snapshots. Where a start must fail, the snapshot is taken after the
// damage is done, so that equality shows the program wrote nothing. Shut-down takes the options
// with it, so cases that start again without Restart call COptions::Create first.
const char* const kTables[] = {"account.table", "bill.table",  "budget.table",   "event.table",
                               "family.table",  "money.table", "operation.table"};

mode_t Mode(const wxString& path)
{
    struct stat st;
    // Only the permission bits are kept. A path that cannot be read gives 0, so a missing file
    // also fails a comparison with 0600 or 0700.
    return stat(path.fn_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// True when a window other than `dialog` is on the screen: the start's boxes and its logon come
// before any main window.
bool AnyWindowShownBeside(const wxDialog* dialog)
{
    for (const wxWindow* window : wxTopLevelWindows)
        if (window != dialog && window->IsShown())
            return true;
    return false;
}

// Answers with `result`, checking first that no other window is shown.
ModalScript::Answer AloneOnScreen(int result)
{
    // The result is captured by value, because the answer is called long after AloneOnScreen has
    // returned.
    return [result](wxDialog* dialog)
    {
        // EXPECT, not ASSERT: the lambda returns a value, and a fatal assertion can only leave a
        // function that returns void.
        EXPECT_FALSE(AnyWindowShownBeside(dialog)) << dialog->GetTitle();
        return result;
    };
}
} // namespace

TEST_F(AppTest, AnEmptyFolderGetsTheDatabaseTheDaysBackupAndTheMainWindow)
{
    WriteQuietConfig();
    // With this mask a plain create would give 0644 for files and 0755 for folders. The 0600 and
    // 0700 below therefore have to come from the program and not from the mask of whoever runs the
    // tests.
    const mode_t old = umask(022);
    ModalScript script; // nothing may ask anything
    ASSERT_TRUE(Start());
    // Put back at once, so that the rest of the case and later ones have the runner's mask again.
    umask(old);

    for (const char* table : kTables)
    {
        EXPECT_TRUE(wxFileName::FileExists(Res("database/") + table)) << table;
        EXPECT_EQ(Mode(Res("database/") + table), 0600u) << table;
    }
    EXPECT_EQ(Mode(Res("database")), 0700u);
    EXPECT_TRUE(wxFileName::FileExists(Res("backup/2024-03-09.zip")));
    EXPECT_EQ(Mode(Res("backup/2024-03-09.zip")), 0600u);
    EXPECT_EQ(Mode(Res("backup")), 0700u);
    EXPECT_EQ(GetAccountCount(), 3); // the root row and the two default accounts

    appFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    const wchar_t* menus[] = {L"Файл", L"Сервис", L"Помощь"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(bar->GetMenuLabelText(i), menus[i]);
    const wchar_t* tabs[] = {L"Журнал", L"Счета",  L"Статьи",       L"Валюты", L"Долги",
                             L"Отчёты", L"Анализ", L"Планирование", L"Бюджет"};
    wxNotebook* notebook = frame->GetNotebook();
    ASSERT_EQ(notebook->GetPageCount(), 9u);
    for (size_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(notebook->GetPageText(i), tabs[i]);
        // Each tab's image has the same index as its page, so a page added or moved needs its
        // image at the same place in the list.
        EXPECT_EQ(notebook->GetPageImage(i), static_cast<int>(i));
    }
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(notebook->GetImageList()->GetImageCount(), 9);
    EXPECT_EQ(frame->GetPosition(), wxPoint(100, 100));
    EXPECT_EQ(frame->GetSize(), wxSize(600, 400));
    EXPECT_TRUE(script.GetShown().empty());

    // All four numbers differ from the defaults just checked, so the saved lines below can only
    // come from this change.
    frame->SetSize(150, 120, 700, 500);
    Stop();
    const std::string config = Config();
    // Besides the window's place, the file must hold settings nobody touched, such as the column
    // widths: the save writes defaults too.
    for (const char* line : {"Left=150\n", "Top=120\n", "Width=700\n", "Height=500\n", "Language=ru_RU\n",
                             "LastUpdate=2024-03-09\n", "AutoUpdate=1\n", "BackupCount=7\n",
                             "[Page_Jurnal]\n", "Column_Date=100\n", "[Page_Budget]\n", "Column_Exec=110\n"})
        EXPECT_NE(config.find(line), std::string::npos) << line << " in\n" << config;
    EXPECT_EQ(Mode(Res("config/config")), 0600u);
}

TEST_F(AppTest, TheNextStartOpensTheWindowWhereItWasClosed)
{
    WriteQuietConfig();
    ASSERT_TRUE(Start());
    // Differs from the default 100,100 and 600x400 in every number, so a start that ignored the
    // stored rectangle would be noticed.
    Frame()->SetSize(210, 160, 640, 480);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Frame()->GetPosition(), wxPoint(210, 160));
    EXPECT_EQ(Frame()->GetSize(), wxSize(640, 480));
}

TEST_F(AppTest, TheFirstRunAsksForTheLanguageBeforeAnythingElse)
{
    // No configuration is written here, and the missing language is what makes the start ask.
    ModalScript script;
    script.Then(
        [](wxDialog* dialog)
        {
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
            EXPECT_NE(choice, nullptr);
            // EXPECT does not stop the lambda, so a dialog of another kind is answered here before
            // the pointer is used.
            if (!choice)
                return static_cast<int>(wxID_CANCEL);
            EXPECT_EQ(wxGetApp().GetFrame(), nullptr);
            EXPECT_EQ(choice->GetParent(), nullptr);
            EXPECT_EQ(choice->GetSelection(), 0);
            wxListBox* list = nullptr;
            // The choice dialog offers no access to its list box, so it is looked up among the
            // children.
            for (wxWindow* child : choice->GetChildren())
                if (auto* box = dynamic_cast<wxListBox*>(child))
                    list = box;
            EXPECT_NE(list, nullptr);
            if (list)
            {
                const wchar_t* names[] = {L"Deutsch", L"Français", L"English", L"Español", L"Русский"};
                EXPECT_EQ(list->GetCount(), 5u);
                // The loop is bounded by the real count as well: a shorter list fails the check
                // above without being read past its end.
                for (unsigned i = 0; i < 5 && i < list->GetCount(); ++i)
                    EXPECT_EQ(list->GetString(i), names[i]);
            }
            EXPECT_NE(choice->FindWindow(wxID_OK), nullptr);
            EXPECT_EQ(choice->FindWindow(wxID_CANCEL), nullptr); // there is no way around a choice
            // The question comes before the database folder is made, so the choice can still
            // decide the names of the default records.
            EXPECT_FALSE(wxFileName::DirExists(GetResourcesDir() + "database"));
            return static_cast<int>(wxID_OK);
        });
    ASSERT_TRUE(Start());
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_EQ(script.GetShown()[0].kind, "choice");
    // OK was answered with the selection left at 0, the first entry, which is German.
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), "de_DE");
    EXPECT_EQ(wxGetApp().GetLocaleName(), "de_DE");
    EXPECT_EQ(Frame()->GetMenuBar()->GetMenuLabelText(0), "Datei");
    Stop();
    EXPECT_NE(Config().find("Language=de_DE\n"), std::string::npos);
}

// The tables of an existing database load while the start goes on, but in the language chosen on the
// first run: their root rows carry its names.
TEST_F(AppTest, AFirstRunOnAnExistingDatabaseLoadsItInTheChosenLanguage)
{
    // An existing database makes this differ from the case above: there are tables to load while
    // the question is open.
    MakeDatabase();
    ModalScript script;
    script.Then(AloneOnScreen(wxID_OK)); // the first entry: German
    ASSERT_TRUE(Start());
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_EQ(script.GetShown()[0].kind, "choice");
    EXPECT_EQ(GetRootAccount()->NAME, "Alle Konten");
    EXPECT_EQ(GetRootBill()->NAME, "Alle Kategorien");
    // Start returns only when the loading is over; code after it may use the tables without
    // waiting.
    EXPECT_FALSE(IsDatabaseOpening());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsShown());
}

TEST_F(AppTest, AnUnknownStoredLanguageIsReportedWithItsCodeAndKept)
{
    WriteConfig("[Application]\nLanguage=xx_YY\nLastUpdate=2024-03-09\n");
    ModalScript script;
    script.Then(wxID_OK);
    ASSERT_TRUE(Start());
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_EQ(script.GetShown()[0].text, "Failed to set language to xx_YY, using default system language");
    EXPECT_EQ(script.GetShown()[0].caption, "Failed to change language");
    EXPECT_TRUE(script.GetShown()[0].style & wxICON_EXCLAMATION);
    Stop();
    // The failure is reported, yet the stored code is not replaced by the language used instead.
    EXPECT_NE(Config().find("Language=xx_YY\n"), std::string::npos);
}

TEST_F(AppTest, TheHelpSwitchPrintsTheUsageAndOpensNothing)
{
    for (const char* help : {"-?", "--help"})
    {
        SCOPED_TRACE(help);
        WriteConfig("[Application]\nLanguage=ru_RU\nUID=me\n");
        // Has to exist before the start, since the usage is printed during it.
        CapturedOutput output;
        // Start gives false although nothing failed: the value says whether the program goes on
        // running, not whether there was an error.
        EXPECT_FALSE(Start({help}));
        EXPECT_TRUE(output.Text().Contains("restore database from backup archive")) << output.Text();
        EXPECT_FALSE(wxFileName::Exists(Res("database/account.table")));
        EXPECT_FALSE(wxFileName::Exists(Res("backup")));
        Stop();
        const std::string config = Config();
        // The settings given stay, and those not given are written with their defaults, the last
        // update being the earliest date.
        for (const char* line : {"UID=me\n", "AutoUpdate=1\n", "LastUpdate=1970-01-01\n", "Language=ru_RU\n"})
            EXPECT_NE(config.find(line), std::string::npos) << line << config;
        // No main window was made, so there was no layout to store.
        EXPECT_EQ(config.find("Width="), std::string::npos);
        // The next switch starts from default options, as a new process would.
        COptions::ResetToDefaults();
        COptions::Create();
    }
}

TEST_F(AppTest, AFirstRunEndedByTheUsageStillStoresTheChosenLanguage)
{
    ModalScript script;
    script.Then(wxID_OK); // the language list
    CapturedOutput output;
    // The language is asked before the command line is refused, so the choice is already made when
    // the usage ends the start.
    EXPECT_FALSE(Start({"--bogus"}));
    EXPECT_TRUE(output.Text().Contains("bogus"));
    Stop();
    EXPECT_NE(Config().find("Language=de_DE\n"), std::string::npos);
}

TEST_F(AppTest, CancellingTheRestoreSwitchEndsBeforeTheDatabaseIsTouched)
{
    WriteQuietConfig();
    ModalScript script;
    script.Then(wxID_CANCEL);
    EXPECT_FALSE(Start({"-r"}));
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_EQ(script.GetShown()[0].kind, "file");
    EXPECT_FALSE(wxFileName::Exists(Res("database/account.table")));
    // The start ended before the daily backup as well, not only before the tables were made.
    EXPECT_TRUE(ListBackupArchives(Res("backup")).empty());
}

TEST_F(AppTest, TheRestoreSwitchBringsBackTheArchiveBeforeTheStart)
{
    WriteQuietConfig();
    MakeDatabase();
    ASSERT_TRUE(OpenDatabase());
    TAccount* marker = NewAccount(false);
    // The marker goes into the archive and is then deleted from the database, so finding it after
    // the start proves that the archive's tables were loaded.
    marker->NAME = "marker";
    ASSERT_TRUE(UpdateAccount(marker));
    const wxString archive = Res("saved.zip");
    ASSERT_TRUE(BackupDatabase(archive));
    ASSERT_TRUE(DeleteAccount(FindAccount(marker->UID)));
    // The start opens the database itself and replaces its files, so this test must not hold it
    // open.
    CloseDatabase();

    ModalScript script;
    // The file dialog gets the archive, then the message about the success gets OK.
    script.ThenFile(archive).Then(wxID_OK);
    ASSERT_TRUE(Start({"--restore"}));
    EXPECT_EQ(script.GetShown()[1].text,
              wxString::FromUTF8("База данных успешно восстановлена из резервной копии."));
    bool found = false;
    for (int i = 0; i < GetAccountCount(); ++i)
        found = found || GetAccount(i)->NAME == "marker";
    EXPECT_TRUE(found);
}

TEST_F(AppTest, TheRestoreSwitchWithAForeignArchiveEndsWithTheFailureBox)
{
    WriteQuietConfig();
    MakeDatabase();
    // Taken before the attempt: a restore that fails must leave every table as it was, byte for
    // byte.
    const auto before = SnapshotTree(Res("database/"));
    const wxString foreign = Res("foreign.zip");
    ASSERT_TRUE(WriteFileBytes(foreign, "PK\x05\x06" + std::string(18, '\0')));
    ModalScript script;
    script.ThenFile(foreign).Then(wxID_OK);
    EXPECT_FALSE(Start({"-r"}));
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].text,
              wxString::FromUTF8("Не удалось восстановить базу данных из резервной копии"));
    EXPECT_TRUE(script.GetShown()[1].style & wxICON_ERROR);
    EXPECT_EQ(SnapshotTree(Res("database/")), before);
}

TEST_F(AppTest, ADamagedTableEndsTheStartNamingItAndTouchingNothing)
{
    WriteQuietConfig();
    MakeDatabase();
    const wxString damaged = Res("database/operation.table");
    std::string bytes = ReadFileBytes(damaged);
    // Seven bytes replace seven, so the file keeps its length and only its beginning is wrong.
    bytes.replace(0, 7, "GARBAGE");
    ASSERT_TRUE(WriteFileBytes(damaged, bytes));
    const auto before = SnapshotTree(Res("database/"));
    const auto settings = SnapshotTree(Res("config/"));

    ModalScript script;
    script.Then(AloneOnScreen(wxID_OK));
    EXPECT_FALSE(Start());
    ASSERT_EQ(script.GetShown().size(), 1u);
    // The box must carry the full path, so the user knows which file is meant.
    EXPECT_TRUE(script.GetShown()[0].text.Contains(damaged)) << script.GetShown()[0].text;
    EXPECT_TRUE(script.GetShown()[0].style & wxICON_ERROR);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_TRUE(wxTopLevelWindows.empty());            // the window built while the tables loaded is gone
    EXPECT_EQ(SnapshotTree(Res("config/")), settings); // and stored no layout
    EXPECT_EQ(SnapshotTree(Res("database/")), before);
    EXPECT_EQ(ReadFileBytes(damaged), bytes);
    // No archive is made from a damaged database, which also keeps an older good one from being
    // pruned in its favour.
    EXPECT_TRUE(ListBackupArchives(Res("backup")).empty());
}

// A read that fails amid the journal's records (a bad sector under one load slice) ends the start
// naming operation.table, as a damaged header does, and touches nothing.
TEST_F(AppTest, AReadThatFailsInTheJournalEndsTheStartNamingIt)
{
    WriteQuietConfig();
    MakeDatabase();
    ASSERT_TRUE(OpenDatabase());
    for (int i = 0; i < 200; ++i)
    {
        TOperation* op = NewOperation();
        ASSERT_NE(op, nullptr);
        op->TYPE = OPER_EXPENSE;
        // The day runs from 1 to 28 and begins again, so it is valid in any month: i = 27 gives
        // 28, i = 28 gives 1.
        op->DATE = wxDateTime(1 + i % 28, wxDateTime::Mar, 2024);
        op->SRCSUM = op->DSTSUM = 100 + i;
        ASSERT_TRUE(UpdateOperation(op));
    }
    CloseDatabase();
    // With at least 20 records to a slice and four workers, the 200 records are enough to be read
    // in four slices. On the defaults such a small table might not be split, and the failure would
    // miss its target.
    dstable::SetSliceMinimumForTesting(20);
    dstable::SetWorkerCountForTesting(4);
    const wxString unreadable = Res("database/operation.table");
    const auto before = SnapshotTree(Res("database/"));
    ModalScript script;
    script.Then(wxID_OK);
    // Set only after the database has been filled and closed, so that it hits the start's reading
    // and not the preparation.
    SetRecordReadFailureForTesting(3, "operation.table"); // of four slices
    EXPECT_FALSE(Start());
    // All three test settings are put back before the first ASSERT, which could otherwise leave
    // the case with them still in force.
    SetRecordReadFailureForTesting(0);
    dstable::SetSliceMinimumForTesting(0);
    dstable::SetWorkerCountForTesting(0);
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_TRUE(script.GetShown()[0].text.Contains(unreadable)) << script.GetShown()[0].text;
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(SnapshotTree(Res("database/")), before);
}

// A changed byte in a column's name or type ends the start the same way, and nothing is rewritten.
TEST_F(AppTest, ADamagedColumnNameOrTypeEndsTheStartNamingTheTable)
{
    WriteQuietConfig();
    MakeDatabase();
    struct Change
    {
        const char* file;
        const char* column;
        size_t byte;
        // The offsets count from 12 bytes before the column's name. So 12 + 3 is the fourth
        // letter, NEXT becoming NEXX, 12 + 5 the sixth, PASSWD becoming PASSWX, and 0 the type
        // byte ahead of ARTICLE.
        char value;
    } const changes[] = {{"event.table", "NEXT", 12 + 3, 'X'},
                         {"family.table", "PASSWD", 12 + 5, 'X'},
                         {"budget.table", "ARTICLE", 0, 9}};
    for (const Change& change : changes)
    {
        const wxString damaged = Res(wxString("database/") + change.file);
        const std::string original = ReadFileBytes(damaged);
        std::string bytes = original;
        // The search begins at byte 18, so a match nearer the file's beginning is not taken for
        // the column. As the name is then at 18 or later, at - 12 cannot go below zero.
        const size_t at = bytes.find(change.column, 18);
        ASSERT_NE(at, std::string::npos);
        bytes[at - 12 + change.byte] = change.value;
        ASSERT_TRUE(WriteFileBytes(damaged, bytes));
        const auto before = SnapshotTree(Res("database/"));

        ModalScript script;
        script.Then(wxID_OK);
        EXPECT_FALSE(Start()) << change.column;
        ASSERT_EQ(script.GetShown().size(), 1u) << change.column;
        EXPECT_TRUE(script.GetShown()[0].text.Contains(damaged)) << script.GetShown()[0].text;
        EXPECT_EQ(Frame(), nullptr);
        EXPECT_EQ(SnapshotTree(Res("database/")), before) << change.column;
        // Undone before the next round, so that each start meets one damaged table and the box can
        // name only that one.
        ASSERT_TRUE(WriteFileBytes(damaged, original));
        Stop(); // as the next process would start
        COptions::ResetToDefaults();
        COptions::Create();
        WriteQuietConfig();
    }
}

TEST_F(AppTest, TwoStartsOnOneDayMakeOneArchiveAndEightArchivesArePrunedToSeven)
{
    WriteQuietConfig();
    // Eight archives are there and the start adds the ninth. Keeping seven drops the two oldest,
    // so the list runs from day 3 to day 9.
    for (int day = 1; day <= 8; ++day)
        ASSERT_TRUE(WriteFileBytes(Res("backup/") + wxString::Format("2024-03-%02d.zip", day), "old"));
    ASSERT_TRUE(Start());
    const wxArrayString first = ListBackupArchives(Res("backup"));
    ASSERT_EQ(first.size(), 7u);
    EXPECT_TRUE(first[0].EndsWith("2024-03-03.zip"));
    EXPECT_TRUE(first[6].EndsWith("2024-03-09.zip"));
    // The content is kept as well as the name: the second start must leave the day's archive
    // alone, not write it again under the same name.
    const std::string today = ReadFileBytes(first[6]);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(ListBackupArchives(Res("backup")), first);
    EXPECT_EQ(ReadFileBytes(first[6]), today);
}

TEST_F(AppTest, AUserWithAPasswordGetsThreeAttempts)
{
    WriteQuietConfig();
    ASSERT_TRUE(OpenDatabase());
    TUser* user = GetUser(0);
    // The table holds the MD5 hash and not the password, so the logon below can match "secret"
    // only after hashing it.
    user->PASSWD = GetMD5Hash("secret");
    ASSERT_TRUE(UpdateUser(user));
    CloseDatabase();

    // Makes an answer that types the given passwords one after the other into the real logon
    // dialog. The vector is copied into the lambda, since the argument is gone by the time the
    // dialog opens.
    auto type = [](std::vector<const char*> passwords)
    {
        return [passwords](wxDialog* dialog)
        {
            EXPECT_FALSE(AnyWindowShownBeside(dialog));
            auto* logon = dynamic_cast<CDialogLogon*>(dialog);
            auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("password"));
            int result = wxID_CANCEL;
            for (const char* password : passwords)
            {
                // ChangeValue sets the text without sending a text event, unlike SetValue.
                text->ChangeValue(password);
                // A result of 0 means that the logon goes on and the next password may be tried;
                // any other value ends it and becomes the dialog's answer.
                if ((result = logon->TryLogon()) != 0)
                    break;
            }
            return result;
        };
    };
    {
        const auto settings = SnapshotTree(Res("config/"));
        ModalScript script;
        // Answers are used in the order of showing: the logon first, then the two boxes. Three
        // wrong passwords thus bring three dialogs in all, as the count below requires.
        script.Then(type({"a", "b", "c"})).Then(AloneOnScreen(wxID_OK)).Then(AloneOnScreen(wxID_OK));
        EXPECT_FALSE(Start());
        EXPECT_EQ(Frame(), nullptr);
        EXPECT_TRUE(wxTopLevelWindows.empty());
        // A main window that was built behind the logon and dropped must not have stored its
        // layout.
        EXPECT_EQ(SnapshotTree(Res("config/")), settings);
        EXPECT_EQ(script.GetShown().size(), 3u);
    }
    Stop();
    COptions::Create();
    ModalScript script;
    // The same two wrong tries, but the third is right: earlier failures do not spoil the last
    // attempt.
    script.Then(type({"a", "b", "secret"})).Then(wxID_OK).Then(wxID_OK);
    ASSERT_TRUE(Start());
    EXPECT_NE(Frame(), nullptr);
    EXPECT_EQ(GetCurrentUserId(), GetUser(0)->UID);
}

// A copy holding the folder's lock keeps a second one out, also when the second reaches the folder
// through a symbolic link; a lock that cannot be taken stops the start too.
TEST_F(AppTest, ASecondCopyOnTheSameFolderIsRefused)
{
    WriteQuietConfig();
    // Two pipes keep the processes in step: over `ready` the child tells whether it has the lock,
    // over `release` the parent lets it go.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // The lock has to be held by another process, as it would be by a second copy of the program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The first copy: holds the folder's lock until told to go.
        CInstanceLock first;
        const char ok = first.Acquire(GetResourcesDir()) == INSTANCE_LOCKED ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        char go = 0;
        (void)!read(release[0], &go, 1);
        // _exit skips the exit handlers and static destructors copied from the parent, and keeps
        // the child from running on into the tests.
        _exit(0);
    }
    char ok = 0;
    // Waits until the child has spoken. Without it the start below could come first and take the
    // lock itself.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    const wxString linked = wxString::FromUTF8(m_dir.File("linked").c_str());
    ASSERT_EQ(symlink(m_res.fn_str(), linked.fn_str()), 0);
    // The link is a second name for the same folder. A lock tied to the path's spelling and not to
    // the folder would let the second round through.
    for (const wxString& folder : {m_res, linked + "/"})
    {
        SCOPED_TRACE(folder);
        SetResourcesDirForTesting(folder);
        ModalScript script;
        script.Then(wxID_OK);
        EXPECT_FALSE(Start());
        ASSERT_EQ(script.GetShown().size(), 1u);
        // The box names the folder as this copy was given it, so in the second round the link and
        // not its target.
        EXPECT_TRUE(script.GetShown()[0].text.Contains(folder)) << script.GetShown()[0].text;
        EXPECT_TRUE(script.GetShown()[0].text.Contains(L"Вторая копия не будет запущена"));
        EXPECT_FALSE(wxFileName::Exists(Res("database/account.table")));
        Stop();
        COptions::Create();
    }
    SetResourcesDirForTesting(m_res);

    const char go = 'g';
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    // The lock is sure to be free only when the child has ended, so the restart below must not
    // come before this wait.
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
    ASSERT_TRUE(Restart()); // the folder is free again
    Stop();

    COptions::Create();
    ASSERT_TRUE(wxRemoveFile(Res(".lock")));
    // A folder in the lock file's place makes opening the file fail, which is a different refusal
    // from a lock held by someone else and has its own text.
    ASSERT_TRUE(wxMkdir(Res(".lock"))); // no lock file can be made
    ModalScript script;
    script.Then(wxID_OK);
    EXPECT_FALSE(Start());
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_TRUE(script.GetShown()[0].text.Contains(L"Не удаётся заблокировать папку данных"));
}

TEST_F(AppTest, ThePrintingObjectIsSharedAndTheLocaleNamedOnlyWhenSet)
{
    // Two calls must give the same object, so settings made for one print are there for the next.
    EXPECT_EQ(wxGetApp().GetPrinting(), wxGetApp().GetPrinting());
    EXPECT_NE(wxGetApp().GetPrinting(), nullptr);
    wxGetApp().ShutDown();
    // After the shut-down no locale is set: the name is empty, while GetLanguage still answers,
    // with Russian.
    EXPECT_EQ(wxGetApp().GetLocaleName(), "");
    EXPECT_EQ(wxGetApp().GetLanguage(), wxLANGUAGE_RUSSIAN);
    // The shut-down above took the options away; they are made again before the case is left.
    COptions::Create();
}

// Some tables missing: the missing files are named and the newest archive that verifies is offered; No
// ends the start with every file as it was, Yes restores it. Without such an archive nothing is offered.
TEST_F(AppTest, MissingTablesAreNamedAndTheNewestVerifiedArchiveOffered)
{
    WriteQuietConfig();
    ASSERT_TRUE(Start()); // makes the database and 2024-03-09.zip
    Stop();
    // By its name the newest, but its content is no archive. The offer must pass over it to the
    // one before.
    ASSERT_TRUE(WriteFileBytes(Res("backup/2024-03-10.zip"), "damaged")); // newer, but does not verify
    ASSERT_TRUE(wxRemoveFile(Res("database/account.table")));
    const auto before = SnapshotTree(Res("database/"));
    {
        COptions::Create();
        ModalScript script;
        script.Then(AloneOnScreen(wxID_NO));
        EXPECT_FALSE(Start());
        ASSERT_EQ(script.GetShown().size(), 1u);
        EXPECT_TRUE(script.GetShown()[0].text.Contains("account.table")) << script.GetShown()[0].text;
        EXPECT_TRUE(script.GetShown()[0].text.Contains("2024-03-09.zip")) << script.GetShown()[0].text;
        // Only tables that are missing may be named; this one is still there.
        EXPECT_FALSE(script.GetShown()[0].text.Contains("bill.table"));
        // No must not create the missing table either: an empty one would hide the loss at the
        // next start.
        EXPECT_EQ(SnapshotTree(Res("database/")), before);
        Stop();
    }
    {
        COptions::Create();
        ModalScript script;
        script.Then(AloneOnScreen(wxID_YES)).Then(AloneOnScreen(wxID_OK));
        ASSERT_TRUE(Start());
        ASSERT_EQ(script.GetShown().size(), 2u);
        EXPECT_TRUE(script.GetShown()[1].style & wxICON_INFORMATION);
        EXPECT_EQ(GetAccountCount(), 3);
        // That is 43 rows. Were the default set added again to the restored articles, there would
        // be 1 + 2 * 42 = 85.
        EXPECT_EQ(GetBillCount(), 1 + 10 + 32); // the user's articles, not a second default set
        Stop();
    }
    // Both archives go, so nothing is left to offer, and a different table is missing this time.
    for (const char* name : {"backup/2024-03-09.zip", "backup/2024-03-10.zip", "database/family.table"})
        ASSERT_TRUE(wxRemoveFile(Res(name)));
    const auto withoutUsers = SnapshotTree(Res("database/"));
    COptions::Create();
    ModalScript script;
    script.Then(wxID_OK);
    EXPECT_FALSE(Start());
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_TRUE(script.GetShown()[0].text.Contains("family.table")) << script.GetShown()[0].text;
    EXPECT_TRUE(script.GetShown()[0].style & wxICON_ERROR);
    // With no archive to offer there is one error box, and the start ends with the remaining
    // tables untouched.
    EXPECT_EQ(SnapshotTree(Res("database/")), withoutUsers);
}

// A failed daily backup does not stop the start; the status bar says so.
TEST_F(AppTest, AFailedDailyBackupIsShownInTheStatusBar)
{
    WriteQuietConfig();
    TBackupFaults full;
    // A limit this small makes the writing of the archive fail partway, much as a full disk would.
    full.writeLimit = 100;
    SetBackupFaultsForTesting(full);
    ModalScript script;
    // The result is kept and checked only after the faults are cleared, so that a failed assertion
    // cannot leave them on for later cases.
    const bool started = Start();
    SetBackupFaultsForTesting(TBackupFaults());
    ASSERT_TRUE(started);
    // The failure must not open a box; the empty script has no answer for one.
    EXPECT_TRUE(script.GetShown().empty());
    EXPECT_EQ(Frame()->GetStatusBar()->GetStatusText(0),
              L"Не удалось создать ежедневную резервную копию базы данных");
    EXPECT_FALSE(wxFileName::Exists(Res("backup/2024-03-09.zip")));
    EXPECT_EQ(SnapshotTree(Res("backup/")).size(), 0u); // no temporary left behind
}

// A table rewritten at start-up (here a column brought back) keeps its original, and the user is told.
TEST_F(AppTest, ARewrittenTableKeepsItsOriginalAndTheUserIsTold)
{
    WriteQuietConfig();
    MakeDatabase();
    {
        TDSTable table;
        ASSERT_TRUE(table.Open(Res("database/account.table")));
        // Taking the column away leaves a valid table of an older shape, which the start has to
        // complete by rewriting it.
        ASSERT_TRUE(table.DeleteField("COLOR"));
        table.Close();
    }
    // Deleting the column was itself a rewrite that kept an original. Its record and its file are
    // removed here, so the box and the copy checked below can only come from the start.
    TDSTable::TakeKeptOriginals();
    ASSERT_TRUE(wxRemoveFile(Res("database/account.table.before-columns")));
    // Read after the deletion: the original to be kept is the table without the column, as the
    // start finds it.
    const std::string original = ReadFileBytes(Res("database/account.table"));
    ModalScript script;
    script.Then(wxID_OK);
    ASSERT_TRUE(Start());
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_TRUE(script.GetShown()[0].text.Contains(Res("database/account.table.before-columns")))
        << script.GetShown()[0].text;
    EXPECT_EQ(ReadFileBytes(Res("database/account.table.before-columns")), original);
}

// A stored window far off the screen or larger than it is put on the display, and that is what is saved.
TEST_F(AppTest, AHostileWindowRectangleIsFittedToTheDisplay)
{
    // The sizes are the largest 32-bit int, so top plus height, 99999 + 2147483647, does not fit
    // into one. Fitting the window has to cope with that as well as with a place far outside.
    WriteConfig("[Application]\nLanguage=ru_RU\nLastUpdate=2024-03-09\nLeft=-100000\nTop=99999\n"
                "Width=2147483647\nHeight=2147483647\n");
    ASSERT_TRUE(Start());
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Taken while the window exists; after Stop there is nothing left to ask, and the file is
    // compared with these numbers.
    const wxRect rect(Frame()->GetPosition(), Frame()->GetSize());
    EXPECT_TRUE(area.Contains(rect)) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    Stop();
    const std::string config = Config();
    for (const std::string& line : {"Left=" + std::to_string(rect.x), "Width=" + std::to_string(rect.width)})
        EXPECT_NE(config.find(line + "\n"), std::string::npos) << line << " in\n" << config;
    // The stored size must be the fitted one, or the next start would meet the same huge numbers
    // again.
    EXPECT_EQ(config.find("2147483647"), std::string::npos);
}

// The toolkit, started by the application object, mapped no OpenGL library (nothing here draws with
// it, and its probe was most of a start), and the environment the start was given is what is left.
TEST(ToolkitStartTest, TheToolkitRunsWithoutOpenGLAndLeavesTheEnvironmentAsItWas)
{
    // On Linux this file lists what is mapped into the running process, libraries loaded later
    // with dlopen included.
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.good());
    int libraries = 0;
    for (std::string line; std::getline(maps, line);)
    {
        libraries += line.find("libgtk-3") != std::string::npos;
        for (const char* gl : {"libGL", "libEGL", "_dri.so"})
            EXPECT_EQ(line.find(gl), std::string::npos) << line;
    }
    // Without the toolkit in the list, finding no OpenGL would prove nothing.
    EXPECT_GT(libraries, 0); // the toolkit runs

    // This file shows the environment as the process was started with it. Later calls of setenv do
    // not normally change it, so it can be compared with what getenv says now.
    std::ifstream environ("/proc/self/environ");
    const std::string given((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
    // The entries are separated by null bytes, so the name counts only at the very beginning or
    // right after one; a variable whose name merely ends in GDK_GL is not taken for it. The length
    // 8 is given because a plain literal would end at its leading null: 1 + 7 characters.
    const bool hadSwitch =
        given.compare(0, 7, "GDK_GL=") == 0 || given.find(std::string("\0GDK_GL=", 8)) != std::string::npos;
    // Holds both ways: a switch set for the toolkit's start must be gone again, and one the user
    // had set must still be there.
    EXPECT_EQ(std::getenv("GDK_GL") != nullptr, hadSwitch);
}
