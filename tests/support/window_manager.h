// Tests that need a real window manager (sizes and places as a desktop gives them) run in CTest under
// scripts/with-wm.sh; in any other run they are skipped.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// True when the display is managed by the window manager of scripts/with-wm.sh.
inline bool UnderWindowManager()
{
    return std::getenv("BELLWIG_WINDOW_MANAGER") != nullptr;
}

// Skips the test that calls it unless a window manager manages the display.
#define SKIP_UNLESS_WINDOW_MANAGER()                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if (!UnderWindowManager())                                                                           \
            GTEST_SKIP() << "needs the window manager of scripts/with-wm.sh";                                \
    } while (0)
