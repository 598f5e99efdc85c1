// Text put into the HTML of printouts, reports and schedules.
#pragma once

#include <wx/string.h>

// `text` with the characters HTML gives a meaning to (& < > " ') written as entities, so that it shows
// as it stands.
wxString EscapeHtml(const wxString& text);
