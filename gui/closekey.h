// Escape in a window that has no Cancel button of its own: the toolkit's dialogs close on Escape only
// through such a button, and its frames not at all.
#pragma once

class wxKeyEvent;
class wxTopLevelWindow;

// Closes `window` as its close box does when `event` is Escape without modifiers; skips any other
// key. Meant for the window's wxEVT_CHAR_HOOK, so that a popup of the window still takes its Escape.
void CloseOnEscape(wxTopLevelWindow* window, wxKeyEvent& event);
