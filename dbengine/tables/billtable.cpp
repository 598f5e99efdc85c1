/*
 * Keeps bill rows and their groups in a table file, adding a type and two money amounts to the
 * columns the tree base handles. UpgradeColumns makes sure the columns exist, then LookupColumns
 * finds the indexes that ReadRecord and WriteRecord rely on, so it must run before either.
 */
#include "dbengine/tables/billtable.h"

#include "dbengine/tables/tablelist.h"

#include <wx/intl.h>

CBillTable::CBillTable() : Base(kTableFileNames[TABLE_BILL]) {}

CBillTable::~CBillTable() = default;

TBill* CBillTable::Add(int32_t group, const wxString& name, int32_t type, bool isGroup)
{
    return NewRow(isGroup,
                  [&](TBill& record)
                  {
                      // A group takes the caller's type just as a plain row does; InitNewRecord
                      // sets none of its own.
                      record.GROUP = group;
                      record.NAME = name;
                      record.TYPE = type;
                  });
}

bool CBillTable::UpgradeColumns()
{
    return EnsureField(L"UID", FT_INT) && EnsureField(L"TYPE", FT_INT) && EnsureField(L"GROUP", FT_INT) &&
           EnsureField(L"NAME", FT_TEXT, TREE_NAME_WIDTH) && EnsureField(L"CREDIT", FT_MONEY) &&
           EnsureField(L"DEBET", FT_MONEY) && EnsureColourColumn() && EnsureEnableColumn();
}

void CBillTable::LookupColumns()
{
    LookupTreeColumns();
    m_ColType = FieldIndex(L"TYPE");
    m_ColCredit = FieldIndex(L"CREDIT");
    m_ColDebet = FieldIndex(L"DEBET");
}

wxString CBillTable::RootName()
{
    return _(L"Все статьи");
}

void CBillTable::ReadRecord(TBill& record) const
{
    ReadTreeColumns(record);
    record.TYPE = m_Table.GetInt(m_ColType);
    record.CREDIT = m_Table.GetMoney(m_ColCredit);
    record.DEBET = m_Table.GetMoney(m_ColDebet);
}

bool CBillTable::WriteRecord(const TBill& record)
{
    // A set that fails skips those after it, so false can mean a row with only some fields
    // written.
    return WriteTreeColumns(record) && m_Table.SetInt(m_ColType, record.TYPE) &&
           m_Table.SetMoney(m_ColCredit, record.CREDIT) && m_Table.SetMoney(m_ColDebet, record.DEBET);
}

void CBillTable::InitNewRecord(TBill& record, bool isGroup) const
{
    record.NAME = isGroup ? _(L"Новая группа") : _(L"Новая статья");
    record.COLOR = NewRowColour();
    record.ENABLE = true;
}
