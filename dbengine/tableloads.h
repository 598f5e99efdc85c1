// The loads of the database's tables run at once. What a load writes (a missing file created, an old
// one upgraded, a row every file must hold) is written in the order of the list, as loading one table
// after another would write it: a load writes only once every load before it has succeeded, and not at
// all when one of them failed. So a failure leaves the files of the tables after it as they were.
#pragma once

#include <functional>
#include <vector>

// Runs every load (on up to dstable::WorkerCount() threads, the calling one among them) and returns
// when all have ended; true when every one returned true.
bool RunTableLoads(const std::vector<std::function<bool()>>& loads);
