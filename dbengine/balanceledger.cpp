/*
 * Keeps a compact copy of each journal operation in a vector sorted by UID and adds its moves
 * either to running sums or to a list, split at the pivot. A later write or removal finds the
 * stored copy, takes back what it had counted and, for a write, counts the new values. Until Build
 * has succeeded, both listener calls do nothing.
 */
#include "dbengine/balanceledger.h"

#include "dbengine/dstable/dstable_pageblock.h"

#include <algorithm>
#include <climits>

CBalanceLedger::TEntry CBalanceLedger::EntryOf(const TOperation& op)
{
    return TEntry{op.UID, op.TYPE, op.SOURCE, op.DEST, op.SRCSUM, op.DSTSUM, OperationMoment(op)};
}

bool CBalanceLedger::Build(const COperationTable& journal, int64_t pivot)
{
    Drop();
    m_Pivot = pivot;
    // The max keeps a negative count from turning into a huge size_t.
    dstable::ReserveForFill(m_Entries, static_cast<size_t>(std::max(0, journal.GetCount())));
    for (int i = 0; i < journal.GetCount(); ++i)
    {
        const TEntry entry = EntryOf(*journal.GetItem(static_cast<unsigned int>(i)));
        // A UID lower than the one before is refused as well, so m_Entries ends up in the strict
        // order that FindEntry's binary search relies on.
        if (!m_Entries.empty() && m_Entries.back().UID >= entry.UID)
        {
            Drop(); // two operations of one UID: changes could not be told apart
            return false;
        }
        m_Entries.push_back(entry);
        Count(entry, 1);
    }
    m_Built = true;
    return true;
}

void CBalanceLedger::Drop()
{
    m_Built = false;
    // Swapping with a temporary gives the memory back, which clear() would not.
    std::vector<TEntry>().swap(m_Entries);
    m_Later.clear();
    for (auto& sums : m_Past)
        sums.clear();
}

int64_t CBalanceLedger::PastSum(TMoveSide side, int32_t uid) const
{
    const auto& sums = m_Past[side];
    const auto it = sums.find(uid);
    return it == sums.end() ? 0 : it->second;
}

// Adds (sign 1) or takes back (sign -1) one operation.
void CBalanceLedger::Count(const TEntry& entry, int sign)
{
    if (entry.moment > m_Pivot)
    {
        if (sign > 0)
        {
            m_Later.push_back(entry);
            return;
        }
        // m_Later is not sorted by UID, hence the linear search.
        const auto it = std::find_if(m_Later.begin(), m_Later.end(),
                                     [&](const TEntry& later) { return later.UID == entry.UID; });
        if (it != m_Later.end())
            m_Later.erase(it);
        return;
    }
    // Wrapping sums, so that taking an operation back always restores the sum before it.
    ForEachMove(entry,
                [&](TMoveSide side, int32_t uid, int64_t amount)
                {
                    int64_t& sum = m_Past[side][uid];
                    const uint64_t moved =
                        sign > 0 ? uint64_t(sum) + uint64_t(amount) : uint64_t(sum) - uint64_t(amount);
                    sum = int64_t(moved);
                });
}

std::vector<CBalanceLedger::TEntry>::iterator CBalanceLedger::FindEntry(int32_t uid)
{
    // The bound may land on a neighbour: among UIDs 2, 5 and 9, a search for 6 stops at 9, so the
    // UID is compared before the entry counts as found.
    const auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), uid,
                                     [](const TEntry& entry, int32_t key) { return entry.UID < key; });
    return it != m_Entries.end() && it->UID == uid ? it : m_Entries.end();
}

void CBalanceLedger::OperationWritten(const TOperation& op)
{
    if (!m_Built)
        return;
    const TEntry entry = EntryOf(op);
    auto it = FindEntry(op.UID);
    if (it != m_Entries.end())
    {
        // The stored copy still has the old amounts and date, so it must be taken back before it
        // is overwritten. For an expense raised from 300 to 450 the account's sum goes from -300
        // to 0, then to -450.
        Count(*it, -1);
        *it = entry;
    }
    else
    {
        const auto place = std::lower_bound(m_Entries.begin(), m_Entries.end(), op.UID,
                                            [](const TEntry& e, int32_t key) { return e.UID < key; });
        m_Entries.insert(place, entry);
    }
    Count(entry, 1);
}

void CBalanceLedger::OperationRemoved(const TOperation& op)
{
    if (!m_Built)
        return;
    const auto it = FindEntry(op.UID);
    if (it == m_Entries.end())
        return;
    // Takes back the stored copy, not op, and does so before the erase invalidates the iterator.
    Count(*it, -1);
    m_Entries.erase(it);
}
