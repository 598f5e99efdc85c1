/*
 * Wraps a start function in a temporary change of one environment variable, undone only if made
 * here.
 */
#include "app/toolkitstart.h"

#include <wx/utils.h>

namespace
{
const char* const kGlSwitch = "GDK_GL";
}

bool StartToolkitWithoutGlProbe(const std::function<bool()>& start)
{
    // A variable that exists with an empty value counts as set too.
    const bool ours = !wxGetEnv(kGlSwitch, nullptr);
    if (ours)
        wxSetEnv(kGlSwitch, "disable");
    const bool started = start();
    if (ours)
        wxUnsetEnv(kGlSwitch);
    return started;
}
