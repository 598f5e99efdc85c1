// The toolkit's start for a GUI test program.
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The program's arguments as it got them, before the test framework takes its own out: a start of the
// toolkit that fails runs the program again with them. Call first thing in main.
inline std::vector<std::string>& OriginalArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}
inline void KeepOriginalArguments(int argc, char** argv)
{
    OriginalArguments().assign(argv, argv + argc);
}

// Makes an `App` the application object and starts the toolkit with it: true once it runs. A start on
// an X server under load has been seen to fail for a moment, and the toolkit cannot be started twice in
// one process, so a failed start says so on stderr and runs the program afresh, a few times at most.
template <class App> bool StartToolkit(int& argc, char** argv)
{
    wxApp::SetInstance(new App);
    if (wxEntryStart(argc, argv))
        return true;
    constexpr int kTries = 3;
    const char* done = std::getenv("BELLWIG_TOOLKIT_TRIES");
    const int tries = (done ? std::atoi(done) : 0) + 1;
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "the toolkit could not start on the display %s (try %d of %d)\n",
                 display ? display : "(none)", tries, kTries);
    if (tries >= kTries || OriginalArguments().empty())
        return false;
    setenv("BELLWIG_TOOLKIT_TRIES", std::to_string(tries).c_str(), 1);
    wxMilliSleep(500);
    std::vector<char*> again;
    for (std::string& argument : OriginalArguments())
        again.push_back(argument.data());
    again.push_back(nullptr);
    execv("/proc/self/exe", again.data());
    std::perror("execv");
    return false;
}
