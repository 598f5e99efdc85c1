// Pieces shared by the pages and calculators: tool-row buttons and the printing object.
#pragma once

#include <wx/button.h>
#include <wx/html/htmprint.h>

#include <memory>

// A bitmap button showing the bitmap `name`, or a text button with `caption` when the bitmap is missing.
// Both are named "button". The parent owns it.
wxButton* MakeToolButton(wxWindow* parent, wxWindowID id, const wxString& name, const wxString& caption,
                         long style = 0);

// The application's printing object; where the application is not the program's own (in tests), one
// that `own` keeps for `owner`, made on first use.
wxHtmlEasyPrinting* GetPrintingFor(wxWindow* owner, std::unique_ptr<wxHtmlEasyPrinting>& own);
