/*
 * Turns a plain Escape into a close request that the window's close handler may veto.
 */
#include "gui/closekey.h"

#include <wx/event.h>
#include <wx/toplevel.h>

void CloseOnEscape(wxTopLevelWindow* window, wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
        window->Close();
    else
        event.Skip();
}
