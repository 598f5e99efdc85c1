// Process entry: the release form of the toolkit's entry. The assertion handler is off and the log
// level is Info (debug and trace messages are dropped); then the toolkit runs appMain.
#include "app/appmain.h"

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
wxAppConsole* CreateApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "bellwig");
    return new appMain;
}

wxAppInitializer g_AppInitializer(CreateApp);
} // namespace

int main(int argc, char** argv)
{
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
