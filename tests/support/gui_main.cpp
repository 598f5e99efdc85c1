// Test entry for GUI tests: a wx application object under a real display (Xvfb in CI).
#include "tests/support/assert_handler.h"
#include "tests/support/toolkit_start.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdio>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    KeepOriginalArguments(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!StartToolkit<TestApp>(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    wxSetAssertHandler(TestAssertHandler);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    // The interface language set as the program sets it, so that the tests see what a user sees:
    // Russian (its catalog and its decimal comma) unless BELLWIG_TEST_LANGUAGE names another one.
    wxString code = "ru_RU";
    wxGetEnv("BELLWIG_TEST_LANGUAGE", &code);
    const wxLanguageInfo* language = wxLocale::FindLanguageInfo(code);
    wxLocale locale;
    wxLocale::AddCatalogLookupPathPrefix(BELLWIG_RESOURCES_BUILD_DIR "/locale");
    if (!language || !locale.Init(language->Language, wxLOCALE_LOAD_DEFAULT) || !locale.AddCatalog("bellwig"))
    {
        fprintf(stderr, "the interface language %s cannot be set\n",
                static_cast<const char*>(code.utf8_str()));
        return 3;
    }
    wxEventLoopBase::SetActive(new wxEventLoop);
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
