// The due-payment dialog driven as a user would: what it shows, execute through the operation editor
// (also cancelled there), postpone, skip, cancel, the enabled controls and a write that fails.
#include "dialogs/doeventdialog.h"

#include "dbengine/dstable/dstable_faults.h"
#include "dbengine/eventschedule.h"
#include "dbengine/tables/tablebase.h"
#include "dialogs/operdialog.h"
#include "gui/datelimits.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/facade_fixture.h"
#include "tests/support/modal_script.h"

#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <string>

namespace
{
// Setting a control's value from code doesn't tell the dialog, so the event a user's action would
// raise is sent by hand. ProcessEvent runs the handler before it returns, and the caller can check
// the result at once. The int of 1 stands for "checked".
void SendCommand(wxWindow* control, wxEventType type)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(1);
    control->GetEventHandler()->ProcessEvent(event);
}

// Value first, event second: the handler must already find the new radio button selected when it
// enables or disables the count and unit.
void ChooseAction(wxDialog* dialog, const char* name)
{
    auto* radio = Field<wxRadioButton>(dialog, name);
    radio->SetValue(true);
    SendCommand(radio, wxEVT_RADIOBUTTON);
}

// The text the label shows ("&" as it stands, not as a mnemonic).
wxString Label(wxDialog* dialog, const char* name)
{
    return Field<wxStaticText>(dialog, name)->GetLabelText();
}
} // namespace

// Fixes the day, adds two accounts in different currencies and two articles, and offers two ways
// to run the dialog. Run acts inside the real modal loop, for looking at controls or pressing
// several buttons; Choose answers through a ModalScript, for a single action from start to end.
class DoEventDialogTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        // The clock stands at 10:00 on the day whose midnight AddDue uses as NEXT, so the event is
        // due today.
        SetNowForTesting(Local(2026, 11, 15, 10));
        // The currency's format decides how a sum is shown: with "$#.##" the stored 1234 reads
        // "$12.34".
        m_dollar = AddMoney(L"Доллар", "USD", 30, 1, "$#.##");
        m_cash = AddAccount(L"Кошелёк");
        m_dollars = AddAccount(L"Доллары", m_dollar);
        m_food = AddBill(L"Еда", BILL_EXPENSE);
        m_salary = AddBill(L"Зарплата", BILL_INCOME);
    }

    // A monthly event on the 15th, due today (15 November 2026).
    int AddDue(const wxString& name, int type, int source, int dest, int64_t summ, char condition = COND_NONE,
               int32_t count = 0)
    {
        TEvent* event = NewEvent();
        EXPECT_NE(event, nullptr);
        event->NAME = name;
        event->TYPE = type;
        event->SOURCE = source;
        event->DEST = dest;
        event->SUMM = summ;
        event->PERIOD = PERIOD_MONTH;
        // Bit 0 is the 1st of the month, so bit 14 is the 15th.
        event->MASK[0] = 1 << 14;
        event->CONDITION = condition;
        event->COND0 = count;
        // LAST and NEXT are one period apart, as if October's payment had been dealt with. Moving
        // the event on once gives 15 December.
        event->LAST = Local(2026, 10, 15);
        event->NEXT = Local(2026, 11, 15);
        EXPECT_TRUE(UpdateEvent(event));
        return event->UID;
    }

    // Runs Execute on the event `uid` with `act` inside the open dialog; `act` presses OK or leaves the
    // dialog to be cancelled.
    bool Run(int uid, const std::function<void(CDoEventDialog*)>& act)
    {
        CDoEventDialog dialog(m_frame);
        // Queued before Execute, which blocks in its modal loop; the lambda runs inside that loop,
        // once the dialog is open. The reference to the dialog holds because Execute returns
        // before the dialog goes out of scope.
        dialog.CallAfter(
            [&dialog, act]
            {
                act(&dialog);
                // If `act` closed the dialog with OK it is no longer modal, and ending it twice
                // would be an error. Otherwise it is cancelled here, or Execute would not return.
                if (dialog.IsModal())
                    dialog.EndModal(wxID_CANCEL);
            });
        return dialog.Execute(FindEvent(uid));
    }

    // The answer to the reminder: `action` chosen, OK.
    static ModalScript::Answer Answer(const char* action, int count = 1,
                                      TPostponeUnit unit = TPostponeUnit::Days)
    {
        return [=](wxDialog* d)
        {
            // The action comes first because choosing "postpone" is what enables the count and the
            // unit. For the other actions the two values are set on disabled controls.
            ChooseAction(d, action);
            Field<wxSpinCtrl>(d, "count")->SetValue(count);
            // Relies on the units in the list standing in the order of the TPostponeUnit values.
            Field<wxChoice>(d, "unit")->SetSelection(static_cast<int>(unit));
            return static_cast<int>(wxID_OK);
        };
    }
    // The operation editor runs and is confirmed (or cancelled) as it stands.
    static ModalScript::Answer Editor(bool confirm)
    {
        return [=](wxDialog* d)
        {
            // The press is queued and wxID_NONE returned, so the editor opens for real and its own
            // OK handler does the work. Returning wxID_OK would give an answer without the button
            // ever being pressed.
            d->CallAfter([d, confirm] { ClickButton(d, confirm ? wxID_OK : wxID_CANCEL); });
            return static_cast<int>(wxID_NONE);
        };
    }

    // The reminder of `uid` answered with `action` (the operation editor, when it opens, confirmed or
    // cancelled).
    bool Choose(int uid, const char* action, bool confirmEditor = true, int count = 1,
                TPostponeUnit unit = TPostponeUnit::Days)
    {
        // Answers are used up in order: the reminder's first, then the editor's, which is queued
        // for "execute" alone because the other actions open no editor.
        ModalScript script;
        script.Then(Answer(action, count, unit));
        if (std::string(action) == "execute")
            script.Then(Editor(confirmEditor));
        CDoEventDialog dialog(m_frame);
        const bool done = dialog.Execute(FindEvent(uid));
        // An answer left over would mean that a dialog the test counted on, such as the operation
        // editor, did not open.
        EXPECT_EQ(script.Pending(), 0u);
        return done;
    }

    int m_dollar = 0, m_cash = 0, m_dollars = 0, m_food = 0, m_salary = 0;
};

// The sum takes the format of the account and not of the article: the source account for a
// transfer or an expense, the destination account for an income. The dialog is looked at and then
// cancelled, so the event has to stay as it was.
TEST_F(DoEventDialogTest, ShowsThePaymentInTheAccountSidesFormat)
{
    struct Case
    {
        const char* what;
        int type, source, dest;
        const wchar_t* sourceName;
        const wchar_t* destName;
        const char* sum;
    };
    // The last case has "&" in the event's name, the account, the article and the currency format.
    // Each must be shown as a character and not swallowed as a mnemonic.
    const Case cases[] = {
        {"transfer", OPER_TRANSFER, m_dollars, m_cash, L"Доллары", L"Кошелёк", "$12.34"},
        {"income", OPER_INCOME, m_salary, m_dollars, L"Зарплата", L"Доллары", "$12.34"},
        {"expense", OPER_EXPENSE, m_cash, m_food, L"Кошелёк", L"Еда", "12.34"},
        {"rent & fees", OPER_EXPENSE, AddAccount(L"Нал & карта", AddMoney(L"Фунт", "GBP", 40, 1, "#.## &")),
         AddBill(L"Жильё & связь", BILL_EXPENSE), L"Нал & карта", L"Жильё & связь", "12.34 &"},
    };
    for (const Case& c : cases)
    {
        const int uid = AddDue(c.what, c.type, c.source, c.dest, 1234);
        // Filled while the dialog is open, since it is gone by the time Run returns.
        std::map<std::string, wxString> shown;
        // Each flag starts at the opposite of what is expected, so a lambda that did not run
        // cannot pass.
        bool countEnabled = true, unitEnabled = true, countAfterPostpone = false, countAfterSkip = true;
        EXPECT_FALSE(Run(uid,
                         [&](CDoEventDialog* d)
                         {
                             for (const char* name : {"date", "event", "source", "dest", "sum"})
                                 shown[name] = Label(d, name);
                             countEnabled = Field<wxWindow>(d, "count")->IsEnabled();
                             unitEnabled = Field<wxWindow>(d, "unit")->IsEnabled();
                             // Going from "postpone" to "skip" in one dialog shows that the
                             // controls go off again and not just on.
                             ChooseAction(d, "postpone");
                             countAfterPostpone = Field<wxWindow>(d, "count")->IsEnabled() &&
                                                  Field<wxWindow>(d, "unit")->IsEnabled();
                             ChooseAction(d, "skip");
                             countAfterSkip = Field<wxWindow>(d, "count")->IsEnabled();
                         }));
        EXPECT_EQ(shown["date"], "15.11.2026") << c.what;
        EXPECT_EQ(shown["event"], c.what);
        EXPECT_EQ(shown["source"], c.sourceName) << c.what;
        EXPECT_EQ(shown["dest"], c.destName) << c.what;
        EXPECT_EQ(shown["sum"], c.sum) << c.what;
        EXPECT_FALSE(countEnabled || unitEnabled) << c.what;
        EXPECT_TRUE(countAfterPostpone) << c.what;
        EXPECT_FALSE(countAfterSkip) << c.what;
        // Cancelled: nothing changed.
        EXPECT_EQ(FindEvent(uid)->NEXT, Local(2026, 11, 15)) << c.what;
    }
    EXPECT_EQ(GetOperationCount(), 0u);
}

// Follows one event through a payment, a payment cancelled in the editor and a payment of its
// postponed copy. Its count goes 3, 2, 2, 1: a recorded payment takes one off, a cancelled one
// takes none.
TEST_F(DoEventDialogTest, ExecuteRecordsAnOperationLinkedToTheEvent)
{
    // 6000 is 60.00 in money, and the count condition allows three payments.
    const int uid = AddDue(L"Обеды", OPER_EXPENSE, m_cash, m_food, 6000, COND_COUNT, 3);
    ASSERT_TRUE(Choose(uid, "execute"));
    ASSERT_EQ(GetOperationCount(), 1u);
    const TOperation* op = GetOperation(0);
    EXPECT_EQ(op->EVENT, uid);
    EXPECT_EQ(op->SRCSUM, 6000);
    EXPECT_EQ(op->COMMENTS, L"Обеды");
    // The operation is dated by the occurrence, at midnight, and not by the moment it was made
    // (10:00).
    EXPECT_EQ(op->DATE, Local(2026, 11, 15));
    EXPECT_EQ(FindEvent(uid)->COND0, 2);
    EXPECT_EQ(FindEvent(uid)->NEXT, Local(2026, 12, 15));

    // Cancelled in the operation editor: nothing recorded, nothing consumed, the event moves on.
    ASSERT_TRUE(Choose(uid, "execute", false));
    EXPECT_EQ(GetOperationCount(), 1u);
    // The date moves from 15 December to 15 January although the count stays at 2.
    EXPECT_EQ(FindEvent(uid)->COND0, 2);
    EXPECT_EQ(FindEvent(uid)->NEXT, Local(2027, 1, 15));

    // A postponed copy's payment belongs to its parent; the copy goes.
    ASSERT_TRUE(Choose(uid, "postpone"));
    // The copy is added after its parent, so it is found at index 1.
    ASSERT_EQ(GetEventCount(), 2);
    const int copy = GetEvent(1)->UID;
    ASSERT_TRUE(Choose(copy, "execute"));
    ASSERT_EQ(GetOperationCount(), 2u);
    // The copy had a UID of its own, but the operation must carry the parent's, and the parent's
    // count goes from 2 to 1.
    EXPECT_EQ(GetOperation(1)->EVENT, uid);
    EXPECT_EQ(FindEvent(copy), nullptr);
    EXPECT_EQ(FindEvent(uid)->COND0, 1);
}

TEST_F(DoEventDialogTest, PostponeMakesOneCopyAndMovesItByTheUnit)
{
    struct Case
    {
        int count;
        TPostponeUnit unit;
        wxDateTime copyNext;
    };
    // Counted from 15 November 2026: 3 months cross the year's end, 25 months are two years and
    // one month, and 10 days stay within the month.
    const Case cases[] = {
        {3, TPostponeUnit::Months, Local(2027, 2, 15)},
        {25, TPostponeUnit::Months, Local(2028, 12, 15)},
        {2, TPostponeUnit::Years, Local(2028, 11, 15)},
        {10, TPostponeUnit::Days, Local(2026, 11, 25)},
    };
    for (const Case& c : cases)
    {
        const int uid = AddDue(L"Аренда", OPER_EXPENSE, m_cash, m_food, 100, COND_COUNT, 5);
        // Earlier cases leave their events behind, so the count is taken afresh and compared as a
        // difference.
        const int events = GetEventCount();
        ASSERT_TRUE(Choose(uid, "postpone", true, c.count, c.unit));
        ASSERT_EQ(GetEventCount(), events + 1);
        const TEvent* copy = GetEvent(GetEventCount() - 1);
        // A postponed copy keeps its parent's UID in STATUS, and this is how the two are linked.
        EXPECT_EQ(copy->STATUS, uid);
        EXPECT_EQ(copy->NEXT, c.copyNext) << c.count << " " << static_cast<int>(c.unit);
        EXPECT_EQ(copy->NAME, wxString(L"Аренда") + L" ( отложено ) ");
        // The parent goes on by its own monthly schedule whatever the postponement was, and its
        // count of 5 is untouched because nothing has been paid yet.
        EXPECT_EQ(FindEvent(uid)->NEXT, Local(2026, 12, 15));
        EXPECT_EQ(FindEvent(uid)->COND0, 5);
    }

    // The copy postponed again moves by itself under its one suffix.
    const TEvent first = *GetEvent(1);
    // `first` is a copy by value, so it still holds the old dates after the record changes. Two
    // weeks take the first case's copy from 15 February to 1 March 2027.
    ASSERT_TRUE(Choose(first.UID, "postpone", true, 2, TPostponeUnit::Weeks));
    EXPECT_EQ(FindEvent(first.UID)->NEXT, first.NEXT + wxDateSpan::Days(14));
    EXPECT_EQ(FindEvent(first.UID)->NAME, first.NAME);
    // Four cases made a parent and a copy each. The second postponement moved a copy and added
    // none.
    EXPECT_EQ(GetEventCount(), 8);
    EXPECT_EQ(GetOperationCount(), 0u);
}

TEST_F(DoEventDialogTest, SkipMovesOnAndSkippingACopyLeavesItsParent)
{
    const int uid = AddDue(L"Связь", OPER_EXPENSE, m_cash, m_food, 500, COND_COUNT, 4);
    ASSERT_TRUE(Choose(uid, "skip"));
    // The skipped day becomes LAST, as if it had been dealt with, but the count stays at 4 because
    // no payment was made.
    EXPECT_EQ(FindEvent(uid)->LAST, Local(2026, 11, 15));
    EXPECT_EQ(FindEvent(uid)->NEXT, Local(2026, 12, 15));
    EXPECT_EQ(FindEvent(uid)->COND0, 4);

    // The skip moved the event to December; it is put back to today so that there is an occurrence
    // to postpone.
    FindEvent(uid)->NEXT = Local(2026, 11, 15);
    ASSERT_TRUE(UpdateEvent(FindEvent(uid)));
    ASSERT_TRUE(Choose(uid, "postpone"));
    // Taken by value: the pointer from FindEvent would show later changes and the comparison below
    // would prove nothing.
    const TEvent parent = *FindEvent(uid);
    const int copy = GetEvent(1)->UID;
    ASSERT_TRUE(Choose(copy, "skip"));
    EXPECT_EQ(FindEvent(copy), nullptr);
    EXPECT_EQ(FindEvent(uid)->NEXT, parent.NEXT);
    EXPECT_EQ(FindEvent(uid)->COND0, 4);
    EXPECT_EQ(GetOperationCount(), 0u);
}

TEST_F(DoEventDialogTest, AWriteThatFailsIsReportedAndChangesNothing)
{
    const int uid = AddDue(L"Связь", OPER_EXPENSE, m_cash, m_food, 500);
    ModalScript script;
    // The reminder, the error box, the reminder again (cancelled).
    script.Then(Answer("postpone")).Then(wxID_OK).Then(wxID_CANCEL);
    // Set after AddDue, whose own write must succeed, and set back to 0 as soon as the dialog has
    // returned.
    SetAppendWriteFailuresForTesting(1); // the postponed copy cannot be made
    CDoEventDialog dialog(m_frame);
    EXPECT_FALSE(dialog.Execute(FindEvent(uid)));
    SetAppendWriteFailuresForTesting(0);
    // The third dialog shows that a failed write leads back to the reminder and does not close it
    // for good.
    ASSERT_EQ(script.GetShown().size(), 3u);
    EXPECT_EQ(script.GetShown()[1].kind, "message");
    EXPECT_EQ(script.GetShown()[1].caption, L"Ошибка");
    EXPECT_EQ(GetEventCount(), 1);
    EXPECT_EQ(FindEvent(uid)->NEXT, Local(2026, 11, 15));
}

// A full disk: the payment cannot be written. The editor closes on OK, the failure is told, the event
// stays exactly as it was with no operation in the journal or its file, and the reminder is asked
// again (here cancelled).
TEST_F(DoEventDialogTest, APaymentThatCannotBeWrittenIsToldAndTheReminderAskedAgain)
{
    const int uid = AddDue(L"Связь", OPER_EXPENSE, m_cash, m_food, 500, COND_COUNT, 4);
    // The record and the table's bytes are both kept from before, so the checks cover memory and
    // disk.
    const TEvent before = *FindEvent(uid);
    const FileBytes operations = ReadBytes(GetDatabaseDir() + "operation.table");
    bool editorStayedOpen = false;
    ModalScript script;
    script.Then(Answer("execute"))
        .Then(
            [&](wxDialog* d)
            {
                // The press has to happen while the editor is modal, hence CallAfter. Whether the
                // editor closed is read right after it, and an editor still open is cancelled so
                // that the test can go on to its checks and not hang.
                d->CallAfter(
                    [d, &editorStayedOpen]
                    {
                        ClickButton(d, wxID_OK);
                        editorStayedOpen = d->IsModal();
                        if (editorStayedOpen)
                            d->EndModal(wxID_CANCEL);
                    });
                return static_cast<int>(wxID_NONE);
            })
        .Then(wxID_OK)      // the error box
        .Then(wxID_CANCEL); // the reminder again
    // Aimed at the operations table by name and set after the event is stored; cleared once
    // Execute is back.
    SetTableWriteFaultForTesting("operation.table", 1, TABLE_FAULT_FAIL);
    CDoEventDialog dialog(m_frame);
    EXPECT_FALSE(dialog.Execute(FindEvent(uid)));
    SetTableWriteFaultForTesting(wxString(), 0, TABLE_FAULT_FAIL);
    EXPECT_FALSE(editorStayedOpen);
    // In order: the reminder, the editor, the error box, the reminder again.
    ASSERT_EQ(script.GetShown().size(), 4u);
    EXPECT_EQ(script.GetShown()[2].kind, "message");
    EXPECT_EQ(script.GetShown()[2].caption, L"Ошибка");
    EXPECT_EQ(script.GetShown()[3].kind, script.GetShown()[0].kind); // the reminder once more
    const TEvent* now = FindEvent(uid);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->LAST, before.LAST);
    EXPECT_EQ(now->NEXT, before.NEXT);
    EXPECT_EQ(now->COND0, before.COND0);
    EXPECT_EQ(GetOperationCount(), 0u);
    EXPECT_EQ(ReadBytes(GetDatabaseDir() + "operation.table"), operations);
}

// A day past what the table files hold (2038-01-19): a postponement there is refused at its count with
// nothing changed, and an occurrence that moves the event there ends it and says which event and why.
TEST_F(DoEventDialogTest, ADayTheFilesCannotHoldEndsTheEventOrRefusesThePostponement)
{
    const int uid = AddDue(L"Связь", OPER_EXPENSE, m_cash, m_food, 500);
    TEvent* event = FindEvent(uid);
    // The monthly event becomes a daily one with a step of 1 that is due on the last day the files
    // can hold, so the next occurrence would fall on 20 January 2038.
    event->PERIOD = PERIOD_DAY;
    event->MASK[0] = 1;
    event->LAST = Local(2038, 1, 18);
    event->NEXT = Local(2038, 1, 19);
    ASSERT_TRUE(UpdateEvent(event));

    ModalScript script;
    // The reminder is left to run by itself, since the lambda given to Run works it. Only the
    // closing message is answered by the script.
    script.Then([](wxDialog*) { return static_cast<int>(wxID_NONE); })
        .Then(wxID_OK); // the reminder, the news
    wxString refusal;
    bool openAfterRefusal = false, focusAtCount = false;
    int eventsAfterRefusal = 0;
    EXPECT_TRUE(Run(uid,
                    [&](CDoEventDialog* d)
                    {
                        auto* count = Field<wxSpinCtrl>(d, "count");
                        ChooseAction(d, "postpone");
                        // One unit on from 19 January 2038 is out of range whichever unit is
                        // selected.
                        count->SetValue(1);
                        // Cleared first, so the text read after the press can come only from this
                        // refusal.
                        m_frame->SetStatusText(wxEmptyString);
                        ClickButton(d, wxID_OK);
                        refusal = StatusText();
                        openAfterRefusal = d->IsModal();
                        wxWindow* focus = wxWindow::FindFocus();
                        // The focus may sit in a child window of the spin control, so a descendant
                        // counts as well.
                        focusAtCount = focus && (focus == count || count->IsDescendant(focus));
                        eventsAfterRefusal = GetEventCount();
                        // The refused dialog is used again: after the refusal it must still take
                        // another action.
                        ChooseAction(d, "skip");
                        ClickButton(d, wxID_OK);
                    }));
    EXPECT_EQ(refusal, GetStorableDaysMessage());
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(focusAtCount);
    EXPECT_EQ(eventsAfterRefusal, 1);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].kind, "message");
    EXPECT_TRUE(script.GetShown()[1].text.Contains(L"«Связь»")) << script.GetShown()[1].text;
    // The message gives the day the event would have moved to and not the last day it had.
    EXPECT_TRUE(script.GetShown()[1].text.Contains(Local(2038, 1, 20).FormatDate()));
    // Reopened so that the checks read what the files hold. The event is looked up again by its
    // UID, which outlives the records in memory.
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase());
    ASSERT_NE(FindEvent(uid), nullptr);
    EXPECT_FALSE(FindEvent(uid)->NEXT.IsValid());
    EXPECT_EQ(FindEvent(uid)->LAST, Local(2038, 1, 19));
}
