// The main window on its own: menus, the restore submenu of the archives found, the layout taken
// from the settings, the About box and the help book.
#include "tests/app/app_fixture.h"

#include "app/helpcontroller.h"
#include "dialogs/aboutdialog.h"

#include <wx/filesys.h>
#include <wx/html/helpctrl.h>

#include <memory>

namespace
{
// The labels of a menu's items, separators as "----", submenus followed by ">".
wxArrayString Labels(wxMenu* menu)
{
    wxArrayString labels;
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator())
            labels.Add("----");
        else
            labels.Add(item->GetItemLabelText() + (item->IsSubMenu() ? ">" : ""));
    }
    return labels;
}

wxMenu* SubMenu(wxMenu* menu, const wchar_t* label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->IsSubMenu() && item->GetItemLabelText() == label)
            return item->GetSubMenu();
    return nullptr;
}

wxArrayString Strings(std::initializer_list<const wchar_t*> items)
{
    wxArrayString out;
    for (const wchar_t* item : items)
        out.Add(item);
    return out;
}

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
        if (m_frame)
            m_frame->Destroy();
        wxTheApp->ProcessIdle();
        AppTest::TearDown();
    }
    appFrame* Build()
    {
        m_frame = new appFrame(nullptr, wxID_ANY);
        return m_frame;
    }
    wxMenu* RestoreMenu() const
    {
        return SubMenu(SubMenu(m_frame->GetMenuBar()->GetMenu(1), L"База данных"), L"Восстановление");
    }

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

TEST_F(FrameTest, WithoutArchivesTheRestoreMenuHoldsOnlyTheFileCommand)
{
    Build();
    EXPECT_EQ(Labels(RestoreMenu()), Strings({L"Из файла...", L"----"}));
    EXPECT_TRUE(m_frame->GetArchiveItems().empty());
}

TEST_F(FrameTest, EachArchiveIsAnItemMappedToItsFileByIdentifier)
{
    for (const char* name : {"2024-03-05.zip", "backup.final.zip", "a&b_c.zip", "notes.txt"})
        ASSERT_TRUE(WriteFileBytes(Res("backup/") + name, "x"));
    Build();
    EXPECT_EQ(Labels(RestoreMenu()),
              Strings({L"Из файла...", L"----", L"2024-03-05", L"a&b_c", L"backup.final"}));
    const auto& items = m_frame->GetArchiveItems();
    ASSERT_EQ(items.size(), 3u);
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
    EXPECT_EQ(script.GetShown().size(), 1u);
}

TEST_F(AppTest, TheHelpBookIsInstalledOpensAtItsIndexAndClosesWithTheWindow)
{
    WriteQuietConfig();
    ASSERT_TRUE(Start());
    wxHtmlHelpData* data = GetHelpController()->GetHelpData();
    ASSERT_EQ(data->GetBookRecArray().size(), 1u);
    EXPECT_EQ(data->GetBookRecArray()[0].GetTitle(), L"Кворавент");
    EXPECT_EQ(data->GetBookRecArray()[0].GetStart(), "index.html");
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
    for (const wxHtmlHelpDataItems* entries : {&data->GetContentsArray(), &data->GetIndexArray()})
        for (size_t i = 0; i < entries->size(); ++i)
        {
            const wxHtmlHelpDataItem& entry = (*entries)[i];
            const wxString page = entry.book->GetFullPath(entry.page.BeforeFirst('#'));
            std::unique_ptr<wxFSFile> file(files.OpenFile(page));
            EXPECT_TRUE(file) << entry.name << ": " << page;
        }
    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    Frame()->GetEventHandler()->ProcessEvent(help);
    ASSERT_NE(GetHelpController()->GetFrame(), nullptr);
    EXPECT_TRUE(GetHelpController()->GetFrame()->IsShown());
    ASSERT_NE(GetHelpController()->GetHelpWindow(), nullptr);
    const wxString opened = GetHelpController()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    EXPECT_TRUE(opened.EndsWith(":index.html")) << opened;
    CloseFrame(); // the help window goes with the main window
    EXPECT_EQ(GetHelpController()->GetFrame(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
}
