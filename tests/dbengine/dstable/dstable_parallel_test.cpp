// How many threads a load takes, and the run of its tasks on them.
#include "dbengine/dstable/dstable_parallel.h"
#include "dbengine/dstable/dstable_taskpool.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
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
// A load behind the window's build leaves it a core: its runs, nested ones included, never keep more
// threads busy than one fewer than the processors (but always one).
TEST(WorkerCountTest, AFreedCoreIsLeftByNestedRunsToo)
{
    struct Case
    {
        int processors;
        int most;
    };
    for (const Case& c : {Case{8, 7}, Case{4, 3}, Case{2, 1}, Case{1, 1}})
    {
        SCOPED_TRACE(c.processors);
        dstable::SetWorkerCountForTesting(c.processors);
        std::atomic<int> busy{0};
        std::atomic<int> most{0};
        const auto work = [&]
        {
            const int now = ++busy;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);)
            {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            --busy;
        };
        {
            const dstable::CFreeCore window;
            EXPECT_EQ(dstable::WorkerCount(), c.most);
            dstable::RunTasks(7, [&](int task) { // the tables' loads, the first slicing its own
                if (task == 0)
                    dstable::RunTasks(8, [&](int) { work(); });
                else
                    work();
            });
        }
        EXPECT_LE(most.load(), c.most);
        EXPECT_EQ(dstable::WorkerCount(), c.processors); // the whole machine again after
    }
    dstable::SetWorkerCountForTesting(0);
}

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

// Runs whose tasks run runs of their own, on more threads than the machine may have: every task of
// every run runs once, each run's task 0 on the thread that made the run, and none is left waiting for a
// thread that is busy elsewhere.
TEST(TaskPoolTest, NestedRunsRunEveryTaskOnceAndTaskZeroOnTheirCaller)
{
    for (int workers : {2, 8, 16})
    {
        SCOPED_TRACE(workers);
        dstable::SetWorkerCountForTesting(workers);
        const int outer = 9, inner = 40;
        std::vector<std::atomic<int>> runs(size_t(outer * inner));
        std::atomic<int> zeroesElsewhere{0};
        const std::thread::id test = std::this_thread::get_id();
        dstable::RunTasks(outer,
                          [&](int i)
                          {
                              if (i == 0 && std::this_thread::get_id() != test)
                                  ++zeroesElsewhere;
                              const std::thread::id maker = std::this_thread::get_id();
                              dstable::RunTasks(inner,
                                                [&](int k)
                                                {
                                                    if (k == 0 && std::this_thread::get_id() != maker)
                                                        ++zeroesElsewhere;
                                                    ++runs[size_t(i * inner + k)];
                                                });
                          });
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << i;
        EXPECT_EQ(zeroesElsewhere.load(), 0);
    }
    dstable::SetWorkerCountForTesting(0);
}

// The threads are made by the first runs that want them, one more than a run's helpers at most; later
// runs soon after, as the loads of opens one after another, make no more; a second after the last run
// they end.
TEST(TaskPoolTest, LaterRunsMakeNoThreadsAndIdleThreadsEnd)
{
    dstable::SetWorkerCountForTesting(8);
    auto busy = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    const int before = dstable::PoolThreadsMadeForTesting();
    dstable::RunTasks(8, busy);
    EXPECT_GE(dstable::PoolThreadsForTesting(), 1);
    for (int run = 0; run < 20; ++run)
        dstable::RunTasks(8, busy);
    EXPECT_LE(dstable::PoolThreadsMadeForTesting() - before, 8); // seven helpers, one for a nested run
    dstable::SetWorkerCountForTesting(0);
    for (int waited = 0; waited < 100 && dstable::PoolThreadsForTesting() > 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(dstable::PoolThreadsForTesting(), 0);
}

// A child forked while the pool has threads runs its tasks on its one thread, and does not hang on a
// lock that a thread of its parent held.
TEST(TaskPoolTest, AForkedChildRunsEveryTaskOnItsOwnThread)
{
    dstable::SetWorkerCountForTesting(4);
    std::atomic<bool> stop{false};
    std::thread parentRuns(
        [&]
        {
            while (!stop)
                dstable::RunTasks(4, [](int) {});
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const pid_t child = fork();
    if (child == 0)
    {
        alarm(20); // a hang ends the child
        std::set<std::thread::id> runners;
        int ran = 0;
        dstable::RunTasks(64,
                          [&](int)
                          {
                              runners.insert(std::this_thread::get_id());
                              ++ran;
                          });
        _exit(ran == 64 && runners.size() == 1 ? 0 : 1);
    }
    stop = true;
    parentRuns.join();
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    dstable::SetWorkerCountForTesting(0);
}

} // namespace
