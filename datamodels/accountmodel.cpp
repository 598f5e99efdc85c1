/*
 * Connects the generic record tree to the account table and supplies the currency and opening
 * balance texts. The group count and items take no uid, so they have to be read after BuildGroup
 * has run for the wanted group.
 */
#include "datamodels/accountmodel.h"

#include "core/moneyutils.h"
#include "dbengine/database.h"

TAccount* AccountTreeTraits::Find(int uid)
{
    return FindAccount(uid);
}

void AccountTreeTraits::BuildGroup(int uid)
{
    BuildAccountGroup(uid);
}

int AccountTreeTraits::GroupCount()
{
    return GetAccountGroupCount();
}

TAccount* AccountTreeTraits::GroupItem(int index)
{
    return GetAccountGroupItem(index);
}

wxString AccountTreeModel::GetModelColumnType(unsigned int column) const
{
    if (column == COL_NAME)
        return "wxDataViewIconText";
    if (column == COL_COLOR)
        return "wxBitmap";
    return "string";
}

void AccountTreeModel::GetRecordValue(wxVariant& variant, const AccountTreeNode& node,
                                      unsigned int column) const
{
    variant = wxString();
    // The variant already holds an empty string here, so groups and the other columns, COL_BLANK
    // included, return with one, before the record is read.
    if (node.m_isGroup || (column != COL_MONEY && column != COL_REMAIN))
        return;
    const TAccount& account = *node.m_record;
    // A currency that no longer exists shows no name; the amount then follows the base format.
    const TMoney* money = FindMoney(account.MONEY);
    if (column == COL_MONEY)
        variant = money ? money->NAME : wxString();
    else
        variant = FormatMoney(account.CREDIT, money ? money->FORMATSTR : wxString());
}
