// Starts a program and prints the milliseconds from its start until its first top-level window is
// mapped, watched through the X server's own notification (no polling), then ends the program.
// With -m, also the program's resident memory in MB two seconds after the map (its first fill done).
// usage: bench_mapwatch [-m] PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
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

// VmRSS of the process in MB; -1 when it cannot be read.
double ResidentMb(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* file = std::fopen(path, "r");
    if (!file)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, file))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(file);
    return kb < 0 ? -1 : kb / 1024.0;
}
} // namespace

int main(int argc, char** argv)
{
    const bool memory = argc > 1 && std::strcmp(argv[1], "-m") == 0;
    if (memory)
    {
        --argc;
        ++argv;
    }
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s [-m] PROGRAM [ARGUMENTS...]\n", argv[0]);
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
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
    if (memory)
    {
        usleep(2000000);
        std::printf("%lld %.1f\n", ms, ResidentMb(child));
    }
    else
    {
        std::printf("%lld\n", ms);
    }
    std::fflush(stdout);
    usleep(500000);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
