// The tree popup of a read-only wxComboCtrl: lists the account tree or the article tree and turns a
// pick into one wxEVT_COMBOBOX event of the combo control.
//
// Setting up: create the combo, then `combo->SetPopupControl(new CComboTree)`. The combo owns the
// popup from then on; the tree is created at once, so Populate may be called right after. Owners
// that must get a record (not a group) set m_allowGroups to false and still treat a GetSelectedId
// of 0 or less as "nothing chosen" (a refused group pick followed by Escape leaves the group chosen).
//
// Keyboard: the combo takes the focus in Tab order; Alt+Down, F4 and Space open the popup with the
// focus on the chosen entry (else the root), the arrows move, Return picks as a double click does, and
// Escape (or Alt+Up) closes the popup only, never the dialog around the combo. A popup closed without a
// pick leaves the chosen entry selected, so GetSelectedId gives what the combo shows.
//
// Events: each accepted pick (double click or Enter on an entry) sends one wxEVT_COMBOBOX command
// event whose id is the combo's id and whose object is the combo, through the combo's event
// handler, while the popup is still open and before the combo's text changes; the handler reads
// the choice with GetSelectedId. Populate and SelectById send no wxEVT_COMBOBOX.
#pragma once

#include <wx/combo.h>
#include <wx/treectrl.h>

// Kinds of tree for CComboTree::Populate.
enum
{
    COMBOTREE_ACCOUNTS = 0,
    COMBOTREE_BILLS = 1
};

class CComboTree;

// A read-only combo control named `name` with a tree popup at most `popupHeight` pixels high; `tree` gets
// the popup. The parent owns both.
wxComboCtrl* MakeComboTree(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& name,
                           int popupHeight, CComboTree*& tree);

class CComboTree : public wxTreeCtrl, public wxComboPopup
{
public:
    CComboTree();

    // wxComboPopup.
    void Init() override;
    // Creates the tree control inside the popup window `parent`; false when the toolkit cannot.
    bool Create(wxWindow* parent) override;
    wxWindow* GetControl() override;
    // Setting the combo's text never changes the tree.
    void SetStringValue(const wxString& value) override;
    // The text of the chosen entry; empty when none is chosen.
    wxString GetStringValue() const override;
    // Space on the closed combo opens the popup.
    void OnComboKeyEvent(wxKeyEvent& event) override;
    void OnPopup() override;
    void OnDismiss() override;
    // At least as wide as the combo, and as wide as the widest entry needs, whether its group is open
    // or not (within the display's width).
    wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override;

    // Refills the tree: kind COMBOTREE_ACCOUNTS through InitAccountTree, COMBOTREE_BILLS through
    // InitBillTree (mask, groupsOnly, enabledOnly passed on). Any other kind keeps the entries.
    // Afterwards nothing is selected or chosen, the combo's text is empty and the root is expanded.
    // REQUIRES: the database is open.
    void Populate(int kind, int mask, bool groupsOnly, bool enabledOnly);

    // The UID of the selected entry; 0 when nothing is selected (the root entry gives 0 too: the
    // tree control selects its root when it is idle with nothing selected).
    int GetSelectedId() const;

    // Selects and chooses the first entry (pre-order) with `uid`, scrolls it into view and shows
    // its text in the combo. When no entry has it, nothing stays selected or chosen and the combo's
    // text is emptied. False only when the tree has no entries (then nothing changes).
    bool SelectById(int uid);

    // The first entry with `uid` in pre-order from the root; an invalid id when there is none.
    wxTreeItemId FindById(int uid) const;
    // The pre-order successor of `item`; an invalid id after the last entry.
    wxTreeItemId GetNextItem(const wxTreeItemId& item) const;

    // Whether a group (or the root) may be picked. True after creation; owners set it directly.
    bool m_allowGroups;

private:
    // The UID carried by `item`'s data; 0 for an item without data.
    int GetItemUid(const wxTreeItemId& item) const;
    void ClearSelection();
    // An entry is a group when its normal image is not 0 (the root counts as a group).
    bool IsGroupItem(const wxTreeItemId& item) const;

    // The popup width that shows every entry whole: the widest text at its depth, and a scroll bar.
    int EntriesWidth();
    // Selects `item` (none: nothing) without the opening or closing of groups a user's move does.
    void SelectQuietly(const wxTreeItemId& item);

    void OnComboCharHook(wxKeyEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnItemCollapsing(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);

    wxTreeItemId m_chosenItem;
    bool m_quiet = false; // a selection made by SelectQuietly
};
