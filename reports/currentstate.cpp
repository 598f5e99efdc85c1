/*
 * Builds one two-column table with three sections: the account tree with its balances, the debtors
 * and the creditors. RecalcBalances runs first, because the later steps read the balances and
 * totals held in the records. Group sums go into a map of their own instead of the group records,
 * and the row builder looks them up there. The debts are collected in two TDebtList objects, which
 * sort and add up while they are filled.
 */
#include "reports/currentstate.h"

#include "core/clock.h"
#include "core/days.h"
#include "core/htmltext.h"
#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "reports/reporthtml.h"
#include "reports/reporttree.h"

#include <wx/intl.h>

#include <algorithm>
#include <unordered_map>

namespace
{
// Base-currency sums of the account groups (the root's included), keyed by UID.
using TGroupTotals = std::unordered_map<int32_t, int64_t>;

// Each account's balance is converted to the base currency once and then added to every group
// above it. The index operator starts a missing group at 0; a group with no accounts below it gets
// no entry at all.
TGroupTotals SumGroups()
{
    TGroupTotals totals;
    for (int i = 0; i < g_AccountTable->GetCount(); ++i)
    {
        const TAccount& account = *g_AccountTable->GetItem(static_cast<unsigned int>(i));
        if (account.UID <= 0)
            continue;
        const int64_t balance = ToBaseHundredths(account.Balance, account.MONEY);
        ForEachAncestor(*g_AccountTable, account,
                        [&](TAccount& group)
                        { totals[group.UID] = AddHundredths(totals[group.UID], balance); });
    }
    return totals;
}

void AddAccountStateRows(wxArrayString& rows, size_t insertAt, int groupUid, int level, int expand,
                         const TGroupTotals& totals)
{
    // An account shows its own balance in its own currency, a group its sum from the map. A group
    // without an entry shows 0, and an account whose currency is not found gets the empty format.
    auto amounts = [&totals](const TAccount& account) -> std::vector<wxString>
    {
        if (account.UID > 0)
        {
            const TMoney* money = FindMoney(account.MONEY);
            return {FormatMoney(account.Balance, money ? money->FORMATSTR : wxString())};
        }
        const auto total = totals.find(account.UID);
        return {FormatMoney(total == totals.end() ? 0 : total->second, wxString())};
    };
    AddTreeRows(*g_AccountTable, rows, insertAt, groupUid, level, expand, amounts,
                [](const TAccount&) { return false; });
}

// One list of the debts: the rows in the order of their text (equal rows in table order) and their sum.
struct TDebtList
{
    std::vector<wxString> rows;
    // The sum is in hundredths, like the amounts added to it.
    int64_t sum = 0;

    void Add(const wxString& name, int64_t amount)
    {
        const wxString row = "<tr><td align=\"left\">&nbsp;&nbsp;" + EscapeHtml(name) +
                             "</td><td align=\"right\">" + EscapeHtml(FormatMoney(amount, wxString())) +
                             "</td></tr>\n";
        // The binary search relies on the rows being sorted already, so rows may enter the list
        // only through here. All rows begin with the same markup, so the escaped name decides the
        // order, and the amount's text matters only between equal names.
        rows.insert(std::upper_bound(rows.begin(), rows.end(), row), row);
        sum = AddHundredths(sum, amount);
    }
    // The total stands above the rows, so this is called only after the last Add.
    wxString Html() const
    {
        wxString html = ReportGroupRow(0, _(L"Всего"), {FormatMoney(sum, wxString())});
        for (const wxString& row : rows)
            html += row;
        return html;
    }
};

wxString SectionHeader(const wxString& left, const wxString& right)
{
    return "<tr>" + ReportHeaderCell("align='left'", EscapeHtml(left)) +
           ReportHeaderCell("align='right'", EscapeHtml(right)) + "</tr>";
}

// Two cells, to match the two columns of the table.
const char* const kSpacerRow = "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>";
} // namespace

wxString ReportCurrentState(wxDateTime date, int expand)
{
    if (!date.IsValid())
        date = GetNow().ResetTime();
    RecalcBalances(date);

    wxArrayString rows;
    // The map is a temporary that lives until this call returns, which is long enough for the
    // reference the row builder keeps to it.
    AddAccountStateRows(rows, 0, 0, 0, expand, SumGroups());
    TDebtList debtors, creditors;
    for (int i = 0; i < GetBillCount(); ++i)
    {
        const TBill& bill = *GetBill(i);
        // The two tests are independent: an article with both totals above zero appears in both
        // lists, and one with neither above zero in none.
        if (bill.DebetTotal > 0)
            debtors.Add(bill.NAME, bill.DebetTotal);
        if (bill.CreditTotal > 0)
            creditors.Add(bill.NAME, bill.CreditTotal);
    }

    // The heading's message begins with a Latin T, the title's with a Cyrillic one.
    return ReportHead(_(L"Текущее положение дел")) +
           "<table border='0'><tr><td align='center' colspan='2' nowrap><font size='+2'>" +
           EscapeHtml(_(L"Tекущее положение дел")) + "<br>" + FormatDay(date) + "</font></td></tr>" +
           kSpacerRow + SectionHeader(_(L"Счета"), _(L"Остаток")) + JoinRows(rows) + kSpacerRow +
           SectionHeader(_(L"Должники"), _(L"Сумма")) + debtors.Html() + kSpacerRow +
           SectionHeader(_(L"Кредиторы"), _(L"Сумма")) + creditors.Html() + ReportTail();
}
