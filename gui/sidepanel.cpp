#include "gui/sidepanel.h"

#include "gui/gtkcalls.h"

#include <wx/sizer.h>

namespace
{
const int kScrollStep = 8;   // pixels per line of the scroll bar
const int kConnectAfter = 1; // GLib's G_CONNECT_AFTER: once GTK has set the focus child

// The widget at the end of the focus chain that starts at `widget`.
GtkWidget* FocusEnd(GtkWidget* widget)
{
    while (g_type_check_instance_is_a(widget, gtk_container_get_type()))
    {
        GtkWidget* child = gtk_container_get_focus_child(widget);
        if (!child)
            break;
        widget = child;
    }
    return widget;
}

// The innermost window under `window` that holds `widget`, or null.
wxWindow* WindowHolding(wxWindow* window, GtkWidget* widget)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (wxWindow* inner = WindowHolding(child, widget))
            return inner;
    }
    auto* own = static_cast<GtkWidget*>(window->GetHandle());
    return own == widget || gtk_widget_is_ancestor(widget, own) ? window : nullptr;
}

// A choice takes the focus in an inner widget of its own and tells the toolkit nothing of it, so the
// panel would not scroll it into view: the panel is told here, as any other control tells it.
void OnFocusChild(GtkWidget*, GtkWidget* child, wxScrolledWindow* panel)
{
    if (!child || panel->IsBeingDeleted()) // a panel's own parts are gone before its children
        return;
    wxWindow* focused = WindowHolding(panel, FocusEnd(child));
    if (!focused || focused == panel)
        return;
    wxChildFocusEvent event(focused);
    panel->HandleOnChildFocus(event);
}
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
    g_signal_connect_data(panel->GetHandle(), "set-focus-child", reinterpret_cast<void (*)()>(OnFocusChild),
                          panel, nullptr, kConnectAfter);
    return panel;
}

void RefitSidePanel(wxSizer* sizer)
{
    if (auto* panel = wxDynamicCast(sizer->GetContainingWindow(), wxScrolledWindow))
        panel->FitInside();
    sizer->Layout();
}
