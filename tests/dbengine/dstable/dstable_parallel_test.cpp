// How many threads a load takes, and the run of its tasks on them.
#include "dbengine/dstable/dstable_parallel.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <mutex>
#include <thread>
#include <vector>

namespace
{

// Confines the calling thread to the first `count` processors it may run on, and frees it again.
class ConfinedThread
{
public:
    ConfinedThread() { EXPECT_EQ(sched_getaffinity(0, sizeof m_Original, &m_Original), 0); }
    ~ConfinedThread() { EXPECT_EQ(sched_setaffinity(0, sizeof m_Original, &m_Original), 0); }
    int Allowed() const { return CPU_COUNT(&m_Original); }
    bool ConfineTo(int count)
    {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&some) < count; ++cpu)
            if (CPU_ISSET(cpu, &m_Original))
                CPU_SET(cpu, &some);
        return sched_setaffinity(0, sizeof some, &some) == 0;
    }

private:
    cpu_set_t m_Original;
};

TEST(WorkerCountTest, FollowsTheProcessorsTheThreadMayRunOn)
{
    ConfinedThread thread;
    ASSERT_GE(thread.Allowed(), 1);
    EXPECT_EQ(dstable::WorkerCount(), thread.Allowed());
    dstable::SetWorkerCountForTesting(thread.Allowed() + 2); // the test seam wins over the processors
    EXPECT_EQ(dstable::WorkerCount(), thread.Allowed() + 2);
    dstable::SetWorkerCountForTesting(0);
    for (int count : {1, 2})
    {
        if (count > thread.Allowed())
            continue;
        SCOPED_TRACE(count);
        ASSERT_TRUE(thread.ConfineTo(count));
        EXPECT_EQ(dstable::WorkerCount(), count);
        EXPECT_EQ(dstable::SliceCount(1000000, 10), count);
    }
}

// On one processor every task runs on the calling thread, once, in task order.
TEST(WorkerCountTest, OnOneProcessorTheTasksRunOnTheCallerInOrder)
{
    ConfinedThread thread;
    ASSERT_TRUE(thread.ConfineTo(1));
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> runners;
    dstable::RunTasks(50,
                      [&](int task)
                      {
                          const std::lock_guard<std::mutex> lock(mutex);
                          order.push_back(task);
                          runners.push_back(std::this_thread::get_id());
                      });
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(order[size_t(i)], i);
        EXPECT_EQ(runners[size_t(i)], std::this_thread::get_id());
    }
}

} // namespace
