// The display's own pointer moved and clicked from a connection of the test's own. Unlike the toolkit's
// simulator, nothing here runs the toolkit's yield: the program takes the events in the loop that runs
// next, as it takes a user's, and a popup a click opens runs in that loop too.
#pragma once

#include <wx/gdicmn.h>

// False when the display or its XTest extension is not there.
bool MoveRealMouse(const wxPoint& screenPoint);
// `button` is a toolkit button (wxMOUSE_BTN_LEFT, wxMOUSE_BTN_RIGHT).
bool ClickRealMouse(int button);
