// A tour of the program's windows shared by the tests that look at each of them: a small household in the
// database, every page, and the program's own dialogs, each let run modally, visited and cancelled.
#pragma once

#include "app/appframe.h"
#include "dbengine/database.h"
#include "dialogs/accountdialog.h"
#include "dialogs/avatardialog.h"
#include "dialogs/billdialog.h"
#include "dialogs/budgetdialog.h"
#include "dialogs/doeventdialog.h"
#include "dialogs/eventdialog.h"
#include "dialogs/logondialog.h"
#include "dialogs/moneydialog.h"
#include "dialogs/operdialog.h"
#include "dialogs/userdialog.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <functional>
#include <vector>

namespace tour
{
// Lets the toolkit lay out and paint for `ms` milliseconds.
inline void Settle(int ms = 400)
{
    wxStopWatch watch;
    while (watch.Time() < ms)
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        wxMilliSleep(20);
    }
}

// Every modal dialog is let run, handed to `visit` with the name it was expected under, and cancelled.
class DialogVisitHook : public wxModalDialogHook
{
public:
    using Visit = std::function<void(wxDialog*, const wxString&)>;
    explicit DialogVisitHook(Visit visit) : m_visit(std::move(visit)) { Register(); }
    ~DialogVisitHook() override { Unregister(); }

    // The name of the next dialog.
    void Expect(const wxString& name)
    {
        m_name = name;
        m_count = 0;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        const wxString name = m_name + (m_count++ ? wxString::Format("-%d", m_count) : wxString());
        auto* timer = new wxTimer;
        timer->Bind(wxEVT_TIMER,
                    [this, dialog, name, timer](wxTimerEvent&)
                    {
                        m_visit(dialog, name);
                        Cancel(dialog);
                        wxTheApp->CallAfter([timer] { delete timer; });
                    });
        timer->StartOnce(300);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    static void Cancel(wxDialog* dialog)
    {
        // Native message boxes and file choosers run GTK's own loop: only GTK's answer ends them.
        using Respond = void (*)(void*, int);
        const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        if (dialog->IsModal() || !respond)
            dialog->EndModal(wxID_CANCEL);
        else
            respond(dialog->GetHandle(), -4 /* GTK_RESPONSE_DELETE_EVENT */);
    }

    Visit m_visit;
    wxString m_name;
    int m_count = 0;
};

// A few records of every kind over the default accounts and articles.
// A few records of every kind over the default accounts and articles, dated around `now`.
inline void AddHousehold(const wxDateTime& now)
{
    TMoney* money = NewMoney();
    ASSERT_TRUE(money);
    money->NAME = "Euro";
    money->CODE = "EUR";
    money->EXCHA = 90.5;
    money->EXCHB = 1.0;
    ASSERT_TRUE(UpdateMoney(money));

    std::vector<int> accounts, incomes, expenses, debts;
    for (int i = 0; i < GetAccountCount(); ++i)
        if (GetAccount(i)->UID > 0)
            accounts.push_back(GetAccount(i)->UID);
    for (int i = 0; i < GetBillCount(); ++i)
    {
        const TBill* bill = GetBill(i);
        if (bill->UID <= 0)
            continue;
        (bill->TYPE == BILL_INCOME    ? incomes
         : bill->TYPE == BILL_EXPENSE ? expenses
                                      : debts)
            .push_back(bill->UID);
    }
    ASSERT_FALSE(accounts.empty() || incomes.empty() || expenses.empty());
    const wxDateTime first = now - wxDateSpan::Months(3);
    for (int day = 0; day < 90; day += 3)
    {
        TOperation* op = NewOperation();
        ASSERT_TRUE(op);
        op->DATE = first + wxDateSpan::Days(day);
        const bool income = day % 15 == 0;
        op->TYPE = income ? OPER_INCOME : OPER_EXPENSE;
        op->SOURCE = income ? incomes[day % incomes.size()] : accounts[day % accounts.size()];
        op->DEST = income ? accounts[day % accounts.size()] : expenses[day % expenses.size()];
        op->SRCSUM = op->DSTSUM = income ? 5000000 : 10000 + 731 * day;
        ASSERT_TRUE(UpdateOperation(op));
    }
    if (!debts.empty())
    {
        TOperation* op = NewOperation();
        ASSERT_TRUE(op);
        op->DATE = now - wxDateSpan::Days(10);
        op->TYPE = OPER_LEND;
        op->SOURCE = accounts[0];
        op->DEST = debts[0];
        op->SRCSUM = op->DSTSUM = 250000;
        ASSERT_TRUE(UpdateOperation(op));
    }
    TEvent* event = NewEvent();
    ASSERT_TRUE(event);
    event->NAME = "Internet";
    event->TYPE = OPER_EXPENSE;
    event->SOURCE = accounts[0];
    event->DEST = expenses[0];
    event->SUMM = 60000;
    event->PERIOD = PERIOD_MONTH;
    event->MASK[0] = 1;
    event->LAST = now - wxDateSpan::Months(1);
    event->NEXT = event->LAST;
    ASSERT_TRUE(CalcEventNextDate(event) && UpdateEvent(event));
    TBudget plan = GetBudget(now.GetYear(), expenses[0]);
    for (int64_t& month : plan.DEPENSE)
        month = 300000;
    ASSERT_TRUE(SaveBudget(plan));
}

// Opens the program's dialogs one after another (then, with `fileAndMessageBoxes`, the commands that
// open file choosers and message boxes of the toolkit); `hook` visits each.
inline void OpenDialogs(appFrame* frame, DialogVisitHook& hook, const wxDateTime& now,
                        bool fileAndMessageBoxes = true)
{
    wxCommandEvent none;
    const auto at = [&](const char* name, const std::function<void()>& open)
    {
        hook.Expect(name);
        open();
        Settle(100);
    };
    at("operation", [&] { COperDialog(frame).New(now, OPER_EXPENSE, 0, 0); });
    at("account",
       [&]
       {
           TAccount* rec = nullptr;
           CAccountDialog(frame).Edit(&rec, nullptr, false);
       });
    at("article",
       [&]
       {
           TBill* rec = nullptr;
           CBillDialog(frame).Edit(&rec, nullptr, false);
       });
    at("currency",
       [&]
       {
           TMoney* rec = nullptr;
           TMoneyDialog(frame).Edit(&rec);
       });
    at("event", [&] { CEventDialog(frame).Edit(nullptr, nullptr); });
    at("due-payment", [&] { CDoEventDialog(frame).Execute(GetEvent(GetEventCount() - 1)); });
    at("budget",
       [&]
       {
           wxString income, expense = "3000";
           for (int i = 0; i < GetBillCount(); ++i)
               if (GetBill(i)->TYPE == BILL_EXPENSE && GetBill(i)->UID > 0)
                   return (void)CBudgetDialog(frame).Edit(GetBill(i), "2024", income, expense);
       });
    at("settings", [&] { frame->OnSettings(none); });
    at("credit-calculator", [&] { frame->OnCreditCalc(none); });
    at("deposit-calculator", [&] { frame->OnDepositCalc(none); });
    at("update", [&] { frame->OnCheckUpdate(none); });
    at("about", [&] { frame->OnAbout(none); });
    at("logon", [&] { CDialogLogon(frame, wxID_ANY).ShowModal(); });
    at("user",
       [&]
       {
           auto* dialog = new CUserDialog(frame);
           dialog->New();
           dialog->Destroy();
       });
    at("avatar",
       [&]
       {
           auto* dialog = new CAvatarDialog(frame);
           dialog->GetBitmap();
           dialog->Destroy();
       });
    if (!fileAndMessageBoxes)
        return;
    at("backup", [&] { frame->OnBackup(none); });
    at("restore-file", [&] { frame->OnRestoreFromFile(none); });
    for (const auto& item : frame->GetArchiveItems())
    {
        wxCommandEvent archive(wxEVT_MENU, item.first);
        at("restore-archive", [&] { frame->OnRestoreAutoBackup(archive); });
        break;
    }
    at("clear", [&] { frame->OnClearDatabase(none); });
}

} // namespace tour
