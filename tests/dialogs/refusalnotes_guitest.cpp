// A refused OK is told where the user looks: the status bar's message stands also in a note inside the
// dialog, by the control it is about, and goes when that control changes.
#include "dialogs/accountdialog.h"
#include "dialogs/billdialog.h"
#include "dialogs/budgetdialog.h"
#include "dialogs/eventdialog.h"
#include "dialogs/moneydialog.h"
#include "dialogs/operdialog.h"
#include "dialogs/userdialog.h"
#include "gui/combotree.h"
#include "gui/inputrefusal.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/keyboard.h"
#include "tests/support/window_manager.h"

#include <wx/stattext.h>

#include <functional>

namespace
{
using Drive = std::function<void(wxDialog*)>;

// Opens one dialog over `parent` and runs it modally; `drive` acts inside it (WhenModal).
using Opener = std::function<void(wxWindow* parent)>;

template <class T> T* Named(wxDialog* dialog, const char* name)
{
    return Field<T>(dialog, name);
}

// Picks the first account in the tree popup `name`, as a double click in the popup does.
void PickFirstAccount(wxDialog* dialog, const char* name)
{
    auto* combo = Named<wxComboCtrl>(dialog, name);
    auto* tree = static_cast<CComboTree*>(combo->GetPopupControl());
    tree->SelectById(GetAccount(0)->UID);
    wxCommandEvent pick(wxEVT_COMBOBOX, combo->GetId());
    pick.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(pick);
}

// The note window of `dialog`, and its text with the lines it was wrapped into joined again; null and ""
// when it has none.
wxWindow* NoteOf(wxDialog* dialog)
{
    return dialog->FindWindow(kInputNoteName);
}

wxString NoteText(wxDialog* dialog)
{
    wxWindow* note = NoteOf(dialog);
    if (!note || note->GetChildren().empty())
        return wxString();
    auto* text = dynamic_cast<wxStaticText*>(note->GetChildren().front());
    wxString label = text ? text->GetLabelText() : wxString();
    label.Replace("\n", " ");
    return label;
}

class RefusalNotesTest : public TreeDbTest
{
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        ShowFrame();
    }
    void CheckEveryDialog();
};
} // namespace

// Each dialog refuses one input: the note shows the status bar's text inside the dialog, off the
// control, with the focus on the control, and goes when the control changes.
void RefusalNotesTest::CheckEveryDialog()
{
    TBill food;
    food.UID = 7;
    food.NAME = L"Еда";
    food.TYPE = BILL_EXPENSE;
    struct Case
    {
        const char* what;
        Opener open;
        Drive spoil;       // the input OK refuses
        const char* field; // the control the refusal is about
        Drive mend;        // a change of that control
    };
    auto typeInto = [](const char* name, const char* text)
    { return [name, text](wxDialog* d) { Type(d, name, text); }; };
    const Case cases[] = {
        {"account",
         [](wxWindow* parent)
         {
             TAccount* rec = nullptr;
             auto* dialog = new CAccountDialog(parent, wxID_ANY);
             dialog->Edit(&rec, GetRootAccount(), false);
             dialog->Destroy();
         },
         typeInto("name", ""), "name", typeInto("name", "Cash")},
        {"article",
         [](wxWindow* parent)
         {
             TBill* rec = nullptr;
             auto* dialog = new CBillDialog(parent, wxID_ANY);
             dialog->Edit(&rec, GetRootBill(), false);
             dialog->Destroy();
         },
         [](wxDialog* d)
         {
             Type(d, "name", "Books");
             Type(d, "credit", "abc");
         },
         "credit", typeInto("credit", "1")},
        {"currency",
         [](wxWindow* parent)
         {
             TMoney* rec = nullptr;
             auto* dialog = new TMoneyDialog(parent);
             dialog->Edit(&rec);
             dialog->Destroy();
         },
         [](wxDialog* d)
         {
             Type(d, "name", "Yen");
             Type(d, "code", "");
         },
         "code", typeInto("code", "JPY")},
        {"budget",
         [&food](wxWindow* parent)
         {
             wxString income, expense;
             auto* dialog = new CBudgetDialog(parent);
             dialog->Edit(&food, L"1 квартал 2024", income, expense);
             dialog->Destroy();
         },
         typeInto("expense", "12x"), "expense", typeInto("expense", "12")},
        {"user",
         [](wxWindow* parent)
         {
             auto* dialog = new CUserDialog(parent);
             dialog->New();
             dialog->Destroy();
         },
         typeInto("name", ""), "name", typeInto("name", "Anna")},
        {"operation",
         [](wxWindow* parent)
         {
             auto* dialog = new COperDialog(parent);
             dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);
             dialog->Destroy();
         },
         [](wxDialog*) {}, "source", [](wxDialog* d) { PickFirstAccount(d, "source"); }},
        {"event",
         [](wxWindow* parent)
         {
             auto* dialog = new CEventDialog(parent);
             dialog->Edit(nullptr, nullptr);
             dialog->Destroy();
         },
         typeInto("name", ""), "name", typeInto("name", "Rent")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxString status, shownText;
        bool shown = false, inDialog = false, overControl = true, focused = false, goneAfterChange = false;
        WhenModal<wxDialog>(
            [&](wxDialog* d)
            {
                EXPECT_TRUE(WaitForKeyboard(d))
                    << "the dialog never got the keyboard"; // shown, placed, focused
                c.spoil(d);
                m_frame->SetStatusText(wxString());
                ClickButton(d, wxID_OK);
                status = StatusText();
                wxWindow* control = d->FindWindow(c.field);
                wxWindow* note = NoteOf(d);
                if (control && note)
                {
                    wxYield();
                    shown = note->IsShownOnScreen();
                    shownText = NoteText(d);
                    const wxRect area(d->ClientToScreen(wxPoint(0, 0)), d->GetClientSize());
                    inDialog = area.Contains(note->GetScreenRect());
                    overControl = note->GetScreenRect().Intersects(control->GetScreenRect());
                    // The focus arrives by the display's events, later on a loaded machine.
                    for (int i = 0; i < 200 && !focused; ++i)
                    {
                        wxWindow* focus = wxWindow::FindFocus();
                        focused = focus && (focus == control || control->IsDescendant(focus));
                        if (!focused)
                        {
                            wxYield();
                            wxMilliSleep(10);
                        }
                    }
                    c.mend(d);
                    goneAfterChange = !note->IsShown();
                }
                ClickButton(d, wxID_CANCEL);
            });
        c.open(m_frame);
        EXPECT_FALSE(status.empty());
        EXPECT_TRUE(shown);
        EXPECT_EQ(shownText, status);
        EXPECT_TRUE(inDialog);
        EXPECT_FALSE(overControl);
        EXPECT_TRUE(focused);
        EXPECT_TRUE(goneAfterChange);
    }
}

TEST_F(RefusalNotesTest, ARefusedOkIsToldInTheDialogByTheControlUntilItChanges)
{
    CheckEveryDialog();
}

// Where the focus really moves, a control that changes its text as it takes the focus must not take
// the fresh message down.
TEST_F(RefusalNotesTest, ARefusedOkIsToldInTheDialogUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    CheckEveryDialog();
}

// Beside the control when the dialog has room below it, above it when the control is the last row;
// hidden with its dialog, and replaced by the next refusal's.
TEST_F(RefusalNotesTest, TheNoteKeepsToTheDialogAndToItsLatestRefusal)
{
    auto* dialog = new wxDialog(m_frame, wxID_ANY, "checks", wxDefaultPosition, wxSize(320, 200));
    auto* top = new wxTextCtrl(dialog, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
    auto* bottom = new wxTextCtrl(dialog, wxID_ANY, "", wxPoint(10, 0), wxSize(200, -1));
    bottom->Move(10, dialog->GetClientSize().y - bottom->GetSize().y - 2);
    dialog->Show();
    wxYield();
    wxString longText;
    for (int i = 0; i < 40; ++i)
        longText += i ? L" слово" : L"слово";
    const struct
    {
        wxTextCtrl* control;
        wxString message;
        bool below;
    } cases[] = {{top, L"Введите правильную сумму", true}, {bottom, longText, false}};
    for (const auto& c : cases)
    {
        EXPECT_FALSE(RefuseInput(c.control, c.message));
        wxWindow* note = dialog->FindWindow(kInputNoteName);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->IsShown());
        const wxRect rect = note->GetRect();
        const wxRect at = c.control->GetRect();
        EXPECT_EQ(rect.GetTop() > at.GetBottom(), c.below) << rect.GetTop();
        EXPECT_FALSE(rect.Intersects(at));
        EXPECT_LE(rect.GetRight(), dialog->GetClientSize().x);
        EXPECT_GE(rect.GetLeft(), 0);
        EXPECT_EQ(NoteText(dialog), c.message); // wrapped, not cut
    }
    dialog->Hide();
    EXPECT_FALSE(dialog->FindWindow(kInputNoteName)->IsShown());
    dialog->Destroy();
}
