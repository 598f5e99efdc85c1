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

} // namespace
