// The one way a dialog refuses its input: the message goes to the main window's status bar and into
// a note inside the dialog, just by the control it is about, and the focus goes to that control.
#pragma once

#include <wx/string.h>

class wxWindow;

// Shows `message` through ShowStatusText, and in the note of `control`'s dialog: a bordered text in
// the tooltip colours, below the control (above it when there is no room), kept within the dialog
// and never over the control. Then focuses `control` (a date picker's text field for a date
// picker). The note stands, as the status text does, until a control of the dialog changes or the
// dialog is hidden; it is the dialog's child named kInputNoteName. Returns false, so that a check
// may `return RefuseInput(...)`. Does nothing but the status text when `control` is in no dialog.
bool RefuseInput(wxWindow* control, const wxString& message);

// The name of a dialog's note window (its text is the note's only child, a wxStaticText).
extern const char kInputNoteName[];
