// The window manager's close request reaches a top-level window while a popup is open.
//
// GTK hands a close request (WM_DELETE_WINDOW: the close box, a taskbar's or a pager's close, the end
// of the session) only to the window that holds its grab. While a drop-down list, a menu of the menu
// bar, a context menu or a tree popup is open, that is the popup, and the request for the main window
// is dropped: the close box does nothing and the popup stays. The watch takes the display's events on
// their way to GTK: on a close request for the window it closes the window's open popups first, so that
// GTK hands the request to the window as usual. Behind a modal dialog, or while the window is disabled,
// the request is left to the toolkit, which refuses it.
#pragma once

class wxTopLevelWindow;

// Watches `window`'s close requests for the rest of its life (one window at a time: a later call
// watches its window instead).
void WatchCloseRequests(wxTopLevelWindow* window);
