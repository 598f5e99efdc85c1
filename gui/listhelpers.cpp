#include "gui/listhelpers.h"

#include <algorithm>

wxString GetListItemText(wxListCtrl* list, int row, int column)
{
    if (!list || row < 0 || row >= list->GetItemCount() || column < 0 ||
        column >= std::max(1, list->GetColumnCount()))
        return wxString();
    wxListItem item;
    item.SetId(row);
    item.SetColumn(column);
    item.SetMask(wxLIST_MASK_TEXT);
    return list->GetItem(item) ? item.GetText() : wxString();
}
