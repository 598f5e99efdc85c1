// The large arrays a load fills: fresh memory, first touched on several threads, handed out
// value-initialised.
#include "dbengine/dstable/dstable_pageblock.h"
#include "dbengine/dstable/dstable_parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace
{

struct TEntry
{
    double moment;
    int32_t uid;
    const void* record;
};

const size_t kMiB = size_t(1) << 20;

// Counts of elements below, at and past the pieces the first touch is shared out in, on one thread and on
// several: every element comes out zero and the array has exactly `count` of them (a touch past its end
// shows under the address sanitizer).
TEST(LoadArrayTest, EveryElementIsValueInitialisedWhateverTheThreads)
{
    const size_t counts[] = {0,
                             1,
                             2 * kMiB / sizeof(TEntry) - 1,
                             2 * kMiB / sizeof(TEntry),
                             4 * kMiB / sizeof(TEntry) + 1,
                             9 * kMiB / sizeof(TEntry) + 3};
    for (int workers : {1, 3, 8})
    {
        dstable::SetWorkerCountForTesting(workers);
        for (size_t count : counts)
        {
            const std::vector<TEntry> entries = dstable::MakeLoadArray<TEntry>(count);
            ASSERT_EQ(entries.size(), count) << workers << " workers";
            size_t nonZero = 0;
            for (const TEntry& entry : entries)
                nonZero += entry.moment != 0 || entry.uid != 0 || entry.record != nullptr;
            EXPECT_EQ(nonZero, 0u) << count << " entries, " << workers << " workers";
            const std::vector<int32_t> keys = dstable::MakeLoadArray<int32_t>(count * 3);
            EXPECT_EQ(keys.size(), count * 3);
            EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), [](int32_t key) { return key == 0; }));
        }
    }
    dstable::SetWorkerCountForTesting(0);
}

// An array refilled over and over (the journal's shown rows) keeps its room when it has enough and gets
// fresh room when not; either way it comes back empty, and the room holds what is pushed into it.
TEST(LoadArrayTest, ReserveForFillEmptiesAndKeepsRoomEnough)
{
    dstable::SetWorkerCountForTesting(4);
    std::vector<int32_t> rows = {7, 8, 9};
    for (size_t count : {size_t(0), size_t(2), size_t(5), 3 * kMiB, size_t(10), 3 * kMiB, 5 * kMiB})
    {
        const int32_t* before = rows.data();
        const size_t room = rows.capacity();
        dstable::ReserveForFill(rows, count);
        EXPECT_TRUE(rows.empty()) << count;
        EXPECT_GE(rows.capacity(), count);
        if (room >= count)
        {
            EXPECT_EQ(rows.data(), before) << count << " fits the room of " << room;
        }
        for (size_t i = 0; i < count; ++i)
            rows.push_back(int32_t(i));
        EXPECT_EQ(rows.size(), count);
    }
    dstable::SetWorkerCountForTesting(0);
}

} // namespace
