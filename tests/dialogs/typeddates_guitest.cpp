// Dates typed into the fields whose day is stored (the operation's date, an event's one-time date and
// the bounds of its dates condition) as a user types them: a text that is no date stays in the field
// when the focus leaves it, and OK refuses it at the date with a message; a real date is stored as typed.
#include "dialogs/eventdialog.h"
#include "dialogs/operdialog.h"
#include "gui/combotree.h"
#include "gui/datelimits.h"
#include "gui/inputrefusal.h"
#include "tests/support/date_typing.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/keyboard.h"
#include "tests/support/window_manager.h"

#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <functional>
#include <string>

namespace
{
const int kExpensePosition = 1;
const int kDailyPosition = 1;
const wxString kNoDate = L"Введите правильную дату";

void Send(wxWindow* control, wxEventType type, int value = 0)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value);
    control->GetEventHandler()->ProcessEvent(event);
}

void Pick(wxDialog* dialog, const char* side, int uid)
{
    auto* combo = Field<wxComboCtrl>(dialog, side);
    static_cast<CComboTree*>(combo->GetPopupControl())->SelectById(uid);
    Send(combo, wxEVT_COMBOBOX);
}

void Choose(wxDialog* dialog, const char* name, int position)
{
    Field<wxChoice>(dialog, name)->SetSelection(position);
    Send(Field<wxChoice>(dialog, name), wxEVT_CHOICE, position);
}

// The picker's text of 31 February: its text of 28 February 2027 with the day put to 31.
wxString ImpossibleText(wxDatePickerCtrl* picker)
{
    wxString text = DateTextOf(picker, wxDateTime(28, wxDateTime::Feb, 2027));
    text.Replace("28", "31");
    return text;
}

enum class Leave
{
    Tab,    // the Tab key, then OK
    ClickOk // a mouse click on OK straight from the field
};

struct Typing
{
    const char* field; // "date" of the operation editor, or the event editor's "date", "from", "to"
    std::function<wxString(wxDatePickerCtrl*)> text;
    Leave leave;
};

// What the dialog showed after OK.
struct Seen
{
    bool open = false, focusAtDate = false, noteShown = false;
    wxString status, note, field;
};

class TypedDatesUnderWindowManager : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_WINDOW_MANAGER();
        JurnalDbTest::SetUp();
        ShowFrame();
        m_cash = AddAccount(L"Кошелёк");
        m_food = AddBill(L"Еда", BILL_EXPENSE);
    }
    void TearDown() override
    {
        if (m_frame) // not set up when skipped
            JurnalDbTest::TearDown();
    }

    // Inside the shown `dialog` with the keyboard: types `text` into `picker`, leaves it as `leave`
    // says, confirms, and reads what the dialog shows.
    Seen TypeAndConfirm(wxDialog* dialog, wxDatePickerCtrl* picker, const wxString& text, Leave leave)
    {
        Seen seen;
        TypeDateText(picker, text);
        Settle();
        m_frame->SetStatusText(wxString());
        wxWindow* ok = dialog->FindWindow(wxID_OK);
        if (leave == Leave::Tab)
        {
            PressKey(WXK_TAB);
            seen.field = DateText(picker)->GetValue();
            ClickButton(dialog, wxID_OK);
        }
        else
        {
            wxUIActionSimulator mouse;
            const wxRect at = ok->GetScreenRect();
            mouse.MouseMove(at.GetLeft() + at.GetWidth() / 2, at.GetTop() + at.GetHeight() / 2);
            mouse.MouseClick();
            Settle(300);
        }
        seen.open = dialog->IsModal();
        if (!seen.open)
            return seen;
        Settle();
        seen.field = DateText(picker)->GetValue();
        seen.status = StatusText();
        seen.focusAtDate = FocusIn(picker);
        if (wxWindow* note = dialog->FindWindow(kInputNoteName))
        {
            seen.noteShown = note->IsShownOnScreen();
            seen.note = static_cast<wxStaticText*>(note->GetChildren().front())->GetLabelText();
        }
        return seen;
    }

    static void Drive(wxDialog* dialog, std::function<void()> act)
    {
        DriveWithKeyboard(dialog, std::move(act));
    }

    // One typing into the operation editor or the event editor; true when the dialog stored.
    bool Run(const Typing& typing, Seen& seen, wxString& typed)
    {
        const std::string field = typing.field;
        if (field == "date" && m_inOperation)
        {
            auto* dialog = new COperDialog(m_frame);
            Drive(dialog,
                  [&, dialog]
                  {
                      Pick(dialog, "source", m_cash);
                      Pick(dialog, "dest", m_food);
                      Type(dialog, "amount", "5.00");
                      auto* picker = Field<wxDatePickerCtrl>(dialog, "date");
                      typed = typing.text(picker);
                      seen = TypeAndConfirm(dialog, picker, typed, typing.leave);
                  });
            const int uid = dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);
            dialog->Destroy();
            return uid >= 0;
        }
        auto* dialog = new CEventDialog(m_frame);
        Drive(dialog,
              [&, dialog]
              {
                  Type(dialog, "name", "Rent");
                  Choose(dialog, "kind", kExpensePosition);
                  Pick(dialog, "source", m_cash);
                  Pick(dialog, "dest", m_food);
                  Type(dialog, "amount", "60.00");
                  if (field == "date")
                  {
                      dialog->GetNotebook()->SetSelection(1);
                  }
                  else
                  {
                      Choose(dialog, "period", kDailyPosition);
                      dialog->GetNotebook()->SetSelection(2);
                      auto* dates = Field<wxRadioButton>(dialog, "dates");
                      dates->SetValue(true);
                      Send(dates, wxEVT_RADIOBUTTON, 1);
                  }
                  Settle();
                  auto* picker = Field<wxDatePickerCtrl>(dialog, typing.field);
                  typed = typing.text(picker);
                  seen = TypeAndConfirm(dialog, picker, typed, typing.leave);
              });
        const bool stored = dialog->Edit(nullptr, nullptr);
        dialog->Destroy();
        return stored;
    }

    bool m_inOperation = true;
    int m_cash = 0, m_food = 0;
};
} // namespace

TEST_F(TypedDatesUnderWindowManager, ATextThatIsNoDateIsRefusedAtTheDateAndKept)
{
    const auto garbage = [](wxDatePickerCtrl*) { return wxString("3l.x2"); };
    const Typing typings[] = {
        {"date", ImpossibleText, Leave::Tab}, {"date", ImpossibleText, Leave::ClickOk},
        {"date", garbage, Leave::Tab},        {"from", ImpossibleText, Leave::Tab},
        {"to", garbage, Leave::ClickOk},
    };
    for (bool inOperation : {true, false})
    {
        m_inOperation = inOperation;
        for (const Typing& typing : typings)
        {
            SCOPED_TRACE(std::string(inOperation ? "operation " : "event ") + typing.field +
                         (typing.leave == Leave::Tab ? " Tab" : " click"));
            if (inOperation && std::string(typing.field) != "date")
                continue;
            const int operations = GetOperationCount(), events = GetEventCount();
            Seen seen;
            wxString typed;
            EXPECT_FALSE(Run(typing, seen, typed));
            EXPECT_TRUE(seen.open);
            EXPECT_EQ(seen.field, typed); // never replaced
            EXPECT_EQ(seen.status, kNoDate);
            EXPECT_TRUE(seen.noteShown);
            EXPECT_EQ(seen.note, kNoDate);
            EXPECT_TRUE(seen.focusAtDate);
            EXPECT_EQ(GetOperationCount(), operations);
            EXPECT_EQ(GetEventCount(), events);
        }
    }
}

TEST_F(TypedDatesUnderWindowManager, ARealTypedDateIsStoredAsTyped)
{
    const wxDateTime day(27, wxDateTime::Feb, 2027);
    const auto real = [day](wxDatePickerCtrl* picker) { return DateTextOf(picker, day); };
    for (Leave leave : {Leave::Tab, Leave::ClickOk})
    {
        SCOPED_TRACE(leave == Leave::Tab ? "Tab" : "click");
        Seen seen;
        wxString typed;
        ASSERT_TRUE(Run({"date", real, leave}, seen, typed));
        const TOperation* op = GetOperation(GetOperationCount() - 1);
        EXPECT_EQ(op->DATE.GetDateOnly(), day);
    }
}

// A year written out past what the files hold, in the two-digit field: refused at the date for the limit
// and kept as typed, never read back in two digits as another year (2999 as 1999, 1969 as 2069).
TEST_F(TypedDatesUnderWindowManager, AYearWrittenOutPastTheLimitIsRefusedNotReadAsAnother)
{
    for (const wxDateTime& day :
         {wxDateTime(1, wxDateTime::Jan, 2999), wxDateTime(31, wxDateTime::Dec, 1969)})
        for (Leave leave : {Leave::Tab, Leave::ClickOk})
        {
            SCOPED_TRACE(day.FormatISODate().ToStdString() + (leave == Leave::Tab ? " Tab" : " click"));
            const int operations = GetOperationCount();
            Seen seen;
            wxString typed;
            EXPECT_FALSE(
                Run({"date", [day](wxDatePickerCtrl* picker) { return DateTextOf(picker, day); }, leave},
                    seen, typed));
            EXPECT_TRUE(seen.open);
            EXPECT_EQ(seen.field, typed);
            EXPECT_EQ(seen.status, GetStorableDaysMessage());
            EXPECT_EQ(GetOperationCount(), operations);
        }
}
