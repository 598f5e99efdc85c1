// The screen as the X server has it, in device pixels: the work area the window manager gives, the frame
// it draws around a window, and a panel that takes room at the screen's bottom as a desktop's task bar
// does. Each call opens a display connection of its own.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace x11
{
// The X window of a realized GTK window, asked of GDK (loaded with the toolkit); 0 when there is none.
unsigned long XidOf(const wxTopLevelWindow* window);

// The root window's _NET_WORKAREA for the first desktop; empty when the window manager sets none.
wxRect WorkArea();
// The window manager's frame around `window` (title bar and borders included); empty when not mapped.
wxRect FrameRect(const wxTopLevelWindow* window);

// A dock window across the screen's bottom that reserves `height` pixels (_NET_WM_STRUT_PARTIAL); the
// window manager takes them off its work area. Gone with the object.
class BottomPanel
{
public:
    explicit BottomPanel(int height);
    ~BottomPanel();
    BottomPanel(const BottomPanel&) = delete;
    BottomPanel& operator=(const BottomPanel&) = delete;

    // True once the work area ends where the panel begins (within `ms` milliseconds).
    bool WaitForWorkArea(int ms = 3000) const;

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
    int m_top = 0;
};
} // namespace x11
