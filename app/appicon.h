// The program's icon, for every window that stands alone on the desktop (the main window, the
// first run's language question, the logon).
#pragma once

#include <wx/icon.h>

wxIcon GetAppIcon();
