// The database settings page, built directly (nothing in the program creates it), with its folder
// dialog replaced by the folders a test hands it.
#include "core/folders.h"
#include "core/options.h"
#include "dialogs/databaseprefspage.h"
#include "tests/support/settings_fixture.h"

#include <wx/spinctrl.h>

#include <deque>

namespace
{
// The page under test with its one modal step scripted: a click on a browse button ends in
// ChooseFolder, which takes the next folder from the queue.
class ScriptedFolderPage : public CDatabasePrefsPage
{
public:
    explicit ScriptedFolderPage(wxWindow* parent) : CDatabasePrefsPage(parent, wxID_ANY) {}

    std::deque<wxString> folders; // the folders "chosen", in order; none left means cancelled
    std::vector<wxString> starts; // where each chooser started

protected:
    bool ChooseFolder(const wxString&, const wxString& start, wxString* path) override
    {
        // Recorded before the queue is looked at, so a cancelled chooser counts as a start too.
        starts.push_back(start);
        if (folders.empty())
            return false;
        *path = folders.front();
        folders.pop_front();
        return true;
    }
};

class DatabasePageTest : public SettingsTest
{
protected:
    ScriptedFolderPage* MakePage() { return new ScriptedFolderPage(m_frame); }
    // Expected paths go through the page's own form, so they can be compared with the fields as
    // text.
    static wxString Folder(const wxString& dir) { return CDatabasePrefsPage::FolderForm(dir); }
};
} // namespace

TEST_F(DatabasePageTest, ShowsTheFoldersInUseWithEveryControlDisabled)
{
    COptions::SetString(OPT_APPLICATION_DATABASE_PATH, "/elsewhere");
    struct Case
    {
        int stored;
        int shown;
    } cases[] = {{10, 10}, {3, 3}, {30, 30}, {2, 7}, {31, 7}, {-5, 7}};
    // Counts from 3 to 30 are shown as stored. Outside that range the page falls back to 7 and not
    // to the nearer bound: 2 and 31 both give 7.
    for (const Case& c : cases)
    {
        COptions::SetInt(OPT_APPLICATION_BACKUP_COUNT, c.stored);
        // The count is stored before the page is built, so each case needs a page of its own.
        ScriptedFolderPage* page = MakePage();
        EXPECT_EQ(Field<wxSpinCtrl>(page, "copies")->GetValue(), c.shown) << c.stored;
        page->Destroy();
    }

    ScriptedFolderPage* page = MakePage();
    EXPECT_EQ(TextOf(page, "database_folder"), Folder(GetDatabaseDir()));
    EXPECT_EQ(TextOf(page, "backup_folder"), Folder(GetBackupDir()));
    EXPECT_FALSE(TextOf(page, "database_folder").EndsWith("/"));
    for (const char* name :
         {"database_folder", "backup_folder", "database_browse", "backup_browse", "move", "copies"})
    {
        wxWindow* control = page->FindWindow(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->IsEnabled()) << name;
    }
    EXPECT_TRUE(page->ValidatePage());
    page->Destroy();
}

TEST_F(DatabasePageTest, ChoosersRefuseTheOtherFolderAndSavingWritesWhatIsShown)
{
    ScriptedFolderPage* page = MakePage();
    const wxString database = Folder(GetDatabaseDir());
    const wxString backup = Folder(GetBackupDir());
    ModalScript script;
    script.Then(wxID_OK).Then(wxID_OK); // the two refusals

    // Cancelled; then the backup folder itself (refused); then the same with a trailing separator and
    // in other letter case, both taken as other folders.
    Click(page->FindWindow("database_browse"));
    page->folders = {backup, backup + "/", backup.Upper()};
    Click(page->FindWindow("database_browse"));
    EXPECT_EQ(TextOf(page, "database_folder"), database);
    EXPECT_FALSE(page->FindWindow("move")->IsEnabled());
    Click(page->FindWindow("database_browse"));
    EXPECT_EQ(TextOf(page, "database_folder"), backup + "/");
    EXPECT_TRUE(page->FindWindow("move")->IsEnabled());
    Click(page->FindWindow("database_browse"));
    EXPECT_EQ(TextOf(page, "database_folder"), backup.Upper());
    // Four clicks, four starts: one cancelled, one refused, two accepted. The last start is the
    // folder accepted just before it, so the chooser opens at what the field shows and not at the
    // folder in use.
    ASSERT_EQ(page->starts.size(), 4u);
    EXPECT_EQ(page->starts[0], database);
    EXPECT_EQ(page->starts[3], backup + "/");

    // The database field now holds the upper-case path, so the same path is refused as the backup
    // folder, while /tmp/backups differs from it and is taken.
    page->folders = {backup.Upper(), "/tmp/backups"};
    Click(page->FindWindow("backup_browse"));
    EXPECT_EQ(TextOf(page, "backup_folder"), backup);
    Click(page->FindWindow("backup_browse"));
    EXPECT_EQ(TextOf(page, "backup_folder"), "/tmp/backups");
    ASSERT_EQ(script.GetShown().size(), 2u);
    for (const auto& shown : script.GetShown())
    {
        EXPECT_EQ(shown.caption, wxString(L"Пути совпадают"));
        // The style is a set of flags, so the icon's bit is tested by itself.
        EXPECT_TRUE(shown.style & wxICON_INFORMATION);
    }

    // Back to the folder in use: the move box goes off again.
    page->folders = {database};
    Click(page->FindWindow("database_browse"));
    EXPECT_FALSE(page->FindWindow("move")->IsEnabled());

    // SavePage has to write the three values as the controls show them at that moment: the
    // database folder chosen back, the new backup folder and 12 copies.
    Field<wxSpinCtrl>(page, "copies")->SetValue(12);
    EXPECT_TRUE(page->SavePage());
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_DATABASE_PATH), database);
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_BACKUP_PATH), "/tmp/backups");
    EXPECT_EQ(COptions::GetInt(OPT_APPLICATION_BACKUP_COUNT), 12);
    page->Destroy();
}
