// The currencies page "Валюты" over the default database: the list and its status line, add / edit /
// delete with their refusals, the keys of the list, the column widths and the printout.
#include "core/options.h"
#include "dialogs/moneydialog.h"
#include "gui/listhelpers.h"
#include "gui/statustext.h"
#include "pages/moneypage.h"
#include "tests/support/modal_script.h"
#include "tests/support/print_preview.h"
#include "tests/support/tree_fixture.h"

#include <algorithm>
#include <vector>
#include <wx/listctrl.h>
#include <wx/numformatter.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
// Drives the page through the events its list and buttons would send, then checks the list, the
// stored currencies and the status line.
class MoneyPageTest : public TreeDbTest
{
protected:
    CPageMoney* MakePage()
    {
        auto* page = new CPageMoney(m_frame, wxID_ANY);
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(page, 1, wxEXPAND);
        page->LoadLayout();
        page->RefreshData();
        ShowFrame();
        m_frame->Layout();
        return page;
    }

    static wxString Cell(CPageMoney* page, int row, int column)
    {
        return GetListItemText(page->GetList(), row, column);
    }

    // The uid is kept as item data, so a currency is found wherever sorting has put it. The result
    // is -1 if it is not listed, which the delete test uses as its proof of removal.
    static int RowOf(CPageMoney* page, int uid)
    {
        return static_cast<int>(page->GetList()->FindItem(-1, static_cast<wxUIntPtr>(uid)));
    }

    // The currency must be in the list. The last argument is the mask, so only the selected bit
    // changes and the focus is left alone.
    static void Select(CPageMoney* page, int uid)
    {
        page->GetList()->SetItemState(RowOf(page, uid), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    // Gives -1 if no row is selected.
    static int SelectedRow(CPageMoney* page)
    {
        return static_cast<int>(page->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    }

    // A key pressed in the list, as the list reports it.
    static void PressKey(CPageMoney* page, int key)
    {
        wxListEvent event(wxEVT_LIST_KEY_DOWN, page->GetList()->GetId());
        event.m_code = key;
        event.SetEventObject(page->GetList());
        page->GetList()->GetEventHandler()->ProcessEvent(event);
    }

    // Sends the event to the page and not to the button, so the page's handler runs whether or not
    // the button is enabled.
    static void Click(CPageMoney* page, wxWindowID id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        page->GetEventHandler()->ProcessEvent(click);
    }

    // Types a new currency into the editor and confirms it.
    static void FillNew(const wxString& name, const wxString& code, const wxString& rateB)
    {
        // Has to be called before the action that opens the editor, since that action returns only
        // once the dialog is closed. The strings are captured by value because the lambda runs
        // after FillNew has returned. The first rate field is left as the editor offers it.
        WhenModal<TMoneyDialog>(
            [name, code, rateB](TMoneyDialog* d)
            {
                static_cast<wxTextCtrl*>(d->FindWindow("name"))->SetValue(name);
                static_cast<wxTextCtrl*>(d->FindWindow("code"))->SetValue(code);
                static_cast<wxTextCtrl*>(d->FindWindow("rateB"))->SetValue(rateB);
                ClickButton(d, wxID_OK);
            });
    }
};
} // namespace

TEST_F(MoneyPageTest, DefaultDatabaseShowsTheBaseCurrencyInRedWithoutRate)
{
    auto* page = MakePage();
    const TMoney* base = GetBaseMoney();
    ASSERT_NE(base, nullptr);
    wxListCtrl* list = page->GetList();
    EXPECT_EQ(list->GetName(), "ID_LISTCTRL");
    ASSERT_EQ(list->GetItemCount(), 1);
    // The base currency has uid 0, which the delete test relies on as well.
    EXPECT_EQ(list->GetItemData(0), 0u);
    EXPECT_EQ(Cell(page, 0, 0), base->NAME);
    EXPECT_EQ(Cell(page, 0, 1), base->CODE);
    EXPECT_EQ(Cell(page, 0, 2), base->FORMATSTR);
    // A rate is given against the base currency, so the base itself has an empty cell.
    EXPECT_EQ(Cell(page, 0, 3), "");
    // The row's red is adjusted for the list, so the expected colour goes through the same helper
    // instead of being compared with plain red.
    EXPECT_EQ(list->GetItemTextColour(0), ReadableRowColour(list, *wxRED));
    EXPECT_EQ(StatusText(), wxString::Format(L"Всего валют: 1, основная валюта: %s", base->NAME));

    const wxString titles[] = {L"Наименование", L"Обозначение", L"Формат", L"Курс"};
    for (int i = 0; i < 4; ++i)
    {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(i, column);
        EXPECT_EQ(column.GetText(), titles[i]);
    }
}

TEST_F(MoneyPageTest, RowsAreSortedByNameWithTheirRates)
{
    // Added out of alphabetical order, so the check below cannot pass on insertion order.
    const int euro = AddMoney("Euro", "EUR", 1, 28.5);
    const int dollar = AddMoney("Dollar", "USD", 90, 1);
    AddMoney("Zloty", "PLN", 2, 1);
    auto* page = MakePage();
    ASSERT_EQ(page->GetList()->GetItemCount(), 4);
    // Case-sensitive, by character codes: "Zloty" after "Euro" whatever the base currency is called.
    std::vector<wxString> expected = {"Dollar", "Euro", "Zloty", GetBaseMoney()->NAME};
    // The base currency's name is taken from the database and not fixed here, so the expected
    // order is computed with wxString's own comparison.
    std::sort(expected.begin(), expected.end());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Cell(page, row, 0), expected[row]);
    // "%g" in the interface language's decimal mark (a comma in Russian).
    EXPECT_EQ(Cell(page, RowOf(page, euro), 3),
              wxString("1 : 28") + wxNumberFormatter::GetDecimalSeparator() + "5");
    // Both sides of the rate are shown as stored, not reduced to a rate for one unit.
    EXPECT_EQ(Cell(page, RowOf(page, dollar), 3), "90 : 1");
    EXPECT_NE(page->GetList()->GetItemTextColour(RowOf(page, euro)),
              ReadableRowColour(page->GetList(), *wxRED));
    EXPECT_TRUE(StatusText().StartsWith(L"Всего валют: 4, "));
}

TEST_F(MoneyPageTest, AddSelectsTheNewRowAndCancelRestoresTheStatus)
{
    AddMoney("Euro", "EUR", 1, 28.5);
    auto* page = MakePage();

    // Insert in the list opens the editor for a new currency.
    FillNew("Baht", "THB", "2");
    // The key press runs the editor to its end, so the new row can be checked at once: the base,
    // Euro and Baht make three.
    PressKey(page, WXK_INSERT);
    ASSERT_EQ(page->GetList()->GetItemCount(), 3);
    EXPECT_EQ(Cell(page, 0, 0), "Baht");
    // The list is sorted anew after adding, and the selection has to land on the new currency,
    // here the first row.
    EXPECT_EQ(SelectedRow(page), 0);
    EXPECT_EQ(Cell(page, 0, 3), "1 : 2");

    // A foreign text is put in the status line, so the last check shows that cancelling writes the
    // page's own text again and does not merely leave it there.
    ShowStatusText(m_frame, "something else");
    WhenModal<TMoneyDialog>([](TMoneyDialog* d) { ClickButton(d, wxID_CANCEL); });
    Click(page, wxID_NEW);
    EXPECT_EQ(page->GetList()->GetItemCount(), 3);
    EXPECT_TRUE(StatusText().StartsWith(L"Всего валют: 3, "));
}

TEST_F(MoneyPageTest, EditChangesTheSelectedCurrencyOnly)
{
    const int euro = AddMoney("Euro", "EUR", 1, 28.5);
    auto* page = MakePage();
    // Without a selection nothing opens (a dialog would fail the script).
    {
        // The inner block ends this script before the next step prepares its own answer for the
        // editor.
        ModalScript none;
        Click(page, wxID_EDIT);
        EXPECT_TRUE(none.GetShown().empty());
    }
    Select(page, euro);
    WhenModal<TMoneyDialog>(
        [](TMoneyDialog* d)
        {
            EXPECT_EQ(static_cast<wxTextCtrl*>(d->FindWindow("name"))->GetValue(), "Euro");
            // The new name sorts ahead of the other row, so the edited currency changes its place.
            // The checks below thus cover the move as well as the stored name, the rate and the
            // selection that follows it.
            static_cast<wxTextCtrl*>(d->FindWindow("name"))->SetValue("Aureus");
            static_cast<wxTextCtrl*>(d->FindWindow("rateB"))->SetValue("30");
            ClickButton(d, wxID_OK);
        });
    Click(page, wxID_EDIT);
    EXPECT_EQ(FindMoney(euro)->NAME, "Aureus");
    EXPECT_EQ(Cell(page, 0, 0), "Aureus");
    EXPECT_EQ(Cell(page, 0, 3), "1 : 30");
    EXPECT_EQ(SelectedRow(page), 0);
}

TEST_F(MoneyPageTest, DeleteRefusesTheBaseAndUsedCurrenciesAndAsksForOthers)
{
    const int used = AddMoney("Dollar", "USD", 90, 1);
    // One account in this currency is enough to make it undeletable.
    AddAccount("Dollars", used);
    const int spare = AddMoney("Euro", "EUR", 1, 28.5);
    auto* page = MakePage();

    // One attempt to delete: the selected currency, the button pressed, the expected message and
    // whether the currency is gone afterwards. An answer of wxID_OK also marks a refusal, which
    // has a different caption from the question.
    struct Case
    {
        int uid;
        int answer;
        const wchar_t* message;
        bool deleted;
    };
    // The order matters: the refused question for the spare currency must come before the
    // confirmed one, as the last case removes it for good.
    const Case cases[] = {
        {0, wxID_OK, L"Это основная валюта.\nЕё невозможно удалить.", false},
        {used, wxID_OK, L"Невозможно удалить выбранную валюту.\nОна используется в одном из счетов.", false},
        {spare, wxID_NO, L"Вы действительно хотите удалить валюту 'Euro'?", false},
        {spare, wxID_YES, L"Вы действительно хотите удалить валюту 'Euro'?", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.uid);
        Select(page, c.uid);
        // A fresh script for each case, so the count of one shown dialog below belongs to this key
        // press alone. The answer is queued before the key, because the dialog opens and closes
        // inside PressKey.
        ModalScript script;
        script.Then(c.answer);
        PressKey(page, WXK_DELETE);
        ASSERT_EQ(script.GetShown().size(), 1u);
        EXPECT_EQ(script.GetShown()[0].text, wxString(c.message));
        if (c.answer == wxID_OK)
            EXPECT_EQ(script.GetShown()[0].caption, wxString(L"Невозможно удалить..."));
        else
            EXPECT_EQ(script.GetShown()[0].caption, wxString(L"Удаление валюты"));
        // Storage and list are checked separately, so a row left behind or a currency removed only
        // from view would be noticed.
        EXPECT_EQ(FindMoney(c.uid) == nullptr, c.deleted);
        EXPECT_EQ(RowOf(page, c.uid) < 0, c.deleted);
    }
    // The base, Dollar and Euro were three; one confirmed deletion leaves two.
    EXPECT_EQ(GetMoneyCount(), 2);
}

TEST_F(MoneyPageTest, ColumnWidthsGoThroughTheSettings)
{
    auto* page = MakePage();
    EXPECT_EQ(page->GetList()->GetColumnWidth(0), 175);
    const int options[] = {OPT_PAGE_MONEY_COLUMN_NAME, OPT_PAGE_MONEY_COLUMN_CODE,
                           OPT_PAGE_MONEY_COLUMN_FORMAT, OPT_PAGE_MONEY_COLUMN_EXCH};
    // The widths 50, 60, 70 and 80 all differ, so two options swapped between columns would be
    // caught.
    for (int i = 0; i < 4; ++i)
        page->GetList()->SetColumnWidth(i, 50 + 10 * i);
    ASSERT_TRUE(page->SaveLayout());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(COptions::GetInt(options[i]), 50 + 10 * i);
    // The other direction: a changed setting must reach the column through LoadLayout, without a
    // new page.
    COptions::SetInt(OPT_PAGE_MONEY_COLUMN_EXCH, 120);
    ASSERT_TRUE(page->LoadLayout());
    EXPECT_EQ(page->GetList()->GetColumnWidth(3), 120);
}

TEST_F(MoneyPageTest, PrintoutListsEveryCurrencyEscaped)
{
    // Name, code and format each carry markup characters, since each goes into its own cell and
    // needs its own escaping.
    AddMoney(L"R&D <coin>", "<b>", 1, 28.5, "#<i>");
    auto* page = MakePage();
    const wxString html = page->BuildPrintHtml();
    EXPECT_TRUE(html.StartsWith(L"<html><head></head><body><h2 align='center'>Список валют</h2>"));
    // The printed heading of the second column is shorter than the one in the list, so the two
    // sets of titles are not interchangeable.
    EXPECT_TRUE(html.Contains(L"<tr><th>Наименование</th><th>Код</th><th>Формат</th><th>Курс</th></tr>"));
    EXPECT_TRUE(html.Contains(wxString("<tr><td>R&amp;D &lt;coin&gt;</td><td>&lt;b&gt;</td><td align='right'>"
                                       "#&lt;i&gt;</td><td align='right'>1 : 28") +
                              wxNumberFormatter::GetDecimalSeparator() + "5</td></tr>"));
    const TMoney* base = GetBaseMoney();
    EXPECT_TRUE(html.Contains("<tr><td>" + base->NAME + "</td>"));
    // The base currency's empty rate still gets its cell, which keeps the columns of the table
    // aligned.
    EXPECT_TRUE(html.Contains("<td align='right'></td></tr>"));
    EXPECT_FALSE(html.Contains("<coin>"));
    EXPECT_TRUE(html.EndsWith("</table></body></html>"));

    // The print button opens the preview.
    Click(page, wxID_PRINT);
    wxPreviewFrame* preview = WaitForPreviewFrame();
    ASSERT_NE(preview, nullptr);
    preview->Close(true);
    wxYield();
}
