// A screenshot tour for looking at the interface in each language: with BELLWIG_SHOTS naming a folder,
// the program starts in each of the five languages on a small household and saves, into
// <folder>/<language>/, a picture of every page and of the main dialogs at the default window size.
// Without the variable the tour is skipped.
#include "tests/app/app_fixture.h"

#include "app/helpcontroller.h"
#include "dbengine/database.h"
#include "dialogs/accountdialog.h"
#include "dialogs/billdialog.h"
#include "dialogs/budgetdialog.h"
#include "dialogs/doeventdialog.h"
#include "dialogs/eventdialog.h"
#include "dialogs/logondialog.h"
#include "dialogs/moneydialog.h"
#include "dialogs/operdialog.h"
#include "pages/page.h"

#include <wx/bookctrl.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/html/helpctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <functional>

#include <dlfcn.h>

namespace
{
const int kGtkResponseDeleteEvent = -4;

wxString ShotsFolder()
{
    wxString folder;
    return wxGetEnv("BELLWIG_SHOTS", &folder) ? folder : wxString();
}

// Lets the toolkit lay out and paint for `ms` milliseconds.
void Settle(int ms = 400)
{
    wxStopWatch watch;
    while (watch.Time() < ms)
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        wxMilliSleep(20);
    }
}

// The whole virtual screen: without a window manager the main window sits at its corner.
void Shoot(const wxString& file)
{
    Settle();
    wxExecute("import -window root " + file, wxEXEC_SYNC | wxEXEC_NOEVENTS);
}

// Without a window manager no title shows: each picture's window title goes into titles.txt.
void NoteTitle(const wxString& folder, const wxString& name, const wxString& title)
{
    wxFFile file(folder + "titles.txt", "a");
    file.Write(name + "\t" + title + "\n", wxConvUTF8);
}

// Every modal dialog is let run, shot (each page of its book control apart) and cancelled.
class ShotHook : public wxModalDialogHook
{
public:
    explicit ShotHook(const wxString& folder) : m_folder(folder) { Register(); }
    ~ShotHook() override { Unregister(); }

    // The name of the next dialog's picture.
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
                        ShootDialog(dialog, name);
                        Cancel(dialog);
                        CallAfterDelete(timer);
                    });
        timer->StartOnce(300);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    void ShootDialog(wxDialog* dialog, const wxString& name)
    {
        NoteTitle(m_folder, name, dialog->GetTitle());
        wxBookCtrlBase* book = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if ((book = dynamic_cast<wxBookCtrlBase*>(child)) != nullptr)
                break;
        if (!book || book->GetPageCount() < 2)
            return Shoot(m_folder + name + ".png");
        for (size_t i = 0; i < book->GetPageCount(); ++i)
        {
            book->SetSelection(i);
            Shoot(m_folder + name + wxString::Format("-%zu.png", i + 1));
        }
    }
    static void Cancel(wxDialog* dialog)
    {
        // Native message boxes and file choosers run GTK's own loop: only GTK's answer ends them.
        using Respond = void (*)(void*, int);
        const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        if (dialog->IsModal() || !respond)
            dialog->EndModal(wxID_CANCEL);
        else
            respond(dialog->GetHandle(), kGtkResponseDeleteEvent);
    }
    static void CallAfterDelete(wxTimer* timer)
    {
        wxTheApp->CallAfter([timer] { delete timer; });
    }

    wxString m_folder;
    wxString m_name;
    int m_count = 0;
};

class Screenshots : public AppTest, public testing::WithParamInterface<const char*>
{
protected:
    // A few records of every kind over the default accounts and articles.
    static void AddHousehold()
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
        const wxDateTime first = Now() - wxDateSpan::Months(3);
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
            op->DATE = Now() - wxDateSpan::Days(10);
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
        event->LAST = Now() - wxDateSpan::Months(1);
        event->NEXT = event->LAST;
        ASSERT_TRUE(CalcEventNextDate(event) && UpdateEvent(event));
        TBudget plan = GetBudget(Now().GetYear(), expenses[0]);
        for (int64_t& month : plan.DEPENSE)
            month = 300000;
        ASSERT_TRUE(SaveBudget(plan));
    }

    void ShootPages(const wxString& folder)
    {
        wxNotebook* book = Frame()->GetNotebook();
        for (size_t i = 0; i < book->GetPageCount(); ++i)
        {
            book->SetSelection(i);
            Shoot(folder + wxString::Format("page-%zu.png", i + 1));
        }
        book->SetSelection(0);
    }

    void ShootDialogs(ShotHook& hook)
    {
        appFrame* frame = Frame();
        wxCommandEvent none;
        const auto at = [&](const char* name, const std::function<void()>& open)
        {
            hook.Expect(name);
            open();
            Settle(100);
        };
        at("operation", [&] { COperDialog(frame).New(Now(), OPER_EXPENSE, 0, 0); });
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
        at("backup", [&] { frame->OnBackup(none); });
        at("restore-file", [&] { frame->OnRestoreFromFile(none); });
        for (const auto& item : frame->GetArchiveItems())
        {
            wxCommandEvent archive(wxEVT_MENU, item.first);
            at("restore-archive", [&] { frame->OnRestoreAutoBackup(archive); });
            break;
        }
        at("clear", [&] { frame->OnClearDatabase(none); });
        at("logon", [&] { CDialogLogon(frame, wxID_ANY).ShowModal(); });
    }

    // The windows that stay open beside the main one: the print preview and the help book.
    void ShootFrames(const wxString& folder)
    {
        wxCommandEvent none;
        Frame()->OnPrint(none);
        Shoot(folder + "print-preview.png");
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(window))
            {
                NoteTitle(folder, "print-preview", preview->GetTitle());
                preview->Close(true);
            }
        Settle(100);
        Frame()->OnHelp(none);
        Shoot(folder + "help.png");
        if (wxWindow* help = GetHelpController()->GetFrame())
            NoteTitle(folder, "help", help->GetLabel());
        GetHelpController()->Quit();
        Settle(100);
    }
};
} // namespace

TEST_P(Screenshots, EveryPageAndTheMainDialogs)
{
    const wxString root = ShotsFolder();
    if (root.empty())
        GTEST_SKIP() << "BELLWIG_SHOTS is not set";
    const wxString folder = root + "/" + GetParam() + "/";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    WriteQuietConfig(GetParam());
    ShotHook hook(folder);
    hook.Expect("start");
    ASSERT_TRUE(Start());
    AddHousehold();
    for (int i = 0; i < appFrame::PAGE_COUNT; ++i)
        Frame()->GetPage(i)->RefreshData();
    Settle(600);
    NoteTitle(folder, "main", Frame()->GetTitle());
    ShootPages(folder);
    ShootDialogs(hook);
    ShootFrames(folder);
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, Screenshots,
                         testing::Values("ru_RU", "de_DE", "fr_FR", "en_GB", "es_ES"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });
