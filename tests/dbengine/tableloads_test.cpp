// The loads of the tables at once: the one named first starts on the calling thread, and the writes still
// come in list order, on any number of threads.
#include "dbengine/dstable/dstable_parallel.h"
#include "dbengine/dstable/dstable_writeturn.h"
#include "dbengine/tableloads.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace
{

const size_t kLoads = 7;

// Seven loads; each may write (it waits for its turn) and notes where it ran and what it wrote.
struct LoadsUnderTest
{
    std::mutex mutex;
    std::vector<size_t> written;
    std::vector<std::thread::id> runner = std::vector<std::thread::id>(kLoads);

    std::vector<std::function<bool()>> Make(const std::vector<bool>& writes, size_t failing)
    {
        std::vector<std::function<bool()>> loads;
        for (size_t i = 0; i < kLoads; ++i)
            loads.push_back(
                [this, i, writes, failing]
                {
                    runner[i] = std::this_thread::get_id();
                    if (i == failing)
                        return false;
                    if (!writes[i])
                        return true;
                    if (!dstable::MayWrite())
                        return false;
                    const std::lock_guard<std::mutex> lock(mutex);
                    written.push_back(i);
                    return true;
                });
        return loads;
    }
};

TEST(TableLoadsTest, TheFirstRunsOnTheCallerAndTheWritesFollowTheList)
{
    struct Case
    {
        const char* what;
        std::vector<bool> writes;
        size_t failing; // kLoads: none fails
        std::vector<size_t> written;
    };
    const std::vector<Case> cases = {
        {"every load writes", {true, true, true, true, true, true, true}, kLoads, {0, 1, 2, 3, 4, 5, 6}},
        {"only the first named writes", {false, false, false, false, false, true, false}, kLoads, {5}},
        {"an earlier load fails", {true, true, true, true, true, true, true}, 2, {0, 1}},
        {"a later load fails", {true, false, false, false, false, true, false}, 6, {0, 5}},
    };
    for (int workers : {1, 2, 8})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", " << workers << " threads");
            dstable::SetWorkerCountForTesting(workers);
            LoadsUnderTest loads;
            const bool ok = RunTableLoads(loads.Make(c.writes, c.failing), 5);
            EXPECT_EQ(ok, c.failing == kLoads);
            EXPECT_EQ(loads.written, c.written);
            EXPECT_EQ(loads.runner[5], std::this_thread::get_id());
        }
    dstable::SetWorkerCountForTesting(0);
}

} // namespace
