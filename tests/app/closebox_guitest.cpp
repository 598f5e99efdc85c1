// The close box closes the main window with a popup of the window still open. After the steps a user
// takes (a row of a list clicked on the currencies and debts pages, the due payments executed and
// postponed at start, the settings dialog, a budget plan edited) a context menu, a drop-down list, a menu
// of the menu bar or a tree popup is opened, and the window manager's close request must end the program
// as it does without a popup. Every case runs a few rounds beside threads that keep the processors busy.
#include "tests/app/app_fixture.h"

#include "core/folders.h"
#include "datamodels/budgetmodel.h"
#include "pages/budgetpage.h"
#include "pages/debtpage.h"
#include "pages/moneypage.h"
#include "pages/page_jurnal.h"
#include "tests/support/busy_processors.h"
#include "tests/support/close_request.h"
#include "tests/support/facade_records.h"
#include "tests/support/real_mouse.h"
#include "tests/support/window_manager.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/dataview.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <functional>
#include <vector>

namespace
{
// Runs the event loop as the program's main loop runs it (the toolkit's yield would hand the display's
// events to GTK past the program) until `done` holds or about `ms` milliseconds have passed.
bool RunLoopUntil(const std::function<bool()>& done, int ms)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (!done() && wxGetLocalTimeMillis() < end)
    {
        loop->DispatchTimeout(5);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    return done();
}

void RunLoopFor(int ms)
{
    RunLoopUntil([] { return false; }, ms);
}

// The GTK widget that holds the grab (an open popup holds it), or null.
void* GrabHolder()
{
    using GetGrab = void* (*)();
    static const auto getGrab = reinterpret_cast<GetGrab>(dlsym(RTLD_DEFAULT, "gtk_grab_get_current"));
    return getGrab ? getGrab() : nullptr;
}

// A click of the real mouse at `point` of the screen; the program takes it in the loop that runs next.
void ClickAt(const wxPoint& point, int button = wxMOUSE_BTN_LEFT)
{
    EXPECT_TRUE(MoveRealMouse(point));
    RunLoopFor(100);
    EXPECT_TRUE(ClickRealMouse(button));
}

wxPoint Middle(const wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.GetPosition() + rect.GetSize() / 2;
}

// Where the first row of `list` is on the screen.
wxPoint FirstRow(const wxListCtrl* list)
{
    wxRect row;
    list->GetItemRect(0, row);
    return list->ClientToScreen(wxPoint(row.x + 20, row.y + row.height / 2));
}

// The first row of `list` clicked, as the row the context menu is opened over.
void ClickFirstRow(wxListCtrl* list)
{
    ASSERT_GT(list->GetItemCount(), 0);
    ClickAt(FirstRow(list));
    EXPECT_TRUE(RunLoopUntil(
        [list] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == 0; }, 2000));
}

// The button at the right end of a combo control: its popup opens.
void OpenComboPopup(const wxComboCtrl* combo)
{
    const wxRect rect = combo->GetScreenRect();
    ClickAt(wxPoint(rect.GetRight() - 8, rect.y + rect.height / 2));
}

// An answer that lets the dialog run: once it is on the screen, `fill` fills it in and its OK button is
// clicked.
void ConfirmOnceShown(wxDialog* dialog, const std::function<void(wxDialog*)>& fill)
{
    dialog->CallAfter(
        [dialog, fill]
        {
            if (!dialog->IsShownOnScreen())
                return ConfirmOnceShown(dialog, fill);
            if (fill)
                fill(dialog);
            wxWindow* ok = dialog->FindWindow(wxID_OK);
            ASSERT_NE(ok, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
        });
}
ModalScript::Answer RunAndConfirm(std::function<void(wxDialog*)> fill = {})
{
    return [fill](wxDialog* dialog)
    {
        ConfirmOnceShown(dialog, fill);
        return static_cast<int>(wxID_NONE);
    };
}

// One case: whether payments are due at the start, the steps after it, and the click that opens the
// popup.
struct CloseCase
{
    const char* name;
    bool duePayments;
    std::function<void(appFrame*)> steps;
    std::function<void(appFrame*)> open;
};

class CloseBoxTest : public AppTest
{
protected:
    template <class Page> Page* ShowPage(int index)
    {
        Frame()->GetNotebook()->SetSelection(index);
        auto* page = dynamic_cast<Page*>(Frame()->GetPage(index));
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(RunLoopUntil([page] { return page && page->IsShownOnScreen(); }, 3000));
        RunLoopFor(200);
        return page;
    }

    template <class Page> Page* PageOf(appFrame* frame, int index)
    {
        return static_cast<Page*>(frame->GetPage(index));
    }

    std::vector<CloseCase> Cases()
    {
        const auto none = [](appFrame*) {};
        return {
            {"a context menu of the currencies' list", false,
             [this](appFrame*) { ClickFirstRow(ShowPage<CPageMoney>(appFrame::PAGE_MONEY)->GetList()); },
             [this](appFrame* frame) {
                 ClickAt(FirstRow(PageOf<CPageMoney>(frame, appFrame::PAGE_MONEY)->GetList()),
                         wxMOUSE_BTN_RIGHT);
             }},
            {"a context menu of the debts' clients", false,
             [this](appFrame*) { ClickFirstRow(ShowPage<CPageDebt>(appFrame::PAGE_DEBTS)->GetClients()); },
             [this](appFrame* frame) {
                 ClickAt(FirstRow(PageOf<CPageDebt>(frame, appFrame::PAGE_DEBTS)->GetClients()),
                         wxMOUSE_BTN_RIGHT);
             }},
            {"the journal's period list after the due payments", true, none,
             [this](appFrame* frame)
             { ClickAt(Middle(PageOf<CPageJurnal>(frame, appFrame::PAGE_JOURNAL)->GetPeriodChoice())); }},
            {"the journal's account tree after the due payments", true, none,
             [this](appFrame* frame)
             { OpenComboPopup(PageOf<CPageJurnal>(frame, appFrame::PAGE_JOURNAL)->GetAccountCombo()); }},
            {"a menu of the menu bar after the settings dialog", false,
             [](appFrame* frame)
             {
                 ModalScript script;
                 script.Then(RunAndConfirm());
                 wxCommandEvent command(wxEVT_MENU, MenuId(frame->GetMenuBar(), L"Настройки"));
                 frame->GetEventHandler()->ProcessEvent(command);
                 EXPECT_EQ(script.GetShown().size(), 1u);
             },
             [](appFrame* frame)
             {
                 const wxRect bar = frame->GetMenuBar()->GetScreenRect();
                 ClickAt(wxPoint(bar.x + 15, bar.y + bar.height / 2));
             }},
            {"the budget's period list after a plan is edited", false,
             [this](appFrame*)
             {
                 auto* budget = ShowPage<CBudgetPage>(appFrame::PAGE_BUDGET);
                 const wxDataViewItem item = budget->GetModel()->FindItem(FirstExpenseBill());
                 ASSERT_TRUE(item.IsOk());
                 budget->GetView()->Select(item);
                 budget->GetView()->EnsureVisible(item);
                 ModalScript script;
                 script.Then(RunAndConfirm(
                     [](wxDialog* dialog)
                     { static_cast<wxTextCtrl*>(dialog->FindWindow("expense"))->SetValue("1500"); }));
                 wxCommandEvent click(wxEVT_BUTTON, wxID_EDIT);
                 click.SetEventObject(budget->FindWindow(wxID_EDIT));
                 budget->GetEventHandler()->ProcessEvent(click);
                 EXPECT_EQ(script.GetShown().size(), 1u);
             },
             [this](appFrame* frame)
             { ClickAt(Middle(PageOf<CBudgetPage>(frame, appFrame::PAGE_BUDGET)->GetPeriodChoice())); }},
        };
    }

    // A fresh database (a loan given, and two payments due today for `duePayments`) and the program
    // started on it: the due payments' reminders run on the screen, the first executed through its
    // editor, the second postponed.
    void StartFresh(bool duePayments)
    {
        wxFileName::Rmdir(GetDatabaseDir(), wxPATH_RMDIR_RECURSIVE);
        MakeDatabase();
        ASSERT_TRUE(OpenDatabase());
        // A loan to the debtor of the default content: the debts page lists a client.
        AddTestOperation(OPER_LEND, Now() - wxDateSpan::Week(), FirstAccount(),
                         FirstBill(BILL_CREDIT | BILL_INCOME | BILL_EXPENSE), 100000, 100000, wxString());
        if (duePayments)
        {
            AddDueEvent(L"Телефон", Now().GetDateOnly());
            AddDueEvent(L"Интернет", Now().GetDateOnly());
        }
        CloseDatabase();
        COptions::ResetToDefaults();
        COptions::Create();
        WriteQuietConfig();
        {
            ModalScript script;
            if (duePayments)
            {
                script.Then(RunAndConfirm()).Then(RunAndConfirm());
                script.Then(RunAndConfirm(
                    [](wxDialog* reminder)
                    { static_cast<wxRadioButton*>(reminder->FindWindow("skip"))->SetValue(true); }));
            }
            ASSERT_TRUE(Start());
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_NE(Frame(), nullptr);
        ASSERT_TRUE(RunLoopUntil([this] { return Frame()->IsShownOnScreen(); }, 5000));
        RunLoopFor(300);
    }

    // `open` opens a popup of the main window; once the popup holds the grab, the window manager's close
    // request is sent. True when the window closed (and is gone). A window that stays has its popup
    // closed with Escape, so that a context menu's loop ends.
    bool OpenPopupAndClose(const std::function<void()>& open, bool& popupSeen)
    {
        wxWeakRef<appFrame> frame(Frame());
        const auto closed = [&frame] { return !frame || wxPendingDelete.Member(frame.get()); };
        popupSeen = false;
        int ticks = 0, sentAt = -1;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER,
                   [&](wxTimerEvent&)
                   {
                       ++ticks;
                       if (sentAt < 0 && GrabHolder())
                       {
                           popupSeen = true;
                           sentAt = ticks;
                           EXPECT_TRUE(SendCloseRequest(frame.get()));
                       }
                       else if (sentAt >= 0 && !closed() && (ticks - sentAt) % 60 == 0)
                           wxUIActionSimulator().Char(WXK_ESCAPE); // after 1.2 s: it did not close
                   });
        watch.Start(20);
        open();
        // The popup up within 3 s; then the request, and Escape after it should the window stay.
        RunLoopUntil(
            [&] { return closed() || (sentAt < 0 ? ticks > 150 : ticks - sentAt > 25 && !GrabHolder()); },
            10000);
        watch.Stop();
        const bool wasClosed = closed();
        RunLoopUntil([&frame] { return !frame; }, 3000);
        return wasClosed;
    }

    void RunCases(int rounds)
    {
        BusyProcessors busy(2);
        for (const CloseCase& closeCase : Cases())
        {
            int closed = 0, popups = 0;
            for (int round = 0; round < rounds; ++round)
            {
                StartFresh(closeCase.duePayments);
                if (HasFatalFailure())
                    return;
                closeCase.steps(Frame());
                RunLoopFor(300);
                bool popupSeen = false;
                closed += OpenPopupAndClose([&] { closeCase.open(Frame()); }, popupSeen);
                popups += popupSeen;
                Stop();
            }
            EXPECT_EQ(popups, rounds) << closeCase.name << ": the popup did not open";
            EXPECT_EQ(closed, rounds) << closeCase.name << ": the close box did nothing";
        }
    }
};
} // namespace

// The mouse is the display's own: the test runs on a display of its own under the window manager
// (app.close_box in CTest), never beside other tests.
TEST_F(CloseBoxTest, TheCloseBoxClosesTheWindowWhateverPopupIsOpen)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    RunCases(2);
}
