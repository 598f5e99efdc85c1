// CBalanceLedger: what the journal moves on every account and article, kept up to date as operations
// are written, so that the balances of today need no walk of the journal.
//
// The ledger follows the operations as the journal table last loaded or wrote them: it listens to the
// table (see CJournalListener). Operations dated up to the pivot (the end of the day on which the ledger
// was built) or without a date are summed per account and per article; later ones are kept one by one.
// So every bound from the pivot on is answered from the sums and the few later operations; a bound
// before the pivot is not (the caller walks the journal). A journal in which two operations share a UID
// cannot be followed by UID: Build then fails and the ledger stays empty.
//
// The move rules (ForEachMove) are the single statement of what an operation does to balances and debt
// totals; the walk of the journal and the ledger both use them.
#pragma once

#include "dbengine/tables/operationtable.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

enum TMoveSide
{
    MOVE_BALANCE, // TAccount::Balance of the account
    MOVE_DEBET,   // TBill::DebetTotal of the article
    MOVE_CREDIT   // TBill::CreditTotal of the article
};

// Calls sink(side, uid, amount) for every amount the operation adds to a working field. Op is TOperation
// or anything with its TYPE, SOURCE, DEST, SRCSUM and DSTSUM. The account side goes by the sign of the
// kind alone (a transfer moves both accounts); the four debt kinds also move their article.
template <class Op, class Sink> void ForEachMove(const Op& op, Sink sink)
{
    if (op.TYPE <= 0)
        sink(MOVE_BALANCE, op.SOURCE, -op.SRCSUM);
    if (op.TYPE >= 0)
        sink(MOVE_BALANCE, op.DEST, op.DSTSUM);
    switch (op.TYPE)
    {
        case OPER_BORROW:
            sink(MOVE_CREDIT, op.SOURCE, op.SRCSUM);
            break;
        case OPER_LEND_RETURN:
            sink(MOVE_DEBET, op.SOURCE, -op.SRCSUM);
            break;
        case OPER_LEND:
            sink(MOVE_DEBET, op.DEST, op.DSTSUM);
            break;
        case OPER_BORROW_REPAY:
            sink(MOVE_CREDIT, op.DEST, -op.DSTSUM);
            break;
        default:
            break;
    }
}

class CBalanceLedger : public CJournalListener
{
public:
    // What the ledger keeps of one operation.
    struct TEntry
    {
        int32_t UID;
        int32_t TYPE;
        int32_t SOURCE;
        int32_t DEST;
        int64_t SRCSUM;
        int64_t DSTSUM;
        int64_t moment; // OperationMoment
    };

    // Starts over from every record of the journal; false (ledger empty) when two share a UID.
    bool Build(const COperationTable& journal, int64_t pivot);
    bool IsBuilt() const { return m_Built; }
    void Drop();
    int64_t GetPivot() const { return m_Pivot; }

    // The sum of what the operations up to the pivot (and those without a date) add to `side` of `uid`.
    int64_t PastSum(TMoveSide side, int32_t uid) const;
    // The operations dated after the pivot, in no particular order.
    const std::vector<TEntry>& GetLater() const { return m_Later; }

    // CJournalListener
    void OperationWritten(const TOperation& op) override;
    void OperationRemoved(const TOperation& op) override;
    void JournalLoaded() override { Drop(); }

private:
    static TEntry EntryOf(const TOperation& op);
    void Count(const TEntry& entry, int sign);
    std::vector<TEntry>::iterator FindEntry(int32_t uid);

    bool m_Built = false;
    int64_t m_Pivot = 0;
    std::vector<TEntry> m_Entries; // every counted operation, by UID
    std::vector<TEntry> m_Later;   // those dated after the pivot
    std::unordered_map<int32_t, int64_t> m_Past[3];
};

// The facade's ledger over the open journal (dropped when the database closes).
CBalanceLedger& GetBalanceLedger();
