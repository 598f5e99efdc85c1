// CAboutDialog: the About box. Shows the built-in logo, the program's display name (GetAppTitle)
// and the line "версия <version> для <system>". It reads no table and changes nothing. The main
// window creates it on the heap, runs ShowModal and destroys it; its OK button ends it through the
// toolkit's default handling.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class CAboutDialog : public wxDialog
{
public:
    CAboutDialog(wxWindow* parent, wxWindowID id);
};

// The display name as the About box shows it: `head` is the part before the last blank with its
// first letter upper-case and the rest lower-case (empty when the name has no blank), `tail` the
// part after the last blank (the whole name when it has none) in upper case.
void SplitAboutTitle(const wxString& title, wxString& head, wxString& tail);
