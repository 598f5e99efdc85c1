#include "gui/sidepanel.h"

#include <wx/sizer.h>

namespace
{
const int kScrollStep = 8; // pixels per line of the scroll bar
} // namespace

void ScrollVertically(wxScrolledWindow* panel)
{
    panel->SetScrollRate(0, kScrollStep);
}

wxScrolledWindow* MakeSidePanel(wxWindow* parent, const wxString& name)
{
    auto* panel = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxBORDER_NONE | wxVSCROLL, name);
    ScrollVertically(panel);
    return panel;
}

void RefitSidePanel(wxSizer* sizer)
{
    if (auto* panel = wxDynamicCast(sizer->GetContainingWindow(), wxScrolledWindow))
        panel->FitInside();
    sizer->Layout();
}
