// Test entry for the application object's tests: the wx application is appMain itself, so that
// wxGetApp() and the start-up work as in the program. OnInit is not run; each test runs
// appMain::StartUp and appMain::ShutDown on a resources folder of its own.
#include "app/appmain.h"
#include "core/folders.h"
#include "tests/support/assert_handler.h"
#include "tests/support/tempdir.h"
#include "tests/support/toolkit_start.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    KeepOriginalArguments(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Whatever the application object saves outside a test lands here, never beside the program.
    TempDir spare;
    SetResourcesDirForTesting(spare.Path());
    if (!StartToolkit<appMain>(argc, argv))
        return 2;
    wxSetAssertHandler(TestAssertHandler);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxEventLoopBase::SetActive(new wxEventLoop);
    const int rc = RUN_ALL_TESTS();
    SetResourcesDirForTesting(spare.Path());
    wxTheApp->OnExit();
    wxEntryCleanup();
    SetResourcesDirForTesting(wxString());
    return rc;
}
