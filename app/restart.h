// Starting the program again after a restore or a clearing of the database.
//
// The new process gets an argument vector, never a command line for a shell: a path with blanks or
// shell characters reaches it unchanged.
#pragma once

#include <wx/arrstr.h>

// The argument vector of a fresh start: the program's own executable and no arguments.
wxArrayString GetRestartArguments();

// Starts argv[0] with the arguments argv (argv[0] included), without a shell and without waiting.
// The new process's id, or -1 when argv is empty or the process cannot be started.
long StartProcess(const wxArrayString& argv);

// Test seam: StartProcess hands argv to `launcher` instead of starting anything; null restores
// the real start.
using ProcessLauncher = long (*)(const wxArrayString& argv);
void SetProcessLauncherForTesting(ProcessLauncher launcher);
