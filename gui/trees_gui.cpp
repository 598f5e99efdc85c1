// The account and article tree fillers.
//
// The tables keep a single current child list that every BuildGroup call rebuilds, so each level is
// filled in two phases: first all members of the level are appended from the child list, then the
// filler recurses by walking the tree items it has just appended.
#include "gui/trees_gui.h"

#include "dbengine/database.h"

namespace
{
enum
{
    IMAGE_MEMBER = 0,
    IMAGE_GROUP = 1,
    IMAGE_GROUP_OPEN = 2
};

// The sign of the UID tells the kinds apart: positive for an account or article, negative for a
// group, 0 for the root. Groups and the root also get images for the expanded state, so the
// control swaps the pictures itself when they are opened or closed.
void SetImages(wxTreeCtrl* tree, const wxTreeItemId& item, int32_t uid)
{
    if (uid > 0)
    {
        tree->SetItemImage(item, IMAGE_MEMBER, wxTreeItemIcon_Normal);
        tree->SetItemImage(item, IMAGE_MEMBER, wxTreeItemIcon_Selected);
        return;
    }
    tree->SetItemImage(item, IMAGE_GROUP, wxTreeItemIcon_Normal);
    tree->SetItemImage(item, IMAGE_GROUP, wxTreeItemIcon_Selected);
    tree->SetItemImage(item, IMAGE_GROUP_OPEN, wxTreeItemIcon_Expanded);
    tree->SetItemImage(item, IMAGE_GROUP_OPEN, wxTreeItemIcon_SelectedExpanded);
}

wxTreeItemId AppendEntry(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& name, int32_t uid)
{
    const wxTreeItemId item = tree->AppendItem(parent, name);
    tree->SetItemData(item, new CTreeData(uid));
    SetImages(tree, item, uid);
    return item;
}

int32_t ItemUid(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    const auto* data = static_cast<const CTreeData*>(tree->GetItemData(item));
    // An entry without data reads as 0, the UID of the root entry.
    return data != nullptr ? data->UID : 0;
}

// Clears the tree and adds the root entry.
wxTreeItemId StartTree(wxTreeCtrl* tree, const wxString& rootName)
{
    // A tree control holds a single root, so the old one has to go before AddRoot.
    tree->DeleteAllItems();
    const wxTreeItemId root = tree->AddRoot(rootName);
    tree->SetItemData(root, new CTreeData(0));
    SetImages(tree, root, 0);
    return root;
}

// Whether the article tree lists the row. The type test is for articles alone and needs every bit:
// with typeMask 3, TYPE 1 fails (1 & 3 is 1) and TYPE 3 passes, while typeMask 0 lets each article
// through. Groups skip it, since FillBillTree judges them by what is left inside them.
bool ListsBill(const TBill& bill, int typeMask, bool groupsOnly, bool enabledOnly)
{
    if (bill.UID > 0 && (bill.TYPE & typeMask) != typeMask)
        return false;
    if (enabledOnly && !bill.ENABLE)
        return false;
    return !(groupsOnly && bill.UID > 0);
}
} // namespace

void InitAccountTree(wxTreeCtrl* tree, int mask, bool groupsOnly, bool enabledOnly)
{
    // Freeze holds back repainting while the entries are added. It must be matched by Thaw, so an
    // early return between the two would leave the control frozen.
    tree->Freeze();
    const TAccount* root = GetRootAccount();
    // Without a root record the root entry gets an empty name and the tree is filled all the same.
    const wxTreeItemId item = StartTree(tree, root != nullptr ? root->NAME : wxString());
    FillAccountTree(tree, item, 0, mask, groupsOnly, enabledOnly);
    tree->Thaw();
}

void FillAccountTree(wxTreeCtrl* tree, const wxTreeItemId& parent, int groupUid, int mask, bool groupsOnly,
                     bool enabledOnly)
{
    BuildAccountGroup(groupUid);
    for (int i = 0; i < GetAccountGroupCount(); ++i)
    {
        const TAccount* account = GetAccountGroupItem(i);
        if ((enabledOnly && !account->ENABLE) || (groupsOnly && account->UID > 0))
            continue;
        AppendEntry(tree, parent, account->NAME, account->UID);
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextSibling(item))
    {
        const TAccount* account = FindAccount(ItemUid(tree, item));
        // Only groups have negative UIDs, so the recursion ends at accounts. Passing false for
        // enabledOnly means a disabled account inside an enabled group is listed, whereas a
        // disabled group directly below the root was never appended and is missing with all its
        // members.
        if (account != nullptr && account->UID < 0)
            FillAccountTree(tree, item, account->UID, mask, groupsOnly, false);
    }
}

void InitBillTree(wxTreeCtrl* tree, int typeMask, bool groupsOnly, bool enabledOnly)
{
    tree->Freeze();
    const TBill* root = GetRootBill();
    const wxTreeItemId item = StartTree(tree, root != nullptr ? root->NAME : wxString());
    FillBillTree(tree, item, 0, typeMask, groupsOnly, enabledOnly);
    tree->Thaw();
}

void FillBillTree(wxTreeCtrl* tree, const wxTreeItemId& parent, int groupUid, int typeMask, bool groupsOnly,
                  bool enabledOnly)
{
    BuildBillGroup(groupUid);
    for (int i = 0; i < GetBillGroupCount(); ++i)
    {
        const TBill* bill = GetBillGroupItem(i);
        if (ListsBill(*bill, typeMask, groupsOnly, enabledOnly))
            AppendEntry(tree, parent, bill->NAME, bill->UID);
    }
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree->GetFirstChild(parent, cookie);
    while (item.IsOk())
    {
        // The item may be deleted below: take its sibling first.
        const wxTreeItemId next = tree->GetNextSibling(item);
        const TBill* bill = FindBill(ItemUid(tree, item));
        if (bill != nullptr && bill->UID < 0)
        {
            // The subtree is filled before the test below, and its own empty groups are removed on
            // the way. A group that holds nothing but empty groups therefore ends up empty and is
            // removed too.
            FillBillTree(tree, item, bill->UID, typeMask, groupsOnly, enabledOnly);
            // With groupsOnly no articles are appended, so the innermost groups always look empty;
            // removing them would strip the tree level by level from the bottom up.
            if (!groupsOnly && !tree->ItemHasChildren(item))
                tree->Delete(item);
        }
        item = next;
    }
}
