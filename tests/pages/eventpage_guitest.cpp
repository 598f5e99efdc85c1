// The events page "Планирование": its rows in the account side's format, the status line, add / edit /
// delete through the editor and the question, the keys, the printout and the column widths.
#include "pages/eventpage.h"

#include "core/options.h"
#include "dialogs/eventdialog.h"
#include "gui/listhelpers.h"
#include "tests/support/facade_records.h"
#include "tests/support/modal_script.h"
#include "tests/support/print_preview.h"
#include "tests/support/tree_fixture.h"

#include <wx/listctrl.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
// Runs the events page on a test database with one dollar account and one account in the default
// currency. The tests send list and button events straight to the handlers, so the handler has run
// by the time the helper returns, and then compare the rows, the status line and the stored
// records.
class EventPageTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        // This format has no decimal places, so an amount of 2599 shows as $25, cut and not
        // rounded, while the account without this currency shows 6000 as 60.00.
        m_dollar = AddMoney(L"Доллар", "USD", 30, 1, "$#");
        m_cash = AddAccount(L"Кошелёк");
        m_dollars = AddAccount(L"Доллары", m_dollar);
        m_food = AddBill(L"Еда", BILL_EXPENSE);
        m_salary = AddBill(L"Зарплата", BILL_INCOME);
    }

    // Built on the first call and the same page afterwards, so a test can put its events in the
    // database before the page first reads them. A test that adds records once the page exists
    // calls RefreshData itself to bring them into the list.
    CPageEvent* Page()
    {
        if (m_page)
            return m_page;
        m_page = new CPageEvent(m_frame, wxID_ANY);
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(m_page, 1, wxEXPAND);
        m_page->LoadLayout();
        m_page->RefreshData();
        ShowFrame();
        m_frame->Layout();
        return m_page;
    }

    static int AddEvent(const wxString& name, int type, int source, int dest, int64_t summ,
                        const wxDateTime& next)
    {
        const TEvent* event = AddTestEvent(name, type, source, dest, summ, next);
        return event ? event->UID : -1;
    }

    wxString Cell(int row, int column) { return GetListItemText(Page()->GetList(), row, column); }
    int Rows() { return Page()->GetList()->GetItemCount(); }
    void Select(int row)
    {
        Page()->GetList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // Sent through ProcessEvent, so no keyboard focus is needed, and a modal dialog opened by the
    // key has been answered and closed when this returns.
    void PressKey(int key)
    {
        wxListEvent event(wxEVT_LIST_KEY_DOWN, Page()->GetList()->GetId());
        event.m_code = key;
        event.SetEventObject(Page()->GetList());
        Page()->GetList()->GetEventHandler()->ProcessEvent(event);
    }
    void Click(wxWindowID id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        Page()->GetEventHandler()->ProcessEvent(click);
    }

    CPageEvent* m_page = nullptr;
    int m_dollar = 0, m_cash = 0, m_dollars = 0, m_food = 0, m_salary = 0;
};
} // namespace

TEST_F(EventPageTest, RowsShowTheAmountInTheAccountSidesFormat)
{
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(StatusText(), L"Всего событий: 0");
    AddEvent(L"Зарплата", OPER_INCOME, m_salary, m_dollars, 150050, Day(20));
    AddEvent(L"Обеды", OPER_EXPENSE, m_cash, m_food, 6000, Day(16));
    AddEvent(L"Из долларов", OPER_EXPENSE, m_dollars, m_food, 2599, wxDateTime());
    AddEvent(L"Перевод", OPER_TRANSFER, m_cash, m_dollars, 100000, Day(31));
    Page()->RefreshData();

    // The rows stand in the order of adding, not by date. An income takes the format of the
    // account it goes to, an expense or a transfer that of the account it leaves: 150050 into the
    // dollar account is $1500, while 100000 from the cash account stays 1000.00 although it goes
    // to dollars. Without a valid next date the last column says "нет".
    const wchar_t* expected[][3] = {
        {L"Зарплата", L"$1500", L"20.03.2024"},
        {L"Обеды", L"60.00", L"16.03.2024"},
        {L"Из долларов", L"$25", L"нет"},
        {L"Перевод", L"1000.00", L"31.03.2024"},
    };
    ASSERT_EQ(Rows(), 4);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(Cell(row, col), expected[row][col]) << row << "," << col;
    EXPECT_EQ(StatusText(), L"Всего событий: 4");
}

TEST_F(EventPageTest, DeleteAsksFirstAndUnlinksTheOperations)
{
    const int keep = AddEvent(L"Останется", OPER_EXPENSE, m_cash, m_food, 100, Day(16));
    const int gone = AddEvent(L"Удалится", OPER_EXPENSE, m_cash, m_food, 100, Day(16));
    const int opUid = AddOperation(OPER_EXPENSE, Day(1), m_cash, m_food, 100, 100);
    // The link is stored before the delete, so the checks at the end can tell a cleared link
    // (EVENT back to 0) from a lost operation.
    FindOperation(opUid)->EVENT = gone;
    ASSERT_TRUE(UpdateOperation(FindOperation(opUid)));
    Page();

    PressKey(WXK_DELETE); // nothing selected: no question
    EXPECT_EQ(GetEventCount(), 2);

    ModalScript script;
    // One answer for each way in: the button gets No and must leave both events, the key gets Yes
    // and deletes. The row is not selected again in between, so a refused delete has to keep the
    // selection.
    script.Then(wxID_NO).Then(wxID_YES);
    Select(1);
    Click(wxID_DELETE);
    EXPECT_EQ(GetEventCount(), 2);
    PressKey(WXK_DELETE);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[0].caption, L"Удаление события");
    EXPECT_EQ(script.GetShown()[0].text, L"Вы действительно хотите удалить событие 'Удалится'?");
    EXPECT_EQ(script.GetShown()[0].style & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
              wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    EXPECT_EQ(FindEvent(gone), nullptr);
    EXPECT_NE(FindEvent(keep), nullptr);
    ASSERT_NE(FindOperation(opUid), nullptr);
    EXPECT_EQ(FindOperation(opUid)->EVENT, 0);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(StatusText(), L"Всего событий: 1");
}

TEST_F(EventPageTest, AddAndEditGoThroughTheEditor)
{
    // The clock is fixed because the edit recomputes the next date from the current day; with the
    // real date the expected cell would change from run to run.
    SetNowForTesting(Day(13, 10)); // a Wednesday
    ModalScript script;
    script.Then(wxID_CANCEL); // Insert, cancelled
    script.Then(
        [this](wxDialog* d)
        {
            static_cast<wxTextCtrl*>(d->FindWindow("name"))->SetValue(L"Новый платёж");
            // Queued, so the click on OK arrives through the dialog's event loop after this step
            // has returned, and the editor's own OK handling does the saving.
            d->CallAfter(
                [d]
                {
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(d->FindWindow(wxID_OK));
                    d->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
                });
            return static_cast<int>(wxID_NONE);
        });
    const int uid = AddEvent(L"Старое имя", OPER_EXPENSE, m_cash, m_food, 100, Day(16));
    Page();
    PressKey(WXK_INSERT);
    EXPECT_EQ(GetEventCount(), 1);
    EXPECT_EQ(StatusText(), L"Всего событий: 1");

    Select(0);
    // The event is sent without a row index, so the event to edit has to come from the selection
    // made just before.
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, Page()->GetList()->GetId());
    activate.SetEventObject(Page()->GetList());
    Page()->GetList()->GetEventHandler()->ProcessEvent(activate);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].text, L"Изменение события");
    EXPECT_EQ(FindEvent(uid)->NAME, L"Новый платёж");
    EXPECT_EQ(Cell(0, 0), L"Новый платёж");
    EXPECT_EQ(Cell(0, 2), L"01.04.2024"); // recomputed from today: the next 1st
}

TEST_F(EventPageTest, PrintoutEscapesNamesAndOpensThePreview)
{
    AddEvent(L"R&D <b>", OPER_EXPENSE, m_cash, m_food, 12345, wxDateTime());
    const wxString html = Page()->BuildPrintHtml();
    EXPECT_TRUE(html.StartsWith(L"<html><head></head><body><h2 align='center'>Запланированные события</h2>"));
    EXPECT_TRUE(html.Contains(L"<tr><th align='left'><u>Событие</u></th><th align='right'><u>Сумма</u></th>"
                              L"<th align='right'><u>Следующее</u></th></tr>"));
    EXPECT_TRUE(html.Contains(L"<tr><td align='left'>R&amp;D &lt;b&gt;</td><td align='right'>123.45</td>"
                              L"<td align='right'>нет</td></tr>"));
    // The name itself holds this tag, so finding it would mean raw text got into the page; the
    // markup around the names uses h2 and u, not b.
    EXPECT_FALSE(html.Contains("<b>"));
    EXPECT_TRUE(html.EndsWith("</table></body></html>"));

    Click(wxID_PRINT);
    wxPreviewFrame* preview = WaitForPreviewFrame();
    ASSERT_NE(preview, nullptr);
    preview->Close(true);
    wxYield();
}

TEST_F(EventPageTest, ColumnWidthsAreKeptAcrossARestart)
{
    EXPECT_EQ(Page()->GetList()->GetColumnWidth(0), 150);
    EXPECT_EQ(Page()->GetList()->GetColumnWidth(1), 100);
    EXPECT_EQ(Page()->GetList()->GetColumnWidth(2), 120);
    // The widths become 70, 80 and 90, each different from its default and from the other two, so
    // neither a lost nor a swapped value can pass.
    for (int i = 0; i < 3; ++i)
        Page()->GetList()->SetColumnWidth(i, 70 + 10 * i);
    ASSERT_TRUE(Page()->SaveLayout());
    ASSERT_TRUE(COptions::SaveViewSettings());

    // Drops the widths held in memory, so the second page can get them only from the saved
    // settings.
    COptions::ResetToDefaults();
    COptions::LoadViewSettings();
    auto* again = new CPageEvent(m_frame, wxID_ANY);
    ASSERT_TRUE(again->LoadLayout());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again->GetList()->GetColumnWidth(i), 70 + 10 * i) << i;
    again->Destroy();
}
