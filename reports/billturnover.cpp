#include "reports/billturnover.h"

#include "dbengine/database.h"

namespace
{
bool InPeriod(const wxDateTime& date, const wxDateTime& from, const wxDateTime& to)
{
    return date.IsValid() && !date.IsEarlierThan(from) && !date.IsLaterThan(to);
}

// Adds an article's totals to every group above it up to the root; a damaged GROUP chain ends the walk.
void AddToGroups(const TBill& article)
{
    int group = article.GROUP;
    for (int steps = 0; steps <= GetBillCount(); ++steps)
    {
        TBill* parent = FindBill(group);
        if (!parent || parent == &article)
            return;
        parent->DebetTotal += article.DebetTotal;
        parent->CreditTotal += article.CreditTotal;
        if (parent->UID == 0)
            return;
        group = parent->GROUP;
    }
}
} // namespace

void SumBillTurnover(const wxDateTime& from, const wxDateTime& to)
{
    for (int i = 0; i < GetBillCount(); ++i)
    {
        TBill* bill = GetBill(i);
        bill->DebetTotal = 0;
        bill->CreditTotal = 0;
    }
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation* op = GetOperation(i);
        if (op->TYPE == 0 || !InPeriod(op->DATE, from, to))
            continue;
        if (op->TYPE > 0)
        {
            if (TBill* bill = FindBill(op->SOURCE))
                bill->DebetTotal += op->SRCSUM;
        }
        else if (TBill* bill = FindBill(op->DEST))
            bill->CreditTotal += op->DSTSUM;
    }
    for (int i = 0; i < GetBillCount(); ++i)
    {
        const TBill* bill = GetBill(i);
        if (bill->UID > 0)
            AddToGroups(*bill);
    }
}

wxString ReportBillTurnover(wxDateTime from, wxDateTime to, const wxString&, int)
{
    SumBillTurnover(from, to);
    return wxString();
}
