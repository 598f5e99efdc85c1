/*
 * Sums the journal into the article records and prints the articles that had a turnover.
 * SumBillTurnover clears the totals, books the period's operations on their articles and then
 * passes each article's totals up to its groups. ReportBillTurnover runs it first, because the row
 * builder and NoTurnover read those totals.
 */
#include "reports/billturnover.h"

#include "core/htmltext.h"
#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "reports/reporthtml.h"
#include "reports/reporttree.h"

#include <wx/intl.h>

namespace
{
// An operation exactly at `to` still counts here. The validity tests stand first, so no comparison
// is made with an invalid date.
bool InPeriod(const wxDateTime& date, const wxDateTime& from, const wxDateTime& to)
{
    return date.IsValid() && from.IsValid() && to.IsValid() && !date.IsEarlierThan(from) &&
           !date.IsLaterThan(to);
}

void AddOperation(const TOperation& op)
{
    // The article is the end of the operation that is not an account: DEST when money is spent,
    // SOURCE when it comes in. Type 0 meets neither branch.
    if (op.TYPE < 0)
    {
        if (TBill* bill = g_BillTable->Find(op.DEST))
            bill->CreditTotal = AddHundredths(bill->CreditTotal, op.DSTSUM);
    }
    else if (op.TYPE > 0)
    {
        if (TBill* bill = g_BillTable->Find(op.SOURCE))
            bill->DebetTotal = AddHundredths(bill->DebetTotal, op.SRCSUM);
    }
}

// The order must match the header cells of ReportBillTurnover: income, then expense.
std::vector<wxString> Amounts(const TBill& bill)
{
    return {FormatMoney(bill.DebetTotal, wxString()), FormatMoney(bill.CreditTotal, wxString())};
}

bool NoTurnover(const TBill& bill)
{
    return bill.DebetTotal == 0 && bill.CreditTotal == 0;
}

void AddBillTurnoverRows(wxArrayString& rows, size_t insertAt, int groupUid, int level, int expand)
{
    AddTreeRows(*g_BillTable, rows, insertAt, groupUid, level, expand, Amounts, NoTurnover);
}
} // namespace

void SumBillTurnover(const wxDateTime& from, const wxDateTime& to)
{
    const int bills = g_BillTable->GetCount();
    for (int i = 0; i < bills; ++i)
    {
        TBill* bill = g_BillTable->GetItem(static_cast<unsigned int>(i));
        bill->DebetTotal = 0;
        bill->CreditTotal = 0;
    }
    const int operations = g_OperationTable->GetCount();
    for (int i = 0; i < operations; ++i)
    {
        const TOperation& op = *g_OperationTable->GetItem(static_cast<unsigned int>(i));
        if (InPeriod(op.DATE, from, to))
            AddOperation(op);
    }
    // This is a separate pass because the articles need their full sums before these are handed
    // up. An article with 300 in a group below the root adds 300 to the group and 300 to the root;
    // if the group were not skipped as a source, the root would get 600.
    for (int i = 0; i < bills; ++i)
    {
        const TBill& bill = *g_BillTable->GetItem(static_cast<unsigned int>(i));
        if (bill.UID <= 0)
            continue;
        ForEachAncestor(*g_BillTable, bill,
                        [&bill](TBill& group)
                        {
                            group.DebetTotal = AddHundredths(group.DebetTotal, bill.DebetTotal);
                            group.CreditTotal = AddHundredths(group.CreditTotal, bill.CreditTotal);
                        });
    }
}

wxString ReportBillTurnover(wxDateTime from, wxDateTime to, const wxString& caption, int expand)
{
    SumBillTurnover(from, to);
    wxArrayString rows;
    AddBillTurnoverRows(rows, 0, 0, 0, expand);

    const wxString title = _(L"Обороты по статьям");
    return ReportHead(title) + "<font size='+2'>" + EscapeHtml(title) + "<br>" + EscapeHtml(caption) +
           "</font><br><br><table border='1' cellspacing='1' cellpadding='4'><tr>" +
           ReportHeaderCell("align='left'", EscapeHtml(_(L"Статья"))) +
           ReportHeaderCell("align='right'", EscapeHtml(_(L"Приход"))) +
           ReportHeaderCell("align='right'", EscapeHtml(_(L"Расход"))) + "</tr>" + JoinRows(rows) +
           ReportTail();
}
