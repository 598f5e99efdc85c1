// Small services around wxListCtrl shared by the pages.
#pragma once

#include <wx/listctrl.h>
#include <wx/string.h>

// The text of cell (`row`, `column`) of a report-style list; empty when the list is null or has no
// such cell.
wxString GetListItemText(wxListCtrl* list, int row, int column);

// The text colour a row of `list` paints for `colour` on `background` (the list's own background when
// invalid): `colour` itself while it reaches the readable contrast (core/contrast.h), otherwise moved
// toward the list's own text colour until it does. An invalid colour stays invalid (the list's text).
wxColour ReadableRowColour(const wxWindow* list, const wxColour& colour,
                           const wxColour& background = wxNullColour);
