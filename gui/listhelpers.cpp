/*
 * Reads cell text from list controls and picks row text colours that stay legible on their
 * background.
 */
#include "gui/listhelpers.h"

#include "core/contrast.h"

#include <algorithm>

namespace
{
TRgb RgbOf(const wxColour& colour)
{
    return TRgb{colour.Red(), colour.Green(), colour.Blue()};
}
} // namespace

wxString GetListItemText(wxListCtrl* list, int row, int column)
{
    // Column 0 passes even when the list reports no columns, since the count is raised to 1.
    if (!list || row < 0 || row >= list->GetItemCount() || column < 0 ||
        column >= std::max(1, list->GetColumnCount()))
        return wxString();
    wxListItem item;
    item.SetId(row);
    item.SetColumn(column);
    item.SetMask(wxLIST_MASK_TEXT);
    return list->GetItem(item) ? item.GetText() : wxString();
}

wxColour ReadableRowColour(const wxWindow* list, const wxColour& colour, const wxColour& background)
{
    const wxColour under = background.IsOk() ? background : list->GetBackgroundColour();
    const wxColour text = list->GetForegroundColour();
    // Contrast needs three valid colours; lacking one, the input goes back unchanged, even an
    // invalid one.
    if (!colour.IsOk() || !under.IsOk() || !text.IsOk())
        return colour;
    const TRgb readable = ReadableTextColour(RgbOf(colour), RgbOf(under), RgbOf(text));
    return wxColour(readable.r, readable.g, readable.b);
}
