// Every row colour the lists paint reads on its row's background (4.5:1), whatever the theme: CTest
// runs this program once more under GTK_THEME=Adwaita:dark (app.dark_theme), where the journal's
// default expense black and transfer blue would stand on a dark grey.
#include "tests/app/app_fixture.h"

#include "core/contrast.h"
#include "pages/debtpage.h"
#include "pages/moneypage.h"
#include "pages/page_jurnal.h"
#include "pages/panel_jurnal.h"
#include "tests/support/facade_records.h"

#include <wx/listctrl.h>

#include <string>

namespace
{
// Checks contrast by resolving the colours a row is painted with and comparing their ratio with
// the readable minimum. An unset text or background colour falls back to the list's own before
// measuring, so each check sees the pair on screen. The parameterised test starts the program,
// sets the journal colours, adds rows straight to the database, then refreshes the journal, debt
// and currency pages in turn and walks their lists. The row counts asserted before the loops keep
// an empty list from passing unnoticed.
TRgb RgbOf(const wxColour& colour)
{
    return TRgb{colour.Red(), colour.Green(), colour.Blue()};
}

// The colour `attr` gives, else the list's own.
wxColour TextOf(const wxListCtrl* list, const wxColour& colour)
{
    return colour.IsOk() ? colour : list->GetForegroundColour();
}
wxColour BackgroundOf(const wxListCtrl* list, const wxColour& colour)
{
    return colour.IsOk() ? colour : list->GetBackgroundColour();
}

void ExpectReadable(const wxListCtrl* list, const wxColour& text, const wxColour& background,
                    const wxString& what)
{
    const double ratio = ContrastRatio(RgbOf(TextOf(list, text)), RgbOf(BackgroundOf(list, background)));
    EXPECT_GE(ratio, kReadableContrast)
        << what << ": " << TextOf(list, text).GetAsString(wxC2S_HTML_SYNTAX) << " on "
        << BackgroundOf(list, background).GetAsString(wxC2S_HTML_SYNTAX);
}

bool DarkThemeAsked()
{
    wxString theme;
    // An unset variable ends the test at the first operand. Lower() makes the match ignore case,
    // so "Adwaita:dark" and "Adwaita-Dark" both count.
    return wxGetEnv("GTK_THEME", &theme) && theme.Lower().Contains("dark");
}

// The parameter is the word "default" or an HTML colour. AddRows reads accounts and adds records,
// so the database must be open, which means calling it after Start.
class DarkTheme : public AppTest, public testing::WithParamInterface<const char*>
{
protected:
    // Two rows of each journal kind (a plain and a shaded one) and a lent and a borrowed debt.
    static void AddRows()
    {
        // Zeros mark places not filled yet. The bound n < 2 keeps the writes inside the array, and
        // the check on accounts[1] below fails when fewer than two accounts have a positive UID.
        int accounts[2] = {0, 0};
        for (int i = 0, n = 0; i < GetAccountCount() && n < 2; ++i)
            if (GetAccount(i)->UID > 0)
                accounts[n++] = GetAccount(i)->UID;
        ASSERT_GT(accounts[1], 0);
        // One bill carries all three flags so that it can be the source of the income, the target
        // of the expense and the other side of both debts.
        const int client = AddTestBill(false, L"Client", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE, 0)->UID;
        const wxDateTime day = Now().GetDateOnly();
        // Two passes over five kinds give the 10 journal rows expected below; the lend and borrow
        // rows make up the 4 debt operations.
        for (int i = 0; i < 2; ++i)
        {
            AddTestOperation(OPER_INCOME, day, client, accounts[0], 100, 100, wxString());
            AddTestOperation(OPER_EXPENSE, day, accounts[0], client, 100, 100, wxString());
            AddTestOperation(OPER_TRANSFER, day, accounts[0], accounts[1], 100, 100, wxString());
            AddTestOperation(OPER_LEND, day, accounts[0], client, 100, 100, wxString());
            AddTestOperation(OPER_BORROW, day, client, accounts[0], 100, 100, wxString());
        }
    }
};
} // namespace

// The journal's default colours and a user's colours that stand out on neither a light nor a dark list.
TEST_P(DarkTheme, EveryPaintedRowColourReadsOnItsRow)
{
    WriteQuietConfig();
    ASSERT_TRUE(Start());
    const std::string colours = GetParam();
    // "default" is a marker, not a colour, and leaves the options untouched. Any other value goes
    // to all three options before the pages are refreshed.
    if (colours != "default")
        for (int option : {OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR,
                           OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR})
            COptions::SetString(option, colours);
    AddRows();

    auto* jurnal = static_cast<CPageJurnal*>(Frame()->GetPage(appFrame::PAGE_JOURNAL));
    jurnal->RefreshData();
    wxListCtrl* list = jurnal->GetJurnal()->GetList();
    // Without this check a theme that failed to load would leave a light list, and the dark run
    // would pass without having tested anything dark.
    if (DarkThemeAsked()) // the theme took: the list is dark
    {
        EXPECT_LT(RelativeLuminance(RgbOf(list->GetBackgroundColour())), 0.2)
            << list->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX);
    }
    ASSERT_EQ(jurnal->GetJurnal()->GetRowCount(), 10);
    for (long row = 0; row < jurnal->GetJurnal()->GetRowCount(); ++row)
    {
        const wxItemAttr* attr = jurnal->GetJurnal()->GetRowAttr(row);
        ASSERT_NE(attr, nullptr);
        ExpectReadable(list, attr->GetTextColour(), attr->GetBackgroundColour(),
                       wxString::Format("journal row %ld", row));
    }

    auto* debts = static_cast<CPageDebt*>(Frame()->GetPage(appFrame::PAGE_DEBTS));
    debts->RefreshData();
    ASSERT_EQ(debts->GetClients()->GetItemCount(), 1);
    // The operations list depends on the chosen client, so the row is selected and the selection
    // event is also sent by hand, with the index and source object filled in.
    debts->GetClients()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, debts->GetClients()->GetId());
    selected.m_itemIndex = 0;
    selected.SetEventObject(debts->GetClients());
    debts->GetClients()->GetEventHandler()->ProcessEvent(selected);
    wxListCtrl* operations = debts->GetOperations();
    // Two lent and two borrowed; the income and expense rows of the same client do not belong
    // here.
    ASSERT_EQ(operations->GetItemCount(), 4);
    for (long row = 0; row < operations->GetItemCount(); ++row)
        ExpectReadable(operations, operations->GetItemTextColour(row),
                       operations->GetItemBackgroundColour(row), wxString::Format("debt row %ld", row));

    auto* money = static_cast<CPageMoney*>(Frame()->GetPage(appFrame::PAGE_MONEY));
    money->RefreshData();
    ASSERT_GT(money->GetList()->GetItemCount(), 0);
    for (long row = 0; row < money->GetList()->GetItemCount(); ++row)
        ExpectReadable(money->GetList(), money->GetList()->GetItemTextColour(row),
                       money->GetList()->GetItemBackgroundColour(row),
                       wxString::Format("currency row %ld", row));
}

INSTANTIATE_TEST_SUITE_P(Colours, DarkTheme, testing::Values("default", "#FFFF00", "#404040"),
                         [](const testing::TestParamInfo<const char*>& info)
                         {
                             const std::string name = info.param;
                             // Test names may not contain '#', so "#FFFF00" becomes "FFFF00".
                             return name == "default" ? name : name.substr(1);
                         });
