// Messages for the main window's status bar.
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

// Shows `text` in field 0 of the status bar of `window`'s outermost ancestor (the main window, for
// the program's pages and dialogs). When that ancestor is not a frame with a status bar, or
// `window` is null, the application's top window is used instead; when that has no status bar
// either, nothing happens.
//
// A message from inside a dialog is about the dialog's input: it stands until a control of that
// dialog changes (text, choice, pick, date, tick, ...) or the dialog is hidden or destroyed, and then
// the field shows again what it showed before the message.
void ShowStatusText(wxWindow* window, const wxString& text);

// Whether an event of `type` is a change of a control's input (text, choice, pick, date, tick, ...):
// the changes that take a dialog's message down.
bool IsInputChange(wxEventType type);

// The status bar's answer to a command on the selected row when no row is selected.
void ShowSelectRowFirst(wxWindow* window);
