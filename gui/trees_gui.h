// Filling a wxTreeCtrl with the account tree or the article tree of the open database.
//
// Every entry carries a CTreeData with the UID of its record (0 for the root entry); the tree control
// owns the data and deletes it with its item. Image indices refer to the control's image list, which
// the caller provides: groups and the root 1 (2 when expanded), accounts and articles 0.
//
// REQUIRES: the database is open. The fillers report nothing.
#pragma once

#include <wx/treectrl.h>

#include <cstdint>

// The data item of one tree entry.
class CTreeData : public wxTreeItemData
{
public:
    explicit CTreeData(int32_t uid) : UID(uid) {}

    const int32_t UID;
};

// Clears the tree and builds the account tree below a root entry "Все счета". groupsOnly lists groups
// only; enabledOnly leaves out disabled rows directly below the root (inside groups all are listed).
// mask is not used by the account tree. Empty groups stay.
void InitAccountTree(wxTreeCtrl* tree, int mask, bool groupsOnly, bool enabledOnly);
// Appends the members of the account group groupUid below parent and recurses into subgroups (with
// enabledOnly false).
void FillAccountTree(wxTreeCtrl* tree, const wxTreeItemId& parent, int groupUid, int mask, bool groupsOnly,
                     bool enabledOnly);

// Clears the tree and builds the article tree below a root entry "Все статьи". An article is listed
// when its TYPE holds every bit of typeMask; enabledOnly leaves out disabled rows (a disabled group with
// everything below it) at every level; groupsOnly lists groups only. Without groupsOnly a group that
// ends up without entries is removed.
void InitBillTree(wxTreeCtrl* tree, int typeMask, bool groupsOnly, bool enabledOnly);
void FillBillTree(wxTreeCtrl* tree, const wxTreeItemId& parent, int groupUid, int typeMask, bool groupsOnly,
                  bool enabledOnly);
