// The columns of a list page as one table: the list's headings, its print where the print follows
// the list, and the width settings read the same rows.
#pragma once

#include <wx/listbase.h>
#include <wx/string.h>

#include <cstddef>

class wxListCtrl;
class wxWindow;

struct ListColumn
{
    // The width a column is appended with before LoadLayout: the stored width.
    static const int kStoredWidth = -100;

    const wchar_t* title;     // untranslated
    wxListColumnFormat align; // in the list and in a print made from the list
    int option;               // the settings row of its width
    int width;                // the width it is appended with: pixels, wxLIST_AUTOSIZE or kStoredWidth
    // The widest text its cells hold in `list`'s font, which the width at the default shows; null: the
    // heading alone.
    wxString (*widest)(const wxWindow* list);
};

// A column table and its length.
struct ListColumns
{
    const ListColumn* rows;
    int count;
};

template <size_t N> ListColumns ColumnsOf(const ListColumn (&rows)[N])
{
    return {rows, static_cast<int>(N)};
}

// Appends the columns to a report list, headings translated.
void AppendListColumns(wxListCtrl* list, ListColumns columns);
// The widths from the settings table into the list, and back (memory only).
void LoadListColumns(wxListCtrl* list, ListColumns columns);
void SaveListColumns(wxListCtrl* list, ListColumns columns);
