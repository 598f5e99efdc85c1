#include "app/tabstrip.h"

#include <wx/notebook.h>

#ifdef __WXGTK__
// GTK's own measure (the library is loaded with the toolkit). A scrollable notebook asks only for its
// arrows; an unscrolled one for the whole row of tabs.
extern "C" void gtk_notebook_set_scrollable(void* notebook, int scrollable);
extern "C" int gtk_notebook_get_scrollable(void* notebook);
extern "C" void gtk_widget_get_preferred_width(void* widget, int* minimum, int* natural);
#endif

int TabStripWidth(wxNotebook* notebook)
{
#ifdef __WXGTK__
    void* widget = notebook->GetHandle();
    if (!widget)
        return 0;
    const int scrollable = gtk_notebook_get_scrollable(widget);
    gtk_notebook_set_scrollable(widget, 0);
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    gtk_notebook_set_scrollable(widget, scrollable);
    return minimum;
#else
    (void)notebook;
    return 0;
#endif
}
