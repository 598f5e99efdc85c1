/*
 * Reads window geometry straight from the X server and puts up a dock strip that claims space at
 * the bottom of the screen. WorkArea and FrameRect each open a short-lived connection and give an
 * empty rectangle when they get no answer. BottomPanel keeps its connection for its whole life,
 * since the server destroys a client's windows when the connection closes. WaitForWorkArea polls
 * WorkArea until the window manager has made room for the strip.
 */
#include "tests/support/x11_screen.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11
{
// Finds the GTK and GDK functions by name among the libraries already loaded in the process. Gives
// 0 when a function, the native handle or the GDK window is missing; a widget has no GDK window
// until it is realized.
unsigned long XidOf(const wxTopLevelWindow* window)
{
    using GetWindow = void* (*)(void*);
    using GetXid = unsigned long (*)(void*);
    const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    const auto getXid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!window || !window->GetHandle() || !getWindow || !getXid)
        return 0;
    void* gdkWindow = getWindow(window->GetHandle());
    return gdkWindow ? getXid(gdkWindow) : 0;
}

namespace
{

// A display connection closed with its scope.
struct Connection
{
    Display* display = XOpenDisplay(nullptr);
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

wxRect ReadWorkArea(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, "_NET_WORKAREA", False);
    wxRect area;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4)
    {
        // Xlib delivers format 32 data as an array of long, even where long has 64 bits.
        const long* values = reinterpret_cast<const long*>(data);
        area = wxRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
    }
    if (data)
        XFree(data);
    return area;
}
} // namespace

wxRect WorkArea()
{
    Connection x;
    return x.display ? ReadWorkArea(x.display) : wxRect();
}

wxRect FrameRect(const wxTopLevelWindow* window)
{
    Connection x;
    Window child = XidOf(window);
    if (!x.display || !child)
        return wxRect();
    // The frame is the root's child that holds the window.
    const Window root = DefaultRootWindow(x.display);
    // With the window inside a frame under the root, the first pass moves child to the frame and
    // the second stops there. A window directly under the root is its own frame.
    for (;;)
    {
        Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x.display, child, &rootOut, &parent, &children, &count))
            return wxRect();
        if (children)
            XFree(children);
        if (parent == root || !parent)
            break;
        child = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display, child, &attributes) || attributes.map_state != IsViewable)
        return wxRect();
    // X leaves the border out of the width: 100 with a border of 1 covers 102.
    return wxRect(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                  attributes.height + 2 * attributes.border_width);
}

BottomPanel::BottomPanel(int height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    m_display = display;
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    m_top = DisplayHeight(display, screen) - height;
    m_window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, m_top, unsigned(width),
                                   unsigned(height), 0, 0, 0x404040);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, m_window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each edge's reserved stretch
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    // For a height of 30 on a display 1280 wide, this reserves 30 pixels along the bottom from x 0
    // to 1279, both ends included.
    XChangeProperty(display, m_window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    // where it was put: the window manager would place it as it places a window
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = 0;
    hints.y = m_top;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, m_window, &hints);
    // Mapped last, so the window manager finds the type, strut and hints already set.
    XMapWindow(display, m_window);
    XSync(display, False);
}

BottomPanel::~BottomPanel()
{
    if (!m_display)
        return;
    auto* display = static_cast<Display*>(m_display);
    XDestroyWindow(display, m_window);
    XCloseDisplay(display);
}

bool BottomPanel::WaitForWorkArea(int ms) const
{
    for (int waited = 0; m_display && waited < ms; waited += 20)
    {
        const wxRect area = WorkArea();
        // GetBottom is the last row inside the area: with m_top 770, an area of rows 0 to 769
        // matches.
        if (!area.IsEmpty() && area.GetBottom() + 1 == m_top)
            return true;
        wxMilliSleep(20);
    }
    return false;
}
} // namespace x11
