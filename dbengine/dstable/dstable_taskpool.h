// The threads that run the tasks of RunTasks: made on the first run that wants them and kept parked
// between runs for a while (a second), so that the loads of an open, and opens one after another, do
// not pay for making their threads each time (on a virtual machine that is a few hundred microseconds a
// thread, and an open wants one for every processor).
//
// A run offers seats to the pool; a parked thread takes a seat and claims the run's tasks one after
// another until none is left, as the caller does. Runs may nest (a task that runs tasks of its own): a
// thread of the pool never waits for a seat to be taken, only for the tasks it took to end, so a run
// ends even when every thread of the pool is busy elsewhere. A child made by fork() after the pool had
// threads makes none: it runs every task on the calling thread.
#pragma once

#include <functional>

namespace dstable
{

// Runs task(0) .. task(count - 1) on the calling thread and on up to `helpers` threads of the pool,
// growing the pool to at most `helpers` + 1 threads (a run made on a thread of the pool gets as many
// helpers as one made elsewhere); returns when every task has ended. Tasks start in index order and each
// runs once; task 0 runs on the caller, and with no helper every task does, in order. While it is open
// no more than `helpers` of the pool's threads work at once, the runs nested in it included. A task must
// not throw.
void RunOnPool(int count, int helpers, const std::function<void(int)>& task);

// For tests: the pool's threads now (made, not ended), and every thread it has made.
int PoolThreadsForTesting();
int PoolThreadsMadeForTesting();

} // namespace dstable
