// A list's context menu where a user expects it: at the mouse when the mouse asked for it, at the
// selected row when the keyboard did (Shift+F10, the Menu key), as a desktop's own lists do.
#pragma once

#include <wx/gdicmn.h>

class wxMenu;
class wxWindow;

// The point, in `owner`'s client coordinates, at which `owner` shows the context menu of `list` (a
// wxListCtrl or a wxDataViewCtrl inside `owner`, or `owner` itself). `screenPos` is the mouse's point
// on the screen, or wxDefaultPosition when the keyboard asked: then the middle of the left part of the
// selected row (the focused row when none is selected), or the list's top left corner when that row
// is not in view or the list has none.
wxPoint ContextMenuPoint(wxWindow* owner, wxWindow* list, const wxPoint& screenPos);

// Shows `menu` from `owner` at ContextMenuPoint(owner, list, screenPos) and returns once it closed.
void ShowContextMenu(wxWindow* owner, wxMenu* menu, wxWindow* list, const wxPoint& screenPos);

// Test seam: called in place of the toolkit's PopupMenu with the point ShowContextMenu chose (in
// `owner`'s client coordinates); null restores it.
using ContextMenuShower = void (*)(wxWindow* owner, wxMenu* menu, const wxPoint& pos);
void SetContextMenuShowerForTesting(ContextMenuShower shower);
