// The toolkit's start for a GUI test program.
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

// Makes an `App` the application object and starts the toolkit with it: true once it runs. An X server
// under load may refuse a connection for a moment, and the toolkit cannot be started again after a
// failed start, so the display is tried first, a few times, each refusal told on stderr.
template <class App> bool StartToolkit(int& argc, char** argv)
{
    constexpr int kTries = 10;
    const char* name = std::getenv("DISPLAY");
    for (int attempt = 1; attempt <= kTries; ++attempt)
    {
        if (Display* display = XOpenDisplay(name))
        {
            XCloseDisplay(display);
            break;
        }
        std::fprintf(stderr, "the display %s refused a connection (try %d of %d)\n", name ? name : "(none)",
                     attempt, kTries);
        wxMilliSleep(500);
    }
    wxApp::SetInstance(new App);
    if (wxEntryStart(argc, argv))
        return true;
    std::fprintf(stderr, "the toolkit could not start on the display %s\n", name ? name : "(none)");
    return false;
}
