// Runs an action in a child process that the engine's write seam kills at the Nth write of a named
// file, as a kill -9 at that point would: nothing after it runs, no destructor, no later write.
#pragma once

#include "dbengine/dstable/dstable_faults.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

enum TChildEnd
{
    CHILD_KILLED,   // ended by the seam at the write asked for
    CHILD_FINISHED, // the action made fewer writes to the file and returned true
    CHILD_FAILED    // the action returned false or the child ended otherwise
};

// Forks; the child runs `prepare` (no write counted), arms the seam (kill at the `nth` write of
// `fileName`, counted from there on) and runs `action`. Waits for the child.
inline TChildEnd RunKilledAt(
    const wxString& fileName, int nth, const std::function<bool()>& action,
    const std::function<bool()>& prepare = [] { return true; })
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (!prepare())
            ::_exit(4);
        SetTableWriteFaultForTesting(fileName, nth, TABLE_FAULT_KILL);
        ::_exit(action() ? 0 : 3);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return CHILD_FAILED;
    if (WEXITSTATUS(status) == kTableKillExitCode)
        return CHILD_KILLED;
    return WEXITSTATUS(status) == 0 ? CHILD_FINISHED : CHILD_FAILED;
}
