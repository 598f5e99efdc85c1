// The start-up check of due payments: one reminder per due event, one after the other, in table order,
// then the journal shows what was executed; and the first box of the start-up steps after the main
// window opens over the filled journal page.
#include "tests/app/app_fixture.h"

#include "dialogs/doeventdialog.h"
#include "dialogs/operdialog.h"
#include "dialogs/updatedialog.h"
#include "pages/page_jurnal.h"
#include "pages/panel_jurnal.h"
#include "pages/panel_status.h"
#include "tests/support/facade_records.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <typeinfo>
#include <utility>
#include <vector>

namespace
{
// What the journal page of the main window shows at the moment a box opens over it.
struct TJournalSeen
{
    // Starts at -1 and not 0, so a box that opens with no journal behind it can't be mistaken for
    // one over an empty table.
    long rows = -1;
    bool periodChosen = false;
    wxString account, bill;
    wxString headers[3];
};

// Goes through the application's current frame, because it is called from inside a modal box while
// Start() is still running. Without a frame or a journal page it returns the defaults (-1 rows, no
// period, empty texts), which fail the caller's expectations.
TJournalSeen SeeJournal()
{
    TJournalSeen seen;
    appFrame* frame = wxGetApp().GetFrame();
    auto* journal = frame ? dynamic_cast<CPageJurnal*>(frame->GetPage(appFrame::PAGE_JOURNAL)) : nullptr;
    if (!journal)
        return seen;
    seen.rows = journal->GetJurnal()->GetRowCount();
    seen.periodChosen = journal->GetPeriodChoice()->GetSelection() != wxNOT_FOUND;
    seen.account = journal->GetAccountCombo()->GetValue();
    seen.bill = journal->GetBillCombo()->GetValue();
    for (int i = 0; i < 3; ++i)
        seen.headers[i] = journal->GetStatus()->GetHeader(i)->GetLabelText();
    return seen;
}
} // namespace

TEST_F(AppTest, TheFirstStartUpBoxOpensOverTheFilledJournal)
{
    MakeDatabase();
    ASSERT_TRUE(OpenDatabase());
    // An expense of 700 is what the first status header must later show as -7.00.
    ASSERT_NE(AddTestOperation(OPER_EXPENSE, Now().GetDateOnly(), FirstAccount(), FirstExpenseBill(), 700,
                               700, L"Обед"),
              nullptr);
    // The operation stays in the database for both cases. The second case opens it again to add
    // its event.
    CloseDatabase();

    struct Case
    {
        const char* what;
        const char* config;
        bool dueEvent;
        // The type name of the dialog class expected, compared with the kind the script recorded.
        const char* box;
    } cases[] = {
        {"the update offer",
         "[Application]\nLanguage=ru_RU\nLastUpdate=2024-02-23\nUpdateServer=http://127.0.0.1:1\n", false,
         typeid(TUpdateDialog).name()},
        {"a due payment", "[Application]\nLanguage=ru_RU\nLastUpdate=2024-03-09\n", true,
         typeid(CDoEventDialog).name()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Only the second pass finds a frame here, the one its predecessor left running. It has to
        // go before the options are reset under it.
        if (Frame())
            Stop();
        // The options are static and would carry over from the previous case, so each case begins
        // with defaults and then writes its own configuration.
        COptions::ResetToDefaults();
        COptions::Create();
        WriteConfig(c.config);
        // The event is added after the update case has run, so that case has no due payment to
        // offer.
        if (c.dueEvent)
        {
            ASSERT_TRUE(OpenDatabase());
            AddDueEvent(L"Телефон", Now().GetDateOnly());
            CloseDatabase();
        }
        TJournalSeen seen;
        ModalScript script;
        script.Then(
            [&seen](wxDialog*)
            {
                // Read while the box is still open. A look after Start() returns would pass even
                // if the journal were filled only once the box had closed.
                seen = SeeJournal();
                return static_cast<int>(wxID_CANCEL);
            });
        ASSERT_TRUE(Start());
        // Exactly one box, so cancelling it leads to no other. The assertion also guards the index
        // 0 below.
        ASSERT_EQ(script.GetShown().size(), 1u);
        EXPECT_EQ(script.GetShown()[0].kind, c.box);
        EXPECT_EQ(seen.rows, 1);
        EXPECT_TRUE(seen.periodChosen);
        EXPECT_FALSE(seen.account.empty());
        EXPECT_FALSE(seen.bill.empty());
        for (const wxString& header : seen.headers)
            EXPECT_FALSE(header.empty());
        EXPECT_TRUE(seen.headers[0].Contains(L"-7.00")) << seen.headers[0];
    }
}

TEST_F(AppTest, TwoDueEventsAreOfferedInTurnThenTheJournalShowsThePayment)
{
    MakeDatabase();
    ASSERT_TRUE(OpenDatabase());
    AddDueEvent(L"Первый", Now().GetDateOnly());                       // due today
    AddDueEvent(L"Завтра", Now().GetDateOnly() + wxDateSpan::Day());   // not yet
    AddDueEvent(L"Второй", Now().GetDateOnly() - wxDateSpan::Days(3)); // overdue
    CloseDatabase();
    WriteQuietConfig();

    std::vector<wxString> offered;
    ModalScript script;
    // The script's steps answer the boxes in the order they open: first event, its operation
    // editor, second event.
    script.Then(
        [&](wxDialog* d)
        {
            offered.push_back(static_cast<wxStaticText*>(d->FindWindow("event"))->GetLabel());
            return static_cast<int>(wxID_OK); // execute, as preselected
        });
    script.Then(
        [](wxDialog* editor)
        {
            // The click is queued, so it is handled after this step has returned. It goes through
            // the editor's own OK button, and the operation is therefore stored by the dialog's
            // handler.
            editor->CallAfter(
                [editor]
                {
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(editor->FindWindow(wxID_OK));
                    editor->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
                });
            return static_cast<int>(wxID_NONE);
        });
    script.Then(
        [&](wxDialog* d)
        {
            offered.push_back(static_cast<wxStaticText*>(d->FindWindow("event"))->GetLabel());
            static_cast<wxRadioButton*>(d->FindWindow("skip"))->SetValue(true);
            return static_cast<int>(wxID_OK);
        });
    ASSERT_TRUE(Start());

    ASSERT_EQ(script.GetShown().size(), 3u);
    EXPECT_EQ(script.GetShown()[0].kind, typeid(CDoEventDialog).name());
    EXPECT_EQ(script.GetShown()[1].kind, typeid(COperDialog).name());
    EXPECT_EQ(script.GetShown()[2].kind, typeid(CDoEventDialog).name());
    // Two names from three events: the one due tomorrow was not offered.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], L"Первый");
    EXPECT_EQ(offered[1], L"Второй");

    // One operation only, since skipping an event records nothing.
    ASSERT_EQ(GetOperationCount(), 1u);
    EXPECT_EQ(GetOperation(0)->COMMENTS, L"Первый");
    auto* journal = static_cast<CPageJurnal*>(Frame()->GetPage(appFrame::PAGE_JOURNAL));
    ASSERT_EQ(journal->GetJurnal()->GetRowCount(), 1);
    EXPECT_EQ(journal->GetJurnal()->GetRowUid(0), GetOperation(0)->UID);
    // The executed event moves past the present moment. The skipped one was due three days ago and
    // moves one day, to two days ago, so it is still overdue.
    EXPECT_GT(GetEvent(0)->NEXT, Now());
    // Skipped: one occurrence on, from the day it was due.
    EXPECT_EQ(GetEvent(2)->NEXT, Now().GetDateOnly() - wxDateSpan::Days(2));
}
