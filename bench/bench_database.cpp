// Times the facade on a generated household (100,000 operations over 20 years by default), each figure
// next to the time of reading the seven table files' bytes with plain read().
//
// usage: bench_database [operations] [folder]
//   folder: where the resources folder is made (a fresh temporary folder by default, removed at the end).
#include "bench/support/household.h"
#include "bench/support/tablebytes.h"
#include "core/folders.h"
#include "dbengine/database.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Wall time of one call in milliseconds, on the steady clock so that a change of the system time
// cannot distort it. An exit through Fail inside the step ends the process, so no figure comes
// from a failed run.
double Milliseconds(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Both values are in milliseconds.
struct Figure
{
    double median = 0;
    double best = 0;
};

// Runs `step` `runs` times (after `prepare`, which is not timed).
Figure Measure(int runs, const std::function<void()>& step, const std::function<void()>& prepare = nullptr)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        if (prepare)
            prepare();
        times.push_back(Milliseconds(step));
    }
    // Sorting puts the best time first and the median in the middle. For an even count the upper
    // of the two middle values is taken: 50 runs give index 25, the 26th smallest. At least one
    // run is needed, since an empty list has neither value.
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// Median milliseconds of the plain read, the divisor of the last column in Report. main sets it
// before the first Report; a row printed earlier would show its own milliseconds as the ratio.
double g_PlainRead = 1;

// For example, a median of 30 ms beside a plain read of 12 ms prints 2.50 x plain read.
void Report(const char* what, const Figure& figure)
{
    std::printf("%-44s %10.2f ms  (best %8.2f)  %7.2f x plain read\n", what, figure.median, figure.best,
                figure.median / g_PlainRead);
}

// Does not return, so callers go on without an else: AddOne uses its pointer right after the null
// check.
void Fail(const char* what)
{
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(1);
}

// Goes to stderr, which keeps stdout for the figures alone.
void Progress(int done)
{
    std::fprintf(stderr, "  %d operations\n", done);
}

// Appends one expense dated on the journal's last day and stores it. The timed step covers both
// calls, creating the operation and saving it.
TOperation* AddOne(const Household& house)
{
    TOperation* op = NewOperation();
    if (op == nullptr)
        Fail("NewOperation");
    op->TYPE = OPER_EXPENSE;
    op->DATE = house.last;
    op->SOURCE = house.accounts.front();
    op->DEST = house.expenses.front();
    op->SRCSUM = op->DSTSUM = 12345;
    op->COMMENTS = L"Замер";
    if (!UpdateOperation(op))
        Fail("UpdateOperation");
    return op;
}

void RunChanges(const Household& house)
{
    // UIDs of the operations added by the first figure, oldest first. The last figure takes them
    // from the back, so it must run after the first and no more often than that one did: 50 added,
    // 25 removed.
    std::vector<int> added;
    Report("NewOperation + UpdateOperation", Measure(50, [&] { added.push_back(AddOne(house)->UID); }));
    Report("UpdateOperation of an early operation", Measure(50,
                                                            [&]
                                                            {
                                                                TOperation* early = FindOperation(10);
                                                                // Each run changes the sum by one more, so every
                                                                // save has a new value to store.
                                                                early->SRCSUM += 1;
                                                                if (!UpdateOperation(early))
                                                                    Fail("UpdateOperation early");
                                                            }));
    int next = 100;
    Report("DeleteOperation (early operations)", Measure(25,
                                                         [&]
                                                         {
                                                             // Strides through the first half of the journal by
                                                             // index, not by UID, so that the deletions are
                                                             // spread out. With 100,000 operations the indexes
                                                             // are 1097, 2094 and so on up to 25025; a smaller
                                                             // journal wraps round. The half is taken anew each
                                                             // run because the count shrinks.
                                                             next = (next + 997) % (GetOperationCount() / 2);
                                                             if (!DeleteOperation(GetOperation(next)))
                                                                 Fail("DeleteOperation");
                                                         }));
    Report("DeleteOperation (the newest)", Measure(25,
                                                   [&]
                                                   {
                                                       if (!DeleteOperation(FindOperation(added.back())))
                                                           Fail("DeleteOperation newest");
                                                       added.pop_back();
                                                   }));
}

void RunQueries(const Household& house)
{
    // Ten years after the first day, the middle of the default 20 years, so the month filter
    // selects from inside the journal rather than at its edge.
    const wxDateTime month = house.first + wxDateSpan::Months(120);
    Report("RecalcBalances", Measure(20, [] { RecalcBalances(wxDateTime()); }));
    Report("journal filter, all operations",
           Measure(10, [&] { SetJournalFilter(month, FILTER_ALL, 0, 0, L""); }));
    Report("journal filter, one month",
           Measure(20, [&] { SetJournalFilter(month, FILTER_MONTH, 0, 0, L""); }));
    // Both calls in one timed run, to compare with the separate rows above.
    Report("RecalcBalances + month filter", Measure(20,
                                                    [&]
                                                    {
                                                        RecalcBalances(wxDateTime());
                                                        SetJournalFilter(month, FILTER_MONTH, 0, 0, L"");
                                                    }));
}

void RunArchives(const std::string& root)
{
    // All runs use this one path. The backup has to come first, as the restore reads what its last
    // run wrote; nothing changes the data in between, so each restore brings back the same
    // content.
    const wxString archive = wxString::FromUTF8((root + "/backup.zip").c_str());
    Report("BackupDatabase", Measure(3,
                                     [&]
                                     {
                                         if (!BackupDatabase(archive))
                                             Fail("BackupDatabase");
                                     }));
    Report("RestoreDatabase", Measure(3,
                                      [&]
                                      {
                                          if (!RestoreDatabase(archive))
                                              Fail("RestoreDatabase");
                                      }));
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    HouseholdShape shape;
    if (argc > 1)
        shape.operations = std::atoi(argv[1]);
    std::string root = argc > 2 ? argv[2] : "";
    // An empty folder argument counts as none. Only a folder created here is removed at the end;
    // one given by the user stays, with the tables and backup.zip in it.
    const bool own = root.empty();
    if (own)
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/bench-database-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            Fail("mkdtemp");
        root = pattern;
    }
    // Has to precede the first OpenDatabase, so that the household is generated in this folder.
    SetResourcesDirForTesting(wxString::FromUTF8(root.c_str()));

    Household house;
    std::fprintf(stderr, "generating %d operations in %s\n", shape.operations, root.c_str());
    const double generated = Milliseconds(
        [&]
        {
            if (!OpenDatabase() || !GenerateHousehold(shape, house, Progress))
                Fail("generating the household");
        });
    // Generation ends with the database closed, so the plain read and the OpenDatabase figure
    // start from the files on disk.
    CloseDatabase();
    std::printf("household: %d operations, %d accounts, %d articles, %d events, generated in %.1f s\n",
                shape.operations, shape.accounts, shape.articleGroups * 40, shape.events, generated / 1000);

    long long bytes = 0;
    const Figure plain = Measure(5, [&] { bytes = ReadTableBytes(); });
    g_PlainRead = plain.median;
    std::printf("%-44s %10.2f ms  (best %8.2f)  %.1f MB\n", "plain read() of the table files", plain.median,
                plain.best, bytes / 1e6);
    // The database stays open after the last run, and the three groups below work on it.
    Report("OpenDatabase", Measure(5,
                                   []
                                   {
                                       if (!OpenDatabase())
                                           Fail("OpenDatabase");
                                   }));
    // The queries come first, to see the journal as generated. The changes then add 50 operations
    // and delete 25 and 25, so the archives work on as many operations as were generated.
    RunQueries(house);
    RunChanges(house);
    RunArchives(root);
    CloseDatabase();
    if (own)
        std::filesystem::remove_all(root);
    return 0;
}
