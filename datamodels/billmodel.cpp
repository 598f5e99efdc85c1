/*
 * Connects the generic record tree to the article table and turns an article's TYPE bits into
 * check marks and its two amounts into text. GroupCount and GroupItem take no uid, so BuildGroup
 * has to run first for the wanted group.
 */
#include "datamodels/billmodel.h"

#include "core/moneyutils.h"
#include "dbengine/database.h"

TBill* BillTreeTraits::Find(int uid)
{
    return FindBill(uid);
}

void BillTreeTraits::BuildGroup(int uid)
{
    BuildBillGroup(uid);
}

int BillTreeTraits::GroupCount()
{
    return GetBillGroupCount();
}

TBill* BillTreeTraits::GroupItem(int index)
{
    return GetBillGroupItem(index);
}

namespace
{
// The flag column's bitmap for one TYPE bit: its check mark, or the null bitmap.
wxBitmap FlagBitmap(const TBill& bill, int flag, const char* name)
{
    // Each bit is tested alone, so an article with several bits set shows a mark in several
    // columns.
    return (bill.TYPE & flag) ? LoadBitmap(name) : wxNullBitmap;
}
} // namespace

wxString BillTreeModel::GetModelColumnType(unsigned int column) const
{
    if (column == COL_NAME)
        return "wxDataViewIconText";
    // The range relies on the colour and flag columns standing side by side in the enum; a text
    // column put between them would be declared a bitmap.
    if (column >= COL_COLOR && column <= COL_EXPENSE_FLAG)
        return "wxBitmap";
    return "string";
}

void BillTreeModel::GetRecordValue(wxVariant& variant, const BillTreeNode& node, unsigned int column) const
{
    const TBill& bill = *node.m_record;
    const bool article = !node.m_isGroup;
    switch (column)
    {
        case COL_CREDIT_FLAG:
            // An unset flag still stores a bitmap, the null one, so the value keeps the type
            // GetModelColumnType declares.
            variant << (article ? FlagBitmap(bill, BILL_CREDIT, "check_blue") : wxNullBitmap);
            return;
        case COL_INCOME_FLAG:
            variant << (article ? FlagBitmap(bill, BILL_INCOME, "check_green") : wxNullBitmap);
            return;
        case COL_EXPENSE_FLAG:
            variant << (article ? FlagBitmap(bill, BILL_EXPENSE, "check_red") : wxNullBitmap);
            return;
        case COL_CREDIT:
        case COL_DEBET:
            if (article && (bill.TYPE & BILL_CREDIT))
                variant = FormatMoney(column == COL_CREDIT ? bill.CREDIT : bill.DEBET, wxString());
            else
                variant = wxString();
            return;
        default:
            variant = wxString();
    }
}
