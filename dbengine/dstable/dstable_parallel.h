// Work spread over the machine's cores: how many threads a load may use, and a run of independent tasks
// on them. The calling thread takes part, so a one-core machine (or a count of 1) runs everything on it,
// in task order.
#pragma once

#include <functional>

namespace dstable
{

// The threads a load may use: the processors the calling thread may run on (the hardware's concurrency
// when the system does not tell), at least 1.
int WorkerCount();
// Test seam: the worker count from now on; 0 gives the processors' count back.
void SetWorkerCountForTesting(int count);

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
