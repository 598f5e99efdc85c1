/*
 * Maps account records to the columns of the account table file. UpgradeColumns brings the columns
 * up to date, LookupColumns then caches their indexes by name, and ReadRecord and WriteRecord move
 * a row through those cached indexes, so neither may run before the lookup.
 */
#include "dbengine/accounttable.h"

#include <wx/intl.h>

namespace
{
const wchar_t kFileName[] = L"account.table";
const int kNameWidth = 48;
} // namespace

CAccountTable::CAccountTable() : Base(kFileName) {}

CAccountTable::~CAccountTable() = default;

TAccount* CAccountTable::Add(int32_t group, const wxString& name, bool isGroup)
{
    // The callback holds the arguments by reference, so it is usable only until Add returns.
    return NewRow(isGroup,
                  [&](TAccount& record)
                  {
                      record.GROUP = group;
                      record.NAME = name;
                  });
}

bool CAccountTable::UpgradeColumns()
{
    // The chain stops at the first step that fails, so OWNER is dropped only once the columns
    // before it are in place.
    return EnsureField(L"UID", FT_INT) && EnsureField(L"GROUP", FT_INT) &&
           EnsureField(L"NAME", FT_TEXT, kNameWidth) && EnsureField(L"MONEY", FT_INT) &&
           EnsureField(L"CREDIT", FT_MONEY) && EnsureColourColumn() && DropObsoleteField(L"OWNER") &&
           EnsureEnableColumn();
}

void CAccountTable::LookupColumns()
{
    m_ColUid = FieldIndex(L"UID");
    m_ColGroup = FieldIndex(L"GROUP");
    m_ColName = FieldIndex(L"NAME");
    m_ColMoney = FieldIndex(L"MONEY");
    m_ColCredit = FieldIndex(L"CREDIT");
    m_ColColor = FieldIndex(L"COLOR");
    m_ColEnable = FieldIndex(L"ENABLE");
}

wxString CAccountTable::RootName()
{
    return _(L"Все счета");
}

void CAccountTable::ReadRecord(TAccount& record) const
{
    record.UID = m_Table.GetInt(m_ColUid);
    record.GROUP = m_Table.GetInt(m_ColGroup);
    // The file keeps the root's name in the language it was created in; show today's.
    record.NAME = record.UID == 0 ? RootName() : m_Table.GetAsString(m_ColName);
    record.MONEY = m_Table.GetInt(m_ColMoney);
    record.CREDIT = m_Table.GetMoney(m_ColCredit);
    // Keeps the low 24 bits: a stored -1 reads as 0xFFFFFF.
    record.COLOR = static_cast<wxUint32>(m_Table.GetInt(m_ColColor)) & 0xFFFFFFu;
    record.ENABLE = m_Table.GetBool(m_ColEnable);
}

bool CAccountTable::WriteRecord(const TAccount& record)
{
    // Stops at the first field that fails; the fields before it have already been set by then.
    return m_Table.SetInt(m_ColUid, record.UID) && m_Table.SetInt(m_ColGroup, record.GROUP) &&
           m_Table.SetString(m_ColName, record.NAME) && m_Table.SetInt(m_ColMoney, record.MONEY) &&
           m_Table.SetMoney(m_ColCredit, record.CREDIT) &&
           m_Table.SetInt(m_ColColor, static_cast<int32_t>(record.COLOR & 0xFFFFFFu)) &&
           m_Table.SetBool(m_ColEnable, record.ENABLE);
}

void CAccountTable::InitNewRecord(TAccount& record, bool isGroup) const
{
    // isGroup picks only the default name; UID, GROUP and the amounts are left as they came.
    record.NAME = isGroup ? _(L"Новая группа") : _(L"Новый счет");
    record.COLOR = NewRowColour();
    record.ENABLE = true;
}
