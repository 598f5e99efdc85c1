#include "app/restart.h"

#include "core/startumask.h"

#include <wx/stdpaths.h>

#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

extern char** environ;

namespace
{
ProcessLauncher g_Launcher = nullptr;

long SpawnProcess(const wxArrayString& argv)
{
    std::vector<std::string> args;
    for (const wxString& arg : argv)
    {
        const wxScopedCharBuffer bytes = arg.fn_str();
        if (!bytes.data())
            return -1;
        args.emplace_back(bytes.data());
    }
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(&arg[0]);
    pointers.push_back(nullptr);
    // The new program inherits the umask: the user's, not the private one this run keeps (the restart
    // comes at the very end, with no other thread creating files).
    const mode_t own = ::umask(GetStartUmask());
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
    ::umask(own);
    if (failed != 0)
        return -1;
    return static_cast<long>(pid);
}
} // namespace

wxArrayString GetRestartArguments()
{
    wxArrayString argv;
    argv.Add(wxStandardPaths::Get().GetExecutablePath());
    return argv;
}

long StartProcess(const wxArrayString& argv)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    return g_Launcher ? g_Launcher(argv) : SpawnProcess(argv);
}

void SetProcessLauncherForTesting(ProcessLauncher launcher)
{
    g_Launcher = launcher;
}
