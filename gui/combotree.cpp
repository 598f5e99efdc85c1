/*
 * Shows a tree in the popup of a combo control and keeps two positions in it: the tree's own
 * selection, which moves with the arrows and the mouse, and m_chosenItem, the entry the combo
 * stands for. Activating an entry or calling SelectById sets m_chosenItem; closing the popup
 * brings the selection back to it. Selections made by the popup's own opening and closing run
 * under m_quiet, so that OnSelChanged does not open or close groups for them. Searching and
 * measuring both walk the entries with GetNextItem.
 */
#include "gui/combotree.h"

#include "gui/accessiblenames.h"

#include "gui/bitmaps.h"
#include "gui/trees_gui.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>

namespace
{
const wxWindowID ID_COMBOTREE = wxWindow::NewControlId();

const int kImageSize = 16;

// A bitmap of the image list: `name` at 16 by 16, or a blank square when it cannot be loaded, so
// the indices 0, 1 and 2 always hold.
wxBitmap ListBitmap(const wxString& name)
{
    wxBitmap bitmap = LoadBitmap(name);
    if (!bitmap.IsOk())
    {
        // A new wxImage is filled with black, so the black mask colour makes the whole square
        // transparent.
        wxImage blank(kImageSize, kImageSize);
        blank.SetMaskColour(0, 0, 0);
        return wxBitmap(blank);
    }
    if (bitmap.GetWidth() != kImageSize || bitmap.GetHeight() != kImageSize)
        return wxBitmap(bitmap.ConvertToImage().Rescale(kImageSize, kImageSize, wxIMAGE_QUALITY_HIGH));
    return bitmap;
}
} // namespace

CComboTree::CComboTree() : m_allowGroups(true)
{
    Bind(wxEVT_MOTION, &CComboTree::OnMouseMove, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CComboTree::OnSelChanged, this, ID_COMBOTREE);
    Bind(wxEVT_TREE_ITEM_COLLAPSING, &CComboTree::OnItemCollapsing, this, ID_COMBOTREE);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CComboTree::OnItemActivated, this, ID_COMBOTREE);
    // Create binds the same handler to the combo, so Escape is caught whether the tree or the
    // combo has the focus.
    Bind(wxEVT_CHAR_HOOK, &CComboTree::OnComboCharHook, this);
}

void CComboTree::Init() {}

bool CComboTree::Create(wxWindow* parent)
{
    if (!wxTreeCtrl::Create(parent, ID_COMBOTREE, wxPoint(0, 0), wxSize(100, 1000),
                            wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT | wxBORDER_SIMPLE))
        return false;
    auto* images = new wxImageList(kImageSize, kImageSize, true);
    // The order of these three calls fixes the indices: IsGroupItem takes image 0 for a plain
    // entry and any other image for a group.
    images->Add(ListBitmap("list_item"));
    images->Add(ListBitmap("list_close"));
    images->Add(ListBitmap("list_open"));
    // The tree owns the list from here on and deletes it.
    AssignImageList(images);
    // Creation resets the flag, so an owner that refuses groups must clear it after
    // SetPopupControl.
    m_allowGroups = true;
    if (wxComboCtrl* combo = GetComboCtrl())
    {
        // The popup window is a child of the combo, and the toolkit keeps a window with a focusable
        // child out of GTK's focus chain: the combo would never get the focus from Tab.
        combo->SetCanFocus(true);
        combo->Bind(wxEVT_CHAR_HOOK, &CComboTree::OnComboCharHook, this);
    }
    return true;
}

wxWindow* CComboTree::GetControl()
{
    return this;
}

void CComboTree::SetStringValue(const wxString&) {}

wxString CComboTree::GetStringValue() const
{
    return m_chosenItem.IsOk() ? GetItemText(m_chosenItem) : wxString();
}

void CComboTree::OnComboKeyEvent(wxKeyEvent& event)
{
    wxComboCtrl* combo = GetComboCtrl();
    if (combo && event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers())
    {
        combo->Popup();
        return;
    }
    event.Skip();
}

void CComboTree::OnPopup()
{
    // The selection must not be empty here, or the arrows would have no entry to start from. On an
    // empty tree the root is invalid too, and SelectQuietly then just clears.
    if (!GetSelection().IsOk())
        SelectQuietly(m_chosenItem.IsOk() ? m_chosenItem : GetRootItem());
    if (GetSelection().IsOk())
        EnsureVisible(GetSelection());
    SetFocus();
}

wxSize CComboTree::GetAdjustedSize(int minWidth, int prefHeight, int maxHeight)
{
    const wxSize size = wxComboPopup::GetAdjustedSize(minWidth, prefHeight, maxHeight);
    const int displayWidth = wxDisplay(GetComboCtrl()).GetClientArea().width;
    // The entries can widen the popup beyond the toolkit's size but never narrow it. The display's
    // width limits only the part the entries ask for.
    return wxSize(std::max(size.x, std::min(EntriesWidth(), displayWidth)), size.y);
}

int CComboTree::EntriesWidth()
{
    const wxTreeItemId root = GetRootItem();
    wxRect rootText;
    // With no root to measure from, 0 leaves the toolkit's width in force.
    if (!root.IsOk() || !GetBoundingRect(root, rootText, true))
        return 0;
    wxClientDC dc(this);
    int widest = 0;
    for (wxTreeItemId item = root; item.IsOk(); item = GetNextItem(item))
    {
        int depth = 0;
        // The root has no parent and so depth 0. An entry at depth 2 with an indent of 20 and a
        // text 90 wide counts as 130.
        for (wxTreeItemId up = GetItemParent(item); up.IsOk(); up = GetItemParent(up))
            ++depth;
        dc.SetFont(IsBold(item) ? GetFont().Bold() : GetFont());
        widest = std::max(widest, depth * int(GetIndent()) + dc.GetTextExtent(GetItemText(item)).x);
    }
    // The text starts where the root's does; a margin after it, the frame and a vertical scroll bar.
    return rootText.x + widest + kImageSize + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) +
           2 * GetWindowBorderSize().x;
}

void CComboTree::OnDismiss()
{
    // After an accepted pick the two are equal already. They differ when the user moved through
    // the tree and closed it without picking.
    if (GetSelection() != m_chosenItem)
        SelectQuietly(m_chosenItem);
}

void CComboTree::SelectQuietly(const wxTreeItemId& item)
{
    // The selection event is handled inside the calls below, so the flag has to be set only around
    // them.
    m_quiet = true;
    if (item.IsOk())
        SelectItem(item);
    else
        ClearSelection();
    m_quiet = false;
}

void CComboTree::OnComboCharHook(wxKeyEvent& event)
{
    wxComboCtrl* combo = GetComboCtrl();
    // With the popup closed, Escape is passed on, so it can still cancel the dialog.
    if (combo && combo->IsPopupShown() && event.GetKeyCode() == WXK_ESCAPE)
    {
        // Consumed: going on, it would reach the dialog around the combo as its Cancel.
        Dismiss();
        return;
    }
    event.Skip();
}

void CComboTree::Populate(int kind, int mask, bool groupsOnly, bool enabledOnly)
{
    // Each Freeze needs its Thaw, so a return added in between would leave the tree undrawn.
    Freeze();
    if (kind == COMBOTREE_ACCOUNTS)
        InitAccountTree(this, mask, groupsOnly, enabledOnly);
    else if (kind == COMBOTREE_BILLS)
        InitBillTree(this, mask, groupsOnly, enabledOnly);
    ClearSelection();
    // An id from the old entries must not outlive the refill, because GetStringValue and OnDismiss
    // would use it.
    m_chosenItem = wxTreeItemId();
    if (wxComboCtrl* combo = GetComboCtrl())
        combo->SetText(wxEmptyString);
    const wxTreeItemId root = GetRootItem();
    if (root.IsOk())
        Expand(root);
    Thaw();
}

int CComboTree::GetItemUid(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return 0;
    // The cast gives null both for an item without data and for data of another type, and either
    // yields 0.
    const auto* data = dynamic_cast<const CTreeData*>(GetItemData(item));
    return data ? data->UID : 0;
}

bool CComboTree::IsGroupItem(const wxTreeItemId& item) const
{
    return GetItemImage(item, wxTreeItemIcon_Normal) != 0;
}

void CComboTree::ClearSelection()
{
    // A single-selection tree keeps its current item through UnselectAll (AddRoot makes the root
    // current): Unselect drops it.
    Unselect();
    UnselectAll();
}

int CComboTree::GetSelectedId() const
{
    return GetItemUid(GetSelection());
}

// Goes down to the first child if there is one, else climbs until the item or an ancestor has a
// next sibling. With groups A (a1, a2) and B under the root, a2 has no sibling, so the climb
// reaches A and returns B; after B it runs past the root and ends. Closed groups are walked as
// well.
wxTreeItemId CComboTree::GetNextItem(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = GetFirstChild(item, cookie);
    if (child.IsOk())
        return child;
    for (wxTreeItemId at = item; at.IsOk(); at = GetItemParent(at))
    {
        const wxTreeItemId sibling = GetNextSibling(at);
        if (sibling.IsOk())
            return sibling;
    }
    return wxTreeItemId();
}

wxTreeItemId CComboTree::FindById(int uid) const
{
    // The root is tested first and its UID reads as 0, so a search for 0 ends there.
    for (wxTreeItemId item = GetRootItem(); item.IsOk(); item = GetNextItem(item))
    {
        if (GetItemUid(item) == uid)
            return item;
    }
    return wxTreeItemId();
}

bool CComboTree::SelectById(int uid)
{
    if (!GetRootItem().IsOk())
        return false;
    wxComboCtrl* combo = GetComboCtrl();
    const wxTreeItemId item = FindById(uid);
    if (item.IsOk())
    {
        m_chosenItem = item;
        SelectItem(item);
        EnsureVisible(item);
        if (combo)
            combo->SetText(GetItemText(item));
    }
    else
    {
        // Nothing chosen either, so the combo cannot show an entry that GetSelectedId does not give.
        ClearSelection();
        m_chosenItem = wxTreeItemId();
        if (combo)
            combo->SetText(wxEmptyString);
    }
    return true;
}

void CComboTree::OnMouseMove(wxMouseEvent&)
{
    // Consumed: no dragging and no hover effects in the popup.
}

void CComboTree::OnSelChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk() && !m_quiet)
    {
        // Moving onto a closed group opens it and moving onto an open one closes it. The root is
        // left out because it must stay open, which OnItemCollapsing enforces for the user's own
        // attempts.
        if (ItemHasChildren(item) && !IsExpanded(item))
            Expand(item);
        else if (IsExpanded(item) && item != GetRootItem())
            Collapse(item);
    }
    event.Skip();
}

void CComboTree::OnItemCollapsing(wxTreeEvent& event)
{
    if (event.GetItem() == GetRootItem())
        event.Veto();
}

void CComboTree::OnItemActivated(wxTreeEvent& event)
{
    // Set before the event goes out, so that the choice and the selection agree when the handler
    // runs.
    m_chosenItem = GetSelection();
    if (!m_chosenItem.IsOk())
        m_chosenItem = event.GetItem();
    if (!m_chosenItem.IsOk())
        return;
    // A refused group sends no event and leaves the popup open for another pick.
    if (!m_allowGroups && IsGroupItem(m_chosenItem))
        return;
    wxComboCtrl* combo = GetComboCtrl();
    if (!combo)
        return;
    wxCommandEvent pick(wxEVT_COMBOBOX, combo->GetId());
    pick.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(pick);
    // Closing comes last: the combo then takes its new text from GetStringValue, which reads
    // m_chosenItem.
    Dismiss();
}

wxComboCtrl* MakeComboTree(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& name,
                           int popupHeight, CComboTree*& tree)
{
    auto* combo = new wxComboCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, wxCB_READONLY,
                                  wxDefaultValidator, name);
    tree = new CComboTree;
    combo->SetPopupControl(tree);
    combo->SetPopupMaxHeight(popupHeight);
    ExposeAsComboBox(combo);
    return combo;
}
