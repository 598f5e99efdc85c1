/*
 * Maps account rows between the table file and TAccount records, adding the currency and the
 * opening balance to the columns the tree base handles. LookupColumns must run before ReadRecord
 * and WriteRecord, which use the column indexes it stores.
 */
#include "dbengine/tables/accounttable.h"

#include "dbengine/tables/tablelist.h"

#include <wx/intl.h>

CAccountTable::CAccountTable() : Base(kTableFileNames[TABLE_ACCOUNT]) {}

CAccountTable::~CAccountTable() = default;

TAccount* CAccountTable::Add(int32_t group, const wxString& name, bool isGroup)
{
    return NewRow(isGroup,
                  [&](TAccount& record)
                  {
                      // Replaces the name InitNewRecord gives; the colour and ENABLE keep the
                      // values set there.
                      record.GROUP = group;
                      record.NAME = name;
                  });
}

std::vector<wxString> CAccountTable::ObsoleteColumns()
{
    // UpgradeColumns drops this same column, so a change to one list belongs in the other too.
    return {L"OWNER"};
}

bool CAccountTable::UpgradeColumns()
{
    // The chain stops at the first step that fails, and the later columns are then not tried.
    return EnsureField(L"UID", FT_INT) && EnsureField(L"GROUP", FT_INT) &&
           EnsureField(L"NAME", FT_TEXT, TREE_NAME_WIDTH) && EnsureField(L"MONEY", FT_INT) &&
           EnsureField(L"CREDIT", FT_MONEY) && EnsureColourColumn() && DropObsoleteField(L"OWNER") &&
           EnsureEnableColumn();
}

void CAccountTable::LookupColumns()
{
    LookupTreeColumns();
    m_ColMoney = FieldIndex(L"MONEY");
    m_ColCredit = FieldIndex(L"CREDIT");
}

wxString CAccountTable::RootName()
{
    return _(L"Все счета");
}

void CAccountTable::ReadRecord(TAccount& record) const
{
    ReadTreeColumns(record);
    record.MONEY = m_Table.GetInt(m_ColMoney);
    record.CREDIT = m_Table.GetMoney(m_ColCredit);
}

bool CAccountTable::WriteRecord(const TAccount& record)
{
    return WriteTreeColumns(record) && m_Table.SetInt(m_ColMoney, record.MONEY) &&
           m_Table.SetMoney(m_ColCredit, record.CREDIT);
}

void CAccountTable::InitNewRecord(TAccount& record, bool isGroup) const
{
    record.NAME = isGroup ? _(L"Новая группа") : _(L"Новый счет");
    record.COLOR = NewRowColour();
    record.ENABLE = true;
}
