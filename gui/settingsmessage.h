// The message that the settings file could not be written.
#pragma once

#include <wx/string.h>

class wxWindow;

// A message box over `parent` (null for none) with `caption` and the error icon: the settings file,
// named, could not be written and still holds the settings it held.
void ShowSettingsNotWritten(wxWindow* parent, const wxString& caption);
