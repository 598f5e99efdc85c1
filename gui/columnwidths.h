// Column widths kept in the settings table. While a column's stored width is still the table's
// default, the column is shown at least as wide as its heading, and as much wider than the default as
// the font is larger than the standard one; a width the user set is shown as set, and a column the user
// has not resized keeps its stored value.
#pragma once

#include <wx/string.h>

class wxListCtrl;
class wxWindow;

// The width a heading needs in `owner`'s font: its text and the header's margins.
int HeadingWidth(const wxWindow* owner, const wxString& heading);
// The width a cell showing `text` needs in `owner`'s font.
int CellWidth(const wxWindow* owner, const wxString& text);
// The width to show a column headed `heading` whose width is stored under `option`; at the default
// width it also shows `widest`, the widest text its cells hold.
int ShownColumnWidth(const wxWindow* owner, const wxString& heading, int option,
                     const wxString& widest = wxString());
// The width to store for that column now shown at `shown`; a column not laid out yet (0 wide) keeps
// its stored width.
int StoredColumnWidth(const wxWindow* owner, const wxString& heading, int option, int shown,
                      const wxString& widest = wxString());

// The same for column `column` of a report list.
void LoadColumnWidth(wxListCtrl* list, int column, int option, const wxString& widest = wxString());
void SaveColumnWidth(wxListCtrl* list, int column, int option, const wxString& widest = wxString());
