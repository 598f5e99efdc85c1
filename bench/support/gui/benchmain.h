// The process around a GUI benchmark: a toolkit application on the display and a resources folder.
#pragma once

#include "bench/support/household.h"

#include <functional>
#include <string>

// Runs `run` with the number of operations (argv[1], default 100,000), the resources folder (argv[2], or a
// temporary one removed afterwards) and whether that folder is the caller's own (kept). The folder gets the
// bitmaps of BELLWIG_BENCH_BITMAPS when that names a folder. Returns run's result, or 1 without a folder
// and 2 without a display.
int RunGuiBenchmark(int argc, char** argv,
                    const std::function<int(int operations, const std::string& folder, bool kept)>& run);
// The same for a benchmark that needs only the number of operations.
int RunGuiBenchmark(int argc, char** argv, int (*run)(int operations));

// Resets the settings, removes the database folder's tables, opens a new database there and fills it
// with the household of `shape`, telling the progress on the standard error. False, with a message, when a
// step fails.
bool OpenGeneratedHousehold(const HouseholdShape& shape, Household& house);
