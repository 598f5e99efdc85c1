#include "tests/support/real_mouse.h"

#include <wx/mousestate.h>

#include <dlfcn.h>

#include <X11/Xlib.h>

namespace
{
// XTest, loaded as the toolkit loads it: its header is not part of the build.
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
using FakeButton = int (*)(Display*, unsigned int, int, unsigned long);

void* XTest()
{
    static void* library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
    return library;
}

template <class Function> Function Find(const char* name)
{
    return XTest() ? reinterpret_cast<Function>(dlsym(XTest(), name)) : nullptr;
}

// Runs `send` on a connection of its own and waits until the server has taken it.
template <class Send> bool OnOwnConnection(Send send)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool sent = send(display);
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}
} // namespace

bool MoveRealMouse(const wxPoint& screenPoint)
{
    const auto motion = Find<FakeMotion>("XTestFakeMotionEvent");
    return motion &&
           OnOwnConnection([&](Display* display)
                           { return motion(display, -1, screenPoint.x, screenPoint.y, CurrentTime); });
}

bool ClickRealMouse(int button)
{
    const auto press = Find<FakeButton>("XTestFakeButtonEvent");
    const unsigned int xButton = button == wxMOUSE_BTN_RIGHT ? 3 : button == wxMOUSE_BTN_MIDDLE ? 2 : 1;
    return press && OnOwnConnection(
                        [&](Display* display) {
                            return press(display, xButton, True, CurrentTime) &&
                                   press(display, xButton, False, CurrentTime);
                        });
}
