// Account balances and debt totals, recomputed from the opening amounts and the journal.
//
// The journal's part comes from the balance ledger (balanceledger.h) when the bound lies at or after its
// pivot, the end of the day it was built: its sums hold what every operation up to the pivot moves, and
// the few later operations are added one by one. An earlier bound walks the whole journal. Both give
// exactly the sums of the walk, since whole numbers add up the same in any order.
#include "dbengine/database.h"

#include "core/clock.h"
#include "core/days.h"
#include "dbengine/balanceledger.h"

namespace
{
CBalanceLedger g_Ledger;

// Adds one move to the working field it names; a missing record moves nothing.
void ApplyMove(TMoveSide side, int32_t uid, int64_t amount)
{
    if (side == MOVE_BALANCE)
    {
        if (TAccount* account = g_AccountTable->Find(uid))
            account->Balance += amount;
        return;
    }
    if (TBill* bill = g_BillTable->Find(uid))
        (side == MOVE_DEBET ? bill->DebetTotal : bill->CreditTotal) += amount;
}

void ApplyDebtMove(TMoveSide side, int32_t uid, int64_t amount)
{
    if (side != MOVE_BALANCE)
        ApplyMove(side, uid, amount);
}

void ResetDebtTotals()
{
    for (int i = 0; i < g_BillTable->GetCount(); ++i)
    {
        TBill* bill = g_BillTable->GetItem(static_cast<unsigned int>(i));
        bill->DebetTotal = bill->DEBET;
        bill->CreditTotal = bill->CREDIT;
    }
}

void ResetBalances()
{
    for (int i = 0; i < g_AccountTable->GetCount(); ++i)
    {
        TAccount* account = g_AccountTable->GetItem(static_cast<unsigned int>(i));
        account->Balance = account->CREDIT;
    }
}

void AddPastDebts()
{
    for (int i = 0; i < g_BillTable->GetCount(); ++i)
    {
        TBill* bill = g_BillTable->GetItem(static_cast<unsigned int>(i));
        bill->DebetTotal += g_Ledger.PastSum(MOVE_DEBET, bill->UID);
        bill->CreditTotal += g_Ledger.PastSum(MOVE_CREDIT, bill->UID);
    }
}

// The ledger, built on first use; false when it cannot answer for this bound.
bool LedgerCovers(int64_t bound)
{
    if (!g_Ledger.IsBuilt() && !g_Ledger.Build(*g_OperationTable, DayEnd(GetNow()).GetValue().GetValue()))
        return false;
    return bound >= g_Ledger.GetPivot();
}
} // namespace

CBalanceLedger& GetBalanceLedger()
{
    return g_Ledger;
}

bool RecalcBalances(const wxDateTime& date)
{
    ResetBalances();
    ResetDebtTotals();
    const int64_t bound = (date.IsValid() ? date : DayEnd(GetNow())).GetValue().GetValue();
    if (LedgerCovers(bound))
    {
        for (int i = 0; i < g_AccountTable->GetCount(); ++i)
        {
            TAccount* account = g_AccountTable->GetItem(static_cast<unsigned int>(i));
            account->Balance += g_Ledger.PastSum(MOVE_BALANCE, account->UID);
        }
        AddPastDebts();
        for (const CBalanceLedger::TEntry& later : g_Ledger.GetLater())
        {
            if (later.moment <= bound)
                ForEachMove(later, ApplyMove);
        }
        return true;
    }
    for (int i = 0; i < g_OperationTable->GetCount(); ++i)
    {
        const TOperation& op = *g_OperationTable->GetItem(static_cast<unsigned int>(i));
        // An operation without a date lies before every bound.
        if (OperationMoment(op) <= bound)
            ForEachMove(op, ApplyMove);
    }
    return true;
}

bool RecalcDebtTotals()
{
    ResetDebtTotals();
    if (LedgerCovers(INT64_MAX))
    {
        AddPastDebts();
        for (const CBalanceLedger::TEntry& later : g_Ledger.GetLater())
            ForEachMove(later, ApplyDebtMove);
        return true;
    }
    for (int i = 0; i < g_OperationTable->GetCount(); ++i)
        ForEachMove(*g_OperationTable->GetItem(static_cast<unsigned int>(i)), ApplyDebtMove);
    return true;
}
