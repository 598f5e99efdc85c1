// The program's one help controller.
#pragma once

#include <wx/html/helpctrl.h>

// The process-wide help controller, created on the first call (style wxHF_DEFAULT_STYLE, no parent
// window; its window closes on Escape) and returned on every later call; the book named by SetHelpBook is
// added to it then, so that reading the book costs nothing until help is first wanted. It belongs to this
// module: the application releases it at exit with DeleteHelpController, never with delete.
wxHtmlHelpController* GetHelpController();
// The controller when one has been made, else null (nothing is created or read).
wxHtmlHelpController* FindHelpController();
// The book for the controller (a path; empty for none): added at once to a controller that exists,
// else when GetHelpController makes one. A book that cannot be read is left out silently.
void SetHelpBook(const wxString& path);

// Deletes the help controller; the next GetHelpController() makes a fresh one.
void DeleteHelpController();
