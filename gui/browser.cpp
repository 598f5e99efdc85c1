/*
 * Sends a page to the desktop's browser through a replaceable launcher function, with one message
 * box for both a refused address and a failed launch.
 */
#include "gui/browser.h"

#include "core/updatecheck.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace
{
bool LaunchDefaultBrowser(const wxString& url)
{
    wxLogNull quiet; // the failure is reported below, once
    return wxLaunchDefaultBrowser(url);
}

BrowserLauncher g_launcher = LaunchDefaultBrowser;
} // namespace

bool OpenInBrowser(wxWindow* parent, const wxString& url)
{
    // The address check stands first, so no launcher, a test's included, is called with a refused
    // address.
    if (IsUpdateSiteAddress(url) && g_launcher(url))
        return true;
    wxMessageBox(wxString::Format(_(L"Не удалось открыть страницу в браузере:\n%s"), url),
                 _(L"Обновление программы"), wxOK | wxICON_ERROR, parent);
    return false;
}

void SetBrowserLauncherForTesting(BrowserLauncher launcher)
{
    g_launcher = launcher ? launcher : LaunchDefaultBrowser;
}
