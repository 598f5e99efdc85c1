// The umask the process was started with, the user's. Start-up narrows the process umask for the
// program's own files; the documents the user saves and a restarted program get this one.
#pragma once

#include <sys/types.h>

mode_t GetStartUmask();
