// The main window on its own: menus, the restore submenu of the archives found, the layout taken
// from the settings, the About box and the help book.
#include "tests/app/app_fixture.h"
#include "tests/support/print_preview.h"

#include "app/helpcontroller.h"
#include "core/options.h"
#include "datamodels/treemodel.h"
#include "dialogs/aboutdialog.h"
#include "pages/treepage.h"

#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/prntbase.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>
#include <vector>

namespace
{
// The labels of a menu's items, separators as "----", submenus followed by ">".
wxArrayString Labels(wxMenu* menu)
{
    wxArrayString labels;
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        // GetItemLabelText() drops mnemonics and accelerators, so the expected lists hold plain
        // text.
        if (item->IsSeparator())
            labels.Add("----");
        else
            labels.Add(item->GetItemLabelText() + (item->IsSubMenu() ? ">" : ""));
    }
    return labels;
}

// Looks at one level only and compares the displayed text. The result is null when no submenu has
// that label, and deeper menus are reached by nesting calls.
wxMenu* SubMenu(wxMenu* menu, const wchar_t* label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->IsSubMenu() && item->GetItemLabelText() == label)
            return item->GetSubMenu();
    return nullptr;
}

// A handler is bound to one identifier, with m_lastId left at wxID_ANY, or to a range: an entry
// from 100 to 105 matches 103. A catch-all entry, whose m_id is wxID_ANY, does not count as a
// handler for a particular command.
bool Matches(const wxEventTableEntryBase& entry, int id)
{
    return entry.m_id == id || (entry.m_lastId != wxID_ANY && id >= entry.m_id && id <= entry.m_lastId);
}

// True when the frame itself binds a wxEVT_MENU handler for `id`.
bool HasMenuHandler(appFrame* frame, int id)
{
    // The cookie holds the position of the walk and must be passed unchanged from the first call
    // to the next ones. Only handlers bound at run time are walked; a static event table would not
    // be seen.
    size_t cookie = 0;
    for (const wxDynamicEventTableEntry* entry = frame->GetFirstDynamicEntry(cookie); entry;
         entry = frame->GetNextDynamicEntry(cookie))
        if (entry->m_eventType == wxEVT_MENU && Matches(*entry, id))
            return true;
    return false;
}

// Every command item of a menu and its submenus.
void CollectCommands(wxMenu* menu, std::vector<wxMenuItem*>& items)
{
    // Goes depth first and appends, so one vector can gather several menus. An item that opens a
    // submenu is replaced by that submenu's commands. The pointers still belong to the menus and
    // are valid only while these exist.
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSubMenu())
            CollectCommands(item->GetSubMenu(), items);
        else if (!item->IsSeparator())
            items.push_back(item);
    }
}

// A one-page help book titled `title`, zipped to `path` as the build zips a book.
bool WriteHelpBook(const wxString& path, const char* title)
{
    // The output stream creates the file but not the folders above it.
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    // The project entry names the contents file, the start page and the title. The title is what
    // the language test reads back to tell which book was loaded.
    const std::map<std::string, std::string> entries = {
        {"help.hhp", std::string("[OPTIONS]\nContents file=contents.hhc\nDefault topic=index.html\nTitle=") +
                         title + "\n[FILES]\nindex.html\n"},
        {"contents.hhc", "<html><body><ul><li><object type=\"text/sitemap\"><param name=\"Name\" "
                         "value=\"Start\"><param name=\"Local\" value=\"index.html\"></object></ul>"
                         "</body></html>"},
        {"index.html", "<html><head><title>Start</title></head><body>Start</body></html>"}};
    for (const auto& entry : entries)
    {
        zip.PutNextEntry(entry.first);
        zip.Write(entry.second.data(), entry.second.size());
    }
    // The zip is closed first because closing it writes the archive's directory into the file
    // stream. False if either close fails.
    return zip.Close() && file.Close();
}

wxArrayString Strings(std::initializer_list<const wchar_t*> items)
{
    wxArrayString out;
    for (const wchar_t* item : items)
        out.Add(item);
    return out;
}

// Builds the main window directly, without starting the whole application, over an open database.
// The frame is created after the base set-up and gone before the base tear-down.
class FrameTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(OpenDatabase());
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only schedules the deletion; the idle processing below
        // carries it out, while the base fixture is still in place.
        if (m_frame)
            m_frame->Destroy();
        wxTheApp->ProcessIdle();
        AppTest::TearDown();
    }
    // The frame is created hidden. Tests that depend on layout, position or a page change call
    // Show() themselves.
    appFrame* Build()
    {
        m_frame = new appFrame(nullptr, wxID_ANY);
        return m_frame;
    }
    wxMenu* RestoreMenu() const
    {
        return SubMenu(SubMenu(m_frame->GetMenuBar()->GetMenu(1), L"База данных"), L"Восстановление");
    }

    // Becomes null when the window is destroyed, so TearDown() doesn't touch a frame that is
    // already gone.
    wxWeakRef<appFrame> m_frame;
};
} // namespace

TEST_F(FrameTest, TheMenusHoldTheirItemsInOrder)
{
    wxMenuBar* bar = Build()->GetMenuBar();
    EXPECT_EQ(Labels(bar->GetMenu(0)), Strings({L"Печать", L"----", L"Выход"}));
    EXPECT_EQ(Labels(bar->GetMenu(1)),
              Strings({L"Инструменты>", L"----", L"База данных>", L"----", L"Настройки"}));
    EXPECT_EQ(Labels(SubMenu(bar->GetMenu(1), L"Инструменты")),
              Strings({L"Депозитный калькулятор", L"Кредитный калькулятор"}));
    EXPECT_EQ(Labels(SubMenu(bar->GetMenu(1), L"База данных")),
              Strings({L"Резервное копирование", L"Восстановление>", L"----", L"Очистить"}));
    EXPECT_EQ(Labels(bar->GetMenu(2)),
              Strings({L"Справка", L"----", L"Проверить наличие обновлений...", L"----", L"О программе"}));
    EXPECT_EQ(bar->FindItem(wxID_EXIT)->GetHelp(), L"Выйти из программы");
    EXPECT_EQ(bar->FindItem(wxID_PREFERENCES)->GetHelp(), L"Установка параметров программы");
    EXPECT_EQ(bar->FindItem(wxID_ABOUT)->GetHelp(), L"Показать информацию о программе");
}

// On every page, each command of the menu bar is either enabled with a handler of the frame, or
// disabled with its help text saying why.
TEST_F(FrameTest, EveryMenuCommandHasAHandlerOrIsOffWithAReason)
{
    // Written before Build() so that the restore submenu has an archive command to check. It is
    // the twelfth command; without it there would be eleven.
    ASSERT_TRUE(WriteFileBytes(Res("backup/2024-03-05.zip"), "x"));
    Build();
    std::vector<wxMenuItem*> items;
    for (size_t i = 0; i < m_frame->GetMenuBar()->GetMenuCount(); ++i)
        CollectCommands(m_frame->GetMenuBar()->GetMenu(i), items);
    // Print, exit, two calculators, backup, restore from a file, the archive, clear, settings, help,
    // update check, about.
    ASSERT_EQ(items.size(), 12u);
    // Counts over all pairs of page and command, not per page, so the final 1 means one command
    // off on one page.
    int disabled = 0;
    for (int page = 0; page < appFrame::PAGE_COUNT; ++page)
    {
        // ChangeSelection() sends no page events, unlike SetSelection(), so the menu state is
        // refreshed by hand on the next line.
        m_frame->GetNotebook()->ChangeSelection(page);
        m_frame->DoMenuUpdates();
        for (wxMenuItem* item : items)
        {
            SCOPED_TRACE(wxString::Format("page %d, %s", page, item->GetItemLabelText()).utf8_string());
            EXPECT_TRUE(HasMenuHandler(m_frame, item->GetId()));
            if (!item->IsEnabled())
            {
                ++disabled;
                EXPECT_FALSE(item->GetHelp().empty());
            }
        }
    }
    // Only the budget page has nothing to print.
    EXPECT_EQ(disabled, 1);
    m_frame->GetNotebook()->ChangeSelection(appFrame::PAGE_BUDGET);
    m_frame->DoMenuUpdates();
    wxMenuItem* print = m_frame->GetMenuBar()->GetMenu(0)->FindItemByPosition(0);
    EXPECT_FALSE(print->IsEnabled());
    EXPECT_EQ(print->GetHelp(), L"На этой странице печатать нечего");
    // Back on a page that can print, the same item must be enabled and get its usual help text
    // again, not keep the reason it was off.
    m_frame->GetNotebook()->ChangeSelection(appFrame::PAGE_JOURNAL);
    m_frame->DoMenuUpdates();
    EXPECT_TRUE(print->IsEnabled());
    EXPECT_EQ(print->GetHelp(), L"Печать");
}

// "Печать" prints the visible page through its own print button: a preview of that page opens.
TEST_F(FrameTest, PrintShowsThePreviewOfTheVisiblePage)
{
    Build()->Show();
    for (int page : {appFrame::PAGE_MONEY, appFrame::PAGE_EVENTS})
    {
        SCOPED_TRACE(page);
        m_frame->GetNotebook()->SetSelection(page);
        m_frame->DoMenuUpdates();
        wxMenuItem* print = m_frame->GetMenuBar()->GetMenu(0)->FindItemByPosition(0);
        // The same event a click on the item would send, without opening the menu.
        wxCommandEvent command(wxEVT_MENU, print->GetId());
        m_frame->GetEventHandler()->ProcessEvent(command);
        wxPreviewFrame* preview = WaitForPreviewFrame();
        ASSERT_NE(preview, nullptr);
        // The forced close and the yield let this preview disappear, so that the next pass waits
        // for its own and doesn't find the old one.
        preview->Close(true);
        wxYield();
    }
}

TEST_F(FrameTest, WithoutArchivesTheRestoreMenuHoldsOnlyTheFileCommand)
{
    Build();
    // The separator stays even with no archive below it.
    EXPECT_EQ(Labels(RestoreMenu()), Strings({L"Из файла...", L"----"}));
    EXPECT_TRUE(m_frame->GetArchiveItems().empty());
}

TEST_F(FrameTest, EachArchiveIsAnItemMappedToItsFileByIdentifier)
{
    // The names are chosen for their edge cases: an ampersand, which a menu label would take for a
    // mnemonic, an underscore, a second dot of which only the last extension may go, and a file
    // that is no archive. They are not written in the order in which the menu must list them.
    for (const char* name : {"2024-03-05.zip", "backup.final.zip", "a&b_c.zip", "notes.txt"})
        ASSERT_TRUE(WriteFileBytes(Res("backup/") + name, "x"));
    Build();
    EXPECT_EQ(Labels(RestoreMenu()),
              Strings({L"Из файла...", L"----", L"2024-03-05", L"a&b_c", L"backup.final"}));
    const auto& items = m_frame->GetArchiveItems();
    ASSERT_EQ(items.size(), 3u);
    // Each entry pairs a menu identifier with a path. The label plus ".zip" must give back the
    // file name, as "backup.final" gives "backup.final.zip", so a restore command can't lead to
    // another archive than the one it shows.
    for (const auto& item : items)
    {
        wxMenuItem* menuItem = m_frame->GetMenuBar()->FindItem(item.first);
        ASSERT_NE(menuItem, nullptr);
        EXPECT_EQ(menuItem->GetItemLabelText() + ".zip", wxFileName(item.second).GetFullName());
        EXPECT_EQ(menuItem->GetHelp(), L"Восстановление базы из автоматической копии");
    }
}

TEST_F(FrameTest, TheRectangleComesFromTheSettingsAndTheJournalIsSelected)
{
    // The rectangle must be in the settings before the frame is built from them.
    WriteConfig("[Application]\nLeft=30\nTop=40\nWidth=500\nHeight=350\n");
    Build()->Show();
    EXPECT_EQ(m_frame->GetPosition(), wxPoint(30, 40));
    EXPECT_EQ(m_frame->GetSize(), wxSize(500, 350));
    EXPECT_EQ(m_frame->GetNotebook()->GetSelection(), appFrame::PAGE_JOURNAL);
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 1);
    EXPECT_FALSE(m_frame->GetStatusBar()->HasFlag(wxSTB_SIZEGRIP));
    ASSERT_EQ(m_frame->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(m_frame->GetIcons().GetIconByIndex(0).GetWidth(), 48);
}

TEST_F(FrameTest, AboutRunsModallyOverTheWindow)
{
    Build();
    // The script must exist before the event is sent, because ProcessEvent() returns only after
    // the modal box has closed.
    ModalScript script;
    script.Then(
        [this](wxDialog* dialog)
        {
            EXPECT_NE(dynamic_cast<CAboutDialog*>(dialog), nullptr);
            EXPECT_EQ(dialog->GetParent(), m_frame.get());
            return static_cast<int>(wxID_OK);
        });
    wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
    m_frame->GetEventHandler()->ProcessEvent(about);
    // Also catches the case where no dialog opened, in which the checks inside the step would
    // never have run.
    EXPECT_EQ(script.GetShown().size(), 1u);
}

// Pages are reloaded only when they become visible: by a change of tab, or by the settings
// dialog closed with OK, which reloads the page shown and no other.
TEST_F(FrameTest, OnlyTheVisiblePageIsReloadedByATabChangeOrTheSettings)
{
    Build()->Show();
    // GetPage() builds a page that doesn't exist yet, so calling this is enough to create it. The
    // cast is unchecked and holds only for the tree pages, such as the two used here.
    auto model = [this](int page) { return static_cast<CTreePage*>(m_frame->GetPage(page))->GetModel(); };
    model(appFrame::PAGE_ACCOUNTS); // both pages built before the records come
    model(appFrame::PAGE_BILLS);
    // Returns the new account's UID, or 0 when it could not be created or stored.
    auto addAccount = []
    {
        TAccount* account = NewAccount(false);
        return account && UpdateAccount(account) ? account->UID : 0;
    };
    const int first = addAccount();
    TBill* bill = NewBill(false);
    ASSERT_TRUE(first > 0 && bill && UpdateBill(bill));
    const int billUid = bill->UID;
    // The account was stored after the model was filled, so it must be missing now. Otherwise
    // finding it after the tab change would prove nothing.
    EXPECT_FALSE(model(appFrame::PAGE_ACCOUNTS)->FindItem(first).IsOk());

    // SetSelection() sends the page-change events that cause the reload.
    m_frame->GetNotebook()->SetSelection(appFrame::PAGE_ACCOUNTS);
    EXPECT_TRUE(model(appFrame::PAGE_ACCOUNTS)->FindItem(first).IsOk());

    // Added while the accounts page is already visible, so only the settings dialog can bring this
    // one into the model.
    const int second = addAccount();
    ASSERT_GT(second, 0);
    ModalScript script;
    script.Then(wxID_OK);
    wxCommandEvent settings(wxEVT_MENU, wxID_PREFERENCES);
    m_frame->GetEventHandler()->ProcessEvent(settings);
    EXPECT_EQ(script.GetShown().size(), 1u);
    EXPECT_TRUE(model(appFrame::PAGE_ACCOUNTS)->FindItem(second).IsOk());
    // The bill has been in the database since before the dialog, yet the hidden page still lacks
    // it. It appears only with the tab change below.
    EXPECT_FALSE(model(appFrame::PAGE_BILLS)->FindItem(billUid).IsOk());

    m_frame->GetNotebook()->SetSelection(appFrame::PAGE_BILLS);
    EXPECT_TRUE(model(appFrame::PAGE_BILLS)->FindItem(billUid).IsOk());
}

// A page is built when its tab is first shown, with the layout stored at that moment; a page never
// shown leaves its stored layout as it was.
TEST_F(FrameTest, APageIsBuiltWhenItsTabIsFirstShown)
{
    Build()->Show();
    wxNotebook* book = m_frame->GetNotebook();
    ASSERT_EQ(book->GetPageCount(), static_cast<size_t>(appFrame::PAGE_COUNT));
    // Each tab is a holder whose only child is the page. At the start just the journal's has one.
    EXPECT_EQ(book->GetPage(appFrame::PAGE_JOURNAL)->GetChildren().size(), 1u);
    for (int page = appFrame::PAGE_ACCOUNTS; page < appFrame::PAGE_COUNT; ++page)
        EXPECT_TRUE(book->GetPage(page)->GetChildren().empty()) << page;

    // Changed after the frame was built but before either tab is shown. A width of 333 later on
    // proves that the layout is read when the page is built, not when the window is.
    COptions::SetInt(OPT_PAGE_ACCOUNT_COLUMN_NAME, 333);
    COptions::SetInt(OPT_PAGE_BILL_COLUMN_NAME, 321);
    book->SetSelection(appFrame::PAGE_ACCOUNTS);
    wxWindow* tab = book->GetPage(appFrame::PAGE_ACCOUNTS);
    ASSERT_EQ(tab->GetChildren().size(), 1u);
    auto* accounts = dynamic_cast<CTreePage*>(m_frame->GetPage(appFrame::PAGE_ACCOUNTS));
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(tab->GetChildren().front(), accounts);
    // The page must fill its tab although it was created after the tab had got its size.
    EXPECT_EQ(accounts->GetSize(), tab->GetClientSize());
    // The toolkit reports a column's width once the view is laid out.
    for (int i = 0; i < 100 && accounts->GetView()->GetColumn(0)->GetWidth() == 0; ++i)
        wxYield();
    EXPECT_EQ(accounts->GetView()->GetColumn(0)->GetWidth(), 333);

    // Saving writes back the width of the page that was shown and leaves 321 for the one that
    // wasn't. It must not build the missing page either, as the empty tab below confirms.
    EXPECT_TRUE(m_frame->SaveLayout());
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_ACCOUNT_COLUMN_NAME), 333);
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_BILL_COLUMN_NAME), 321);
    EXPECT_TRUE(book->GetPage(appFrame::PAGE_BILLS)->GetChildren().empty());

    // A page built but not laid out yet keeps its stored widths.
    m_frame->GetPage(appFrame::PAGE_BILLS);
    // A column not laid out yet reports width 0, and storing that would overwrite the 321.
    EXPECT_TRUE(m_frame->SaveLayout());
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_BILL_COLUMN_NAME), 321);
}

TEST_F(AppTest, TheHelpBookIsInstalledOpensAtItsIndexAndClosesWithTheWindow)
{
    WriteQuietConfig();
    ASSERT_TRUE(Start());
    EXPECT_EQ(FindHelpController(), nullptr); // the book is read when help is first wanted
    // This first call creates the controller and loads the book.
    wxHtmlHelpData* data = GetHelpController()->GetHelpData();
    ASSERT_EQ(data->GetBookRecArray().size(), 1u);
    EXPECT_EQ(data->GetBookRecArray()[0].GetTitle(), L"Кворавент");
    EXPECT_EQ(data->GetBookRecArray()[0].GetStart(), "index.html");
    // Lower bounds, so that topics can be added to the book without changing the test.
    EXPECT_GE(data->GetContentsArray().size(), 14u);
    EXPECT_GE(data->GetIndexArray().size(), 20u);
    wxArrayString names;
    const wxHtmlHelpDataItems& items = data->GetContentsArray();
    for (size_t i = 0; i < items.size(); ++i)
        names.Add(items[i].name);
    EXPECT_NE(names.Index(L"Счета"), wxNOT_FOUND) << wxJoin(names, '|');
    EXPECT_NE(names.Index(L"Резервные копии"), wxNOT_FOUND);
    // Every entry of the contents and the index leads to a page inside the installed archive.
    wxFileSystem files;
    // Both lists hold entries of the same type, so one loop checks the contents and then the
    // index.
    for (const wxHtmlHelpDataItems* entries : {&data->GetContentsArray(), &data->GetIndexArray()})
        for (size_t i = 0; i < entries->size(); ++i)
        {
            const wxHtmlHelpDataItem& entry = (*entries)[i];
            // A page may carry an anchor: "a.html#b" is cut to "a.html", and a name without one
            // stays whole. The book then adds its own location in the archive.
            const wxString page = entry.book->GetFullPath(entry.page.BeforeFirst('#'));
            // OpenFile() hands over a new object, or null when the page isn't there.
            std::unique_ptr<wxFSFile> file(files.OpenFile(page));
            EXPECT_TRUE(file) << entry.name << ": " << page;
        }
    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    Frame()->GetEventHandler()->ProcessEvent(help);
    ASSERT_NE(GetHelpController()->GetFrame(), nullptr);
    EXPECT_TRUE(GetHelpController()->GetFrame()->IsShown());
    ASSERT_NE(GetHelpController()->GetHelpWindow(), nullptr);
    // A page inside an archive has the archive's path before the colon and the entry's name after
    // it, so only the end is compared.
    const wxString opened = GetHelpController()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    EXPECT_TRUE(opened.EndsWith(":index.html")) << opened;
    CloseFrame(); // the help window goes with the main window
    // The controller itself is still there after the main window closes; only its frame is gone.
    EXPECT_EQ(GetHelpController()->GetFrame(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
}

TEST_F(AppTest, TheHelpBookFollowsTheInterfaceLanguageWhereOneIsInstalled)
{
    // German gets a book with a title of its own, while French loses its folder. The French case
    // must therefore fall back to the same title as the Russian one.
    ASSERT_TRUE(WriteHelpBook(Res("help/de_DE/help.zip"), "Buch"));
    wxFileName::Rmdir(Res("help/fr_FR"), wxPATH_RMDIR_RECURSIVE); // a language without its book
    struct Case
    {
        const char* language;
        const wchar_t* title;
    };
    for (const Case& c : {Case{"de_DE", L"Buch"}, Case{"fr_FR", L"Кворавент"}, Case{"ru_RU", L"Кворавент"}})
    {
        // The language has to be in the configuration before Start(), so each language needs a
        // full run of the application.
        WriteQuietConfig(c.language);
        ASSERT_TRUE(Start()) << c.language;
        const wxHtmlHelpData* data = GetHelpController()->GetHelpData();
        ASSERT_EQ(data->GetBookRecArray().size(), 1u) << c.language;
        EXPECT_EQ(data->GetBookRecArray()[0].GetTitle(), c.title) << c.language;
        // The run ends before the options are reset, and the reset keeps this language from
        // reaching the next pass.
        Stop();
        COptions::ResetToDefaults();
        COptions::Create();
    }
}
