/*
 * Builds a WM_DELETE_WINDOW client message and sends it over a short-lived X connection of its
 * own.
 */
#include "tests/support/close_request.h"
#include "tests/support/x11_screen.h"

#include <wx/toplevel.h>

#include <X11/Xlib.h>

bool SendCloseRequest(const wxTopLevelWindow* window)
{
    const Window xid = x11::XidOf(window);
    if (!xid)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const Status sent = XSendEvent(display, xid, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    // Nonzero means the event was encoded for sending, not that the window has handled it.
    return sent != 0;
}
