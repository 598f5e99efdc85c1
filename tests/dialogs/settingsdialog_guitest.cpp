// The settings dialog and its three pages, driven through their controls over the default database
// (user 1 logged on, "Пользователь", no password, no picture), with the language switch of the
// fixture in place of the application's.
#include "core/folders.h"
#include "core/options.h"
#include "core/textfile.h"
#include "dialogs/jurnalsettings.h"
#include "dialogs/settingsdialog.h"
#include "gui/avatar.h"
#include "gui/bitmaps.h"
#include "tests/support/settings_fixture.h"

#include <wx/bmpbuttn.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listbook.h>
#include <wx/listbox.h>

#include <memory>

namespace
{
const char* const kSecretDigest = "5EF50BDFAEBA5BE9DABDC9804099A663"; // "secret"
// The digest the tests expect once a password is gone, either by unticking "protect" or by
// emptying both boxes, and also for the fixture's user, who has none.
const char* const kEmptyDigest = "D41D8CD98F00B204E9800998ECF8427E";

// Each test queues a function that works the controls, runs the dialog modally through Run, and
// then compares what the dialog left in the options, the users' file, the settings file and the
// language fixture. The expectations inside the function look at the open dialog, those after Run
// at what outlived it.
class SettingsDialogTest : public SettingsTest
{
protected:
    // Runs the dialog; `drive` acts on it while it is shown and must end it. The script's first
    // answer must let the dialog itself run (wxID_NONE).
    bool Run(std::function<void(CSettingsDialog*)> drive, ModalScript& script)
    {
        // Queued before Execute, because Execute does not return until the dialog has ended.
        WhenModal<CSettingsDialog>(drive);
        CSettingsDialog dialog(m_frame);
        const bool ok = dialog.Execute();
        // Copied while the dialog still exists: it is a local of this function, and the tests ask
        // after Run has returned.
        m_languageChanged = dialog.IsLanguageChanged();
        return ok;
    }
    // For runs in which no message box may appear: the script's single answer lets the dialog
    // itself run, and the Pending check makes sure that it was used.
    bool Run(std::function<void(CSettingsDialog*)> drive)
    {
        ModalScript script;
        script.Then(wxID_NONE);
        const bool ok = Run(drive, script);
        EXPECT_EQ(script.Pending(), 0u);
        return ok;
    }

    static wxWindow* Page(CSettingsDialog* d, int page) { return d->GetPage(page); }
    // SetSelection sends the page changing events, which ChangeSelection would not, so the page
    // being left can run its checks and refuse. Callers that expect a refusal read the selection
    // afterwards.
    static void Show(CSettingsDialog* d, int page) { d->GetListbook()->SetSelection(page); }

    // The answer of the dialog in the latest Run; each Run overwrites it.
    bool m_languageChanged = false;
};
} // namespace

TEST_F(SettingsDialogTest, PagesShowWhatIsStoredAndCancelChangesNothing)
{
    // With a password stored, the "protect" box starts ticked and both password boxes start
    // filled.
    SetPassword("old");
    COptions::SetString(OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, "#00ff00");
    // A copy of the record, not the pointer, so that a change made in place would show in the
    // comparison at the end.
    const auto before = std::make_unique<TUser>(*GetCurrentUser());
    FakeColourDialog::Answers() = {*wxCYAN};
    ModalScript script;
    script.Then(wxID_NONE);
    EXPECT_FALSE(Run(
        [](CSettingsDialog* d)
        {
            EXPECT_EQ(d->GetTitle(), wxString(L"Настройка программы"));
            wxListbook* book = d->GetListbook();
            ASSERT_EQ(book->GetPageCount(), 3u);
            const wchar_t* captions[] = {L"Личное", L"Журнал", L"Язык"};
            const int icons[] = {0, 2, 3};
            for (size_t i = 0; i < 3; ++i)
            {
                EXPECT_EQ(book->GetPageText(i), captions[i]);
                // Image 1 of the four in the list belongs to no page, hence 0, 2, 3.
                EXPECT_EQ(book->GetPageImage(i), icons[i]);
            }
            EXPECT_EQ(book->GetImageList()->GetImageCount(), 4);
            EXPECT_EQ(book->GetSelection(), 0);

            wxWindow* user = Page(d, CSettingsDialog::PAGE_USER);
            EXPECT_EQ(TextOf(user, "name"), wxString(L"Пользователь"));
            EXPECT_TRUE(Field<wxCheckBox>(user, "protect")->GetValue());
            // The stored password is "old", yet the boxes show the fixed word "password": they
            // tell that there is a password, not what it is.
            EXPECT_EQ(TextOf(user, "password"), "password");
            EXPECT_EQ(TextOf(user, "confirm"), "password");
            auto* colours = static_cast<CJurnalSettings*>(d->GetPage(CSettingsDialog::PAGE_JURNAL));
            // Entry 0 comes from the option set above, #00ff00 being (0, 255, 0). Entries 1 and 2
            // were not set here and show their defaults, black and blue.
            EXPECT_EQ(colours->GetColour(0), wxColour(0, 255, 0));
            EXPECT_EQ(colours->GetColour(1), *wxBLACK);
            EXPECT_EQ(colours->GetColour(2), wxColour(0, 0, 255));
            EXPECT_EQ(TextOf(colours, "sample0"), wxString(L"Приходная оперция"));
            EXPECT_EQ(Field<wxTextCtrl>(colours, "sample0")->GetForegroundColour(), wxColour(0, 255, 0));
            auto* languages = Field<wxListBox>(Page(d, CSettingsDialog::PAGE_LANGUAGE), "languages");
            EXPECT_EQ(languages->GetCount(), 5u);
            EXPECT_EQ(languages->GetStringSelection(), wxString(L"Русский"));

            // From here on every page gets a change, so that Cancel has something to drop on each
            // of them.
            Type(user, "name", "Changed");
            Tick(user, "protect", false);
            Show(d, CSettingsDialog::PAGE_JURNAL);
            Click(colours->FindWindow("colour1"));
            EXPECT_EQ(colours->GetColour(1), *wxCYAN);
            // Selecting from code sends no event in wxListBox; the page has to read the choice
            // itself when it is saved.
            languages->SetSelection(0);
            ClickButton(d, wxID_CANCEL);
        },
        script));
    EXPECT_EQ(GetCurrentUser()->NAME, before->NAME);
    EXPECT_EQ(GetCurrentUser()->PASSWD, before->PASSWD);
    // Still no picture: showing the user page must not store one by itself. After an OK the same
    // field holds 2, as a later test checks.
    EXPECT_EQ(GetCurrentUser()->AVATAR[0], 0);
    EXPECT_EQ(COptions::GetString(OPT_PAGE_JURNAL_PROFIT_FONT_COLOR), "#00ff00");
    EXPECT_EQ(COptions::GetString(OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR), "#000000");
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), "");
    // No attempt to switch the language was made, not even one that was taken back.
    EXPECT_TRUE(FakeLanguages::Applied().empty());
    EXPECT_EQ(ConfigText(), "");
    EXPECT_FALSE(m_languageChanged);
}

TEST_F(SettingsDialogTest, PasswordIsStoredAsItsDigestOnlyWhenTyped)
{
    // One row is one run over a fresh stored password. "unticked and ticked again", for example,
    // starts from "old", empties the boxes by the two ticks, types nothing, and must end with the
    // digest of "old" unchanged.
    struct Case
    {
        const char* label;
        const char* stored;   // the password before
        int untick;           // 0 leave the box, 1 untick, 2 untick and tick again
        const char* typed;    // typed into both boxes; null: untouched
        // Null means that the digest read before the run must still be there.
        const char* expected; // the digest after OK
    } cases[] = {
        {"untouched", "old", 0, nullptr, nullptr},
        {"secret typed", "old", 0, "secret", kSecretDigest},
        {"secret for a user without one", "", 2, "secret", kSecretDigest},
        {"unticked", "old", 1, nullptr, kEmptyDigest},
        {"unticked and ticked again", "old", 2, nullptr, nullptr},
        {"emptied by hand", "old", 0, "", kEmptyDigest},
        {"placeholder typed", "old", 0, "password", "5F9706BFAF87B74CDA08AE7B830DC6D0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SetPassword(c.stored);
        // Read after SetPassword and kept as a separate string, since OK may change the record it
        // came from.
        const wxString before = GetCurrentUser()->PASSWD;
        EXPECT_TRUE(Run(
            [&c](CSettingsDialog* d)
            {
                wxWindow* user = Page(d, CSettingsDialog::PAGE_USER);
                if (c.untick)
                    Tick(user, "protect", false);
                // The boxes are open only while the user is protected. For "untouched" the stored
                // text is not empty and untick is 0, so they are enabled; a user without a
                // password starts with the box unticked, and any untick closes them.
                EXPECT_EQ(Field<wxTextCtrl>(user, "password")->IsEnabled(), c.untick == 0 && *c.stored);
                if (c.untick == 2)
                {
                    Tick(user, "protect", true);
                    // Ticking again gives empty boxes, not the filler word. Empty boxes alone
                    // therefore do not mean an empty password: without typing the old digest
                    // stays, while "emptied by hand" ends with kEmptyDigest.
                    EXPECT_EQ(TextOf(user, "password"), "");
                }
                if (c.typed)
                {
                    Type(user, "password", c.typed);
                    Type(user, "confirm", c.typed);
                }
                ClickButton(d, wxID_OK);
            }));
        // Reopening makes the checks below read what reached the disk, not the record left in
        // memory.
        CloseDatabase();
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(GetCurrentUser()->PASSWD, c.expected ? wxString(c.expected) : before);
        EXPECT_EQ(GetCurrentUser()->PASSWD.Find("secret"), wxNOT_FOUND);
    }
}

TEST_F(SettingsDialogTest, OkSavesEveryPageAndTheSettingsFileHoldsThem)
{
    COptions::SetString(OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR, "#abcdef");    // lower case comes back upper case
    COptions::SetString(OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR, "no colour"); // a damaged value: its default
    // The answers are used in order of the clicks: the first colour goes to "colour0", and
    // wxNullColour plays a cancelled colour dialog for "colour2".
    FakeColourDialog::Answers() = {wxColour(0x12, 0x34, 0x56), wxNullColour};
    ModalScript script;
    script.Then(wxID_NONE);
    EXPECT_TRUE(Run(
        [](CSettingsDialog* d)
        {
            wxWindow* user = Page(d, CSettingsDialog::PAGE_USER);
            EXPECT_FALSE(Field<wxCheckBox>(user, "protect")->GetValue());
            EXPECT_EQ(TextOf(user, "password"), "");
            Type(user, "name", "Anna");
            Tick(user, "protect", true);
            Type(user, "password", "secret");
            Type(user, "confirm", "secret");
            Show(d, CSettingsDialog::PAGE_JURNAL);
            auto* colours = static_cast<CJurnalSettings*>(d->GetPage(CSettingsDialog::PAGE_JURNAL));
            EXPECT_EQ(colours->GetColour(2), wxColour(0, 0, 255));
            Click(colours->FindWindow("colour0"));
            Click(colours->FindWindow("colour2")); // the colour dialog cancelled: the colour stays
            Show(d, CSettingsDialog::PAGE_LANGUAGE);
            Field<wxListBox>(Page(d, CSettingsDialog::PAGE_LANGUAGE), "languages")->SetSelection(2);
            ClickButton(d, wxID_OK);
        },
        script));
    EXPECT_TRUE(m_languageChanged);
    // The colours the colour dialog was opened with, one for each click: the default red of entry
    // 0, then the blue that took the place of the damaged value.
    const std::vector<wxColour> presets = {*wxRED, wxColour(0, 0, 255)};
    EXPECT_EQ(FakeColourDialog::Presets(), presets);
    // Entry 2 of the list is en_GB, and it is applied exactly once.
    EXPECT_EQ(FakeLanguages::Applied(), std::vector<int>{wxLocale::FindLanguageInfo("en_GB")->Language});

    CloseDatabase();
    ASSERT_TRUE(OpenDatabase());
    const TUser* user = GetCurrentUser();
    EXPECT_EQ(user->NAME, "Anna");
    EXPECT_EQ(user->PASSWD, kSecretDigest);
    EXPECT_EQ(user->AVATAR[0], 2); // the shown picture, "user_u", is stored
    const wxImage stored = GetUserAvatar(user), shown = LoadImage("user_u");
    ASSERT_TRUE(stored.IsOk());
    EXPECT_EQ(stored.GetSize(), shown.GetSize());

    const wxString file = ConfigText();
    // The chosen (0x12, 0x34, 0x56) is written as #123456. The untouched #abcdef is rewritten in
    // upper case, and the damaged value is replaced by its default, so OK writes all the colours,
    // not only the changed ones.
    const char* lines[] = {"Profit_Font_Color=#123456\n", "Depense_Font_Color=#ABCDEF\n",
                           "Exchange_Font_Color=#0000FF\n", "Language=en_GB\n"};
    for (const char* line : lines)
        EXPECT_TRUE(file.Contains(line)) << line << file;
}

TEST_F(SettingsDialogTest, APageThatFailsItsChecksCannotBeLeft)
{
    // A second user has to exist for the refusal of a name already taken.
    TUser* other = NewUser();
    ASSERT_NE(other, nullptr);
    other->NAME = "Anna";
    ASSERT_TRUE(UpdateUser(other));

    ModalScript script;
    script.Then(wxID_NONE).Then(wxID_OK).Then(wxID_OK); // the dialog, then twice the password message
    EXPECT_TRUE(Run(
        [](CSettingsDialog* d)
        {
            wxWindow* user = Page(d, CSettingsDialog::PAGE_USER);
            Tick(user, "protect", true);
            Type(user, "password", "one");
            Type(user, "confirm", "two");
            // Leaving the page runs the same check as OK: this brings up the first password
            // message and the selection stays on page 0. The OK below brings up the second.
            Show(d, CSettingsDialog::PAGE_JURNAL);
            EXPECT_EQ(d->GetListbook()->GetSelection(), 0);
            ClickButton(d, wxID_OK);
            EXPECT_TRUE(d->IsModal());
            Type(user, "confirm", "one");
            // Each name is tried both ways, by OK and by changing the page. The script has no
            // answers left at this point, and the count of three shown windows after the run
            // proves that no message came up.
            const char* refused[] = {"", "Anna"}; // silently: no message
            for (const char* name : refused)
            {
                Type(user, "name", name);
                ClickButton(d, wxID_OK);
                EXPECT_TRUE(d->IsModal()) << name;
                Show(d, CSettingsDialog::PAGE_LANGUAGE);
                EXPECT_EQ(d->GetListbook()->GetSelection(), 0) << name;
            }
            Type(user, "name", "anna"); // another user's name in other letter case: accepted
            ClickButton(d, wxID_OK);
        },
        script));
    ASSERT_EQ(script.GetShown().size(), 3u);
    // Entry 0 is the settings dialog itself, so the messages start at 1.
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(script.GetShown()[i].caption, wxString(L"Пароли не совпадают"));
        EXPECT_TRUE(script.GetShown()[i].style & wxICON_EXCLAMATION);
    }
    EXPECT_EQ(GetCurrentUser()->NAME, "anna");
    EXPECT_EQ(GetCurrentUser()->PASSWD, GetMD5Hash("one"));
}

TEST_F(SettingsDialogTest, AFailedSaveIsReportedAndKeepsTheDialogOpen)
{
    // The users' file cannot be written: the record stays as it was.
    const wxString table = GetDatabaseDir() + "family.table";
    const wxString aside = table + ".aside";
    ASSERT_TRUE(wxRenameFile(table, aside));
    // A directory under the table's name makes writing the file fail whatever the access rights of
    // the account running the test.
    ASSERT_TRUE(wxMkdir(table));
    {
        ModalScript script;
        script.Then(wxID_NONE).Then(wxID_OK);
        EXPECT_FALSE(Run(
            [](CSettingsDialog* d)
            {
                Type(Page(d, CSettingsDialog::PAGE_USER), "name", "Anna");
                // OK is pressed from another page, so that the selection of 0 below shows the
                // dialog going back to the page that failed.
                Show(d, CSettingsDialog::PAGE_LANGUAGE);
                ClickButton(d, wxID_OK);
                EXPECT_TRUE(d->IsModal());
                EXPECT_EQ(d->GetListbook()->GetSelection(), 0);
                ClickButton(d, wxID_CANCEL);
            },
            script));
        ASSERT_EQ(script.GetShown().size(), 2u);
        EXPECT_EQ(script.GetShown()[1].text, wxString(L"Не удалось сохранить данные пользователя"));
        EXPECT_EQ(GetCurrentUser()->NAME, wxString(L"Пользователь"));
    }
    // The table is put back before the second half, where only the settings file may fail.
    ASSERT_TRUE(wxRmdir(table));
    ASSERT_TRUE(wxRenameFile(aside, table));

    // The settings file cannot be written.
    const wxString config = GetConfigFile();
    // Making the directory succeeds only when no file has that name, so this also shows that the
    // failed OK above left no settings file behind.
    ASSERT_TRUE(wxMkdir(config));
    ModalScript second;
    second.Then(wxID_NONE).Then(wxID_OK);
    EXPECT_FALSE(Run(
        [](CSettingsDialog* d)
        {
            ClickButton(d, wxID_OK);
            EXPECT_TRUE(d->IsModal());
            ClickButton(d, wxID_CANCEL);
        },
        second));
    ASSERT_EQ(second.GetShown().size(), 2u);
    EXPECT_TRUE(second.GetShown()[1].text.StartsWith(L"Не удалось записать файл настроек программы:"));
    EXPECT_TRUE(second.GetShown()[1].style & wxICON_ERROR);
    ASSERT_TRUE(wxRmdir(config));
}

// The settings file cannot be replaced (as when it is read-only): OK says so and puts back what the
// pages had stored (the new password in the users' file, the colours and the language in memory, the
// language in force), so that after Cancel nothing has changed, on disk or in memory.
TEST_F(SettingsDialogTest, ASettingsFileThatCannotBeWrittenPutsEveryChangeBack)
{
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "ru_RU");
    const wxString colour = COptions::GetString(OPT_PAGE_JURNAL_PROFIT_FONT_COLOR);
    // Saved first, so that there is a settings file with known contents to compare with after the
    // failure.
    ASSERT_TRUE(COptions::SaveAll());
    const wxString config = ConfigText();
    // Returning false makes a step fail. Only the rename onto the settings file is refused; the
    // users' file is written as usual, so there is a stored change to put back.
    SetTextFileStepHookForTesting([](TextFileStep step, const wxString& path)
                                  { return step != TEXT_FILE_RENAME || path != GetConfigFile(); });
    FakeColourDialog::Answers() = {*wxCYAN};
    ModalScript script;
    script.Then(wxID_NONE).Then(wxID_OK);
    EXPECT_FALSE(Run(
        [](CSettingsDialog* d)
        {
            wxWindow* user = Page(d, CSettingsDialog::PAGE_USER);
            Type(user, "name", "Anna");
            Tick(user, "protect", true);
            Type(user, "password", "secret");
            Type(user, "confirm", "secret");
            Click(Page(d, CSettingsDialog::PAGE_JURNAL)->FindWindow("colour0"));
            Field<wxListBox>(Page(d, CSettingsDialog::PAGE_LANGUAGE), "languages")->SetSelection(0);
            ClickButton(d, wxID_OK);
            EXPECT_TRUE(d->IsModal());
            ClickButton(d, wxID_CANCEL);
        },
        script));
    // The hook is global and would go on refusing the settings file in later tests.
    SetTextFileStepHookForTesting(nullptr);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_TRUE(script.GetShown()[1].text.StartsWith(L"Не удалось записать файл настроек программы:"));
    EXPECT_TRUE(script.GetShown()[1].text.EndsWith(L"В файле остались прежние настройки."));

    EXPECT_EQ(ConfigText(), config);
    wxArrayString files;
    // Hidden files are counted too: the one file found must be the settings file, with no
    // half-finished copy left beside it.
    wxDir::GetAllFiles(wxFileName(GetConfigFile()).GetPath(), &files, wxEmptyString,
                       wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(COptions::GetString(OPT_PAGE_JURNAL_PROFIT_FONT_COLOR), colour);
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), "ru_RU");
    EXPECT_EQ(FakeLanguages::Locale(), "ru_RU");
    EXPECT_FALSE(m_languageChanged);
    // The name and password had already gone to the users' file before the failure, so only a
    // fresh read proves that they were put back there.
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(GetCurrentUser()->NAME, wxString(L"Пользователь"));
    EXPECT_EQ(GetCurrentUser()->PASSWD, kEmptyDigest);
}

TEST_F(SettingsDialogTest, LanguagePageAppliesTheChoiceOrSaysItCannot)
{
    struct Case
    {
        const char* label;
        const char* running; // the locale in force
        const char* failing; // the code of a language that cannot be applied, or null
        int choose;          // the entry chosen, -1 leaves the list as loaded
        // The entry selected when the dialog opens, in UTF-8; empty when none is.
        const char* selected;
        const char* stored;
        bool message;
        bool changed;
    } cases[] = {
        {"Russian again", "ru_RU", nullptr, -1, "Русский", "ru_RU", false, false},
        {"to German", "ru_RU", nullptr, 0, "Русский", "de_DE", false, true},
        {"German refused", "ru_RU", "de_DE", 0, "Русский", "", true, false},
        {"another Russian", "ru_UA", nullptr, -1, "", "", false, true},
        {"no locale", "", nullptr, 3, "", "es_ES", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        FakeLanguages::Install(wxString::FromUTF8(c.running));
        if (c.failing)
            FakeLanguages::Failing().insert(wxLocale::FindLanguageInfo(c.failing)->Language);
        // A value that matches no language. "Русский" is selected all the same for ru_RU, so the
        // list follows the locale in force, not the option, and OK has to replace the "xx" in
        // every row.
        COptions::SetString(OPT_APPLICATION_LANGUAGE, "xx");
        ModalScript script;
        script.Then(wxID_NONE);
        if (c.message)
            script.Then(wxID_OK);
        EXPECT_TRUE(Run(
            [&c](CSettingsDialog* d)
            {
                auto* list = Field<wxListBox>(Page(d, CSettingsDialog::PAGE_LANGUAGE), "languages");
                // With nothing selected the text is taken as empty, to match the rows whose
                // expected entry is "".
                EXPECT_EQ(list->GetSelection() == wxNOT_FOUND ? wxString() : list->GetStringSelection(),
                          wxString::FromUTF8(c.selected));
                if (c.choose >= 0)
                    list->SetSelection(c.choose);
                ClickButton(d, wxID_OK);
            },
            script));
        EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), c.stored);
        EXPECT_EQ(m_languageChanged, c.changed);
        // One attempt in each round, also when the running language is confirmed and when the
        // attempt is refused.
        ASSERT_EQ(FakeLanguages::Applied().size(), 1u);
        // The row "another Russian": ru_UA matches no entry and none is chosen, so OK falls back
        // to the system's default language and stores an empty code.
        if (c.choose < 0 && !*c.selected)
        {
            EXPECT_EQ(FakeLanguages::Applied()[0], wxLANGUAGE_DEFAULT);
        }
        ASSERT_EQ(script.GetShown().size(), c.message ? 2u : 1u);
        if (c.message)
        {
            EXPECT_EQ(script.GetShown()[1].caption, wxString(L"Невозможно изменить язык"));
            EXPECT_TRUE(script.GetShown()[1].text.Contains(L"Deutsch"));
            // After the refusal the earlier locale is in force again, although the stored code is
            // now empty.
            EXPECT_EQ(FakeLanguages::Locale(), "ru_RU");
        }
    }
}
