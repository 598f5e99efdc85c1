#include "dbengine/dstable/dstable_parallel.h"

#include "dbengine/dstable/dstable_taskpool.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>

namespace dstable
{

namespace
{
std::atomic<int> g_WorkersForTesting{0};
std::atomic<int> g_SliceMinimumForTesting{0};
std::atomic<int> g_FreeCores{0};

// The processors this thread may run on: a process confined to some of the machine's (taskset, a
// container's cpuset) gets no more threads than it has processors.
int UsableProcessors()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}
} // namespace

int WorkerCount()
{
    const int forced = g_WorkersForTesting.load();
    const int workers = forced > 0 ? forced : UsableProcessors();
    return g_FreeCores.load() > 0 ? std::max(1, workers - 1) : workers;
}

CFreeCore::CFreeCore()
{
    ++g_FreeCores;
}

CFreeCore::~CFreeCore()
{
    --g_FreeCores;
}

void SetWorkerCountForTesting(int count)
{
    g_WorkersForTesting = std::max(0, count);
}

void RunTasks(int count, const std::function<void(int)>& task)
{
    RunOnPool(count, std::min(WorkerCount(), count) - 1, task);
}

void SetSliceMinimumForTesting(int minimum)
{
    g_SliceMinimumForTesting = std::max(0, minimum);
}

int SliceCount(int items, int minimum)
{
    if (g_SliceMinimumForTesting.load() > 0)
        minimum = g_SliceMinimumForTesting.load();
    const int byItems = items / std::max(1, minimum);
    return std::max(1, std::min(WorkerCount(), byItems));
}

} // namespace dstable
