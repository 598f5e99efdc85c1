// BillTreeModel: the article tree of the articles page. Columns: 0 icon and NAME, 1 colour swatch,
// 2 to 4 the flags of TYPE ("check_blue" debt, "check_green" income, "check_red" expense; the null
// bitmap when unset), 5 CREDIT and 6 DEBET in the base currency's format, shown only for debt
// articles. Groups and the root row leave 2 to 6 empty. See treemodel.h for the tree and its
// lifetime rules.
#pragma once

#include "datamodels/treemodel.h"
#include "dbengine/tables/billtable.h"

struct BillTreeTraits
{
    using Record = TBill;
    static TBill* Find(int uid);
    static void BuildGroup(int uid);
    static int GroupCount();
    static TBill* GroupItem(int index);
};

using BillTreeNode = CTreeNode<TBill>;

class BillTreeModel : public CRecordTreeModel<BillTreeTraits>
{
public:
    enum
    {
        COL_NAME,
        COL_COLOR,
        COL_CREDIT_FLAG,
        COL_INCOME_FLAG,
        COL_EXPENSE_FLAG,
        COL_CREDIT,
        COL_DEBET,
        COL_COUNT
    };

    unsigned int GetModelColumnCount() const override { return COL_COUNT; }
    wxString GetModelColumnType(unsigned int column) const override;

protected:
    void GetRecordValue(wxVariant& variant, const BillTreeNode& node, unsigned int column) const override;
};
