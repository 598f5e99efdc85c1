// The program's one way into the desktop's web browser. The only pages it opens are the two pages of
// the configured update site (IsUpdateSiteAddress); any other address is refused.
#pragma once

#include <wx/string.h>

class wxWindow;

// Opens `url` in the default web browser. A refused address, or a browser that does not start, is
// reported in a message box over `parent`. True when a browser was started.
bool OpenInBrowser(wxWindow* parent, const wxString& url);

// Test seam: the launcher in place of wxLaunchDefaultBrowser (true when a browser started); null
// restores it.
using BrowserLauncher = bool (*)(const wxString& url);
void SetBrowserLauncherForTesting(BrowserLauncher launcher);
