// The operation editor driven as a user would: kinds, sides, the exchange row and button, the checks
// with their messages, the schedule box, and what OK stores.
#include "dialogs/operdialog.h"

#include "dialogs/accountdialog.h"
#include "dialogs/billdialog.h"
#include "dialogs/eventdialog.h"
#include "gui/combotree.h"
#include "gui/datelimits.h"
#include "tests/support/date_typing.h"
#include "tests/support/jurnal_fixture.h"
#include "tests/support/modal_script.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace
{
// Kind positions of the kind choice.
enum
{
    // These are lines of the choice control and not OPER_ values: choosing POS_LEND stores
    // OPER_LEND. They must follow the order of the dialog's list. Position 6 has no name because
    // no test chooses it.
    POS_INCOME = 0,
    POS_EXPENSE = 1,
    POS_TRANSFER = 2,
    // A line that is no kind of operation. With it chosen, OK and the add button answer as if no
    // kind had been picked.
    POS_SEPARATOR = 3,
    POS_LEND = 4,
    POS_LEND_RETURN = 5,
    POS_BORROW = 7,
    POS_BORROW_REPAY = 8
};

// What a user does inside the open dialog, through its controls.
class DialogUser
{
public:
    explicit DialogUser(COperDialog* dialog) : m_dialog(dialog) {}

    // Looks through the dialog's descendants by window name. A missing name or another control
    // type gives null, and most callers use the result at once, so the names here must match those
    // the dialog sets.
    template <class T> T* Find(const char* name) const
    {
        return dynamic_cast<T*>(wxWindow::FindWindowByName(name, m_dialog));
    }
    wxChoice* Kind() const { return Find<wxChoice>("kind"); }
    wxTextCtrl* Amount() const { return Find<wxTextCtrl>("amount"); }
    wxTextCtrl* Amount2() const { return Find<wxTextCtrl>("amount2"); }
    wxCheckBox* Schedule() const { return Find<wxCheckBox>("schedule"); }
    // The picker's popup is a CComboTree, and the cast relies on that. Through it the tests select
    // an id and read the one selected.
    CComboTree* Tree(const char* side) const
    {
        return static_cast<CComboTree*>(Find<wxComboCtrl>(side)->GetPopupControl());
    }

    // SetSelection changes the control without an event, so the event a user's choice would cause
    // is sent by hand. It is processed before this returns, and the dialog has adapted its
    // controls to the kind by then.
    void ChooseKind(int position) const
    {
        Kind()->SetSelection(position);
        wxCommandEvent event(wxEVT_CHOICE, Kind()->GetId());
        event.SetEventObject(Kind());
        event.SetInt(position);
        Kind()->GetEventHandler()->ProcessEvent(event);
    }
    // Picks `uid` in the "source" or "dest" picker, as a double click in its popup does.
    void Pick(const char* side, int uid) const
    {
        // Two steps are needed: the tree gets the selection, then the combo's event tells the
        // dialog about it. Without the event the currencies and the exchange row would not follow.
        auto* combo = Find<wxComboCtrl>(side);
        Tree(side)->SelectById(uid);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    // The click is handled before this returns, so the next line can read the status text or the
    // fields. If the button opens another modal dialog, this returns after that one has closed,
    // and its answer must be queued beforehand.
    void Press(wxWindowID id) const
    {
        wxWindow* button = wxWindow::FindWindowById(id, m_dialog);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void PressExchange() const { Press(Find<wxWindow>("exchange")->GetId()); }
    // The second amount stands for the whole exchange row.
    bool ExchangeShown() const { return Amount2()->IsShown(); }

private:
    // Borrowed: Open creates this object for one callback, and the fixture destroys the dialog
    // later.
    COperDialog* m_dialog;
};

// Builds two foreign currencies, accounts in them and in the base currency, and articles for the
// kinds of operation. A test passes its actions to Open and then calls New, NewLike or Edit, which
// runs the dialog and with it the actions; what the callback put in local variables is checked
// afterwards.
class OperDialogTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        // One dollar is worth 30 of the base currency, so 10.00 USD comes to 300.00.
        m_dollar = AddMoney(L"Доллар", "USD", 30, 1);
        // A rate binary fractions cannot hold exactly; the exchange test uses it to catch a lost
        // hundredth.
        m_euro = AddMoney(L"Евро", "EUR", 1.13, 1);
        m_cash = AddAccount(L"Кошелёк");
        m_card = AddAccount(L"Карта");
        m_dollars = AddAccount(L"Доллары", m_dollar);
        m_dollars2 = AddAccount(L"Доллары 2", m_dollar);
        m_euros = AddAccount(L"Евро счёт", m_euro);
        m_food = AddBill(L"Еда", BILL_EXPENSE);
        m_salary = AddBill(L"Зарплата", BILL_INCOME);
        // Marked for credit, income and expense, so it can be the receiving side of a loan given
        // and the giving side of a loan taken.
        m_friend = AddBill(L"Иванов", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
    }

    // A dialog whose modal run is handed to `act`; the dialog is cancelled afterwards if `act`
    // left it open, so no run can hang.
    COperDialog* Open(std::function<void(DialogUser&)> act)
    {
        auto* dialog = new COperDialog(m_frame);
        // This only queues the work; it runs once New, NewLike or Edit has started the modal loop.
        // The callback itself is copied, but what it captures by reference must live until that
        // call returns, so tests keep such variables in the same scope.
        dialog->CallAfter(
            [dialog, act]
            {
                DialogUser user(dialog);
                act(user);
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            });
        // The dialog is kept until TearDown, so a test can still ask for its title after it has
        // closed.
        m_dialogs.push_back(dialog);
        return dialog;
    }

    void TearDown() override
    {
        // The dialogs go first, before the base fixture takes down what they were opened on.
        for (COperDialog* dialog : m_dialogs)
            dialog->Destroy();
        JurnalDbTest::TearDown();
    }

    std::vector<COperDialog*> m_dialogs;
    int m_dollar = 0, m_euro = 0;
    int m_cash = 0, m_card = 0, m_dollars = 0, m_dollars2 = 0, m_euros = 0;
    int m_food = 0, m_salary = 0, m_friend = 0;
};

TEST_F(OperDialogTest, ExpenseFromSecondCurrencyExchangesAndStoresBothSums)
{
    bool shown = false;
    wxString exchanged, sourceCode, destCode;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            user.Pick("source", m_dollars);
            user.Pick("dest", m_food);
            shown = user.ExchangeShown();
            sourceCode = user.Find<wxStaticText>("sourceMoney")->GetLabel();
            destCode = user.Find<wxStaticText>("destMoney")->GetLabel();
            // 10.00 USD at 30 makes 300.00. Sums are stored in whole hundredths, hence 1000 and
            // 30000 in the record below.
            user.Amount()->SetValue("10.00");
            user.PressExchange();
            exchanged = user.Amount2()->GetValue();
            user.Press(wxID_OK);
        });
    // An invalid date means that no day is given in advance.
    const int uid = dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);

    EXPECT_EQ(dialog->GetTitle(), L"Новая операция");
    EXPECT_TRUE(shown);
    EXPECT_EQ(sourceCode, "USD");
    EXPECT_EQ(destCode, "RUB");
    EXPECT_EQ(exchanged, "300.00");
    ASSERT_GE(uid, 0);
    const TOperation* op = FindOperation(uid);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->TYPE, OPER_EXPENSE);
    EXPECT_EQ(op->SOURCE, m_dollars);
    EXPECT_EQ(op->DEST, m_food);
    EXPECT_EQ(op->SRCSUM, 1000);
    EXPECT_EQ(op->DSTSUM, 30000);
    // With no day given the dialog proposed Day(15), and OK stored it untouched.
    EXPECT_EQ(op->DATE, Day(15));
    EXPECT_EQ(op->EVENT, 0);
}

TEST_F(OperDialogTest, ExchangeRowFollowsTheCurrenciesOfTheSides)
{
    struct Case
    {
        int position;
        int source;
        int dest;
        bool shown;
    };
    // The row is needed when the two sides are in different currencies, and an article counts in
    // the base currency. So dollars to food shows it and cash to food does not; between two dollar
    // accounts it stays hidden although neither is in the base currency.
    const Case cases[] = {
        {POS_EXPENSE, m_cash, m_food, false},    {POS_EXPENSE, m_dollars, m_food, true},
        {POS_INCOME, m_salary, m_dollars, true}, {POS_INCOME, m_salary, m_cash, false},
        {POS_TRANSFER, m_cash, m_card, false},   {POS_TRANSFER, m_dollars, m_dollars2, false},
        {POS_TRANSFER, m_cash, m_dollars, true}, {POS_TRANSFER, m_dollars, m_euros, true},
        {POS_LEND, m_dollars, m_friend, true},   {POS_BORROW, m_friend, m_cash, false},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of what is expected, so a callback that did not run fails the
        // check below.
        bool shown = !c.shown;
        COperDialog* dialog = Open(
            [&](DialogUser& user)
            {
                user.ChooseKind(c.position);
                user.Pick("source", c.source);
                user.Pick("dest", c.dest);
                shown = user.ExchangeShown();
            });
        // The callback chooses the kind itself, so the 99 passed here does not decide it. Nobody
        // presses OK; Open cancels the dialog and New returns -1.
        EXPECT_EQ(dialog->New(wxInvalidDateTime, 99, 0, 0), -1);
        EXPECT_EQ(shown, c.shown) << "kind position " << c.position << ", " << c.source << " -> " << c.dest;
    }
    EXPECT_EQ(GetOperationCount(), 0);
}

TEST_F(OperDialogTest, TransferInOneCurrencyStoresTheSameSumOnBothSides)
{
    bool shown = true;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            // New was asked for an expense. The record must take the kind chosen in the dialog,
            // not the one it was opened with.
            user.ChooseKind(POS_TRANSFER);
            user.Pick("source", m_dollars);
            user.Pick("dest", m_dollars2);
            shown = user.ExchangeShown();
            // The comma is a decimal mark here as well: "25,50" is 2550 hundredths.
            user.Amount()->SetValue("25,50");
            user.Amount2()->SetValue("999"); // hidden: not read
            user.Press(wxID_OK);
        });
    const int uid = dialog->New(Day(3), OPER_EXPENSE, 0, 0);
    EXPECT_FALSE(shown);
    const TOperation* op = FindOperation(uid);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->TYPE, OPER_TRANSFER);
    EXPECT_EQ(op->SRCSUM, 2550);
    // With the row hidden the second sum is a copy of the first; reading the hidden "999" would
    // have given 99900.
    EXPECT_EQ(op->DSTSUM, 2550);
    EXPECT_EQ(op->DATE, Day(3));
}

TEST_F(OperDialogTest, ExchangeCutsTowardZeroWithoutLosingAHundredth)
{
    struct Case
    {
        int position;
        int source;
        int dest;
        const char* amount;
        const char* amount2;
        const char* expectAmount;
        const char* expectAmount2;
    };
    // The amount the user gave keeps its text, as "100" and "300" show; the computed one is
    // written with two decimals. Going to the base currency multiplies by the rate and coming from
    // it divides: 300 / 30 gives 10.00.
    const Case cases[] = {
        // Income of 100.00 into an account worth 30: 333.33... hundredths cut to 333.
        {POS_INCOME, m_salary, m_dollars, "100", "", "100", "3.33"},
        // 1.00 at the rate 1.13 is 1.13, though 100 x 1.13 is just below 113 in binary.
        {POS_EXPENSE, m_euros, m_food, "1.00", "", "1.00", "1.13"},
        // Only the second amount given: worked back.
        {POS_EXPENSE, m_dollars, m_food, " ", "300", "10.00", "300"},
        // Both blank: nothing happens.
        {POS_EXPENSE, m_dollars, m_food, "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        wxString amount, amount2;
        COperDialog* dialog = Open(
            [&](DialogUser& user)
            {
                user.ChooseKind(c.position);
                user.Pick("source", c.source);
                user.Pick("dest", c.dest);
                // A single space counts as blank, so the exchange works back from the second
                // amount.
                user.Amount()->SetValue(c.amount);
                user.Amount2()->SetValue(c.amount2);
                // The button fills a field and saves nothing. Open then cancels the dialog, so no
                // case leaves an operation behind.
                user.PressExchange();
                amount = user.Amount()->GetValue();
                amount2 = user.Amount2()->GetValue();
            });
        dialog->New(wxInvalidDateTime, 99, 0, 0);
        EXPECT_EQ(amount, c.expectAmount) << c.amount << " / " << c.amount2;
        EXPECT_EQ(amount2, c.expectAmount2) << c.amount << " / " << c.amount2;
    }
}

TEST_F(OperDialogTest, ExchangeRefusesARateThatIsNoNumberAbove0)
{
    // A rate of 0 to 1 is the edge of what is refused: nothing can be divided by it, and
    // multiplying would turn any sum into 0.
    TMoney* broken = FindMoney(AddMoney(L"Сломанная", "BRK", 0, 1));
    ASSERT_NE(broken, nullptr);
    const int account = AddAccount(L"Сломанный счёт", broken->UID);
    wxString amount2 = "unchanged", status;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            user.Pick("source", account);
            user.Pick("dest", m_food);
            user.Amount()->SetValue("10");
            // A text no conversion could produce, so finding it again shows that the field was not
            // written.
            user.Amount2()->SetValue("unchanged");
            user.PressExchange();
            amount2 = user.Amount2()->GetValue();
            status = StatusText();
        });
    dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);
    EXPECT_EQ(amount2, "unchanged");
    EXPECT_EQ(status, L"Неверный курс валюты");
}

// A button with nothing to work on says so instead of staying silent.
TEST_F(OperDialogTest, ButtonsWithNothingToWorkOnSayWhy)
{
    wxString addStatus, exchangeStatus;
    int records = -1;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            // On the separator there is no kind to say whether a source is an account or an
            // article, so the add button has no editor to open.
            user.ChooseKind(POS_SEPARATOR);
            // Cleared before each press, so that a text found afterwards comes from that press.
            m_frame->SetStatusText(wxEmptyString);
            user.Press(user.Find<wxWindow>("addSource")->GetId());
            addStatus = StatusText();
            // Counted right after the press, while the dialog is still open, and compared with the
            // count taken before New.
            records = GetAccountCount() + GetBillCount();

            user.ChooseKind(POS_EXPENSE);
            m_frame->SetStatusText(wxEmptyString);
            // No sides and no amounts are given at this point; the message asks for the sum.
            user.PressExchange();
            exchangeStatus = StatusText();
        });
    const int before = GetAccountCount() + GetBillCount();
    dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);
    EXPECT_EQ(addStatus, L"Выберите тип операции");
    EXPECT_EQ(records, before);
    EXPECT_EQ(exchangeStatus, L"Введите правильную сумму");
}

TEST_F(OperDialogTest, EachCheckRefusesInOrderWithItsText)
{
    std::vector<wxString> messages;
    bool stillOpen = false;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            // Empties the status text, presses OK and notes the answer. An OK that said nothing
            // would leave an empty entry, and the comparison with the expected list would fail.
            auto pressOk = [&]
            {
                m_frame->SetStatusText(wxEmptyString);
                user.Press(wxID_OK);
                messages.push_back(StatusText());
            };
            // No event is sent here, so the dialog has to look at the choice itself when OK is
            // pressed.
            user.Kind()->SetSelection(wxNOT_FOUND);
            pressOk();
            user.ChooseKind(POS_SEPARATOR);
            pressOk();
            // From here each step mends what the last press complained about, so the messages give
            // the order of the checks: kind, source, destination, first amount, second amount.
            user.ChooseKind(POS_EXPENSE);
            pressOk();
            // A dollar account against an article in the base currency brings up the exchange row.
            // That is why the second amount is read and "abc" is refused at the last press.
            user.Pick("source", m_dollars);
            pressOk();
            user.Pick("dest", m_food);
            user.Amount()->SetValue("1x");
            pressOk();
            user.Amount()->SetValue("5");
            user.Amount2()->SetValue("abc");
            pressOk();
            // The variable is captured by reference and already set: Open returns before New
            // starts the loop that runs this callback.
            stillOpen = dialog->IsModal();
        });
    EXPECT_EQ(dialog->New(wxInvalidDateTime, 99, 0, 0), -1);
    const std::vector<wxString> expected = {L"Выберите тип операции",    L"Выберите тип операции",
                                            L"Выберите источник",        L"Выберите назначение",
                                            L"Введите правильную сумму", L"Введите правильную сумму"};
    EXPECT_EQ(messages, expected);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(GetOperationCount(), 0);
}

// A typed day whose local midnight the table files cannot hold is refused at the date with its
// message, nothing written; days they hold are stored and read back after a reopen. The days are
// outside or inside the limits in every time zone (the zones' own edges: tests/gui/datelimits_test).
TEST_F(OperDialogTest, ADayTheFilesCannotHoldIsRefusedAtTheDate)
{
    struct Case
    {
        int year, month, day;
        bool stored;
    };
    // 1970-01-01 and 2038-01-19 are left out because the answer for them depends on the time zone.
    // The days used lie beside them, plus one far beyond.
    const Case cases[] = {
        {1969, 12, 31, false}, {1970, 1, 2, true},  {2038, 1, 18, true},
        {2038, 1, 20, false},  {2999, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        // wxDateTime counts months from 0, so January, written as 1 in the table, becomes 0.
        const wxDateTime day(c.day, wxDateTime::Month(c.month - 1), c.year);
        SCOPED_TRACE(day.FormatISODate().ToStdString());
        const int before = GetOperationCount();
        wxDateTime typed;
        wxString message;
        bool focusAtDate = false;
        COperDialog* dialog = Open(
            [&](DialogUser& user)
            {
                user.Pick("source", m_cash);
                user.Pick("dest", m_food);
                user.Amount()->SetValue("5.00");
                auto* picker = user.Find<wxDatePickerCtrl>("date");
                TypeDate(picker, day);
                // Read back to make sure that the picker took the day as typed. If it had moved
                // the day into range, the refusal would not have been tested.
                typed = picker->GetValue();
                // The focus leaves the date before OK, so finding it there afterwards is the work
                // of the refusal and not a remnant of the typing.
                user.Amount()->SetFocus();
                m_frame->SetStatusText(wxEmptyString);
                user.Press(wxID_OK);
                message = StatusText();
                wxWindow* focus = wxWindow::FindFocus();
                // A date picker may be built from inner windows, and the focus may then sit in one
                // of them.
                focusAtDate = focus && (focus == picker || picker->IsDescendant(focus));
            });
        const int uid = dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0);
        EXPECT_EQ(typed, day);
        if (!c.stored)
        {
            EXPECT_LT(uid, 0);
            EXPECT_EQ(GetOperationCount(), before);
            EXPECT_EQ(message, GetStorableDaysMessage());
            EXPECT_TRUE(focusAtDate);
            continue;
        }
        ASSERT_GE(uid, 0);
        // Reopened so that the day comes from the file. The next case can go on using m_cash and
        // m_food, since these are ids and not pointers.
        CloseDatabase();
        ASSERT_TRUE(OpenDatabase());
        const TOperation* op = FindOperation(uid);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->DATE, day);
    }
}

TEST_F(OperDialogTest, AGroupOrTheRootIsNoSide)
{
    const int group = AddAccountGroup(L"Наличные");
    AddAccount(L"В группе", 0, group);
    wxString message;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            // The group can be selected in the tree, but it is no account. OK answers as if no
            // source had been picked, even though the group has an account in it.
            user.Pick("source", group);
            user.Pick("dest", m_food);
            user.Press(wxID_OK);
            message = StatusText();
        });
    EXPECT_EQ(dialog->New(wxInvalidDateTime, OPER_EXPENSE, 0, 0), -1);
    EXPECT_EQ(message, L"Выберите источник");
}

TEST_F(OperDialogTest, EmptyAmountIsStoredAsZero)
{
    // Nothing is filled in: the kind and both sides come from the arguments of New.
    COperDialog* dialog = Open([&](DialogUser& user) { user.Press(wxID_OK); });
    const int uid = dialog->New(wxInvalidDateTime, OPER_INCOME, m_salary, m_cash);
    const TOperation* op = FindOperation(uid);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->TYPE, OPER_INCOME);
    EXPECT_EQ(op->SOURCE, m_salary);
    EXPECT_EQ(op->DEST, m_cash);
    // A blank amount is accepted as 0, whereas text that is no number, such as "1x", is refused.
    EXPECT_EQ(op->SRCSUM, 0);
    EXPECT_EQ(op->DSTSUM, 0);
}

TEST_F(OperDialogTest, NewLikeCancelledAddsNothingAndConfirmedCopiesKindAndSides)
{
    // The sums, the note and the day differ from what a fresh dialog holds, so the copy below
    // shows which of them were carried over.
    const int uid = AddOperation(OPER_LEND, Day(2), m_cash, m_friend, 50000, 50000, L"долг");
    TOperation* original = FindOperation(uid);
    ASSERT_NE(original, nullptr);

    int presetSource = 0, presetDest = 0, presetKind = -1;
    COperDialog* cancelled = Open(
        [&](DialogUser& user)
        {
            presetKind = user.Kind()->GetSelection();
            presetSource = user.Tree("source")->GetSelectedId();
            presetDest = user.Tree("dest")->GetSelectedId();
            user.Press(wxID_CANCEL);
        });
    // The presets are in the dialog before anything is stored, and a cancel leaves the journal
    // with the one original.
    EXPECT_FALSE(cancelled->NewLike(original));
    EXPECT_EQ(GetOperationCount(), 1);
    EXPECT_EQ(presetKind, POS_LEND);
    EXPECT_EQ(presetSource, m_cash);
    EXPECT_EQ(presetDest, m_friend);

    COperDialog* confirmed = Open([&](DialogUser& user) { user.Press(wxID_OK); });
    EXPECT_TRUE(confirmed->NewLike(FindOperation(uid)));
    ASSERT_EQ(GetOperationCount(), 2);
    const TOperation* copy = GetOperation(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->UID, uid);
    EXPECT_EQ(copy->TYPE, OPER_LEND);
    EXPECT_EQ(copy->SOURCE, m_cash);
    EXPECT_EQ(copy->DEST, m_friend);
    // Kind and sides are copied, the rest starts anew: a sum of 0 instead of 50000, an empty note,
    // and Day(15) instead of Day(2).
    EXPECT_EQ(copy->SRCSUM, 0);
    EXPECT_EQ(copy->COMMENTS, wxString());
    EXPECT_EQ(copy->DATE, Day(15));
}

TEST_F(OperDialogTest, ScheduleBoxOnlyInNewForLendingAndBorrowing)
{
    struct Step
    {
        int position;
        bool shown;
    };
    std::vector<Step> seen;
    bool tickSurvived = false, tickClearedByOtherKind = false;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            for (int position : {POS_INCOME, POS_EXPENSE, POS_TRANSFER, POS_SEPARATOR, POS_LEND,
                                 POS_LEND_RETURN, POS_BORROW, POS_BORROW_REPAY})
            {
                user.ChooseKind(position);
                seen.push_back({position, user.Schedule()->IsShown()});
                if (user.Schedule()->IsShown())
                {
                    // The label names the repayment that fits the kind: the return of money lent,
                    // or the paying back of money borrowed.
                    EXPECT_EQ(user.Schedule()->GetLabelText(), position == POS_LEND
                                                                   ? L"Запланировать возврат кредита"
                                                                   : L"Запланировать погашение кредита");
                }
            }
            user.ChooseKind(POS_LEND);
            // The tick passes between lending and borrowing, where the box stays in view. The
            // detour over an expense hides the box and must clear it, or a tick the user cannot
            // see would later schedule something.
            user.Schedule()->SetValue(true);
            user.ChooseKind(POS_BORROW);
            tickSurvived = user.Schedule()->GetValue();
            user.ChooseKind(POS_EXPENSE);
            user.ChooseKind(POS_BORROW);
            tickClearedByOtherKind = !user.Schedule()->GetValue();
        });
    dialog->New(wxInvalidDateTime, 99, 0, 0);
    for (const Step& step : seen)
        EXPECT_EQ(step.shown, step.position == POS_LEND || step.position == POS_BORROW) << step.position;
    EXPECT_TRUE(tickSurvived);
    EXPECT_TRUE(tickClearedByOtherKind);

    const int uid = AddOperation(OPER_LEND, Day(2), m_cash, m_friend, 100, 100);
    // Starts as true, so a callback that did not run is noticed.
    bool shownInEdit = true;
    COperDialog* editor = Open(
        [&](DialogUser& user)
        {
            shownInEdit = user.Schedule()->IsShown();
            user.ChooseKind(POS_BORROW);
            // Joins both moments: the box must be hidden when the record opens and must stay
            // hidden after a change to a kind that shows it in a new operation.
            shownInEdit = shownInEdit || user.Schedule()->IsShown();
        });
    EXPECT_FALSE(editor->Edit(FindOperation(uid)));
    EXPECT_FALSE(shownInEdit);
}

TEST_F(OperDialogTest, ATickedBoxHandsTheRepaymentToTheEventEditor)
{
    struct Case
    {
        int position;
        int repayment; // the kind the event editor is preset with
        bool confirm;
    };
    // The event editor is cancelled in the first round and confirmed in the second, so one event
    // is expected after the loop although two operations are stored.
    const Case cases[] = {
        {POS_LEND, OPER_LEND_RETURN, false},
        {POS_BORROW, OPER_BORROW_REPAY, true},
    };
    for (const Case& c : cases)
    {
        const bool lend = c.position == POS_LEND;
        wxString kind, source, dest, amount, name, title;
        ModalScript script;
        // wxID_NONE lets the real modal loop run, and the callback given to Open needs that loop.
        // The second answer is for the event editor, which comes up after OK in the operation
        // editor.
        script.Then(wxID_NONE); // the operation editor runs, driven below
        script.Then(
            [&](wxDialog* editor)
            {
                title = editor->GetTitle();
                kind = static_cast<wxChoice*>(editor->FindWindow("kind"))->GetStringSelection();
                source = static_cast<wxComboCtrl*>(editor->FindWindow("source"))->GetValue();
                dest = static_cast<wxComboCtrl*>(editor->FindWindow("dest"))->GetValue();
                amount = static_cast<wxTextCtrl*>(editor->FindWindow("amount"))->GetValue();
                name = static_cast<wxTextCtrl*>(editor->FindWindow("name"))->GetValue();
                if (!c.confirm)
                    return static_cast<int>(wxID_CANCEL);
                // The preset name was read just above, before this overwrites it; it comes up
                // empty, and the user has to supply one.
                static_cast<wxTextCtrl*>(editor->FindWindow("name"))->SetValue(L"Возврат долга");
                // OK can be handled only once the event editor runs modally, and that begins after
                // this answer has returned wxID_NONE. So the press is queued.
                editor->CallAfter(
                    [editor]
                    {
                        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                        ok.SetEventObject(editor->FindWindow(wxID_OK));
                        editor->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
                    });
                return static_cast<int>(wxID_NONE);
            });
        COperDialog* dialog = Open(
            [&](DialogUser& user)
            {
                user.ChooseKind(POS_LEND); // the tick survives the change to the other debt kind
                user.Schedule()->SetValue(true);
                user.ChooseKind(c.position);
                // Lending goes from the wallet to the person, borrowing from the person to the
                // wallet.
                user.Pick("source", lend ? m_cash : m_friend);
                user.Pick("dest", lend ? m_friend : m_cash);
                user.Amount()->SetValue("1000");
                user.Press(wxID_OK);
            });
        const int uid = dialog->New(wxInvalidDateTime, 99, 0, 0);
        // The operation is kept in both rounds; cancelling the event editor does not take it back.
        ASSERT_GE(uid, 0) << c.position;
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_NE(FindOperation(uid), nullptr); // stored before the event editor opened
        EXPECT_EQ(FindOperation(uid)->EVENT, 0);
        EXPECT_EQ(title, L"Новое событие");
        EXPECT_EQ(kind, lend ? L"Возврат кредита" : L"Погашение кредита");
        // A repayment runs the other way, so the sides are swapped: what went from the wallet to
        // the person is planned from the person to the wallet.
        EXPECT_EQ(source, lend ? L"Иванов" : L"Кошелёк");
        EXPECT_EQ(dest, lend ? L"Кошелёк" : L"Иванов");
        EXPECT_EQ(amount, "1000.00");
        EXPECT_EQ(name, wxString());
    }
    ASSERT_EQ(GetEventCount(), 1); // the cancelled one made none
    const TEvent* event = GetEvent(0);
    EXPECT_EQ(event->NAME, L"Возврат долга");
    EXPECT_EQ(event->TYPE, OPER_BORROW_REPAY);
    EXPECT_EQ(event->SOURCE, m_cash);
    EXPECT_EQ(event->DEST, m_friend);
    // "1000" typed in the operation is shown as "1000.00" in the event editor and stored as 100000
    // hundredths.
    EXPECT_EQ(event->SUMM, 100000);
    EXPECT_EQ(GetOperationCount(), 2);
}

TEST_F(OperDialogTest, EditShowsTheRecordAndStoresItBack)
{
    // The second sum is -50 hundredths to test the sign where the whole part is 0: it must be
    // shown as "-0.50".
    const int uid = AddOperation(OPER_TRANSFER, Day(4), m_cash, m_dollars, 123450, -50, L"обмен");
    wxString title, amount, amount2, note;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            amount = user.Amount()->GetValue();
            amount2 = user.Amount2()->GetValue();
            note = user.Find<wxTextCtrl>("note")->GetValue();
            // Only the second amount and the note are changed. The first sum and the day must come
            // back from the dialog as they went in.
            user.Amount2()->SetValue("41.15");
            user.Find<wxTextCtrl>("note")->SetValue(L"обмен валюты");
            user.Press(wxID_OK);
        });
    EXPECT_TRUE(dialog->Edit(FindOperation(uid)));
    EXPECT_EQ(dialog->GetTitle(), L"Изменение операции");
    EXPECT_EQ(amount, "1234.50");
    EXPECT_EQ(amount2, "-0.50");
    EXPECT_EQ(note, L"обмен");
    const TOperation* op = FindOperation(uid);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->SRCSUM, 123450);
    EXPECT_EQ(op->DSTSUM, 4115);
    EXPECT_EQ(op->COMMENTS, L"обмен валюты");
    EXPECT_EQ(op->DATE, Day(4));
    EXPECT_EQ(GetOperationCount(), 1);
}

TEST_F(OperDialogTest, EditOfADisabledSideAsksForIt)
{
    TAccount* old = FindAccount(AddAccount(L"Закрытый"));
    ASSERT_NE(old, nullptr);
    // The operation below refers to an account that has been switched off, as happens when an
    // account is closed after use.
    old->ENABLE = false;
    ASSERT_TRUE(UpdateAccount(old));
    const int uid = AddOperation(OPER_EXPENSE, Day(4), old->UID, m_food, 100, 100);
    wxString message;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            // Nothing is changed before OK. The disabled account is not accepted as a side, so
            // even an untouched record asks for a new source.
            user.Press(wxID_OK);
            message = StatusText();
        });
    EXPECT_FALSE(dialog->Edit(FindOperation(uid)));
    EXPECT_EQ(message, L"Выберите источник");
}

// Fills the account or article editor that opens next (named `name`, with `untick` cleared) and
// confirms it; records which editor it was. An editor that stays open is cancelled.
template <class Editor> void AnswerNextEditor(const wxString& name, const char* untick, bool& seen)
{
    // Queued on the application because the editor does not exist yet; the editor's own modal loop
    // runs it. So call this before the press that opens the editor, which blocks until the editor
    // is closed. `seen` is held by reference and must live until then.
    wxTheApp->CallAfter(
        [name, untick, &seen]
        {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* editor = dynamic_cast<Editor*>(window);
                // Passes over other windows, and over editors of this type that have closed and
                // merely await deletion.
                if (!editor || !editor->IsModal())
                    continue;
                seen = true;
                if (auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("name", editor)))
                    field->SetValue(name);
                if (untick)
                {
                    if (auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName(untick, editor)))
                        box->SetValue(false);
                }
                wxWindow* ok = editor->FindWindow(wxID_OK);
                wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
                event.SetEventObject(ok);
                ok->GetEventHandler()->ProcessEvent(event);
                // A refused OK would leave the editor open, and the press that opened it would
                // wait forever.
                if (editor->IsModal())
                    editor->EndModal(wxID_CANCEL);
            }
        });
}

TEST_F(OperDialogTest, AddButtonsMakeARecordAndChooseIt)
{
    bool accountEditor = false, billEditor = false, narrowBillEditor = false;
    int source = -1, dest = -1, narrowDest = -1;
    bool exchange = false;
    COperDialog* dialog = Open(
        [&](DialogUser& user)
        {
            user.ChooseKind(POS_EXPENSE);
            // A dollar account comes first so that the exchange row is in view; its disappearance
            // then shows that the new account was really chosen.
            user.Pick("source", m_dollars);
            AnswerNextEditor<CAccountDialog>(L"Новый кошелёк", nullptr, accountEditor);
            user.Press(user.Find<wxWindow>("addSource")->GetId());
            // Can be read at once: the press returned after the account editor had closed.
            source = user.Tree("source")->GetSelectedId();
            exchange = user.ExchangeShown();

            AnswerNextEditor<CBillDialog>(L"Кино", nullptr, billEditor);
            user.Press(user.Find<wxWindow>("addDest")->GetId());
            dest = user.Tree("dest")->GetSelectedId();

            // An article for expenses only is not among the income-and-expense articles listed now.
            AnswerNextEditor<CBillDialog>(L"Только расход", "incomeFlag", narrowBillEditor);
            user.Press(user.Find<wxWindow>("addDest")->GetId());
            // The article is created but cannot be selected in this list, so the side ends with no
            // choice (0) and not with the article added before it.
            narrowDest = user.Tree("dest")->GetSelectedId();
        });
    // The operation is cancelled, yet the accounts and articles made on the way stay, as the
    // lookups below show.
    EXPECT_EQ(dialog->New(wxInvalidDateTime, 99, 0, 0), -1);

    EXPECT_TRUE(accountEditor);
    const TAccount* account = FindAccount(source);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->NAME, L"Новый кошелёк");
    EXPECT_FALSE(exchange); // the new account is in the base currency
    EXPECT_TRUE(billEditor);
    const TBill* bill = FindBill(dest);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->NAME, L"Кино");
    EXPECT_TRUE(narrowBillEditor);
    EXPECT_EQ(narrowDest, 0);
    EXPECT_EQ(GetBillCount(), 6); // root, the three of the fixture and the two new ones
}

// The operations file replaced by a folder: every write of the journal fails.
void BreakOperationFile()
{
    // A folder under the table's name cannot be opened as a file, so saving fails at once. The
    // file has to be removed first, as a folder cannot be made while the name is taken.
    const wxString path = GetDatabaseDir() + "operation.table";
    ASSERT_TRUE(wxRemoveFile(path));
    ASSERT_TRUE(wxFileName::Mkdir(path));
}

TEST_F(OperDialogTest, FailedWriteIsNoSavedOperation)
{
    const int uid = AddOperation(OPER_EXPENSE, Day(4), m_cash, m_food, 100, 100, L"было");
    // Called after the first operation is stored, so there is an intact record for the failed edit
    // to be measured against.
    BreakOperationFile();

    wxString newMessage;
    bool newStayedOpen = false;
    COperDialog* adder = Open(
        [&](DialogUser& user)
        {
            user.Amount()->SetValue("5");
            user.Press(wxID_OK);
            newMessage = StatusText();
            newStayedOpen = user.Amount()->GetParent()->IsShown();
        });
    // A failed write yields -1 like a cancel, and the count of 1 shows that the unsaved operation
    // does not remain in memory.
    EXPECT_EQ(adder->New(wxInvalidDateTime, OPER_EXPENSE, m_cash, m_food), -1);
    EXPECT_EQ(newMessage, L"Не удалось сохранить операцию");
    EXPECT_TRUE(newStayedOpen);
    EXPECT_EQ(GetOperationCount(), 1);

    wxString editMessage;
    int64_t sumDuringDialog = 0;
    COperDialog* editor = Open(
        [&](DialogUser& user)
        {
            user.Amount()->SetValue("77");
            user.Find<wxTextCtrl>("note")->SetValue(L"стало");
            user.Press(wxID_OK);
            editMessage = StatusText();
            // Read while the dialog is still open after the refusal. It must be 100 and not 7700,
            // so the record is intact right after the failed save and not merely once the user
            // cancels.
            sumDuringDialog = FindOperation(uid)->SRCSUM;
        });
    EXPECT_FALSE(editor->Edit(FindOperation(uid)));
    EXPECT_EQ(editMessage, L"Не удалось сохранить операцию");
    const TOperation* op = FindOperation(uid);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(sumDuringDialog, 100);
    // The sum and the note are the old ones, so the journal in memory does not show a change that
    // was not written.
    EXPECT_EQ(op->SRCSUM, 100);
    EXPECT_EQ(op->COMMENTS, L"было");
}
} // namespace
