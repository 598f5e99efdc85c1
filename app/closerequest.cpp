#include "app/closerequest.h"

#include <wx/combo.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#ifdef __WXGTK__
// The few functions of GDK, GTK and GObject used here (the libraries are loaded with the toolkit).
extern "C"
{
    struct GdkEventAny // the head every GdkEvent begins with
    {
        int type;
        void* window;
    };
    typedef void (*GdkEventFunc)(void* event, void* data);
    void gdk_event_handler_set(GdkEventFunc handler, void* data, void (*notify)(void* data));
    void gtk_main_do_event(void* event);
    void* gtk_widget_get_window(void* widget);
    void* gtk_widget_get_toplevel(void* widget);
    void* gtk_grab_get_current();
    unsigned long gtk_menu_shell_get_type();
    void gtk_menu_shell_cancel(void* menuShell);
    int g_type_check_instance_is_a(void* instance, unsigned long type);
}

namespace
{
const int kGdkDelete = 0; // GDK_DELETE: the window manager asks a window to close

wxWeakRef<wxTopLevelWindow> g_watched;

bool IsModalDialogOpen()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}

// The toolkit's popups of the combo controls below `window`: tree popups and calendars.
void DismissComboPopups(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        auto* combo = dynamic_cast<wxComboCtrl*>(child);
        if (combo && combo->IsPopupShown())
            combo->Dismiss();
        DismissComboPopups(child);
    }
}

// GTK's own menus that hold the grab away from `toplevel` (drop-down lists of choices, the menu bar's
// menus, context menus), the innermost first; the menu bar itself belongs to the window.
void CancelMenus(void* toplevel)
{
    void* grab = gtk_grab_get_current();
    while (grab && gtk_widget_get_toplevel(grab) != toplevel &&
           g_type_check_instance_is_a(grab, gtk_menu_shell_get_type()))
    {
        gtk_menu_shell_cancel(grab);
        void* next = gtk_grab_get_current();
        if (next == grab)
            return;
        grab = next;
    }
}

bool IsCloseRequestFor(const wxTopLevelWindow* window, const GdkEventAny& event)
{
    return event.type == kGdkDelete && window && window->GetHandle() &&
           event.window == gtk_widget_get_window(window->GetHandle());
}

// Every event of the display passes here on its way to GTK.
void OnDisplayEvent(void* event, void*)
{
    wxTopLevelWindow* window = g_watched;
    if (IsCloseRequestFor(window, *static_cast<const GdkEventAny*>(event)) && window->IsEnabled() &&
        !IsModalDialogOpen())
    {
        DismissComboPopups(window);
        CancelMenus(window->GetHandle());
    }
    gtk_main_do_event(event);
}

void TakeDisplayEvents()
{
    gdk_event_handler_set(OnDisplayEvent, nullptr, nullptr);
}

// The toolkit's yield puts GTK's own handler back when it ends: ours is taken again when idle.
void OnIdle(wxIdleEvent& event)
{
    event.Skip();
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || !loop->IsYielding())
        TakeDisplayEvents();
}
} // namespace

void WatchCloseRequests(wxTopLevelWindow* window)
{
    g_watched = window;
    TakeDisplayEvents();
    window->Bind(wxEVT_IDLE, &OnIdle);
}
#else
void WatchCloseRequests(wxTopLevelWindow*) {}
#endif
