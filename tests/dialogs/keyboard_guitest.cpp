// The operation and scheduled-event editors used from the keyboard alone: Tab through every field, the
// tree popups opened, moved, picked and closed with keys, Return confirming, Escape in a popup, and the
// separators of the kind list. Real key presses reach the shown dialog through the UI simulator.
#include "dialogs/eventdialog.h"
#include "dialogs/operdialog.h"
#include "gui/combotree.h"
#include "gui/trees_gui.h"
#include "tests/support/jurnal_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/window_manager.h"

#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

// GTK's own view of the focus (the library is loaded with the toolkit).
extern "C" void* gtk_window_get_focus(void* window);
extern "C" int gtk_widget_is_ancestor(void* widget, void* ancestor);

namespace
{
const int kTransferPosition = 2;
const int kLendPosition = 4;

// The control of `dialog` named in `names` that holds GTK's focus (the focus may sit in a part of a
// composite or native control, which the toolkit does not always report); "" when none does.
std::string FocusedName(wxWindow* dialog, const std::set<std::string>& names)
{
    void* focus = gtk_window_get_focus(dialog->GetHandle());
    for (const std::string& name : names)
    {
        wxWindow* control = wxWindow::FindWindowByName(name, dialog);
        if (focus && control &&
            (control->GetHandle() == focus || gtk_widget_is_ancestor(focus, control->GetHandle())))
            return name;
    }
    return "";
}

template <class T> T* Named(wxWindow* dialog, const char* name)
{
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, dialog));
}

// Types `text` into the field `name` of `dialog`, as a user does with the field focused.
void TypeInto(wxWindow* dialog, const char* name, const char* text)
{
    Named<wxTextCtrl>(dialog, name)->SetFocus();
    Settle();
    wxUIActionSimulator().Text(text);
    Settle();
}

CComboTree* TreeOf(wxWindow* dialog, const char* name)
{
    return static_cast<CComboTree*>(Named<wxComboCtrl>(dialog, name)->GetPopupControl());
}

// Presses Tab until `name` has the focus; false after `limit` presses.
bool TabTo(wxWindow* dialog, const char* name, int limit = 12)
{
    for (int i = 0; i < limit; ++i)
    {
        if (FocusedName(dialog, {name}) == name)
            return true;
        PressKey(WXK_TAB);
    }
    return FocusedName(dialog, {name}) == name;
}

// On a display of its own under the window manager: keys go where the focus is, and no other test's
// window may take it meanwhile.
class KeysUnderWindowManager : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_WINDOW_MANAGER();
        JurnalDbTest::SetUp();
        ShowFrame();
        m_cash = AddAccount(L"Кошелёк");
        m_card = AddAccount(L"Карта");
        m_food = AddBill(L"Еда", BILL_EXPENSE);
        m_friend = AddBill(L"Иванов", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
    }
    void TearDown() override
    {
        if (m_frame) // not set up when skipped
            JurnalDbTest::TearDown();
    }

    // The repayment of a lending of 5.00 from the wallet to the friend, as the operation editor hands it on.
    TOperation Lending() const
    {
        TOperation op;
        op.TYPE = OPER_LEND;
        op.SOURCE = m_cash;
        op.DEST = m_friend;
        op.SRCSUM = op.DSTSUM = 500;
        return op;
    }

    static void Drive(wxDialog* dialog, std::function<void()> act)
    {
        DriveWithKeyboard(dialog, std::move(act));
    }

    int m_cash = 0, m_card = 0, m_food = 0, m_friend = 0;
};

TEST_F(KeysUnderWindowManager, TabVisitsEveryFieldOfTheOperationEditorInOrder)
{
    const std::set<std::string> names = {"date", "kind",    "source", "addSource",
                                         "dest", "addDest", "amount", "note"};
    std::vector<std::string> visited;
    auto* dialog = new COperDialog(m_frame);
    Drive(dialog,
          [&]
          {
              for (int i = 0; i < 8; ++i)
              {
                  visited.push_back(FocusedName(dialog, names));
                  PressKey(WXK_TAB);
              }
          });
    dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);
    dialog->Destroy();
    const std::vector<std::string> expected = {"date", "kind",    "source", "addSource",
                                               "dest", "addDest", "amount", "note"};
    EXPECT_EQ(visited, expected);
}

// Each way of opening a tree popup from the keyboard, then the arrows and Return, as a user picks a side.
TEST_F(KeysUnderWindowManager, ATreePopupOpensMovesAndPicksFromTheKeyboard)
{
    struct Opening
    {
        int key;
        int modifiers;
        const char* what;
    };
    const Opening openings[] = {
        {WXK_DOWN, wxMOD_ALT, "Alt+Down"}, {WXK_F4, wxMOD_NONE, "F4"}, {WXK_SPACE, wxMOD_NONE, "Space"}};
    for (const Opening& opening : openings)
    {
        bool opened = false, closedByPick = false, dialogOpen = false;
        int picked = -1, expected = 0;
        wxString shown, expectedText;
        auto* dialog = new COperDialog(m_frame);
        Drive(dialog,
              [&]
              {
                  auto* combo = Named<wxComboCtrl>(dialog, "source");
                  ASSERT_TRUE(TabTo(dialog, "source"));
                  PressKey(opening.key, opening.modifiers);
                  opened = combo->IsPopupShown();
                  // From the root entry two down: the second account of the list.
                  CComboTree* tree = TreeOf(dialog, "source");
                  const wxTreeItemId second = tree->GetNextItem(tree->GetNextItem(tree->GetRootItem()));
                  expected = static_cast<CTreeData*>(tree->GetItemData(second))->UID;
                  expectedText = tree->GetItemText(second);
                  PressKey(WXK_DOWN);
                  PressKey(WXK_DOWN);
                  PressKey(WXK_RETURN);
                  closedByPick = !combo->IsPopupShown();
                  picked = TreeOf(dialog, "source")->GetSelectedId();
                  shown = combo->GetValue();
                  dialogOpen = dialog->IsModal();
              });
        dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);
        dialog->Destroy();
        EXPECT_TRUE(opened) << opening.what;
        EXPECT_TRUE(closedByPick) << opening.what;
        EXPECT_GT(expected, 0) << opening.what;
        EXPECT_EQ(picked, expected) << opening.what;
        EXPECT_EQ(shown, expectedText) << opening.what;
        EXPECT_TRUE(dialogOpen) << opening.what; // Return in the popup picks; it does not confirm
    }
}

// Escape in an open popup closes the popup; what was typed stays, and a second Escape cancels.
TEST_F(KeysUnderWindowManager, EscapeInAPopupClosesThePopupOnly)
{
    bool popupClosed = false, stillOpen = false, cancelledAfter = false;
    wxString note, kind;
    int source = -1;
    auto* dialog = new COperDialog(m_frame);
    Drive(dialog,
          [&]
          {
              TypeInto(dialog, "note", "kofe");
              auto* combo = Named<wxComboCtrl>(dialog, "source");
              combo->SetFocus();
              Settle();
              PressKey(WXK_DOWN, wxMOD_ALT);
              PressKey(WXK_DOWN);
              PressKey(WXK_ESCAPE);
              popupClosed = !combo->IsPopupShown();
              stillOpen = dialog->IsModal();
              note = Named<wxTextCtrl>(dialog, "note")->GetValue();
              source = TreeOf(dialog, "source")->GetSelectedId(); // moved to, never picked
              PressKey(WXK_ESCAPE);
              cancelledAfter = !dialog->IsModal();
          });
    EXPECT_EQ(dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0), -1);
    dialog->Destroy();
    EXPECT_TRUE(popupClosed);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(note, "kofe");
    EXPECT_EQ(source, 0);
    EXPECT_TRUE(cancelledAfter);
    EXPECT_EQ(GetOperationCount(), 0);
}

TEST_F(KeysUnderWindowManager, EscapeInAPopupOfTheEventEditorKeepsTheEvent)
{
    bool popupClosed = false, stillOpen = false;
    wxString name;
    auto* dialog = new CEventDialog(m_frame);
    Drive(dialog,
          [&]
          {
              TypeInto(dialog, "name", "rent");
              auto* combo = Named<wxComboCtrl>(dialog, "dest");
              combo->SetFocus();
              Settle();
              PressKey(WXK_F4);
              PressKey(WXK_ESCAPE);
              popupClosed = !combo->IsPopupShown();
              stillOpen = dialog->IsModal();
              name = Named<wxTextCtrl>(dialog, "name")->GetValue();
          });
    const TOperation templ = Lending();
    EXPECT_FALSE(dialog->Edit(nullptr, &templ));
    dialog->Destroy();
    EXPECT_TRUE(popupClosed);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(name, "rent");
}

// Return in a single-line field presses OK: the checks run first, and a passed check saves.
TEST_F(KeysUnderWindowManager, ReturnInAFieldConfirmsAfterTheChecks)
{
    wxString refused;
    bool stayedOpen = false;
    auto* dialog = new COperDialog(m_frame);
    Drive(dialog,
          [&]
          {
              TypeInto(dialog, "amount", "12");
              PressKey(WXK_RETURN); // no destination yet
              refused = StatusText();
              stayedOpen = dialog->IsModal();
              TreeOf(dialog, "dest")->SelectById(m_food);
              Named<wxTextCtrl>(dialog, "note")->SetFocus();
              Settle();
              PressKey(WXK_RETURN);
          });
    const int uid = dialog->New(wxInvalidDateTime, OPER_EXPENSE, m_cash, 0);
    dialog->Destroy();
    EXPECT_EQ(refused, L"Выберите назначение");
    EXPECT_TRUE(stayedOpen);
    const TOperation* op = FindOperation(uid);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->SRCSUM, 1200);
    EXPECT_EQ(op->DEST, m_food);
}

TEST_F(KeysUnderWindowManager, ReturnInTheEventNameConfirmsTheEventEditor)
{
    auto* dialog = new CEventDialog(m_frame);
    Drive(dialog,
          [&]
          {
              TypeInto(dialog, "name", "rent");
              PressKey(WXK_RETURN);
          });
    const TOperation templ = Lending();
    EXPECT_TRUE(dialog->Edit(nullptr, &templ));
    dialog->Destroy();
    ASSERT_EQ(GetEventCount(), 1);
    EXPECT_EQ(GetEvent(0)->NAME, "rent");
    EXPECT_EQ(GetEvent(0)->SUMM, 500);
}

// A message about a field goes once the dialog changes, and goes with the dialog: the status bar
// shows again what it showed before.
TEST_F(KeysUnderWindowManager, AFieldsMessageStandsUntilTheDialogChangesOrCloses)
{
    m_frame->SetStatusText(L"Операций: 0");
    wxString refused, afterPick, refusedAgain;
    auto* dialog = new COperDialog(m_frame);
    Drive(dialog,
          [&]
          {
              Named<wxTextCtrl>(dialog, "amount")->SetFocus();
              Settle();
              PressKey(WXK_RETURN);
              refused = StatusText(); // the source is asked for, and takes the focus
              PressKey(WXK_DOWN, wxMOD_ALT);
              PressKey(WXK_DOWN);
              PressKey(WXK_RETURN);
              afterPick = StatusText();
              Named<wxTextCtrl>(dialog, "amount")->SetFocus();
              Settle();
              PressKey(WXK_RETURN);
              refusedAgain = StatusText();
              PressKey(WXK_ESCAPE);
          });
    dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);
    dialog->Destroy();
    EXPECT_EQ(refused, L"Выберите источник");
    EXPECT_EQ(afterPick, L"Операций: 0");
    EXPECT_EQ(refusedAgain, L"Выберите назначение");
    EXPECT_EQ(StatusText(), L"Операций: 0");
}

// A separator picked from the open kind list is no choice; the arrows on the closed list step over it.
TEST_F(KeysUnderWindowManager, TheKindListNeverStaysOnASeparator)
{
    for (const bool eventEditor : {false, true})
    {
        int afterPick = -1, afterStep = -1, sourceEntries = -1;
        wxDialog* dialog = eventEditor ? static_cast<wxDialog*>(new CEventDialog(m_frame))
                                       : static_cast<wxDialog*>(new COperDialog(m_frame));
        Drive(dialog,
              [&]
              {
                  auto* kind = Named<wxChoice>(dialog, "kind");
                  kind->SetFocus();
                  Settle();
                  for (int i = 0; i < 3 && kind->GetSelection() != kTransferPosition; ++i)
                      PressKey(WXK_DOWN);
                  PressKey(WXK_DOWN, wxMOD_ALT); // the list opens on "Перевод"
                  Settle(300);
                  PressKey(WXK_DOWN); // the separator below it
                  PressKey(WXK_RETURN);
                  Settle(300);
                  afterPick = kind->GetSelection();
                  sourceEntries = int(TreeOf(dialog, "source")->GetCount());
                  PressKey(WXK_DOWN); // the closed list steps over the separator
                  afterStep = kind->GetSelection();
              });
        if (eventEditor)
            static_cast<CEventDialog*>(dialog)->Edit(nullptr, nullptr);
        else
            static_cast<COperDialog*>(dialog)->New(wxInvalidDateTime, OPER_TRANSFER, 0, 0);
        dialog->Destroy();
        EXPECT_EQ(afterPick, kTransferPosition) << eventEditor;
        EXPECT_GT(sourceEntries, 1) << eventEditor;
        EXPECT_EQ(afterStep, kLendPosition) << eventEditor;
    }
}
} // namespace
