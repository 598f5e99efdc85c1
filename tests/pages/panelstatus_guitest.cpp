// The balance side panel: the account tree with base-currency group totals, today's cut-off, the
// debtors and creditors lists and the shown lists remembered.
#include "pages/panel_status.h"

#include "tests/support/jurnal_fixture.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{
// The same index selects a list in GetList and its heading button in GetHeader.
enum
{
    ACCOUNTS = 0,
    DEBTORS = 1,
    CREDITORS = 2
};

class PanelStatusTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        // Created as the frame's child, so the frame deletes it. LoadLayout comes last, once the
        // panel has its place in the sizer.
        m_panel = new CPanelStatus(m_frame, -1, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        m_panel->LoadLayout();
    }

    wxListCtrl* List(int index) const { return m_panel->GetList(index); }
    wxString Cell(int index, long row, int column) const { return List(index)->GetItemText(row, column); }
    // A row without a font of its own may return an invalid one, which counts as not bold.
    bool IsBold(int index, long row) const
    {
        const wxFont font = List(index)->GetItemFont(row);
        return font.IsOk() && font.GetWeight() == wxFONTWEIGHT_BOLD;
    }
    // The event starts at the button and carries it as its source, so the panel can tell which
    // heading was pressed.
    void PressHeader(int index)
    {
        wxButton* button = m_panel->GetHeader(index);
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    CPanelStatus* m_panel = nullptr;
};

TEST_F(PanelStatusTest, GroupTotalIsInTheBaseCurrencyAndAccountsInTheirOwn)
{
    // Two base units for one euro: the 10.00 EUR below count as 20.00, so the group shows 100.00 +
    // 20.00 = 120.00, and the heading adds the ungrouped 0.50 to reach 120.50.
    const int euro = AddMoney(L"Евро", "EUR", 2, 1, "#.## EUR");
    const int wallets = AddAccountGroup(L"Кошельки");
    const int cash = AddAccount(L"Наличные", 0, wallets, 10000);
    AddAccount(L"Евро наличные", euro, wallets, 1000);
    const int empty = AddAccountGroup(L"Пустая");
    AddAccount(L"Счёт", 0, 0, 50);
    // Tomorrow's income counts from tomorrow on.
    AddOperation(OPER_INCOME, Day(16), AddBill(L"Зарплата", BILL_INCOME), cash, 7700, 7700);

    m_panel->UpdateBalances();
    ASSERT_EQ(List(ACCOUNTS)->GetItemCount(), 5);
    // A uid of 0 means that the row's item data is not checked. The four leading spaces in a name
    // show that the account lies inside the group above it.
    struct Row
    {
        const wchar_t* name;
        const wchar_t* amount;
        bool bold;
        int uid;
    };
    const Row rows[] = {
        {L"Кошельки", L"120.00", true, wallets},
        {L"    Евро наличные", L"10.00 EUR", false, 0},
        {L"    Наличные", L"100.00", false, cash},
        {L"Пустая", L"0.00", true, empty},
        {L"Счёт", L"0.50", false, 0},
    };
    for (long row = 0; row < 5; ++row)
    {
        EXPECT_EQ(Cell(ACCOUNTS, row, 0), rows[row].name) << row;
        EXPECT_EQ(Cell(ACCOUNTS, row, 1), rows[row].amount) << row;
        EXPECT_EQ(IsBold(ACCOUNTS, row), rows[row].bold) << row;
        if (rows[row].uid != 0)
        {
            EXPECT_EQ(static_cast<int>(List(ACCOUNTS)->GetItemData(row)), rows[row].uid) << row;
        }
    }
    EXPECT_EQ(m_panel->GetHeader(ACCOUNTS)->GetLabel(), L"Остаток на счетах  -  120.50");

    // Moves today to the 16th, so the income of 77.00 now counts: the account goes from 100.00 to
    // 177.00 and its group from 120.00 to 197.00.
    SetNowForTesting(Day(16, 9));
    m_panel->UpdateBalances();
    EXPECT_EQ(Cell(ACCOUNTS, 2, 1), L"177.00");
    EXPECT_EQ(Cell(ACCOUNTS, 0, 1), L"197.00");
}

TEST_F(PanelStatusTest, GroupTotalsAreCutTowardZero)
{
    // The amounts are chosen so that cutting each account by itself would show: 1.13 and 111.87
    // hundredths would become 1 + 111 = 112, or 1.12. The fractions must therefore survive until
    // the group is summed.
    const int euro = AddMoney(L"Евро", "EUR", 1.13, 1);
    const int group = AddAccountGroup(L"Группа");
    AddAccount(L"Евро", euro, group, 1);
    AddAccount(L"Евро 2", euro, group, 99);
    m_panel->UpdateBalances();
    // 1 x 1.13 + 99 x 1.13 = 113 hundredths, which floating point lands just beside.
    EXPECT_EQ(Cell(ACCOUNTS, 0, 1), L"1.13");
}

// A refill of the journal for another period changes no balance: the lists stay as they are (the
// selection with them); a changed balance, and a list emptied meanwhile, are filled anew.
TEST_F(PanelStatusTest, AnUpdateWithTheSameBalancesKeepsTheRows)
{
    const int cash = AddAccount(L"Наличные", 0, 0, 10000);
    const int food = AddBill(L"Еда", BILL_EXPENSE);
    m_panel->UpdateBalances();
    ASSERT_EQ(List(ACCOUNTS)->GetItemCount(), 1);
    // The selection serves as the marker: rows filled anew would lose it, while kept rows still
    // have it after the second update.
    List(ACCOUNTS)->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

    m_panel->UpdateBalances();
    EXPECT_EQ(List(ACCOUNTS)->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    EXPECT_EQ(Cell(ACCOUNTS, 0, 1), L"100.00");

    // Dated before today, so it counts at once: 100.00 - 25.00 = 75.00.
    AddOperation(OPER_EXPENSE, Day(14), cash, food, 2500, 2500);
    m_panel->UpdateBalances();
    ASSERT_EQ(List(ACCOUNTS)->GetItemCount(), 1);
    EXPECT_EQ(Cell(ACCOUNTS, 0, 1), L"75.00");
    EXPECT_EQ(m_panel->GetHeader(ACCOUNTS)->GetLabel(), L"Остаток на счетах  -  75.00");

    // The balances are the same as at the last update but the rows are gone. Comparing balances
    // alone would leave the list empty here.
    m_panel->ReleaseRows();
    m_panel->UpdateBalances();
    ASSERT_EQ(List(ACCOUNTS)->GetItemCount(), 1);
    EXPECT_EQ(Cell(ACCOUNTS, 0, 1), L"75.00");
}

TEST_F(PanelStatusTest, DebtorsAndCreditorsAreSortedByName)
{
    const int cash = AddAccount(L"Наличные", 0, 0, 100000);
    // The clients are added in reverse alphabetical order, so sorted rows cannot come from the
    // order of creation.
    const int yakov = AddBill(L"Яков", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
    const int boris = AddBill(L"Борис", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
    const int anna = AddBill(L"Анна", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
    AddOperation(OPER_LEND, Day(1), cash, yakov, 3000, 3000);
    AddOperation(OPER_LEND, Day(2), cash, boris, 2000, 2000);
    AddOperation(OPER_LEND, Day(2), cash, anna, 1000, 1000);
    AddOperation(OPER_LEND_RETURN, Day(3), anna, cash, 1000, 1000); // settled: not listed
    // This client also owes 30.00. The two directions are not set off against each other, so the
    // name appears in both lists.
    AddOperation(OPER_BORROW, Day(4), yakov, cash, 50000, 50000);
    AddOperation(OPER_BORROW, Day(4), anna, cash, 25050, 25050);
    // Repaying 0.50 of the 250.50 leaves 250.00; with the other 500.00 the heading shows 750.00.
    AddOperation(OPER_BORROW_REPAY, Day(5), cash, anna, 50, 50);

    m_panel->UpdateBalances();
    ASSERT_EQ(List(DEBTORS)->GetItemCount(), 2);
    EXPECT_EQ(Cell(DEBTORS, 0, 0), L"Борис");
    EXPECT_EQ(Cell(DEBTORS, 0, 1), L"20.00");
    EXPECT_EQ(static_cast<int>(List(DEBTORS)->GetItemData(0)), boris);
    EXPECT_EQ(Cell(DEBTORS, 1, 0), L"Яков");
    EXPECT_EQ(m_panel->GetHeader(DEBTORS)->GetLabel(), L"Нам должны  -  50.00");

    ASSERT_EQ(List(CREDITORS)->GetItemCount(), 2);
    EXPECT_EQ(Cell(CREDITORS, 0, 0), L"Анна");
    EXPECT_EQ(Cell(CREDITORS, 0, 1), L"250.00");
    EXPECT_EQ(Cell(CREDITORS, 1, 0), L"Яков");
    EXPECT_EQ(m_panel->GetHeader(CREDITORS)->GetLabel(), L"Мы должны  -  750.00");
}

TEST_F(PanelStatusTest, NoDebtsGiveEmptyListsAndZeroHeaders)
{
    m_panel->UpdateBalances();
    EXPECT_EQ(List(ACCOUNTS)->GetItemCount(), 0);
    EXPECT_EQ(List(DEBTORS)->GetItemCount(), 0);
    // With no amounts to show, the amount column takes no width at all.
    EXPECT_EQ(List(DEBTORS)->GetColumnWidth(1), 0);
    EXPECT_EQ(m_panel->GetHeader(ACCOUNTS)->GetLabel(), L"Остаток на счетах  -  0.00");
    EXPECT_EQ(m_panel->GetHeader(DEBTORS)->GetLabel(), L"Нам должны  -  0.00");
    EXPECT_EQ(m_panel->GetHeader(CREDITORS)->GetLabel(), L"Мы должны  -  0.00");
}

TEST_F(PanelStatusTest, HiddenListsAreRemembered)
{
    PressHeader(CREDITORS);
    EXPECT_FALSE(List(CREDITORS)->IsShown());
    EXPECT_TRUE(List(DEBTORS)->IsShown());
    // The pressed state reaches the settings only here: 0 for a hidden list, 1 for a shown one.
    m_panel->SaveLayout();
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_JURNAL_STATUS_CREDITOR), 0);
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_JURNAL_STATUS_DEBETOR), 1);

    // A second panel starts from the settings alone, so a hidden list in it proves that the state
    // was stored and read back.
    auto* again = new CPanelStatus(m_frame);
    again->LoadLayout();
    EXPECT_FALSE(again->GetList(CREDITORS)->IsShown());
    EXPECT_TRUE(again->GetList(ACCOUNTS)->IsShown());
    again->Destroy();

    // A second press on the same heading brings the list back.
    PressHeader(CREDITORS);
    EXPECT_TRUE(List(CREDITORS)->IsShown());
}

TEST_F(PanelStatusTest, NameColumnFillsTheWidthLeftByTheAmounts)
{
    AddAccount(L"Наличные", 0, 0, 123456);
    ShowFrame();
    m_panel->UpdateBalances();
    // The resize comes after the balances are filled in, so the name column has to follow a
    // changed width. The yield lets the pending size events run before measuring.
    m_frame->SetSize(700, 500);
    wxYield();
    wxListCtrl* list = List(ACCOUNTS);
    EXPECT_GT(list->GetColumnWidth(1), 0);
    // Both columns together stay 15 pixels short of the client width: with 600 pixels and amounts
    // of 80, the names get 505.
    EXPECT_EQ(list->GetColumnWidth(0), list->GetClientSize().GetWidth() - list->GetColumnWidth(1) - 15);
}
} // namespace
