#include "dbengine/balanceledger.h"

#include "dbengine/dstable/dstable_parallel.h"

#include <algorithm>
#include <climits>

namespace
{
// Operations per slice of a build at least.
const int kMinSliceEntries = 8192;

// Adds what one operation moves to `sums`, wrapping, so that taking it back restores the sums.
template <class Sums> void AddMoves(Sums& sums, const CBalanceLedger::TEntry& entry, int sign)
{
    ForEachMove(entry,
                [&](TMoveSide side, int32_t uid, int64_t amount)
                {
                    int64_t& sum = sums[side][uid];
                    const uint64_t moved =
                        sign > 0 ? uint64_t(sum) + uint64_t(amount) : uint64_t(sum) - uint64_t(amount);
                    sum = int64_t(moved);
                });
}
} // namespace

CBalanceLedger::TEntry CBalanceLedger::EntryOf(const TOperation& op)
{
    return TEntry{op.UID, op.TYPE, op.SOURCE, op.DEST, op.SRCSUM, op.DSTSUM, OperationMoment(op)};
}

// In slices of the journal, one thread each; the slices' sums are added and their later operations
// joined in journal order, which gives what one walk in order gives.
bool CBalanceLedger::Build(const COperationTable& journal, int64_t pivot)
{
    Drop();
    m_Pivot = pivot;
    const size_t count = static_cast<size_t>(journal.GetCount());
    m_Entries.resize(count);
    struct TPart
    {
        std::unordered_map<int32_t, int64_t> past[3];
        std::vector<TEntry> later;
    };
    const int slices = dstable::SliceCount(int(count), kMinSliceEntries);
    std::vector<TPart> parts(static_cast<size_t>(slices));
    dstable::RunTasks(slices,
                      [&](int slice)
                      {
                          TPart& part = parts[size_t(slice)];
                          const size_t last = count * size_t(slice + 1) / size_t(slices);
                          for (size_t i = count * size_t(slice) / size_t(slices); i < last; ++i)
                          {
                              const TEntry entry = EntryOf(*journal.GetItem(static_cast<unsigned int>(i)));
                              m_Entries[i] = entry;
                              if (entry.moment > pivot)
                                  part.later.push_back(entry);
                              else
                                  AddMoves(part.past, entry, 1);
                          }
                      });
    for (size_t i = 1; i < count; ++i)
    {
        if (m_Entries[i - 1].UID >= m_Entries[i].UID)
        {
            Drop(); // two operations of one UID: changes could not be told apart
            return false;
        }
    }
    for (TPart& part : parts)
    {
        for (int side = 0; side < 3; ++side)
            for (const auto& sum : part.past[side])
                m_Past[side][sum.first] = int64_t(uint64_t(m_Past[side][sum.first]) + uint64_t(sum.second));
        m_Later.insert(m_Later.end(), part.later.begin(), part.later.end());
    }
    m_Built = true;
    return true;
}

void CBalanceLedger::Drop()
{
    m_Built = false;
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
        const auto it = std::find_if(m_Later.begin(), m_Later.end(),
                                     [&](const TEntry& later) { return later.UID == entry.UID; });
        if (it != m_Later.end())
            m_Later.erase(it);
        return;
    }
    AddMoves(m_Past, entry, sign);
}

std::vector<CBalanceLedger::TEntry>::iterator CBalanceLedger::FindEntry(int32_t uid)
{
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
    Count(*it, -1);
    m_Entries.erase(it);
}
