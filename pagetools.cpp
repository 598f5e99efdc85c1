/*
 * Makes a tool button as a bitmap or as text, and picks the printing object to use.
 */
#include "pagetools.h"

#include "appmain.h"
#include "bitmaps.h"

#include <wx/bmpbuttn.h>

wxButton* MakeToolButton(wxWindow* parent, wxWindowID id, const wxString& name, const wxString& caption,
                         long style)
{
    const wxBitmap bitmap = LoadBitmap(name);
    if (bitmap.IsOk())
        return new wxBitmapButton(parent, id, bitmap, wxDefaultPosition, wxDefaultSize, style,
                                  wxDefaultValidator, "button");
    return new wxButton(parent, id, caption, wxDefaultPosition, wxDefaultSize, style | wxBU_EXACTFIT,
                        wxDefaultValidator, "button");
}

wxHtmlEasyPrinting* GetPrintingFor(wxWindow* owner, std::unique_ptr<wxHtmlEasyPrinting>& own)
{
    // The cast gives null when wxTheApp is no appMain; then `own` is filled once and reused, and
    // it must outlive the plain pointer returned from it.
    if (auto* app = dynamic_cast<appMain*>(wxTheApp))
        return app->GetPrinting();
    if (!own)
        own = std::make_unique<wxHtmlEasyPrinting>("Printing", owner);
    return own.get();
}
