/*
 * Works out the turnover in the account records themselves and then prints them as an HTML table.
 * Reset puts every record at its CREDIT, AddOperations books the journal through SpanOf and Move,
 * and SumGroups adds the accounts' figures to the groups above them. The passes must run in this
 * order, since each builds on the fields the one before it left.
 */
#include "reports/accountturnover.h"

#include "core/htmltext.h"
#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "reports/reporthtml.h"
#include "reports/reporttree.h"

#include <wx/intl.h>

namespace
{
enum class Span
{
    Before, // the opening balance
    Within, // the period's turnover
    After   // ignored
};

// The period is half open: an operation exactly at `from` is Within, one exactly at `to` is After.
// The validity tests come first because the comparisons need valid dates.
Span SpanOf(const wxDateTime& date, const wxDateTime& from, const wxDateTime& to)
{
    if (!date.IsValid())
        return Span::Before;
    if (!from.IsValid() || !to.IsValid())
        return Span::After;
    if (date.IsEarlierThan(from))
        return Span::Before;
    return date.IsEarlierThan(to) ? Span::Within : Span::After;
}

// Balance and EndBalance both start at CREDIT, so Move can add to each on its own. Without this
// pass a second report would add to the sums of the first.
void Reset()
{
    for (int i = 0; i < g_AccountTable->GetCount(); ++i)
    {
        TAccount* account = g_AccountTable->GetItem(static_cast<unsigned int>(i));
        account->Balance = account->CREDIT;
        account->EndBalance = account->CREDIT;
        account->PeriodIncome = 0;
        account->PeriodExpense = 0;
    }
}

// Money leaving (sign -1) or entering (sign 1) `account`.
void Move(TAccount* account, int64_t amount, int sign, Span span)
{
    if (account == nullptr || span == Span::After)
        return;
    const int64_t signedAmount = sign < 0 ? -amount : amount;
    // With CREDIT 10000, an income of 2000 before the period and an expense of 500 within it give
    // Balance 12000, PeriodExpense 500 and EndBalance 11500. PeriodExpense takes the amount
    // without the sign, so it grows with spending.
    if (span == Span::Before)
        account->Balance = AddHundredths(account->Balance, signedAmount);
    else if (sign < 0)
        account->PeriodExpense = AddHundredths(account->PeriodExpense, amount);
    else
        account->PeriodIncome = AddHundredths(account->PeriodIncome, amount);
    account->EndBalance = AddHundredths(account->EndBalance, signedAmount);
}

void AddOperations(const wxDateTime& from, const wxDateTime& to)
{
    for (int i = 0; i < g_OperationTable->GetCount(); ++i)
    {
        const TOperation& op = *g_OperationTable->GetItem(static_cast<unsigned int>(i));
        const Span span = SpanOf(op.DATE, from, to);
        // A transfer, type 0, passes both tests and moves money on both sides, each with its own
        // sum. For the other types the opposite end is an article, so its UID must not be looked
        // up among the accounts.
        if (op.TYPE <= 0)
            Move(g_AccountTable->Find(op.SOURCE), op.SRCSUM, -1, span);
        if (op.TYPE >= 0)
            Move(g_AccountTable->Find(op.DEST), op.DSTSUM, 1, span);
    }
}

void SumGroups()
{
    for (int i = 0; i < g_AccountTable->GetCount(); ++i)
    {
        const TAccount& account = *g_AccountTable->GetItem(static_cast<unsigned int>(i));
        // Groups are skipped as sources: they receive the accounts' sums here, and passing those
        // on again would count the money twice.
        if (account.UID <= 0)
            continue;
        const int64_t balance = ToBaseHundredths(account.Balance, account.MONEY);
        const int64_t income = ToBaseHundredths(account.PeriodIncome, account.MONEY);
        const int64_t expense = ToBaseHundredths(account.PeriodExpense, account.MONEY);
        const int64_t end = ToBaseHundredths(account.EndBalance, account.MONEY);
        ForEachAncestor(*g_AccountTable, account,
                        [&](TAccount& group)
                        {
                            group.Balance = AddHundredths(group.Balance, balance);
                            group.PeriodIncome = AddHundredths(group.PeriodIncome, income);
                            group.PeriodExpense = AddHundredths(group.PeriodExpense, expense);
                            group.EndBalance = AddHundredths(group.EndBalance, end);
                        });
    }
}

// An account's figures in its own currency, a group's in the base currency.
std::vector<wxString> Amounts(const TAccount& account)
{
    // A currency that is not found leaves the format empty, as for a group.
    const TMoney* money = account.UID > 0 ? FindMoney(account.MONEY) : nullptr;
    const wxString format = money ? money->FORMATSTR : wxString();
    return {FormatMoney(account.Balance, format), FormatMoney(account.PeriodIncome, format),
            FormatMoney(account.PeriodExpense, format), FormatMoney(account.EndBalance, format)};
}

void AddAccountTurnoverRows(wxArrayString& rows, size_t insertAt, int groupUid, int level, int expand)
{
    // The last argument passes over no row, so accounts without movement are listed too.
    AddTreeRows(*g_AccountTable, rows, insertAt, groupUid, level, expand, Amounts,
                [](const TAccount&) { return false; });
}

wxString Header()
{
    // Three cells span both header rows and one spans two columns, which gives five columns: the
    // name, then the four figures in the order of Amounts. The titles with a line break are not
    // escaped, or the tag would show as text.
    const wxString spanned = "align='center' rowspan='2'";
    return "<tr>" + ReportHeaderCell(spanned, EscapeHtml(_(L"Счета"))) +
           ReportHeaderCell(spanned, _(L"Остаток<br>на начало")) +
           ReportHeaderCell("align='center' colspan='2'", EscapeHtml(_(L"Обороты за период"))) +
           ReportHeaderCell(spanned, _(L"Остаток<br>на конец")) + "</tr><tr>" +
           ReportHeaderCell("align='center'", EscapeHtml(_(L"Приход"))) +
           ReportHeaderCell("align='center'", EscapeHtml(_(L"Расход"))) + "</tr>";
}
} // namespace

wxString ReportAccountTurnover(wxDateTime from, wxDateTime to, const wxString& caption, int expand)
{
    Reset();
    AddOperations(from, to);
    SumGroups();
    wxArrayString rows;
    AddAccountTurnoverRows(rows, 0, 0, 0, expand);

    const wxString title = _(L"Обороты по счетам");
    return ReportHead(title) + "<font size='+2'>" + EscapeHtml(title) + "<br>" + EscapeHtml(caption) +
           "</font><br><br><table border='1' cellspacing='1' cellpadding='5'>" + Header() + JoinRows(rows) +
           ReportTail();
}
