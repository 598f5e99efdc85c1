// Journal and debt arithmetic that the pages show: the journal's totals line, which debt operations belong
// to a client, and an amount in its account's currency. REQUIRES: the database is open.
#pragma once

#include "dbengine/database.h"

#include <cstdint>

// The sums of the journal's totals line, in hundredths of the base currency: income is the SRCSUM of the
// positive kinds, expense the DSTSUM of the negative kinds, as stored; a transfer counts at its base worth.
struct TJurnalTotals
{
    int count = 0;
    double income = 0;
    double expense = 0;
    double transfer = 0;

    void Add(const TOperation& op);
};

// The base-currency worth of a transfer: the side in the base currency as it stands, else the source
// amount at its currency's rate.
double TransferInBase(const TOperation& op);

// A debt article with money owed either way (its debt totals must be current: RecalcDebtTotals).
bool IsDebtClient(const TBill& bill);
// Whether `op` is a debt operation (lending, borrowing and their repayment) of the article `client`.
bool IsClientOperation(const TOperation& op, int client);

// The account of an operation's account side (the destination of a positive kind, the source of a negative
// kind and of a transfer), and the amount on that side.
int AccountSideUid(const TOperation& op);
int64_t AccountSideSum(const TOperation& op);

// `amount` in the pattern of the currency of account `accountUid`; the base pattern for a missing account.
wxString FormatAccountAmount(int accountUid, int64_t amount);
