#include "gui/namecolumn.h"

#include "core/options.h"
#include "gui/columnwidths.h" // ShownColumnWidth, StoredColumnWidth
#include "gui/gtkcalls.h"

#include <wx/dataview.h>

#include <algorithm>

namespace
{
// An icon of the tree and the gap after it, and the cell's padding after the name.
const int kIconRoom = 16 + 4;
const int kEndPadding = 2;
// What GTK adds to its style's expander size for each level of indentation.
const int kExpanderPadding = 4;

// The indentation of one level of `view`'s tree, as GTK lays it out.
int LevelIndent(const wxDataViewCtrl* view)
{
    int expander = 14; // GTK's default
    gtk_widget_style_get(const_cast<wxDataViewCtrl*>(view)->GtkGetTreeView(), "expander-size", &expander,
                         nullptr);
    return expander + kExpanderPadding;
}

int WidestBelow(const wxDataViewCtrl* view, const TreeRowName& nameOf, const wxDataViewItem& parent,
                int depth, int indent)
{
    wxDataViewItemArray children;
    view->GetModel()->GetChildren(parent, children);
    int widest = 0;
    for (const wxDataViewItem& child : children)
    {
        const int name = view->GetTextExtent(nameOf(child)).x;
        widest = std::max(widest, depth * indent + kIconRoom + name + kEndPadding);
        widest = std::max(widest, WidestBelow(view, nameOf, child, depth + 1, indent));
    }
    return widest;
}

// The width column 0 of `view` needs for the names `nameOf` gives every row of its model: the indentation
// of its depth, its icon and its text in the view's font; 0 for an empty model.
int TreeNamesWidth(const wxDataViewCtrl* view, const TreeRowName& nameOf)
{
    if (!view->GetModel())
        return 0;
    return WidestBelow(view, nameOf, wxDataViewItem(), 1, LevelIndent(view));
}
} // namespace

void CNameColumnFit::Fit(wxDataViewCtrl* view, const wxString& heading, int option)
{
    wxDataViewColumn* column = view->GetColumnCount() ? view->GetColumn(0) : nullptr;
    if (!column || !COptions::HoldsDefault(option))
        return;
    const int shown = ShownColumnWidth(view, heading, option);
    const int width = column->GetWidth(); // 0 before the view is first laid out
    if (width > 0 && width != (m_fitted >= 0 ? m_fitted : shown))
        return; // the user's width
    m_fitted = std::clamp(TreeNamesWidth(view, m_nameOf), shown, 2 * shown);
    if (m_fitted != width)
        column->SetWidth(m_fitted);
}

int CNameColumnFit::WidthToStore(const wxDataViewCtrl* view, const wxString& heading, int option) const
{
    const int width = view->GetColumn(0)->GetWidth();
    return m_fitted >= 0 && width == m_fitted ? COptions::GetInt(option)
                                              : StoredColumnWidth(view, heading, option, width);
}
