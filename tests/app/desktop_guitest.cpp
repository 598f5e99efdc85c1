// The program as a desktop user meets it under a window manager, with real keys: Escape closes every
// window that stands over the main window, the keyboard's context menu opens at the selected row, the
// windows that stand alone carry the program's icon, the tab icons keep clear of their labels.
#include "tests/app/app_fixture.h"

#include "app/helpcontroller.h"
#include "dialogs/logondialog.h"
#include "gui/contextmenu.h"
#include "library/md5.h"
#include "pages/page.h"
#include "tests/support/keyboard.h"
#include "tests/support/print_preview.h"
#include "tests/support/window_manager.h"

#include <wx/choicdlg.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/prntbase.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// Time for the window manager to map, place and focus a new window.
const int kSettleMs = 800;

wxDialog* ShownModal()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window);
            dialog && dialog->IsModal() && dialog->IsShownOnScreen())
            return dialog;
    return nullptr;
}

bool PreviewShown()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<wxPreviewFrame*>(window) && window->IsShown())
            return true;
    return false;
}

// The point and owner of the last context menu asked for, and how many were.
struct ShownMenu
{
    wxWindow* owner = nullptr;
    wxPoint pos;
    int count = 0;
};
ShownMenu& Menus()
{
    static ShownMenu shown;
    return shown;
}
void RecordMenu(wxWindow* owner, wxMenu*, const wxPoint& pos)
{
    Menus().owner = owner;
    Menus().pos = pos;
    ++Menus().count;
}

// The largest list or tree view shown inside `window`: the page's own, not a side panel's.
wxWindow* FindList(wxWindow* window)
{
    wxWindow* found = nullptr;
    auto area = [](wxWindow* w) { return w ? w->GetSize().x * w->GetSize().y : 0; };
    for (wxWindow* child : window->GetChildren())
    {
        wxWindow* candidate = nullptr;
        if ((dynamic_cast<wxListCtrl*>(child) || dynamic_cast<wxDataViewCtrl*>(child)) && child->IsShown())
            candidate = child;
        else
            candidate = FindList(child);
        if (area(candidate) > area(found))
            found = candidate;
    }
    return found;
}

// Selects and focuses the second row of `list` (the first when it has one); false when it has none.
bool SelectRow(wxWindow* list)
{
    if (auto* listCtrl = dynamic_cast<wxListCtrl*>(list))
    {
        const long row = listCtrl->GetItemCount() > 1 ? 1 : 0;
        if (listCtrl->GetItemCount() == 0)
            return false;
        listCtrl->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        listCtrl->EnsureVisible(row);
    }
    else
    {
        auto* view = static_cast<wxDataViewCtrl*>(list);
        wxDataViewItemArray top;
        view->GetModel()->GetChildren(wxDataViewItem(), top);
        if (top.empty())
            return false;
        const wxDataViewItem item = top.size() > 1 ? top[1] : top[0];
        view->Select(item);
        view->SetCurrentItem(item);
        view->EnsureVisible(item);
    }
    list->SetFocus();
    return true;
}

// Whether the screen point `at` lies on the selected row of `list`.
bool OnSelectedRow(wxWindow* list, const wxPoint& at)
{
    const wxPoint inList = list->ScreenToClient(at);
    if (auto* listCtrl = dynamic_cast<wxListCtrl*>(list))
    {
        // The toolkit's own list takes the point of a hit test in its rows' window (its tallest child),
        // below the header.
        wxPoint inRows = inList;
        int tallest = 0;
        for (wxWindow* child : list->GetChildren())
            if (child->GetSize().y > tallest)
            {
                tallest = child->GetSize().y;
                inRows = child->ScreenToClient(at);
            }
        int flags = 0;
        const long row = listCtrl->HitTest(inRows, flags);
        return row >= 0 && listCtrl->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
    }
    auto* view = static_cast<wxDataViewCtrl*>(list);
    wxDataViewItem item;
    wxDataViewColumn* column = nullptr;
    view->HitTest(inList, item, column);
    return item.IsOk() && item == view->GetSelection();
}
} // namespace

class DesktopTest : public AppTest
{
protected:
    void TearDown() override
    {
        SetContextMenuShowerForTesting(nullptr);
        AppTest::TearDown();
    }

    appFrame* StartShown()
    {
        WriteQuietConfig();
        MakeDatabase();
        if (!Start() || !WaitUntil([this] { return Frame()->IsShownOnScreen(); }))
            return nullptr;
        Settle(kSettleMs);
        return Frame();
    }
};

// Escape closes each modal dialog of the menus, the calculators (which have no Cancel button) included.
TEST_F(DesktopTest, EscapeClosesEveryDialogOfTheMenusUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    appFrame* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    const int ids[] = {MenuId(bar, L"Кредитный калькулятор"), MenuId(bar, L"Депозитный калькулятор"),
                       MenuId(bar, L"Настройки"), wxID_ABOUT};
    for (const int id : ids)
    {
        bool shown = false, closed = false;
        wxString title;
        wxTheApp->CallAfter(
            [&]
            {
                wxDialog* dialog = nullptr;
                shown =
                    WaitUntil([&] { return (dialog = ShownModal()) != nullptr; }) && WaitForKeyboard(dialog);
                if (!dialog)
                    return;
                title = dialog->GetTitle();
                Settle(kSettleMs);
                PressKey(WXK_ESCAPE);
                closed = WaitUntil([dialog] { return !dialog->IsModal(); }, 1500);
                if (!closed)
                    dialog->EndModal(wxID_CANCEL);
            });
        RunMenu(frame, id);
        EXPECT_TRUE(shown) << id;
        EXPECT_TRUE(closed) << title;
    }
}

// The print preview and the help window are frames of their own: Escape closes each, as the window
// manager gives them the keyboard.
TEST_F(DesktopTest, EscapeClosesThePrintPreviewAndTheHelpUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    appFrame* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    ClickButton(frame->GetPage(appFrame::PAGE_JOURNAL), wxID_PRINT);
    wxPreviewFrame* preview = WaitForPreviewFrame();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(WaitUntil([preview] { return preview->IsShownOnScreen(); }));
    Settle(kSettleMs); // the keyboard stays where the window manager puts it
    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(WaitUntil([] { return !PreviewShown(); }, 1500));
    if (PreviewShown())
        preview->Close(true);
    Settle(200);

    RunMenu(frame, wxID_HELP);
    wxWindow* help = GetHelpController()->GetFrame();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(WaitUntil([help] { return help->IsShownOnScreen(); }));
    Settle(kSettleMs);
    PressKey(WXK_ESCAPE);
    auto helpClosed = []
    { return !GetHelpController()->GetFrame() || !GetHelpController()->GetFrame()->IsShown(); };
    EXPECT_TRUE(WaitUntil(helpClosed, 1500));
    if (!helpClosed())
        GetHelpController()->GetFrame()->Close(true);
    Settle(200);
}

// Shift+F10 and the Menu key open a list's menu at its selected row, whatever the mouse points at.
TEST_F(DesktopTest, TheKeyboardsContextMenuOpensAtTheSelectedRowUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    WriteQuietConfig();
    ASSERT_TRUE(OpenDatabase());
    ASSERT_TRUE(CreateDefaultData());
    for (int day : {1, 2, 3})
    {
        TOperation* op = NewOperation();
        ASSERT_NE(op, nullptr);
        op->TYPE = OPER_EXPENSE;
        op->DATE = Now() - wxDateSpan::Days(day);
        op->SOURCE = FirstAccount();
        op->DEST = FirstExpenseBill();
        op->SRCSUM = op->DSTSUM = 100 * day;
        ASSERT_TRUE(UpdateOperation(op));
    }
    AddDueEvent(L"Аренда", Now() + wxDateSpan::Months(1));
    AddDueEvent(L"Связь", Now() + wxDateSpan::Months(2));
    CloseDatabase();
    ASSERT_TRUE(Start());
    appFrame* frame = Frame();
    ASSERT_TRUE(WaitUntil([frame] { return frame->IsShownOnScreen(); }));
    ASSERT_TRUE(WaitForKeyboard(frame));
    SetContextMenuShowerForTesting(RecordMenu);
    const int pages[] = {appFrame::PAGE_JOURNAL, appFrame::PAGE_ACCOUNTS, appFrame::PAGE_BILLS,
                         appFrame::PAGE_MONEY, appFrame::PAGE_EVENTS};
    const struct
    {
        int key;
        int modifiers;
        const char* name;
    } keys[] = {{WXK_F10, wxMOD_SHIFT, "Shift+F10"}, {WXK_MENU, wxMOD_NONE, "Menu"}};
    for (const int index : pages)
    {
        frame->GetNotebook()->SetSelection(index);
        Settle(300);
        wxWindow* list = FindList(frame->GetPage(index));
        ASSERT_NE(list, nullptr) << index;
        ASSERT_TRUE(SelectRow(list)) << index;
        Settle(300);
        for (const auto& key : keys)
        {
            // The mouse away from every row: over the tab strip's far end.
            const wxRect tabs = frame->GetNotebook()->GetScreenRect();
            wxUIActionSimulator().MouseMove(tabs.GetRight() - 4, tabs.GetTop() + 4);
            Settle();
            Menus() = ShownMenu();
            PressKey(key.key, key.modifiers);
            Settle(200);
            ASSERT_EQ(Menus().count, 1) << index << " " << key.name;
            const wxPoint at = Menus().owner->ClientToScreen(Menus().pos);
            EXPECT_TRUE(OnSelectedRow(list, at))
                << index << " " << key.name << ": " << at.x << "," << at.y << " in "
                << list->GetScreenRect().x << "," << list->GetScreenRect().y;
        }
    }
}

// The windows that open before the main window, with no parent, carry the program's icon.
TEST_F(DesktopTest, TheLanguageQuestionAndTheLogonCarryTheProgramsIcon)
{
    ASSERT_TRUE(OpenDatabase());
    ASSERT_TRUE(CreateDefaultData());
    TUser* user = GetUser(0);
    user->PASSWD = GetMD5Hash("secret");
    ASSERT_TRUE(UpdateUser(user));
    CloseDatabase();
    std::vector<std::string> withIcon;
    auto record = [&withIcon](int result)
    {
        return [&withIcon, result](wxDialog* dialog)
        {
            withIcon.push_back(std::string(typeid(*dialog).name()) +
                               (dialog->GetIcons().IsEmpty() ? " none" : " icon"));
            return result;
        };
    };
    ModalScript script;
    script.Then(record(wxID_OK)).Then(record(wxID_CANCEL));
    EXPECT_FALSE(Start()); // the logon cancelled
    ASSERT_EQ(withIcon.size(), 2u);
    EXPECT_EQ(withIcon[0], std::string(typeid(wxSingleChoiceDialog).name()) + " icon");
    EXPECT_EQ(withIcon[1], std::string(typeid(CDialogLogon).name()) + " icon");
}
