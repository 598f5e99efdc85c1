// The loads of the database's tables run at once. What a load writes (a missing file created, an old
// one upgraded, a row every file must hold) is written in the order of the list, as loading one table
// after another would write it: a load writes only once every load before it has succeeded, and not at
// all when one of them failed. So a failure leaves the files of the tables after it as they were.
#pragma once

#include <functional>
#include <vector>

// Runs every load (on up to dstable::WorkerCount() threads, the calling one among them) and returns
// when all have ended; true when every one returned true. loads[first] starts first, on the calling
// thread: the longest, so that it is never left to the end and what it allocates stays with the thread
// that opens the database; the others start in list order. A load about to write first runs the earlier
// loads that have not started yet itself, then waits for the rest, so any number of threads will do.
bool RunTableLoads(const std::vector<std::function<bool()>>& loads, size_t first);
