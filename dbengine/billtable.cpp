/*
 * Translates article records to and from the columns of their table file and supplies the defaults
 * for new ones. LookupColumns caches the column indexes through which ReadRecord and WriteRecord
 * reach the fields, so it has to run before either of them. DebetTotal and CreditTotal have no
 * column here; only the opening amounts are stored.
 */
#include "dbengine/billtable.h"

#include <wx/intl.h>

namespace
{
const wchar_t kFileName[] = L"bill.table";
const int kNameWidth = 48;
} // namespace

CBillTable::CBillTable() : Base(kFileName) {}

CBillTable::~CBillTable() = default;

TBill* CBillTable::Add(int32_t group, const wxString& name, int32_t type, bool isGroup)
{
    // The lambda refers to this call's arguments, so it must not be kept after Add returns.
    return NewRow(isGroup,
                  [&](TBill& record)
                  {
                      record.GROUP = group;
                      record.NAME = name;
                      record.TYPE = type;
                  });
}

bool CBillTable::UpgradeColumns()
{
    // The chain stops at the first column that cannot be ensured, and those after it are not
    // tried.
    return EnsureField(L"UID", FT_INT) && EnsureField(L"TYPE", FT_INT) && EnsureField(L"GROUP", FT_INT) &&
           EnsureField(L"NAME", FT_TEXT, kNameWidth) && EnsureField(L"CREDIT", FT_MONEY) &&
           EnsureField(L"DEBET", FT_MONEY) && EnsureColourColumn() && EnsureEnableColumn();
}

void CBillTable::LookupColumns()
{
    m_ColUid = FieldIndex(L"UID");
    m_ColType = FieldIndex(L"TYPE");
    m_ColGroup = FieldIndex(L"GROUP");
    m_ColName = FieldIndex(L"NAME");
    m_ColCredit = FieldIndex(L"CREDIT");
    m_ColDebet = FieldIndex(L"DEBET");
    m_ColColor = FieldIndex(L"COLOR");
    m_ColEnable = FieldIndex(L"ENABLE");
}

wxString CBillTable::RootName()
{
    return _(L"Все статьи");
}

void CBillTable::ReadRecord(TBill& record) const
{
    record.UID = m_Table.GetInt(m_ColUid);
    record.TYPE = m_Table.GetInt(m_ColType);
    record.GROUP = m_Table.GetInt(m_ColGroup);
    // The file keeps the root's name in the language it was created in; show today's.
    record.NAME = record.UID == 0 ? RootName() : m_Table.GetAsString(m_ColName);
    record.CREDIT = m_Table.GetMoney(m_ColCredit);
    record.DEBET = m_Table.GetMoney(m_ColDebet);
    // Only the low 24 bits are kept, so a stored -1 reads as 0xFFFFFF. WriteRecord applies the
    // same mask.
    record.COLOR = static_cast<wxUint32>(m_Table.GetInt(m_ColColor)) & 0xFFFFFFu;
    record.ENABLE = m_Table.GetBool(m_ColEnable);
}

bool CBillTable::WriteRecord(const TBill& record)
{
    // A failed setter ends the chain with false, leaving the later columns unset.
    return m_Table.SetInt(m_ColUid, record.UID) && m_Table.SetInt(m_ColType, record.TYPE) &&
           m_Table.SetInt(m_ColGroup, record.GROUP) && m_Table.SetString(m_ColName, record.NAME) &&
           m_Table.SetMoney(m_ColCredit, record.CREDIT) && m_Table.SetMoney(m_ColDebet, record.DEBET) &&
           m_Table.SetInt(m_ColColor, static_cast<int32_t>(record.COLOR & 0xFFFFFFu)) &&
           m_Table.SetBool(m_ColEnable, record.ENABLE);
}

void CBillTable::InitNewRecord(TBill& record, bool isGroup) const
{
    // The other fields, such as UID, GROUP and the amounts, are left as they came.
    record.NAME = isGroup ? _(L"Новая группа") : _(L"Новая статья");
    record.COLOR = NewRowColour();
    record.ENABLE = true;
}
