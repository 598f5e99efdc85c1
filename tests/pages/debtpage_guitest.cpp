// The debts page "Долги": the clients from the debt totals, the chosen client's operations, the add
// commands presetting the operation editor, the question before a delete, the layout settings and
// the escaped printout.
#include "pages/debtpage.h"

#include "core/moneyutils.h"
#include "dialogs/operdialog.h"
#include "gui/combotree.h"
#include "gui/listhelpers.h"
#include "tests/support/facade_records.h"
#include "tests/support/modal_script.h"
#include "tests/support/tree_fixture.h"

#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
// Positions of the debt kinds in the editor's kind choice.
const int POS_LEND = 4;
const int POS_LEND_RETURN = 5;
// The positions are zero-based, as wxChoice::GetSelection gives them; 6 lies between the lending
// and borrowing kinds and is not used here.
const int POS_BORROW = 7;
const int POS_BORROW_REPAY = 8;

class DebtPageTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        m_cash = AddAccount("Cash");
        // The editor offers an article for lending when it is a debt and expense article, for a
        // return when it is a debt and income article.
        m_ivan = AddBill(L"Иван", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
        m_petr = AddBill(L"Пётр", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
    }

    // Call it after the test has stored its settings and operations: LoadLayout and RefreshData
    // run here, and an operation added later needs another RefreshData. The sizer and the final
    // Layout give the page a real size inside the shown frame.
    void MakePage()
    {
        m_page = new CPageDebt(m_frame, wxID_ANY);
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(m_page, 1, wxEXPAND);
        m_page->LoadLayout();
        m_page->RefreshData();
        ShowFrame();
        m_frame->Layout();
    }

    wxListCtrl* Clients() const { return m_page->GetClients(); }
    wxListCtrl* Operations() const { return m_page->GetOperations(); }

    // The rows of a list, cells joined by "|".
    static std::vector<wxString> Rows(wxListCtrl* list)
    {
        std::vector<wxString> rows;
        for (int row = 0; row < list->GetItemCount(); ++row)
        {
            wxString text;
            // The bar goes before each column except the first, so three cells read "a|b|c" with
            // none at the ends.
            for (int column = 0; column < list->GetColumnCount(); ++column)
                text += (column ? "|" : "") + GetListItemText(list, row, column);
            rows.push_back(text);
        }
        return rows;
    }

    // Selects the row of `uid` as a click does: the state and the list's selection event.
    static void Select(wxListCtrl* list, int uid)
    {
        // Rows carry the article or operation id as item data, so the lookup does not depend on
        // sorting. The cast picks the FindItem overload that searches by data; a start of -1 means
        // from the top.
        const long row = list->FindItem(-1, static_cast<wxUIntPtr>(uid));
        // A fatal assertion here leaves Select and not the calling test, which goes on with the
        // old selection.
        ASSERT_GE(row, 0) << uid;
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
        event.m_itemIndex = row;
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }

    // Gives 0 when no row is selected, and the first selected row if there are several.
    static int SelectedUid(wxListCtrl* list)
    {
        const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        return row < 0 ? 0 : static_cast<int>(list->GetItemData(row));
    }

    // Sends the command straight to the page, without a button or menu behind it. The call is
    // synchronous: an editor it opens runs and closes inside it, so the dialog's script must be
    // set up beforehand.
    void Command(wxEventType type, wxWindowID id)
    {
        wxCommandEvent event(type, id);
        m_page->GetEventHandler()->ProcessEvent(event);
    }

    static wxString Money(int64_t amount) { return FormatMoney(amount, wxString()); }

    int m_cash = 0;
    int m_ivan = 0;
    int m_petr = 0;
    CPageDebt* m_page = nullptr;
};

// What the editor showed when it opened.
struct Preset
{
    // -2 marks a field that was not read. A choice without a selection gives -1 and a side with
    // nothing preset gives 0, so neither can be mistaken for an editor that did not open.
    int kind = -2;
    int source = -2;
    int dest = -2;
    wxDateTime date;
};

// Reads the editor's preset and cancels it.
void ReadPresetAndCancel(Preset* preset)
{
    // This just registers the callback; the editor opens later, inside Command. The callback keeps
    // the pointer, so the preset must live until that call returns.
    WhenModal<COperDialog>(
        [preset](COperDialog* d)
        {
            preset->kind = static_cast<wxChoice*>(d->FindWindow("kind"))->GetSelection();
            // Each side is a combo control whose popup holds the tree, and the chosen id is read
            // from that popup, not from the combo's text.
            auto tree = [d](const char* side) {
                return static_cast<CComboTree*>(
                    static_cast<wxComboCtrl*>(d->FindWindow(side))->GetPopupControl());
            };
            preset->source = tree("source")->GetSelectedId();
            preset->dest = tree("dest")->GetSelectedId();
            preset->date = static_cast<wxDatePickerCtrl*>(d->FindWindow("date"))->GetValue();
            ClickButton(d, wxID_CANCEL);
        });
}

TEST_F(DebtPageTest, ClientsComeFromTheDebtTotals)
{
    const int zina = AddBill(L"Зина", BILL_CREDIT);
    const int salary = AddBill(L"Зарплата", BILL_INCOME);
    // The first client is lent 50000 and returns 20000, which leaves 30000 owed to us. The second
    // lends us 12345 and has nothing repaid, so the whole sum is in the other column.
    AddOperation(OPER_LEND, Day(1), m_cash, m_ivan, 50000, 50000);
    AddOperation(OPER_LEND_RETURN, Day(5), m_ivan, m_cash, 20000, 20000);
    AddOperation(OPER_BORROW, Day(2), m_petr, m_cash, 12345, 12345);
    // Repaid in excess: both totals below zero, not a client.
    AddOperation(OPER_LEND, Day(1), m_cash, zina, 1000, 1000);
    AddOperation(OPER_LEND_RETURN, Day(2), zina, m_cash, 3000, 3000);
    // Plain income is no debt operation: its article must not appear as a client, nor its 70000 in
    // the totals.
    AddOperation(OPER_INCOME, Day(3), salary, m_cash, 70000, 70000);
    MakePage();

    EXPECT_EQ(Rows(Clients()), (std::vector<wxString>{wxString(L"Иван|") + Money(30000) + "|" + Money(0),
                                                      wxString(L"Пётр|") + Money(0) + "|" + Money(12345)}));
    EXPECT_EQ(StatusText(), wxString::Format(L"Всего клиентов: 2    нам должны: %s    мы должны: %s ",
                                             Money(30000), Money(12345)));
    EXPECT_EQ(Operations()->GetItemCount(), 0); // no client chosen yet
}

TEST_F(DebtPageTest, EmptyJournalListsNobody)
{
    MakePage();
    EXPECT_EQ(Clients()->GetItemCount(), 0);
    EXPECT_EQ(StatusText(),
              wxString::Format(L"Всего клиентов: 0    нам должны: %s    мы должны: %s ", Money(0), Money(0)));
}

TEST_F(DebtPageTest, ChosenClientShowsItsDebtOperationsByDate)
{
    // The rate is 90 for 1, so 500 on the wallet's side stands against 45000 on the client's, and
    // 1000 against 90000.
    const int dollars = AddMoney("Dollar", "USD", 90, 1, "$#.##");
    const int wallet = AddAccount("Wallet", dollars);
    // Added as days 20, 3 and 10, so the expected order 3, 10, 20 can't come from the order of
    // entry.
    AddOperation(OPER_BORROW_REPAY, Day(20), wallet, m_ivan, 500, 45000, "repay");
    AddOperation(OPER_LEND, Day(3), m_cash, m_ivan, 100000, 100000, "lend");
    AddOperation(OPER_BORROW, Day(10), m_ivan, wallet, 90000, 1000, "borrow");
    // The same client, but an ordinary income, so it must be left out of the list.
    AddOperation(OPER_INCOME, Day(4), m_ivan, m_cash, 700, 700, "not a debt");
    AddOperation(OPER_LEND, Day(5), m_cash, m_petr, 100, 100, "other client");
    MakePage();
    Select(Clients(), m_ivan);

    // The amount is the account's side in the account's currency: the source amount 500 for the
    // repayment from the wallet, the destination amount 1000 for the borrowing into it.
    EXPECT_EQ(Rows(Operations()),
              (std::vector<wxString>{
                  wxString(L"1|03.03.2024|Выдача кредита|") + FormatMoney(100000, "#.##") + "|lend",
                  wxString(L"2|10.03.2024|Получение кредита|") + FormatMoney(1000, "$#.##") + "|borrow",
                  wxString(L"3|20.03.2024|Погашение кредита|") + FormatMoney(500, "$#.##") + "|repay"}));
    // Borrowing is income-coloured, lending and repaying expense-coloured.
    // The settings' colours, readable on each row's background.
    for (const auto& [row, colour] : {std::pair<long, const char*>{1, "#FF0000"}, {0, "#000000"}})
        EXPECT_EQ(
            Operations()->GetItemTextColour(row),
            ReadableRowColour(Operations(), wxColour(colour), Operations()->GetItemBackgroundColour(row)))
            << row;

    // Choosing another client must replace the rows: one operation is expected, not four.
    Select(Clients(), m_petr);
    ASSERT_EQ(Operations()->GetItemCount(), 1);
    EXPECT_EQ(GetListItemText(Operations(), 0, 4), "other client");
}

TEST_F(DebtPageTest, AddCommandsPresetTheEditorKind)
{
    AddOperation(OPER_LEND, Day(1), m_cash, m_ivan, 500, 500);
    MakePage();
    // The client is selected once for all the cases, so each cancelled editor has to leave the
    // selection alone for the next case to work.
    Select(Clients(), m_ivan);
    struct Case
    {
        wxEventType type;
        const wchar_t* item; // label in the add menu; null for the add button
        int kind;
        // Money goes to the client when lending or repaying, so the client is the destination; for
        // a return or a borrowing it is the source.
        bool clientIsDest;
    };
    const Case cases[] = {
        {wxEVT_BUTTON, nullptr, POS_LEND_RETURN, false},
        {wxEVT_MENU, L"Выдача кредита", POS_LEND, true},
        {wxEVT_MENU, L"Возврат кредита", POS_LEND_RETURN, false},
        {wxEVT_MENU, L"Получение кредита", POS_BORROW, false},
        {wxEVT_MENU, L"Погашение кредита", POS_BORROW_REPAY, true},
    };
    for (const Case& c : cases)
    {
        const wxString what = c.item ? c.item : L"button";
        const int id = c.item ? m_page->GetAddMenu()->FindItem(c.item) : wxID_NEW;
        ASSERT_NE(id, wxNOT_FOUND) << what;
        Preset preset;
        ReadPresetAndCancel(&preset);
        Command(c.type, id);
        EXPECT_EQ(preset.kind, c.kind) << what;
        // The side that is not the client expects 0: the account is left for the user to choose.
        EXPECT_EQ(preset.source, c.clientIsDest ? 0 : m_ivan) << what;
        EXPECT_EQ(preset.dest, c.clientIsDest ? m_ivan : 0) << what;
        // The expected date is 15 March 2024, not the 1 March of the client's own operation.
        EXPECT_EQ(preset.date, Day(15)) << what;
    }
    EXPECT_EQ(GetOperationCount(), 1); // every one cancelled
    EXPECT_EQ(SelectedUid(Clients()), m_ivan);
}

TEST_F(DebtPageTest, AddWithoutClient)
{
    // The articles from SetUp exist, but without debt operations none of them is a client.
    MakePage();
    // No clients at all: the button offers a lending, a kind from the clients' menu that kind, with
    // nothing preset.
    const struct
    {
        wxEventType type;
        const wchar_t* item; // null for the add button
        int kind;
    } cases[] = {
        {wxEVT_BUTTON, nullptr, POS_LEND},
        {wxEVT_MENU, L"Выдача кредита", POS_LEND},
        {wxEVT_MENU, L"Возврат кредита", POS_LEND_RETURN},
        {wxEVT_MENU, L"Получение кредита", POS_BORROW},
        {wxEVT_MENU, L"Погашение кредита", POS_BORROW_REPAY},
    };
    for (const auto& c : cases)
    {
        const wxString what = c.item ? c.item : L"button";
        Preset preset;
        ReadPresetAndCancel(&preset);
        // A label missing from the menu would give wxNOT_FOUND and open no editor; the preset
        // would then stay at -2 and fail the checks below.
        Command(c.type, c.item ? m_page->GetAddMenu()->FindItem(c.item) : wxID_NEW);
        EXPECT_EQ(preset.kind, c.kind) << what;
        EXPECT_EQ(preset.source, 0) << what;
        EXPECT_EQ(preset.dest, 0) << what;
    }

    // Clients listed but none chosen: nothing opens (the script fails on any dialog), and the status
    // bar asks for a client.
    AddOperation(OPER_LEND, Day(1), m_cash, m_ivan, 500, 500);
    m_page->RefreshData();
    ASSERT_EQ(Clients()->GetItemCount(), 1);
    ModalScript script;
    for (wxEventType type : {wxEVT_BUTTON, wxEVT_MENU})
    {
        // Both commands expect the same message, so it is wiped before each one.
        m_frame->SetStatusText(wxEmptyString);
        Command(type, type == wxEVT_BUTTON ? wxID_NEW : m_page->GetAddMenu()->FindItem(L"Выдача кредита"));
        EXPECT_EQ(StatusText(), L"Выберите клиента в списке");
    }
    EXPECT_TRUE(script.GetShown().empty());
}

TEST_F(DebtPageTest, AddedReturnKeepsTheClientAndShowsTheOperation)
{
    AddOperation(OPER_LEND, Day(1), m_cash, m_ivan, 50000, 50000);
    MakePage();
    Select(Clients(), m_ivan);
    WhenModal<COperDialog>(
        [this](COperDialog* d)
        {
            // The client is already preset as the source of the return, so the account it is paid
            // into and the amount are what remains to fill in.
            static_cast<CComboTree*>(static_cast<wxComboCtrl*>(d->FindWindow("dest"))->GetPopupControl())
                ->SelectById(m_cash);
            // The field takes whole units while the journal counts hundredths: "200" is stored as
            // 20000, and 50000 - 20000 gives the 30000 checked below.
            static_cast<wxTextCtrl*>(d->FindWindow("amount"))->SetValue("200");
            ClickButton(d, wxID_OK);
            // A refused OK leaves the editor open, and its modal loop would hang the test, so the
            // dialog is ended by hand and the failure recorded.
            if (d->IsModal())
            {
                ADD_FAILURE() << "the editor refused the return";
                d->EndModal(wxID_CANCEL);
            }
        });
    Command(wxEVT_BUTTON, wxID_NEW);

    EXPECT_EQ(SelectedUid(Clients()), m_ivan);
    EXPECT_EQ(GetListItemText(Clients(), 0, 1), Money(30000));
    ASSERT_EQ(Operations()->GetItemCount(), 2);
    // The new operation is dated 15 March, after the lending of 1 March, so it is in the second
    // row.
    EXPECT_EQ(GetListItemText(Operations(), 1, 2), L"Возврат кредита");
    EXPECT_EQ(GetListItemText(Operations(), 1, 1), "15.03.2024");
}

TEST_F(DebtPageTest, DeleteAsksFirst)
{
    const int lend = AddOperation(OPER_LEND, Day(1), m_cash, m_ivan, 50000, 50000);
    const int back = AddOperation(OPER_LEND_RETURN, Day(2), m_ivan, m_cash, 20000, 20000);
    MakePage();
    Select(Clients(), m_ivan);
    Command(wxEVT_BUTTON, wxID_DELETE); // nothing selected: no question
    Select(Operations(), back);
    {
        // Each script lives in its own block, so its answers and the dialogs it has recorded don't
        // mix with those of the next.
        ModalScript script;
        script.Then(wxID_NO);
        Command(wxEVT_BUTTON, wxID_DELETE);
        ASSERT_EQ(script.GetShown().size(), 1u);
        EXPECT_EQ(script.GetShown()[0].text, L"Вы действительно хотите удалить операцию");
        EXPECT_EQ(script.GetShown()[0].caption, L"Удаление операции");
        // No is the default button, so a stray Enter keeps the operation.
        EXPECT_TRUE(script.GetShown()[0].style & wxNO_DEFAULT);
    }
    EXPECT_NE(FindOperation(back), nullptr);
    {
        ModalScript script;
        script.Then(wxID_YES);
        // The second attempt goes through the list's Delete key instead of the button, and must
        // ask the same question before deleting.
        wxListEvent key(wxEVT_LIST_KEY_DOWN, Operations()->GetId());
        key.m_code = WXK_DELETE;
        key.SetEventObject(Operations());
        Operations()->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(script.GetShown().size(), 1u);
    }
    EXPECT_EQ(FindOperation(back), nullptr);
    EXPECT_NE(FindOperation(lend), nullptr);
    // With the return of 20000 gone, the debt rises from 30000 back to the full 50000.
    EXPECT_EQ(GetListItemText(Clients(), 0, 1), Money(50000));
    EXPECT_EQ(Operations()->GetItemCount(), 1);
}

TEST_F(DebtPageTest, ADeleteThatCannotBeWrittenIsReportedAndKeepsTheOperation)
{
    const int lend = AddOperation(OPER_LEND, Day(1), m_cash, m_ivan, 50000, 50000);
    MakePage();
    Select(Clients(), m_ivan);
    Select(Operations(), lend);
    // Done after the page has loaded, so the operation is still listed and selectable when the
    // write fails.
    HideRowFromFile("operation.table", lend);
    ModalScript script;
    // Yes answers the question, OK closes the error message that follows it.
    script.Then(wxID_YES).Then(wxID_OK);
    Command(wxEVT_BUTTON, wxID_DELETE);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].text, L"Не удалось удалить операцию");
    EXPECT_NE(FindOperation(lend), nullptr);
    EXPECT_EQ(Operations()->GetItemCount(), 1);
}

TEST_F(DebtPageTest, LayoutGoesThroughTheSettings)
{
    // Stored before MakePage, because LoadLayout applies the widths there.
    COptions::SetInt(OPT_PAGE_DEBT_COLUMN_CLIENT, 150);
    COptions::SetInt(OPT_PAGE_DEBT_COLUMN_REMARK, 222);
    MakePage();
    EXPECT_EQ(Clients()->GetColumnWidth(0), 150);
    EXPECT_EQ(Operations()->GetColumnWidth(4), 222);
    // Saving is checked on other columns than loading, so the values stored above can't make these
    // checks pass.
    Clients()->SetColumnWidth(2, 66);
    Operations()->SetColumnWidth(0, 44);
    EXPECT_TRUE(m_page->SaveLayout());
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_DEBT_COLUMN_CREDIT), 66);
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_DEBT_COLUMN_NUM), 44);
    // The panel's width depends on the frame's layout, so it is checked for being positive and not
    // for an exact number.
    EXPECT_GT(COptions::GetInt(OPT_PAGE_DEBT_PANEL_WIDTH), 0);
}

TEST_F(DebtPageTest, PrintoutEscapesNamesAndRemarks)
{
    TBill* bill = FindBill(m_ivan);
    bill->NAME = "A&B <i>";
    ASSERT_TRUE(UpdateBill(bill));
    AddOperation(OPER_LEND, Day(1), m_cash, m_ivan, 50000, 50000, "<script>x</script>");
    AddOperation(OPER_BORROW, Day(2), m_petr, m_cash, 100, 100);
    MakePage();

    // With no client chosen the printout is the list of clients; once one is selected, the same
    // call gives that client's statement.
    const wxString list = m_page->BuildPrintHtml();
    EXPECT_TRUE(list.StartsWith(L"<html><head></head><body><h2 align='center'>Должники и кредиторы</h2>"));
    EXPECT_TRUE(list.EndsWith("</table></body></html>"));
    EXPECT_NE(list.Find("<tr><td>&nbsp;&nbsp;A&amp;B &lt;i&gt;</td>"), wxNOT_FOUND) << list;
    EXPECT_EQ(list.Find("<i>"), wxNOT_FOUND);
    // The totals row adds up each column by itself: 50000 owed to us and 100 owed by us, with no
    // netting between them.
    EXPECT_NE(list.Find(L"<tr><th align='left'>Итого:</th><th align='right'>" + Money(50000) +
                        "</th><th align='right'>" + Money(100) + "</th></tr>"),
              wxNOT_FOUND)
        << list;

    Select(Clients(), m_ivan);
    const wxString statement = m_page->BuildPrintHtml();
    EXPECT_NE(statement.Find(L"<tr><th>Клиент: A&amp;B &lt;i&gt;</th>"), wxNOT_FOUND) << statement;
    // The remark is the last cell of its row, hence the closing row tag right after it.
    EXPECT_NE(statement.Find("<td align='left'>&lt;script&gt;x&lt;/script&gt;</td></tr>"), wxNOT_FOUND)
        << statement;
    EXPECT_EQ(statement.Find("<script>"), wxNOT_FOUND);
}

TEST_F(DebtPageTest, PrintoutEscapesAmountsAndRulesItsHeadings)
{
    // The base currency's pattern is the user's own text: it shows as it stands in every amount.
    TMoney* base = GetBaseMoney();
    // The text around "#.##" is copied into the amount, so 50000 becomes "500.00 <b>&" and must be
    // escaped like a name or a remark.
    base->FORMATSTR = "#.## <b>&";
    ASSERT_TRUE(UpdateMoney(base));
    AddOperation(OPER_LEND, Day(1), m_cash, m_ivan, 50000, 50000);
    MakePage();
    const wxString shown = "500.00 &lt;b&gt;&amp;";
    // Taken before the selection below, since BuildPrintHtml switches to the statement as soon as
    // a client is chosen.
    const wxString list = m_page->BuildPrintHtml();
    Select(Clients(), m_ivan);
    const wxString statement = m_page->BuildPrintHtml();
    for (const wxString& html : {list, statement})
    {
        EXPECT_NE(html.Find(shown), wxNOT_FOUND) << html;
        EXPECT_EQ(html.Find("<b>"), wxNOT_FOUND) << html;
        // Bold captions over a rule; underlined ones print as heavy bars.
        EXPECT_EQ(html.Find("<u>"), wxNOT_FOUND) << html;
        // The heading row must be followed at once by a row with one cell across the columns,
        // which holds the rule.
        EXPECT_NE(html.Find("</th></tr><tr><td colspan="), wxNOT_FOUND) << html;
    }
    EXPECT_NE(list.Find(L"<tr><th align='left'>Клиент</th><th align='right'>Нам должны</th>"), wxNOT_FOUND);
    // The statement has five columns, number, date, kind, amount and remark, so the rule has to
    // span 5.
    EXPECT_NE(statement.Find("<tr><td colspan='5'><hr></td></tr>"), wxNOT_FOUND);
}
} // namespace
