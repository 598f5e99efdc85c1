#include "app/windowrect.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
// GTK's own answer, from the window's frame extents (the library is loaded with the toolkit).
extern "C" void gtk_window_get_position(void* window, int* x, int* y);
#endif

wxRect GetOuterRect(const wxTopLevelWindow* window)
{
    wxRect rect = window->GetRect();
#ifdef __WXGTK__
    if (window->IsShownOnScreen() && window->GetHandle())
        gtk_window_get_position(window->GetHandle(), &rect.x, &rect.y);
#endif
    return rect;
}
