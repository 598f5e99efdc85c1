// The request a window manager's close box sends a top-level window (WM_PROTOCOLS with
// WM_DELETE_WINDOW), sent from a display connection of the test's own straight to the window: it
// arrives whatever state the manager itself is in.
#pragma once

class wxTopLevelWindow;

// False when the request could not be sent (no display, the window not realized).
bool SendCloseRequest(const wxTopLevelWindow* window);
