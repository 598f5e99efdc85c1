// AccountTreeModel: the account tree of the accounts page. Columns: 0 icon and NAME, 1 colour
// swatch, 2 the currency's NAME, 3 CREDIT (the opening balance) in the currency's format; groups
// and the root row leave 2 and 3 empty. See treemodel.h for the tree and its lifetime rules.
#pragma once

#include "datamodels/treemodel.h"
#include "dbengine/tables/accounttable.h"

struct AccountTreeTraits
{
    using Record = TAccount;
    static TAccount* Find(int uid);
    static void BuildGroup(int uid);
    static int GroupCount();
    static TAccount* GroupItem(int index);
};

using AccountTreeNode = CTreeNode<TAccount>;

class AccountTreeModel : public CRecordTreeModel<AccountTreeTraits>
{
public:
    enum
    {
        COL_NAME,
        COL_COLOR,
        COL_MONEY,
        COL_REMAIN,
        COL_COUNT,
        // Past the model's own columns: its text is empty. The page's untitled last column shows it.
        COL_BLANK = COL_COUNT + 1
    };

    unsigned int GetModelColumnCount() const override { return COL_COUNT; }
    wxString GetModelColumnType(unsigned int column) const override;

protected:
    void GetRecordValue(wxVariant& variant, const AccountTreeNode& node, unsigned int column) const override;
};
