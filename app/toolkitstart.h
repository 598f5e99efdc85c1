// The toolkit's start without GTK's OpenGL probe.
//
// GTK probes OpenGL when it opens the display, for a drawing mode nothing in this program uses. On a
// machine that renders OpenGL in software the probe loads the renderer and its code generator (well
// over 100 MB of code to map and relocate): here a third of the time to the main window. GDK reads its
// GDK_GL switch while it starts, so the switch is set for that time only: programs started from here
// (a restart, a browser) get the environment the user gave. A GDK_GL the user set stays as it is.
// The application object's Initialize runs it, before any thread of the toolkit or of the program
// runs, so changing the environment races with nothing.
#pragma once

#include <functional>

// Runs `start` (the toolkit's start) with GDK_GL set to "disable" unless the environment has a
// GDK_GL of its own; afterwards the environment is as before. Returns what `start` returned.
bool StartToolkitWithoutGlProbe(const std::function<bool()>& start);
