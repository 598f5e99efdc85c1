#include "core/startumask.h"

#include <sys/stat.h>

namespace
{
mode_t ReadUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Read before main, ahead of anything the start-up changes.
const mode_t g_StartUmask = ReadUmask();
} // namespace

mode_t GetStartUmask()
{
    return g_StartUmask;
}
