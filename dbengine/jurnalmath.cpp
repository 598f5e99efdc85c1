/*
 * Adds operations into journal totals and finds an operation's account side and amount. The sign
 * of TYPE decides which fields are read, and zero, a transfer, goes through TransferInBase.
 */
#include "dbengine/jurnalmath.h"

#include "core/exchange.h"
#include "core/moneyutils.h"

void TJurnalTotals::Add(const TOperation& op)
{
    ++count;
    if (op.TYPE > 0)
        income += static_cast<double>(op.SRCSUM);
    else if (op.TYPE < 0)
        expense += static_cast<double>(op.DSTSUM);
    else
        transfer += TransferInBase(op);
}

double TransferInBase(const TOperation& op)
{
    const TAccount* source = FindAccount(op.SOURCE);
    const TAccount* dest = FindAccount(op.DEST);
    // A missing source account counts as base currency too, so this side wins even when both
    // qualify.
    if (!source || source->MONEY == 0)
        return static_cast<double>(op.SRCSUM);
    if (!dest || dest->MONEY == 0)
        return static_cast<double>(op.DSTSUM);
    const TMoney* money = FindMoney(source->MONEY);
    // Both accounts are in other currencies here; a missing currency record falls back to rate
    // 1.0.
    return ToBaseHundredths(op.SRCSUM, money ? money->Rate : 1.0);
}

bool IsDebtClient(const TBill& bill)
{
    return bill.DebetTotal > 0 || bill.CreditTotal > 0;
}

bool IsClientOperation(const TOperation& op, int client)
{
    // Kinds -1, 0 and 1 never match: for client 7, TYPE -2 needs DEST 7 and TYPE 2 needs SOURCE 7.
    return (op.TYPE < -1 && op.DEST == client) || (op.TYPE > 1 && op.SOURCE == client);
}

int AccountSideUid(const TOperation& op)
{
    return op.TYPE > 0 ? op.DEST : op.SOURCE;
}

int64_t AccountSideSum(const TOperation& op)
{
    return op.TYPE > 0 ? op.DSTSUM : op.SRCSUM;
}

wxString FormatAccountAmount(int accountUid, int64_t amount)
{
    const TAccount* account = FindAccount(accountUid);
    const TMoney* money = account ? FindMoney(account->MONEY) : nullptr;
    return FormatMoney(amount, money ? money->FORMATSTR : wxString());
}
