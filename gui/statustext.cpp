#include "gui/statustext.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/statusbr.h>

namespace
{
wxStatusBar* StatusBarOf(wxWindow* window)
{
    wxFrame* frame = dynamic_cast<wxFrame*>(window);
    return frame ? frame->GetStatusBar() : nullptr;
}
} // namespace

void ShowStatusText(wxWindow* window, const wxString& text)
{
    wxWindow* outermost = window;
    while (outermost && outermost->GetParent())
        outermost = outermost->GetParent();
    wxStatusBar* bar = StatusBarOf(outermost);
    if (!bar && wxTheApp)
        bar = StatusBarOf(wxTheApp->GetTopWindow());
    if (bar && bar->GetFieldsCount() > 0)
        bar->SetStatusText(text, 0);
}

void ShowSelectRowFirst(wxWindow* window)
{
    ShowStatusText(window, _(L"Сначала выберите строку"));
}
