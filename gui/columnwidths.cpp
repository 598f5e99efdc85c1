/*
 * Converts between the width a column has on screen and the width kept in the options. Loading and
 * saving both rely on ShownColumnWidth: saving works out again what loading would show and
 * compares, so a default that was only widened for display is not stored as the user's choice.
 * This needs the same heading, option and widest text in both calls.
 */
#include "gui/columnwidths.h"

#include "core/options.h"
#include "gui/fontscale.h"

#include <wx/font.h>
#include <wx/listctrl.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace
{
// The header's own padding on both sides of the text, room for a sort mark included.
const int kHeadingMargin = 24;
// A cell's padding on both sides of its text.
const int kCellMargin = 16;

wxString ColumnHeading(wxListCtrl* list, int column)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    return list->GetColumn(column, item) ? item.GetText() : wxString();
}
} // namespace

int HeadingWidth(const wxWindow* owner, const wxString& heading)
{
    if (heading.empty())
        return 0;
    // Some themes draw headings bold.
    const wxFont bold = owner->GetFont().Bold();
    int width = 0, height = 0;
    owner->GetTextExtent(heading, &width, &height, nullptr, nullptr, &bold);
    return width + kHeadingMargin;
}

int CellWidth(const wxWindow* owner, const wxString& text)
{
    // No margin is added for an empty text, so a caller that gives no widest text does not widen
    // the column.
    if (text.empty())
        return 0;
    int width = 0, height = 0;
    owner->GetTextExtent(text, &width, &height);
    return width + kCellMargin;
}

int ShownColumnWidth(const wxWindow* owner, const wxString& heading, int option, const wxString& widest)
{
    const int stored = COptions::GetInt(option);
    if (!COptions::HoldsDefault(option))
        return stored;
    const int scaled = static_cast<int>(std::lround(stored * FontScale(owner)));
    // With a default of 100, a font scale of 1.5 and a bold heading 140 wide, the candidates are
    // 150 and 164, so 164 is shown.
    return std::max({scaled, HeadingWidth(owner, heading), CellWidth(owner, widest)});
}

int StoredColumnWidth(const wxWindow* owner, const wxString& heading, int option, int shown,
                      const wxString& widest)
{
    if (shown <= 0) // a view not laid out yet reports its columns 0 wide
        return COptions::GetInt(option);
    // In that example a column still at 164 stores 100 again, and one dragged to 170 stores 170.
    return COptions::HoldsDefault(option) && shown == ShownColumnWidth(owner, heading, option, widest)
               ? COptions::GetInt(option)
               : shown;
}

void LoadColumnWidth(wxListCtrl* list, int column, int option, const wxString& widest)
{
    list->SetColumnWidth(column, ShownColumnWidth(list, ColumnHeading(list, column), option, widest));
}

void SaveColumnWidth(wxListCtrl* list, int column, int option, const wxString& widest)
{
    COptions::SetInt(option, StoredColumnWidth(list, ColumnHeading(list, column), option,
                                               list->GetColumnWidth(column), widest));
}
