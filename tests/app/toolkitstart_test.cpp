// The toolkit's start: GTK's OpenGL probe is switched off for the start only, and a switch the user set
// is theirs.
#include "app/toolkitstart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// GDK_GL as the environment has it; "(none)" when it has none.
std::string GlSwitch()
{
    const char* value = std::getenv("GDK_GL");
    return value ? value : "(none)";
}
} // namespace

TEST(ToolkitStart, TheProbeIsOffForTheStartOnlyAndTheUsersSwitchStays)
{
    const std::string before = GlSwitch();
    struct Case
    {
        const char* users; // null: none set
        bool started;
        const char* during;
    };
    const Case cases[] = {
        {nullptr, true, "disable"},
        {nullptr, false, "disable"},
        {"always", true, "always"},
        {"", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.users ? c.users : "(none)");
        if (c.users)
            setenv("GDK_GL", c.users, 1);
        else
            unsetenv("GDK_GL");
        const std::string after = GlSwitch();
        std::string seen;
        EXPECT_EQ(StartToolkitWithoutGlProbe(
                      [&]
                      {
                          seen = GlSwitch();
                          return c.started;
                      }),
                  c.started);
        EXPECT_EQ(seen, c.during);
        EXPECT_EQ(GlSwitch(), after);
    }
    if (before == "(none)")
        unsetenv("GDK_GL");
    else
        setenv("GDK_GL", before.c_str(), 1);
}
