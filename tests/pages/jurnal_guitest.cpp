// The journal page and its list on a journal of every kind with a second currency: order, numbers,
// colours, shading, the totals line, the filters, the commands and the remembered layout.
#include "gui/listhelpers.h"
#include "pages/page_jurnal.h"

#include "dialogs/operdialog.h"
#include "gui/bitmaps.h"
#include "gui/combotree.h"
#include "pages/panel_jurnal.h"
#include "pages/panel_status.h"
#include "tests/support/jurnal_fixture.h"
#include "tests/support/modal_script.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace
{
// Puts one journal page over eleven operations in two currencies. Picks, keys and button presses
// go to the controls as events, the page updates its filter and its list, and the tests read back
// the rows, the totals and the stored options. The expected counts and sums follow from the
// operations entered in SetUp, so a change to one of those moves figures in many tests.
class JurnalTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        // At 30 to 1, with two decimal places on both sides, the $10.00 transferred to the card
        // arrives there as 300.00.
        const int dollar = AddMoney(L"Доллар", "USD", 30, 1, "$#.##");
        const int cashGroup = AddAccountGroup(L"Наличные");
        m_cash = AddAccount(L"Кошелёк", 0, cashGroup);
        m_card = AddAccount(L"Карта");
        m_dollars = AddAccount(L"Доллары", dollar);
        m_dollars2 = AddAccount(L"Доллары 2", dollar);
        m_cashGroup = cashGroup;
        m_salary = AddBill(L"Зарплата", BILL_INCOME);
        m_food = AddBill(L"Еда", BILL_EXPENSE);
        m_friend = AddBill(L"Иванов", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);

        // Entered out of date order on purpose.
        AddOperation(OPER_EXPENSE, Day(5), m_cash, m_food, 15050, 15050, L"Продукты");
        AddOperation(OPER_INCOME, Day(10), m_salary, m_cash, 100000, 100000, L"аванс");
        AddOperation(OPER_TRANSFER, Day(12), m_cash, m_card, 20000, 20000);
        AddOperation(OPER_TRANSFER, Day(1), m_dollars, m_card, 1000, 30000);
        AddOperation(OPER_TRANSFER, Day(9), m_dollars, m_dollars2, 500, 500);
        AddOperation(OPER_LEND, Day(3), m_cash, m_friend, 50000, 50000);
        AddOperation(OPER_LEND_RETURN, Day(8), m_friend, m_cash, 20000, 20000);
        AddOperation(OPER_BORROW, Day(4), m_friend, m_card, 100000, 100000);
        AddOperation(OPER_BORROW_REPAY, Day(6), m_card, m_friend, 30000, 30000);
        // The two amounts belong to the source and the destination: $1.00 leaves the dollar
        // account and 30.00 is booked on the article. In the income below, the dollars are on the
        // destination side, so the pair is the other way round.
        AddOperation(OPER_EXPENSE, Day(7), m_dollars, m_food, 100, 3000, "Coffee beans");
        // The one operation outside March: entered last, it must come first in the list, and it
        // drops out of the month filter.
        AddOperation(OPER_INCOME, wxDateTime(20, wxDateTime::Feb, 2024), m_salary, m_dollars, 3000, 100);

        m_page = NewPage();
    }

    // LoadLayout runs before RefreshData so that the filter restored from the options already
    // applies when the rows are read. SetSizer with true also deletes the sizer the frame had
    // before.
    CPageJurnal* NewPage()
    {
        auto* page = new CPageJurnal(m_frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        m_frame->SetSizer(sizer, true);
        m_frame->Layout();
        page->LoadLayout();
        page->RefreshData();
        return page;
    }

    // Saves no layout itself, which is why ReopenPage calls SaveLayout first. The sizer goes
    // before the page it holds. Jurnal, List and Rows read m_page, so none of them may be called
    // until NewPage has filled it again.
    void DestroyPage()
    {
        m_frame->SetSizer(nullptr, true);
        m_page->Destroy();
        m_page = nullptr;
    }
    // Closing and reopening the window: the layout saved, the page rebuilt from the settings.
    void ReopenPage()
    {
        m_page->SaveLayout();
        DestroyPage();
        m_page = NewPage();
    }

    // Looked up through m_page on each call, so it finds the right panel after ReopenPage has
    // replaced the page.
    CPanelJurnal* Jurnal() const { return m_page->GetJurnal(); }
    wxListCtrl* List() const { return Jurnal()->GetList(); }
    long Rows() const { return List()->GetItemCount(); }

    // SetSelection on a wxChoice sends no event, so the one a user's pick would cause is sent by
    // hand. The period is the index in the choice: 0 is everything, 2 the month, 3 the week from
    // Monday and 4 the single day, each around the chosen date.
    void ChoosePeriod(int period)
    {
        wxChoice* choice = m_page->GetPeriodChoice();
        choice->SetSelection(period);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(period);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    // SetValue on the date picker sends no event either. With period 0 the new date does not
    // narrow the rows; it takes effect once another period is chosen.
    void ChooseDate(const wxDateTime& date)
    {
        wxDatePickerCtrl* picker = m_page->GetDatePicker();
        picker->SetValue(date);
        wxDateEvent event(picker, date, wxEVT_DATE_CHANGED);
        picker->GetEventHandler()->ProcessEvent(event);
    }
    // A pick in the account or article filter's popup.
    static void Pick(wxComboCtrl* combo, int uid)
    {
        // The UID may be that of an account, a group or an article, and 0 picks the entry for all.
        // The method is static so that the callback in the add test can use it on the editor's
        // pickers without holding the fixture.
        static_cast<CComboTree*>(combo->GetPopupControl())->SelectById(uid);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    // Does not return while a modal dialog opened by the key is still up, so the answer to that
    // dialog has to be arranged before the call.
    void PressKey(int key)
    {
        wxListEvent event(wxEVT_LIST_KEY_DOWN, List()->GetId());
        event.SetEventObject(List());
        event.SetKeyCode(key);
        List()->GetEventHandler()->ProcessEvent(event);
    }
    void Press(wxWindow* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void SelectRow(long row) { List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); }

    CPageJurnal* m_page = nullptr;
    int m_cash = 0, m_card = 0, m_dollars = 0, m_dollars2 = 0, m_cashGroup = 0;
    int m_salary = 0, m_food = 0, m_friend = 0;
};

TEST_F(JurnalTest, RowsAreSortedNumberedAndFilledFromTheRecords)
{
    ASSERT_EQ(Rows(), 11);
    // Starts invalid, so the first row is compared with nothing. Equal dates would pass too, since
    // only an earlier date counts as out of order.
    wxDateTime previous;
    for (long row = 0; row < Rows(); ++row)
    {
        EXPECT_EQ(List()->GetItemText(row, 0), wxString::Format("%ld", row + 1));
        const TOperation* op = FindOperation(Jurnal()->GetRowUid(row));
        ASSERT_NE(op, nullptr);
        if (previous.IsValid())
        {
            EXPECT_FALSE(op->DATE.IsEarlierThan(previous)) << row;
        }
        previous = op->DATE;
    }
    struct Cell
    {
        long row;
        long column;
        const wchar_t* text;
    };
    // Columns 2 to 5 are source, amount, destination and note. The amount is the one on the
    // account's side: row 0 is 30.00 on the article but shows $1.00. A name follows its group, or
    // the root entry when it has none, so Кошелёк stands under Наличные and Карта under Все счета.
    const Cell cells[] = {
        {0, 1, L"20.02.2024"},
        {0, 2, L"Все статьи \\ Зарплата"},
        {0, 3, L"$1.00"},
        {0, 4, L"Все счета \\ Доллары"},
        {1, 2, L"Все счета \\ Доллары"},
        {1, 3, L"$10.00"},
        {1, 4, L"Все счета \\ Карта"},
        {4, 1, L"05.03.2024"},
        {4, 2, L"Наличные \\ Кошелёк"},
        {4, 3, L"150.50"},
        {4, 4, L"Все статьи \\ Еда"},
        {4, 5, L"Продукты"},
        {2, 4, L"Все статьи \\ Иванов"},
        {6, 3, L"$1.00"},
        {7, 3, L"200.00"},
    };
    for (const Cell& cell : cells)
        EXPECT_EQ(List()->GetItemText(cell.row, cell.column), cell.text) << cell.row << "/" << cell.column;
}

TEST_F(JurnalTest, RowsAreColouredByKindAndEverySecondRowIsShaded)
{
    ASSERT_EQ(Rows(), 11);
    // Derived from the list's own background, so the check does not depend on the colours of the
    // desktop theme.
    const wxColour shade = GetAlternateRowColour(List()->GetBackgroundColour());
    for (long row = 0; row < Rows(); ++row)
    {
        const TOperation* op = FindOperation(Jurnal()->GetRowUid(row));
        ASSERT_NE(op, nullptr);
        const wxItemAttr* attr = Jurnal()->GetRowAttr(row);
        ASSERT_NE(attr, nullptr);
        // The sign of TYPE decides: red above zero, black below, blue at zero. The three values
        // must match the colour options in force.
        const wxString expected = op->TYPE > 0 ? "#FF0000" : op->TYPE < 0 ? "#000000" : "#0000FF";
        // The setting's colour, made readable on the row's background.
        EXPECT_EQ(attr->GetTextColour(),
                  ReadableRowColour(List(), wxColour(expected), row % 2 ? shade : wxNullColour))
            << row;
        // Odd indexes, that is the second, fourth and further even-numbered rows, carry the shade.
        // The others must have no background of their own, so that the list's shows.
        if (row % 2)
            EXPECT_EQ(attr->GetBackgroundColour(), shade) << row;
        else
            EXPECT_FALSE(attr->HasBackgroundColour()) << row;
    }

    // A colour setting that is no colour leaves those rows in the default text colour.
    COptions::SetString(OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, "no colour");
    // Row 0 is the February income, which takes its colour from this option, so it is the row that
    // must lose its text colour after the refresh.
    Jurnal()->RefreshList();
    EXPECT_FALSE(Jurnal()->GetRowAttr(0)->HasTextColour());
}

TEST_F(JurnalTest, TotalsLineCountsEachKindInTheBaseCurrency)
{
    // Income: 1000.00 + 200.00 returned + 1000.00 borrowed + 30.00; expense: 150.50 + 500.00 lent +
    // 300.00 repaid + 30.00; transfers: 200.00 out of a base account, 300.00 into one, 5 x 30.
    EXPECT_EQ(StatusText(), L"Операций: 11    Приход: 2230.00    Расход: 980.50    Переводы: 650.00");
    EXPECT_EQ(Jurnal()->GetTotalsText(), StatusText());

    // While the period is still 0 the new date changes nothing; the rows go when the period does.
    // An empty journal keeps all four parts of the line, with zeros.
    ChooseDate(wxDateTime(1, wxDateTime::Jan, 2023));
    ChoosePeriod(1);
    EXPECT_EQ(StatusText(), L"Операций: 0    Приход: 0.00    Расход: 0.00    Переводы: 0.00");
}

TEST_F(JurnalTest, EachFilterChangesTheRows)
{
    ChoosePeriod(2); // the month of the 15th of March
    EXPECT_EQ(Rows(), 10);
    // Only the date changes and period 2 stays, so the list moves to February and its one
    // operation.
    ChooseDate(wxDateTime(29, wxDateTime::Feb, 2024));
    EXPECT_EQ(Rows(), 1);
    ChooseDate(Day(4));
    // The 4th to the 10th have one operation each, which makes seven. Period 4 then narrows this
    // to the 4th alone.
    ChoosePeriod(3); // Monday 4 to Sunday 10 March
    EXPECT_EQ(Rows(), 7);
    ChoosePeriod(4);
    EXPECT_EQ(Rows(), 1);
    ChoosePeriod(0);
    EXPECT_EQ(Rows(), 11);

    // A group stands for the accounts in it: Кошелёк takes part in five operations, on the 3rd,
    // 5th, 8th, 10th and 12th. The pick is put back to 0 before the article is chosen, so one
    // filter acts at a time.
    Pick(m_page->GetAccountCombo(), m_cashGroup);
    EXPECT_EQ(Jurnal()->Account, m_cashGroup);
    EXPECT_EQ(Rows(), 5);
    Pick(m_page->GetAccountCombo(), 0);
    Pick(m_page->GetBillCombo(), m_food);
    EXPECT_EQ(Rows(), 2);
    Pick(m_page->GetBillCombo(), 0);

    // SetValue sends a text event, so the list is filtered as it would be by typing. Case does not
    // matter: "coffee" finds "Coffee beans".
    m_page->GetSearch()->SetValue("coffee");
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(List()->GetItemText(0, 5), "Coffee beans");
    wxCommandEvent cancel(wxEVT_SEARCHCTRL_CANCEL_BTN, m_page->GetSearch()->GetId());
    cancel.SetEventObject(m_page->GetSearch());
    m_page->GetSearch()->GetEventHandler()->ProcessEvent(cancel);
    EXPECT_EQ(m_page->GetSearch()->GetValue(), wxString());
    EXPECT_EQ(Rows(), 11);
    EXPECT_EQ(StatusText().BeforeFirst(' '), L"Операций:");

    // The search button filters by the text as it stands.
    m_page->GetSearch()->ChangeValue("coffee");
    // ChangeValue sends no event, so the rows stay as they were until the button event arrives.
    EXPECT_EQ(Rows(), 11);
    wxCommandEvent search(wxEVT_SEARCHCTRL_SEARCH_BTN, m_page->GetSearch()->GetId());
    search.SetEventObject(m_page->GetSearch());
    m_page->GetSearch()->GetEventHandler()->ProcessEvent(search);
    EXPECT_EQ(Rows(), 1);
}

// Checks the new-operation form the journal opens, and cancels it.
class ExpectNewExpense : public wxExpectModalBase<COperDialog, ExpectNewExpense>
{
public:
    explicit ExpectNewExpense(const wxDateTime& date) : m_date(date) {}

protected:
    // Cancelling means no operation is stored. The checks have to be EXPECT ones and test each
    // pointer before its use: an ASSERT returns without a value, which does not compile in a
    // function returning int.
    int OnInvoked(COperDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), L"Новая операция");
        auto* kind = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("kind", dialog));
        EXPECT_TRUE(kind && kind->GetSelection() == 1);
        auto* date = dynamic_cast<wxDatePickerCtrl*>(wxWindow::FindWindowByName("date", dialog));
        EXPECT_TRUE(date && date->GetValue() == m_date);
        auto* amount = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("amount", dialog));
        EXPECT_TRUE(amount && amount->GetValue().empty());
        return wxID_CANCEL;
    }

private:
    wxDateTime m_date;
};

TEST_F(JurnalTest, InsertOpensTheEditorEvenWithoutASelection)
{
    // The form must open with the date chosen on the page, not with today's. The period is still
    // 0, so choosing the 9th leaves all eleven rows in the list.
    ChooseDate(Day(9));
    wxTEST_DIALOG(PressKey(WXK_INSERT), ExpectNewExpense(Day(9)));
    EXPECT_EQ(Rows(), 11);
}

// Answers the deletion question and checks its texts.
class ExpectDeleteQuestion : public wxExpectModalBase<wxMessageDialog, ExpectDeleteQuestion>
{
public:
    explicit ExpectDeleteQuestion(int answer) : m_answer(answer) {}

protected:
    // The returned value stands for the button pressed. wxNO_DEFAULT is checked because without it
    // a careless Enter would delete the operation.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), L"Вы действительно хотите удалить операцию");
        EXPECT_EQ(dialog->GetCaption(), L"Удаление операции");
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxNO_DEFAULT);
        return m_answer;
    }

private:
    int m_answer;
};

TEST_F(JurnalTest, DeleteAsksFirst)
{
    PressKey(WXK_DELETE); // nothing selected: no question
    EXPECT_EQ(Rows(), 11);

    SelectRow(5);
    // Read before the delete, because afterwards index 5 belongs to the operation that followed.
    const int uid = Jurnal()->GetRowUid(5);
    wxTEST_DIALOG(PressKey(WXK_DELETE), ExpectDeleteQuestion(wxID_NO));
    EXPECT_EQ(Rows(), 11);
    EXPECT_NE(FindOperation(uid), nullptr);

    // The row is not selected again, so answering No must have left the selection in place.
    wxTEST_DIALOG(PressKey(WXK_DELETE), ExpectDeleteQuestion(wxID_YES));
    EXPECT_EQ(Rows(), 10);
    EXPECT_EQ(FindOperation(uid), nullptr);
    // The text is cut before "Приход", so just the count is compared, together with the four
    // spaces that separate the parts.
    EXPECT_EQ(StatusText().BeforeFirst(L'П'), L"Операций: 10    ");
}

TEST_F(JurnalTest, ADeleteThatCannotBeWrittenIsReportedAndKeepsTheRow)
{
    SelectRow(5);
    const int uid = Jurnal()->GetRowUid(5);
    // The page still shows the operation and the program still holds it, but its row can no longer
    // be found in the table file, so the delete fails at the write.
    HideRowFromFile("operation.table", uid);
    ModalScript script;
    // Yes answers the question, OK closes the error message that must follow it.
    script.Then(wxID_YES).Then(wxID_OK);
    PressKey(WXK_DELETE);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].text, L"Не удалось удалить операцию");
    EXPECT_TRUE(script.GetShown()[1].style & wxICON_ERROR);
    EXPECT_EQ(Rows(), 11);
    EXPECT_NE(FindOperation(uid), nullptr);
}

TEST_F(JurnalTest, AddFromThePageAppearsInTheListAndTheBalances)
{
    ShowFrame();
    // Кошелёк, the row under its group: 1000.00 + 200.00 - 150.50 - 200.00 - 500.00.
    EXPECT_EQ(m_page->GetStatus()->GetList(0)->GetItemText(1, 1), "349.50");
    // Queued before the button is pressed, because the press does not return while the editor is
    // open; the callback then runs inside the editor's modal loop. It copies the two UIDs and does
    // not touch the fixture.
    wxTheApp->CallAfter(
        [cash = m_cash, food = m_food]
        {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* dialog = dynamic_cast<COperDialog*>(window);
                // Passes over the main frame and other top-level windows, so only an editor that
                // is running modally gets filled in.
                if (!dialog || !dialog->IsModal())
                    continue;
                auto* source = dynamic_cast<wxComboCtrl*>(wxWindow::FindWindowByName("source", dialog));
                auto* dest = dynamic_cast<wxComboCtrl*>(wxWindow::FindWindowByName("dest", dialog));
                auto* amount = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("amount", dialog));
                if (source && dest && amount)
                {
                    Pick(source, cash);
                    Pick(dest, food);
                    amount->SetValue("49.50");
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(dialog->FindWindow(wxID_OK));
                    dialog->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
                }
                // Still modal here means that a field was not found or that OK did not close the
                // editor. Cancelling lets the press return, and the checks below then fail instead
                // of the test hanging.
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            }
        });
    Press(m_page->FindWindow(wxID_NEW));

    EXPECT_EQ(Rows(), 12);
    // The new 49.50 raises the expense from 980.50 to 1030.00 and lowers the wallet from 349.50 to
    // 300.00; income and transfers stay as they were.
    EXPECT_EQ(StatusText(), L"Операций: 12    Приход: 2230.00    Расход: 1030.00    Переводы: 650.00");
    EXPECT_EQ(m_page->GetStatus()->GetList(0)->GetItemText(1, 1), "300.00");
}

TEST_F(JurnalTest, FilterSurvivesClosingAndReopening)
{
    // March, the cash group and the food article meet in one operation, the 150.50 of the 5th. The
    // search text then hides that one too, so its return after reopening shows that the text is
    // not remembered while the other three filters are.
    ChoosePeriod(2);
    Pick(m_page->GetAccountCombo(), m_cashGroup);
    Pick(m_page->GetBillCombo(), m_food);
    ASSERT_EQ(Rows(), 1);
    m_page->GetSearch()->SetValue("x");
    ASSERT_EQ(Rows(), 0);

    ReopenPage();
    EXPECT_EQ(Jurnal()->Period, 2);
    EXPECT_EQ(Jurnal()->Account, m_cashGroup);
    EXPECT_EQ(Jurnal()->Bill, m_food);
    EXPECT_EQ(Jurnal()->Text, wxString());
    EXPECT_EQ(m_page->GetPeriodChoice()->GetSelection(), 2);
    EXPECT_EQ(m_page->GetAccountCombo()->GetValue(), L"Наличные");
    EXPECT_EQ(m_page->GetBillCombo()->GetValue(), L"Еда");
    EXPECT_EQ(Rows(), 1);
}

TEST_F(JurnalTest, FilterOnARecordThatIsGoneResetsToAll)
{
    const int temporary = AddAccount(L"Временный");
    // Brings the new account into the picker's tree, so that it can be picked by its UID.
    m_page->RefreshData();
    Pick(m_page->GetAccountCombo(), temporary);
    ASSERT_EQ(Rows(), 0);

    // Deleted, and its UID given to a new account before the journal is seen again.
    ASSERT_TRUE(DeleteAccount(FindAccount(temporary)));
    // The case depends on the freed UID being given out again. Finding some record under the
    // stored UID is then not enough: the filter has to notice that it is a different account and
    // fall back to all.
    ASSERT_EQ(AddAccount(L"Другой"), temporary);
    m_page->RefreshData();
    EXPECT_EQ(Jurnal()->Account, 0);
    EXPECT_EQ(m_page->GetAccountCombo()->GetValue(), L"Все счета");
    EXPECT_EQ(Rows(), 11);

    // Deleted while the journal is not looked at, then the window closes: stored as all.
    const int extra = AddBill(L"Разное", BILL_EXPENSE);
    m_page->RefreshData();
    Pick(m_page->GetBillCombo(), extra);
    ASSERT_TRUE(DeleteBill(FindBill(extra)));
    // There was no RefreshData after the delete, so SaveLayout itself has to find that the article
    // is gone and store 0 in place of its UID.
    m_page->SaveLayout();
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_JURNAL_FILTER_BILL), 0);

    // A UID from the settings that names nothing.
    DestroyPage();
    // Set between the two pages, because the new page reads its filter from the options in
    // LoadLayout. Neither number names a record, so both filters must come back as 0.
    COptions::SetInt(OPT_PAGE_JURNAL_FILTER_ACCOUNT, 9999);
    COptions::SetInt(OPT_PAGE_JURNAL_FILTER_BILL, -9999);
    m_page = NewPage();
    EXPECT_EQ(Jurnal()->Account, 0);
    EXPECT_EQ(Jurnal()->Bill, 0);
    EXPECT_EQ(Rows(), 11);
}

TEST_F(JurnalTest, HiddenSidePanelIsRemembered)
{
    ShowFrame();
    wxSplitterWindow* splitter = m_page->GetSplitter();
    ASSERT_TRUE(splitter->IsSplit());
    splitter->SetSashPosition(180);
    // Read back because the splitter may adjust the requested 180 to its limits; the later checks
    // compare with the position it really took.
    const int width = splitter->GetSashPosition();
    Press(m_page->GetSlideButton());
    EXPECT_FALSE(splitter->IsSplit());

    ReopenPage();
    // The sign tells whether the panel is shown and the size keeps its width. A panel hidden at
    // 180 is stored as -180, so showing it again can restore 180, and the next save writes the
    // number without the minus.
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_JURNAL_STATUS_WIDTH), -width);
    ShowFrame();
    EXPECT_FALSE(m_page->GetSplitter()->IsSplit());
    Press(m_page->GetSlideButton());
    EXPECT_TRUE(m_page->GetSplitter()->IsSplit());
    EXPECT_EQ(m_page->GetSplitter()->GetSashPosition(), width);

    m_page->SaveLayout();
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_JURNAL_STATUS_WIDTH), width);
}

TEST_F(JurnalTest, PrintEscapesTextsAndFollowsTheList)
{
    AddOperation(OPER_EXPENSE, Day(11), m_cash, m_food, 100, 100, L"<b>Tom & \"Jerry\"</b>");
    // The name is changed through the record itself, so the page needs the RefreshData below
    // before it is asked for the printout.
    TAccount* card = FindAccount(m_card);
    card->NAME = L"Карта <A&B>";
    ASSERT_TRUE(UpdateAccount(card));
    m_page->RefreshData();

    const wxString html = m_page->BuildPrintHtml();
    EXPECT_TRUE(html.StartsWith(L"<html><head></head><body><h2 align='center'>Журнал операций</h2>"));
    EXPECT_TRUE(html.EndsWith("</table></body></html>"));
    EXPECT_NE(html.Find("&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt;"), wxNOT_FOUND);
    EXPECT_NE(html.Find(L"Все счета \\ Карта &lt;A&amp;B&gt;"), wxNOT_FOUND);
    EXPECT_EQ(html.Find("<b>Tom"), wxNOT_FOUND);
    EXPECT_EQ(html.Find("<A&B>"), wxNOT_FOUND);
    // The operation of the 11th goes in ahead of the transfer of the 12th, which moves from number
    // 11 to number 12.
    EXPECT_NE(html.Find(L"<tr><td>12</td><td>12.03.2024</td>"), wxNOT_FOUND);
    EXPECT_NE(html.Find(L"Дата: 15.03.2024</td><td>Период: Всё</td><td>Счета: Все счета"), wxNOT_FOUND);

    // A day without operations: the printout must have no numbered row and still close its table
    // right after the headings.
    ChooseDate(wxDateTime(1, wxDateTime::Jan, 2020));
    ChoosePeriod(4);
    const wxString empty = m_page->BuildPrintHtml();
    EXPECT_EQ(empty.Find("<tr><td>1</td>"), wxNOT_FOUND);
    EXPECT_TRUE(empty.EndsWith(L"Примечания</td></tr></table></body></html>"));
}

// The whole printout of the household above: the filter line, the headings and every operation's row
// as the list shows it, the amounts aligned right.
TEST_F(JurnalTest, PrintHoldsTheWholeJournal)
{
    const wxString rows[] = {
        L"<html><head></head><body><h2 align='center'>Журнал операций</h2><table width='100%' border='0'>",
        L"<tr><td>Дата: 15.03.2024</td><td>Период: Всё</td><td>Счета: Все счета</td><td>Статьи: Все "
        L"статьи</td></tr></table><table width='100%' border='1' cellspacing='1' cellpadding='4'>",
        L"<tr><td>№ "
        L"п/п</td><td>Дата</td><td>Источник</td><td>Сумма</td><td>Назначение</td><td>Примечания</td></tr>",
        L"<tr><td>1</td><td>20.02.2024</td><td>Все статьи \\ Зарплата</td><td "
        L"align='right'>$1.00</td><td>Все счета \\ Доллары</td><td></td></tr>",
        L"<tr><td>2</td><td>01.03.2024</td><td>Все счета \\ Доллары</td><td align='right'>$10.00</td><td>Все "
        L"счета \\ Карта</td><td></td></tr>",
        L"<tr><td>3</td><td>03.03.2024</td><td>Наличные \\ Кошелёк</td><td align='right'>500.00</td><td>Все "
        L"статьи \\ Иванов</td><td></td></tr>",
        L"<tr><td>4</td><td>04.03.2024</td><td>Все статьи \\ Иванов</td><td "
        L"align='right'>1000.00</td><td>Все счета \\ Карта</td><td></td></tr>",
        L"<tr><td>5</td><td>05.03.2024</td><td>Наличные \\ Кошелёк</td><td align='right'>150.50</td><td>Все "
        L"статьи \\ Еда</td><td>Продукты</td></tr>",
        L"<tr><td>6</td><td>06.03.2024</td><td>Все счета \\ Карта</td><td align='right'>300.00</td><td>Все "
        L"статьи \\ Иванов</td><td></td></tr>",
        L"<tr><td>7</td><td>07.03.2024</td><td>Все счета \\ Доллары</td><td align='right'>$1.00</td><td>Все "
        L"статьи \\ Еда</td><td>Coffee beans</td></tr>",
        L"<tr><td>8</td><td>08.03.2024</td><td>Все статьи \\ Иванов</td><td "
        L"align='right'>200.00</td><td>Наличные \\ Кошелёк</td><td></td></tr>",
        L"<tr><td>9</td><td>09.03.2024</td><td>Все счета \\ Доллары</td><td align='right'>$5.00</td><td>Все "
        L"счета \\ Доллары 2</td><td></td></tr>",
        L"<tr><td>10</td><td>10.03.2024</td><td>Все статьи \\ Зарплата</td><td "
        L"align='right'>1000.00</td><td>Наличные \\ Кошелёк</td><td>аванс</td></tr>",
        L"<tr><td>11</td><td>12.03.2024</td><td>Наличные \\ Кошелёк</td><td align='right'>200.00</td><td>Все "
        L"счета \\ Карта</td><td></td></tr></table></body></html>",
    };
    // The pieces are joined without line breaks and compared as one string, so attributes, spacing
    // and order count as much as the texts. Amounts are those of the account's side: row 7 has
    // $1.00, not the 30.00 booked on the article.
    wxString expected;
    for (const wxString& row : rows)
        expected << row;
    EXPECT_EQ(m_page->BuildPrintHtml(), expected);
}

TEST_F(JurnalTest, PrintOpensThePreview)
{
    ShowFrame();
    Press(m_page->FindWindow(wxID_PRINT));
    wxPreviewFrame* preview = nullptr;
    // The press gives nothing back, so the preview is looked for among the open top-level windows.
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(window))
            preview = frame;
    }
    ASSERT_NE(preview, nullptr);
    preview->Close(true);
    // A closed top-level window is destroyed later, from the event loop; yielding gives that a
    // chance to happen before the fixture is taken down.
    wxYield();
}

// The page with the program's bitmaps, on screen; held there for a screenshot when
// BELLWIG_SHOT_SECONDS is set.
TEST_F(JurnalTest, PageOnScreenWithItsBitmaps)
{
    // The page from SetUp was built before the bitmaps were copied, so it is removed here and a
    // new one is made once the files are in place.
    DestroyPage();
    const wxString bitmaps = GetResourcesDir() + "bitmaps";
    // wxPATH_MKDIR_FULL creates missing parent directories and accepts a directory that is already
    // there.
    ASSERT_TRUE(wxFileName::Mkdir(bitmaps, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxDir source(BELLWIG_SOURCE_DIR "/resources/bitmaps");
    ASSERT_TRUE(source.IsOpened());
    wxString name;
    for (bool more = source.GetFirst(&name, "*.png", wxDIR_FILES); more; more = source.GetNext(&name))
        ASSERT_TRUE(wxCopyFile(source.GetNameWithSep() + name, GetBitmapsDir() + name));
    m_page = NewPage();
    for (wxWindowID id : {wxID_NEW, wxID_EDIT, wxID_DELETE, wxID_PRINT})
        EXPECT_NE(dynamic_cast<wxBitmapButton*>(m_page->FindWindow(id)), nullptr) << id;
    EXPECT_NE(dynamic_cast<wxBitmapButton*>(m_page->GetSlideButton()), nullptr);

    m_frame->SetSize(1200, 700);
    ShowFrame();
    SelectRow(3);
    EXPECT_GT(List()->GetCountPerPage(), 0);
    const char* seconds = std::getenv("BELLWIG_SHOT_SECONDS");
    // Ten rounds of 100 ms make a second, so a value of 5 gives 50 rounds. An unset variable or a
    // text that is no number gives 0, and an ordinary run does not wait. The yield in each round
    // keeps the window painted.
    const int wait = seconds ? std::atoi(seconds) * 10 : 0;
    for (int i = 0; i < wait; ++i)
    {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
} // namespace

TEST_F(JurnalTest, ToolkitTextsOnScreenComeFromTheCatalogs)
{
    // The GUI tests run in Russian: the search field's placeholder and the print preview's
    // controls must not show the toolkit's English.
    auto* search = dynamic_cast<wxSearchCtrl*>(m_page->FindWindow("searchCtrl"));
    // The control is looked up by the default name wxSearchCtrl gives itself, so a name set on the
    // field would stop the test here.
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetDescriptiveText(), wxString(L"Поиск"));
    const struct
    {
        const char* toolkit;
        const wchar_t* shown;
    } texts[] = {
        {"&Print...", L"&Печать..."},           {"&Close", L"&Закрыть"},   {"First page", L"Первая страница"},
        {"Last page", L"Последняя страница"},   {"Zoom In", L"Увеличить"}, {"Zoom Out", L"Уменьшить"},
        {"Page %d of %d", L"Страница %d из %d"}};
    // wxGetTranslation hands back the text it was given when the catalogs have no entry for it, so
    // a missing translation shows up here as the English string.
    for (const auto& text : texts)
        EXPECT_EQ(wxGetTranslation(text.toolkit), wxString(text.shown)) << text.toolkit;
}
