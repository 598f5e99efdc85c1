// Whether a control of a page's side panel can be brought into view: the panel is scrolled (when it
// scrolls at all) to put the control's top at its own, and the control must then lie whole inside what the
// panel shows.
#pragma once

#include "tests/support/keyboard.h"

#include <wx/scrolwin.h>

inline bool ScrollsIntoView(wxWindow* panel, wxWindow* control)
{
    if (auto* scrolled = wxDynamicCast(panel, wxScrolledWindow))
    {
        const wxPoint at =
            scrolled->CalcUnscrolledPosition(panel->ScreenToClient(control->GetScreenPosition()));
        int unitX = 0, unitY = 0;
        scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
        scrolled->Scroll(0, unitY > 0 ? at.y / unitY : 0);
        Settle();
    }
    const wxRect shown(panel->ClientToScreen(wxPoint(0, 0)), panel->GetClientSize());
    return shown.Contains(control->GetScreenRect());
}
