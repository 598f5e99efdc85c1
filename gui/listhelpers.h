// Small services around wxListCtrl shared by the pages.
#pragma once

#include <wx/listctrl.h>
#include <wx/string.h>

// The text of cell (`row`, `column`) of a report-style list; empty when the list is null or has no
// such cell.
wxString GetListItemText(wxListCtrl* list, int row, int column);
