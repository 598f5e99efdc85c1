// The start-up check of due payments: one reminder per due event, one after the other, in table order,
// then the journal shows what was executed.
#include "tests/app/app_fixture.h"

#include "dialogs/doeventdialog.h"
#include "dialogs/operdialog.h"
#include "pages/page_jurnal.h"
#include "pages/panel_jurnal.h"

#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <typeinfo>
#include <vector>

namespace
{
// The wallet and the first expense article of the default content.
void AddDueEvent(const wxString& name, const wxDateTime& next)
{
    int account = 0, bill = 0;
    for (int i = 0; i < GetAccountCount() && !account; ++i)
        account = GetAccount(i)->UID > 0 ? GetAccount(i)->UID : 0;
    for (int i = 0; i < GetBillCount() && !bill; ++i)
        bill = GetBill(i)->UID > 0 && (GetBill(i)->TYPE & BILL_EXPENSE) ? GetBill(i)->UID : 0;
    TEvent* event = NewEvent();
    ASSERT_NE(event, nullptr);
    event->NAME = name;
    event->TYPE = OPER_EXPENSE;
    event->SOURCE = account;
    event->DEST = bill;
    event->SUMM = 2500;
    event->PERIOD = PERIOD_WEEK;
    event->MASK[0] = 127;
    event->CONDITION = COND_NONE;
    event->LAST = next - wxDateSpan::Day();
    event->NEXT = next;
    ASSERT_TRUE(UpdateEvent(event));
}

} // namespace

TEST_F(AppTest, TwoDueEventsAreOfferedInTurnThenTheJournalShowsThePayment)
{
    MakeDatabase();
    ASSERT_TRUE(OpenDatabase());
    AddDueEvent(L"Первый", Now().GetDateOnly());              // due today
    AddDueEvent(L"Завтра", Now().GetDateOnly() + wxDateSpan::Day()); // not yet
    AddDueEvent(L"Второй", Now().GetDateOnly() - wxDateSpan::Days(3)); // overdue
    CloseDatabase();
    WriteQuietConfig();

    std::vector<wxString> offered;
    ModalScript script;
    script.Then(
        [&](wxDialog* d)
        {
            offered.push_back(static_cast<wxStaticText*>(d->FindWindow("event"))->GetLabel());
            return static_cast<int>(wxID_OK); // execute, as preselected
        });
    script.Then(
        [](wxDialog* editor)
        {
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
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], L"Первый");
    EXPECT_EQ(offered[1], L"Второй");

    ASSERT_EQ(GetOperationCount(), 1u);
    EXPECT_EQ(GetOperation(0)->COMMENTS, L"Первый");
    auto* journal = static_cast<CPageJurnal*>(Frame()->GetPage(appFrame::PAGE_JOURNAL));
    ASSERT_EQ(journal->GetJurnal()->GetRowCount(), 1);
    EXPECT_EQ(journal->GetJurnal()->GetRowUid(0), GetOperation(0)->UID);
    EXPECT_GT(GetEvent(0)->NEXT, Now());
    // Skipped: one occurrence on, from the day it was due.
    EXPECT_EQ(GetEvent(2)->NEXT, Now().GetDateOnly() - wxDateSpan::Days(2));
}
