// Keeping a window inside the work area of the display it is on.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The work area (the display without panels) of the display that holds `rect`'s top left corner or
// its centre; the first display's when neither is on one. At a display scale above 1 it is a pixel
// narrower and lower (two at 3 and more): the window manager's frame of a window fitted to it then
// still lies inside it, whatever the rounding of its edges to the toolkit's pixels.
wxRect WorkAreaAt(const wxRect& rect);
// `rect` no larger than that work area and moved inside it.
wxRect FitToWorkArea(const wxRect& rect);
// Moves and shrinks the shown window `window` so that its outer rectangle lies in the work area.
void KeepInWorkArea(wxWindow* window);
