/*
 * Finds the point for a list's menu and opens the menu there, through the replaceable shower or
 * the toolkit. A mouse position is only converted to the owner's coordinates; a keyboard request
 * is placed by the row that KeyboardRow finds.
 */
#include "gui/contextmenu.h"

#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/window.h>

namespace
{
ContextMenuShower s_shower = nullptr;

// The rectangle of the row the keyboard's menu belongs to, in `list`'s client coordinates; empty
// when there is none.
wxRect KeyboardRow(wxWindow* list)
{
    wxRect rect;
    if (auto* listCtrl = dynamic_cast<wxListCtrl*>(list))
    {
        // The search starts before the first row, so with several rows selected the topmost one
        // counts.
        long row = listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row < 0)
            row = listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (row < 0 || !listCtrl->GetItemRect(row, rect))
            return wxRect();
    }
    else if (auto* view = dynamic_cast<wxDataViewCtrl*>(list))
    {
        wxDataViewItem item = view->GetSelection();
        if (!item.IsOk())
            item = view->GetCurrentItem();
        if (!item.IsOk())
            return wxRect();
        rect = view->GetItemRect(item);
    }
    return rect;
}
} // namespace

wxPoint ContextMenuPoint(wxWindow* owner, wxWindow* list, const wxPoint& screenPos)
{
    if (screenPos != wxDefaultPosition)
        return owner->ScreenToClient(screenPos);
    const wxRect row = KeyboardRow(list);
    const wxRect visible(list->GetClientSize());
    wxPoint at(0, 0);
    // One row height in from the left and halfway down: a row at (0, 40) that is 20 high gives
    // (20, 50).
    const wxPoint onRow(row.x + row.height, row.y + row.height / 2);
    if (!row.IsEmpty() && visible.Contains(onRow))
        at = onRow;
    // The point is relative to the list, which may be a child of the owner, so it is converted by
    // way of the screen.
    return owner->ScreenToClient(list->ClientToScreen(at));
}

void ShowContextMenu(wxWindow* owner, wxMenu* menu, wxWindow* list, const wxPoint& screenPos)
{
    const wxPoint pos = ContextMenuPoint(owner, list, screenPos);
    if (s_shower)
        s_shower(owner, menu, pos);
    else
        owner->PopupMenu(menu, pos);
}

void SetContextMenuShowerForTesting(ContextMenuShower shower)
{
    s_shower = shower;
}
