// The program's one help controller.
#pragma once

#include <wx/html/helpctrl.h>

// The process-wide help controller, created on the first call (style wxHF_DEFAULT_STYLE, no parent
// window) and returned on every later call. It belongs to this module: the application releases it
// at exit with DeleteHelpController, never with delete.
wxHtmlHelpController* GetHelpController();

// Deletes the help controller; the next GetHelpController() makes a fresh one.
void DeleteHelpController();
