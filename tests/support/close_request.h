// The request to close a top-level window that the window manager of scripts/with-wm.sh turns into the
// one its close box sends: asked from a display connection of the test's own (_NET_CLOSE_WINDOW, as a
// taskbar asks), the manager sends the window WM_DELETE_WINDOW.
#pragma once

class wxTopLevelWindow;

// False when the request could not be sent (no display, the window not realized).
bool SendCloseRequest(const wxTopLevelWindow* window);
