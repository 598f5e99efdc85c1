/*
 * Turns a column table into list columns and moves their widths between the list and the settings.
 * Row i of the table is column i of the list, so AppendListColumns must have run with the same
 * table before widths are loaded or saved.
 */
#include "pages/listcolumns.h"

#include "core/options.h"
#include "gui/columnwidths.h"

#include <wx/intl.h>
#include <wx/listctrl.h>

namespace
{
wxString Widest(const wxListCtrl* list, const ListColumn& column)
{
    return column.widest ? column.widest(list) : wxString();
}
} // namespace

void AppendListColumns(wxListCtrl* list, ListColumns columns)
{
    for (int i = 0; i < columns.count; ++i)
    {
        const ListColumn& column = columns.rows[i];
        // kStoredWidth is -100, so it cannot be mistaken for wxLIST_AUTOSIZE, which is -1.
        const int width =
            column.width == ListColumn::kStoredWidth ? COptions::GetInt(column.option) : column.width;
        list->AppendColumn(wxGetTranslation(column.title), column.align, width);
    }
}

void LoadListColumns(wxListCtrl* list, ListColumns columns)
{
    for (int i = 0; i < columns.count; ++i)
        LoadColumnWidth(list, i, columns.rows[i].option, Widest(list, columns.rows[i]));
}

void SaveListColumns(wxListCtrl* list, ListColumns columns)
{
    for (int i = 0; i < columns.count; ++i)
        SaveColumnWidth(list, i, columns.rows[i].option, Widest(list, columns.rows[i]));
}
