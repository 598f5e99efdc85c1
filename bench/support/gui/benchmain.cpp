/*
 * Starts the toolkit step by step instead of through its usual main, so that a benchmark body runs
 * as a plain call between start-up and cleanup. Both forms of RunGuiBenchmark share that sequence:
 * the short one wraps its function pointer and calls the long one. OpenGeneratedHousehold belongs
 * inside the body, after the resources folder has been set. Messages go to the standard error,
 * leaving the standard output to the figures.
 */
#include "bench/support/gui/benchmain.h"

#include "core/folders.h"
#include "core/options.h"
#include "dbengine/database.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void Progress(int done)
{
    std::fprintf(stderr, "  %d operations\n", done);
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int RunGuiBenchmark(int argc, char** argv,
                    const std::function<int(int operations, const std::string& folder, bool kept)>& run)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string folder = argc > 2 ? argv[2] : std::string();
    const bool temporary = folder.empty();
    if (temporary)
    {
        // mkdtemp writes the generated name over the X characters, so the pattern must be a
        // writable array.
        char pattern[] = "/tmp/bellwig-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return 1;
        folder = pattern;
    }

    // wxEntryStart uses an instance that is already set, and wxEntryCleanup deletes it.
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    // SetActiveTarget hands back the previous log target, which then belongs to the caller.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    // OnRun is not called, so no main loop exists; wxYield works on this one.
    wxEventLoopBase::SetActive(new wxEventLoop);
    SetResourcesDirForTesting(wxString::FromUTF8(folder.c_str()));
    if (const char* bitmaps = std::getenv("BELLWIG_BENCH_BITMAPS"))
        std::filesystem::copy(bitmaps, folder + "/bitmaps", std::filesystem::copy_options::recursive);

    const int rc = run(operations, folder, !temporary);

    wxTheApp->OnExit();
    wxEntryCleanup();
    if (temporary)
        std::filesystem::remove_all(folder);
    return rc;
}

int RunGuiBenchmark(int argc, char** argv, int (*run)(int operations))
{
    return RunGuiBenchmark(argc, argv,
                           [run](int operations, const std::string&, bool) { return run(operations); });
}

bool OpenGeneratedHousehold(const HouseholdShape& shape, Household& house)
{
    COptions::ResetToDefaults();
    // Afresh: the tables a previous run left in the folder would add their rows to this household's.
    CloseDatabase();
    std::error_code ignored;
    std::filesystem::remove_all(std::string(GetDatabaseDir().utf8_str()), ignored);
    if (!OpenDatabase())
    {
        std::fprintf(stderr, "cannot open the database\n");
        return false;
    }
    std::fprintf(stderr, "generating %d operations and %d events...\n", shape.operations, shape.events);
    if (!GenerateHousehold(shape, house, Progress))
    {
        std::fprintf(stderr, "generation failed\n");
        return false;
    }
    return true;
}
