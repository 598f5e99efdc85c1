// The rectangle of a top-level window as the window manager shows it, for storing it.
//
// The toolkit derives a top-level window's position from a size of the window manager's decorations
// that it caches once for all windows with the same kind of decorations. A dialog that is hidden but
// still exists while the event loop runs (a question asked after its modal run) hears from the window
// manager that it has no decorations any more, and that goes into the shared figure: from the main
// window's next configure on, the toolkit gives the corner of its client area (1 and 20 pixels off under
// openbox) as its position. And a window hidden before it is destroyed, which the toolkit does on close
// while another window is shown, loses its decorations from its size. So the position is asked of the
// window system for this window alone, and the rectangle is read while the window is on the screen.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The outer rectangle of `window`: while it is on the screen, the top left corner of its frame as the
// window system has it (with this window's own decorations) and the toolkit's size; GetRect() otherwise.
wxRect GetOuterRect(const wxTopLevelWindow* window);
