// Work spread over the machine's cores: how many threads a load may use, and a run of independent tasks
// on them. The calling thread takes part, so a one-core machine (or a count of 1) runs everything on it,
// in task order.
#pragma once

#include <functional>

namespace dstable
{

// The threads a load may use: the processors the calling thread may run on (the hardware's concurrency
// when the system does not tell), at least 1; one fewer, at least 1, while a CFreeCore lives.
int WorkerCount();
// Test seam: the worker count from now on (before CFreeCore takes its share); 0 gives the processors'
// count back.
void SetWorkerCountForTesting(int count);

// While one lives (on any thread), the runs started leave one processor to threads outside them: a load
// behind a window being built leaves that window's thread its core. A run and the runs nested in it keep
// at most WorkerCount() threads busy (its caller and the pool's, dstable_taskpool.h).
class CFreeCore
{
public:
    CFreeCore();
    ~CFreeCore();
    CFreeCore(const CFreeCore&) = delete;
    CFreeCore& operator=(const CFreeCore&) = delete;
};

// Runs task(0) .. task(count - 1) on up to WorkerCount() threads (the calling one and the engine's parked
// workers, dstable_taskpool.h) and returns when every task has ended. Tasks start in index order; each
// runs once; task 0 runs on the calling thread. A task must not throw.
void RunTasks(int count, const std::function<void(int)>& task);

// The number of slices for `items` items when a slice should hold at least `minimum` of them: at most
// WorkerCount(), at least 1.
int SliceCount(int items, int minimum);
// Test seam: SliceCount's minimum from now on, whatever its caller asks; 0 gives the caller's back.
void SetSliceMinimumForTesting(int minimum);

} // namespace dstable
