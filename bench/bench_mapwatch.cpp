// Starts a program and prints the milliseconds from its start until its first top-level window is
// mapped, watched through the X server's own notification (no polling), then ends the program.
// usage: bench_mapwatch PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Waits for the first window made a child of the root window and mapped without override-redirect
// (menus and tooltips are override-redirect); false when the program ends first.
bool WaitForTopLevelMap(Display* display, pid_t child)
{
    const int fd = ConnectionNumber(display);
    for (;;)
    {
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display) &&
                !event.xmap.override_redirect)
                return true;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            return false;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tick{0, 10000};
        select(fd + 1, &set, nullptr, nullptr, &tick);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    const bool mapped = WaitForTopLevelMap(display, child);
    const auto end = std::chrono::steady_clock::now();
    if (!mapped)
    {
        std::fprintf(stderr, "the program ended without a window\n");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count()));
    std::fflush(stdout);
    usleep(500000);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
