// Account balances and debt totals, recomputed from the opening amounts and the journal.
#include "dbengine/database.h"

#include "core/clock.h"

namespace
{
void ResetDebtTotals()
{
    for (int i = 0; i < g_BillTable->GetCount(); ++i)
    {
        TBill* bill = g_BillTable->GetItem(static_cast<unsigned int>(i));
        bill->DebetTotal = bill->DEBET;
        bill->CreditTotal = bill->CREDIT;
    }
}

// The article side of the four debt kinds; a missing article moves nothing.
void MoveDebt(const TOperation& op)
{
    switch (op.TYPE)
    {
        case OPER_BORROW:
            if (TBill* bill = g_BillTable->Find(op.SOURCE))
                bill->CreditTotal += op.SRCSUM;
            break;
        case OPER_LEND_RETURN:
            if (TBill* bill = g_BillTable->Find(op.SOURCE))
                bill->DebetTotal -= op.SRCSUM;
            break;
        case OPER_LEND:
            if (TBill* bill = g_BillTable->Find(op.DEST))
                bill->DebetTotal += op.DSTSUM;
            break;
        case OPER_BORROW_REPAY:
            if (TBill* bill = g_BillTable->Find(op.DEST))
                bill->CreditTotal -= op.DSTSUM;
            break;
        default:
            break;
    }
}

// The account side by the sign of the kind alone; a missing account moves nothing.
void MoveAccounts(const TOperation& op)
{
    if (op.TYPE <= 0)
    {
        if (TAccount* source = g_AccountTable->Find(op.SOURCE))
            source->Balance -= op.SRCSUM;
    }
    if (op.TYPE >= 0)
    {
        if (TAccount* dest = g_AccountTable->Find(op.DEST))
            dest->Balance += op.DSTSUM;
    }
}

// The last millisecond of today, local time.
wxDateTime EndOfToday()
{
    wxDateTime end = GetNow().ResetTime();
    end += wxDateSpan::Day();
    end -= wxTimeSpan::Milliseconds(1);
    return end;
}
} // namespace

bool RecalcBalances(const wxDateTime& date)
{
    for (int i = 0; i < g_AccountTable->GetCount(); ++i)
    {
        TAccount* account = g_AccountTable->GetItem(static_cast<unsigned int>(i));
        account->Balance = account->CREDIT;
    }
    ResetDebtTotals();
    const wxDateTime bound = date.IsValid() ? date : EndOfToday();
    for (int i = 0; i < g_OperationTable->GetCount(); ++i)
    {
        const TOperation& op = *g_OperationTable->GetItem(static_cast<unsigned int>(i));
        // An operation without a date lies before every bound.
        if (op.DATE.IsValid() && op.DATE.IsLaterThan(bound))
            continue;
        MoveAccounts(op);
        MoveDebt(op);
    }
    return true;
}

bool RecalcDebtTotals()
{
    ResetDebtTotals();
    for (int i = 0; i < g_OperationTable->GetCount(); ++i)
        MoveDebt(*g_OperationTable->GetItem(static_cast<unsigned int>(i)));
    return true;
}
