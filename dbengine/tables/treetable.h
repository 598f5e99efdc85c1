// The tree tables: accounts and bills. Both hold a root row (UID 0), groups (negative UIDs) and members
// (positive UIDs); GROUP of every row names its parent, 0 for the top level.
//
// The child list of BuildGroup holds pointers into the table's array; it never owns them. It is valid
// until the next BuildGroup or Load; a deleted record leaves the list.
//
// Derived supplies, besides the CTableBase steps, RootName() (the translated name of the root row) and
// InitNewRecord(Record&, bool isGroup): the defaults of a new row (its UID is already set). Its column
// steps call the shared ones for the columns every tree table has: UID, GROUP, NAME, COLOR, ENABLE.
#pragma once

#include "dbengine/tables/tablebase.h"

#include <climits>
#include <cstdlib>

// Width in characters of NAME, the one text column of every tree table.
const int TREE_NAME_WIDTH = 48;

// A pseudo-random colour 0x00BBGGRR for a new row.
inline wxUint32 NewRowColour()
{
    return static_cast<wxUint32>(std::rand()) & 0xFFFFFFu;
}

template <class Derived, class Record>
class CTreeTableBase : public CTableBase<Derived, Record, SignedUidOrder>
{
    using Base = CTableBase<Derived, Record, SignedUidOrder>;
    friend Base;

public:
    // A new group (UID: the smallest - 1) or member (UID: the largest + 1), written to the file and added
    // to the array; null when a file step fails or the UIDs are used up.
    Record* New(bool isGroup)
    {
        return NewRow(isGroup, [](Record&) {});
    }
    // Fills the child list with the rows whose GROUP is `group` (never the root row), groups first, each
    // part by NAME. Always true.
    bool BuildGroup(int32_t group);
    int GetGroupCount() const { return static_cast<int>(m_Group.size()); }
    // The child at that position; null out of range.
    Record* GetGroupItem(unsigned int index) const
    {
        return index < m_Group.size() ? m_Group[index] : nullptr;
    }
    // Order of the child lists: two groups or two members by NAME (plain code-unit comparison), else
    // groups before members. Negative, 0 or positive.
    static int Compare(const Record* a, const Record* b);
    // True when `record` lies in `uid`: uid 0 (everything), the record's own positive UID, or a group
    // (negative uid) above the record. The walk up the GROUP links stops at a missing parent and on a
    // cycle of a damaged file; a negative uid that names no group holds nothing, and a group is not a
    // member of itself.
    bool IsInGroup(const Record* record, int32_t uid) const;

protected:
    using Base::Base;

    // New(isGroup) with customise(record) run on the defaults before the one write.
    template <class Fn> Record* NewRow(bool isGroup, Fn customise);
    // Load steps on the open table: make sure of COLOR (rows of an older file then get a pseudo-random
    // number times their UID) and of ENABLE (rows of an older file are then enabled).
    bool EnsureColourColumn();
    bool EnsureEnableColumn();
    // Load step: appends the root row (UID 0, GROUP 0, white, enabled) when the file has none.
    bool PrepareRows();

    // The shared columns: their indexes looked up, the engine buffer read into a record (the root row
    // gets the RootName() of the table's making, whatever language the file holds), a record written into the
    // buffer.
    void LookupTreeColumns();
    void ReadTreeColumns(Record& record) const;
    bool WriteTreeColumns(const Record& record);

    void OnRecordRemoved(Record* record)
    {
        m_Group.erase(std::remove(m_Group.begin(), m_Group.end(), record), m_Group.end());
    }
    void OnRecordsCleared() { m_Group.clear(); }

    std::vector<Record*> m_Group;
    // The root row's name, translated when the table is made (a load may run on another thread).
    const wxString m_RootName = Derived::RootName();
    short m_ColGroup = -1;
    short m_ColName = -1;
    short m_ColColor = -1;
    short m_ColEnable = -1;

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

template <class Derived, class Record>
template <class Fn>
Record* CTreeTableBase<Derived, Record>::NewRow(bool isGroup, Fn customise)
{
    // The root row is always there, so the smallest UID is at most 0 and the largest at least 0.
    const int32_t smallest = this->SmallestUid(0);
    const int32_t largest = this->LargestUid(0);
    if ((isGroup && smallest == INT32_MIN) || (!isGroup && largest == INT32_MAX))
        return nullptr;
    auto record = std::make_unique<Record>();
    record->UID = isGroup ? smallest - 1 : largest + 1;
    Self().InitNewRecord(*record, isGroup);
    customise(*record);
    return this->Insert(std::move(record));
}

template <class Derived, class Record> bool CTreeTableBase<Derived, Record>::BuildGroup(int32_t group)
{
    m_Group.clear();
    for (const auto& record : this->m_Items)
    {
        if (record->GROUP == group && record->UID != 0)
            m_Group.push_back(record.get());
    }
    std::sort(m_Group.begin(), m_Group.end(),
              [](const Record* a, const Record* b) { return Compare(a, b) < 0; });
    return true;
}

template <class Derived, class Record>
int CTreeTableBase<Derived, Record>::Compare(const Record* a, const Record* b)
{
    if ((a->UID < 0) == (b->UID < 0))
        return a->NAME.Cmp(b->NAME);
    return a->UID < b->UID ? -1 : (a->UID > b->UID ? 1 : 0);
}

template <class Derived, class Record>
bool CTreeTableBase<Derived, Record>::IsInGroup(const Record* record, int32_t uid) const
{
    if (record == nullptr)
        return false;
    if (uid >= 0)
        return uid == 0 || record->UID == uid;
    if (this->Find(uid) == nullptr)
        return false;
    // Each step climbs one level; more steps than rows means the links go round in a circle.
    int32_t parent = record->GROUP;
    for (int steps = 0; parent != 0 && steps <= this->GetCount(); ++steps)
    {
        if (parent == uid)
            return true;
        const Record* up = this->Find(parent);
        if (up == nullptr)
            return false;
        parent = up->GROUP;
    }
    return false;
}

template <class Derived, class Record> void CTreeTableBase<Derived, Record>::LookupTreeColumns()
{
    this->m_ColUid = this->FieldIndex(L"UID");
    m_ColGroup = this->FieldIndex(L"GROUP");
    m_ColName = this->FieldIndex(L"NAME");
    m_ColColor = this->FieldIndex(L"COLOR");
    m_ColEnable = this->FieldIndex(L"ENABLE");
}

template <class Derived, class Record>
void CTreeTableBase<Derived, Record>::ReadTreeColumns(Record& record) const
{
    const TDSTable& table = this->m_Table;
    record.UID = table.GetInt(this->m_ColUid);
    record.GROUP = table.GetInt(m_ColGroup);
    record.NAME = record.UID == 0 ? m_RootName : table.GetAsString(m_ColName);
    record.COLOR = static_cast<wxUint32>(table.GetInt(m_ColColor)) & 0xFFFFFFu;
    record.ENABLE = table.GetBool(m_ColEnable);
}

template <class Derived, class Record>
bool CTreeTableBase<Derived, Record>::WriteTreeColumns(const Record& record)
{
    TDSTable& table = this->m_Table;
    return table.SetInt(this->m_ColUid, record.UID) && table.SetInt(m_ColGroup, record.GROUP) &&
           table.SetString(m_ColName, record.NAME) &&
           table.SetInt(m_ColColor, static_cast<int32_t>(record.COLOR & 0xFFFFFFu)) &&
           table.SetBool(m_ColEnable, record.ENABLE);
}

template <class Derived, class Record> bool CTreeTableBase<Derived, Record>::EnsureColourColumn()
{
    bool added = false;
    if (!this->EnsureField(L"COLOR", FT_INT, 0, &added))
        return false;
    if (!added)
        return true;
    const short uid = this->FieldIndex(L"UID");
    const short colour = this->FieldIndex(L"COLOR");
    return this->RewriteEach(
        [&]
        {
            // 32-bit product, wrapping; the root row (UID 0) gets black.
            const uint32_t mixed =
                static_cast<uint32_t>(std::rand()) * static_cast<uint32_t>(this->m_Table.GetInt(uid));
            return this->m_Table.SetInt(colour, static_cast<int32_t>(mixed));
        });
}

template <class Derived, class Record> bool CTreeTableBase<Derived, Record>::EnsureEnableColumn()
{
    bool added = false;
    if (!this->EnsureField(L"ENABLE", FT_BOOL, 0, &added))
        return false;
    const short enable = this->FieldIndex(L"ENABLE");
    return !added || this->RewriteEach([&] { return this->m_Table.SetBool(enable, true); });
}

template <class Derived, class Record> bool CTreeTableBase<Derived, Record>::PrepareRows()
{
    const int found = this->LocateUid(0);
    if (found != 0)
        return found == 1;
    return this->AppendRecord(
        [&]
        {
            Record root;
            root.NAME = m_RootName;
            root.COLOR = 0xFFFFFF;
            root.ENABLE = true;
            return Self().WriteRecord(root);
        });
}
