/*
 * Converts scheduled payments between TEvent records and the rows of the event file, and creates
 * new ones with default values. New and NewUnsaved share MakeNew and differ only in whether the
 * record is written at once. LookupColumns caches the positions that PrepareRows, ReadRecord and
 * WriteRecord depend on, so it has to run before them and after UpgradeColumns, which can add and
 * drop columns.
 */
#include "dbengine/tables/eventtable.h"

#include "dbengine/tables/tablelist.h"

#include <wx/intl.h>

#include <climits>
#include <cmath>

namespace
{

// Hundredths held as a double, back to int64: cut toward zero, NaN as 0, clamped to the range.
int64_t HundredthsOf(double value)
{
    // Infinities also become 0 here; the clamping below applies to finite values only.
    if (!std::isfinite(value))
        return 0;
    // Cutting drops the fraction on both sides of zero: 150.7 gives 150 and -150.7 gives -150.
    const double cut = std::trunc(value);
    // The limit lies a little below 2^63, about 9.223e18, because converting a double outside the
    // int64 range is undefined behaviour. Finite values from 9.2e18 up all become INT64_MAX.
    if (cut >= 9.2e18)
        return INT64_MAX;
    if (cut <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(cut);
}
} // namespace

CEventTable::CEventTable() : Base(kTableFileNames[TABLE_EVENT]) {}

CEventTable::~CEventTable() = default;

TRecordPtr<TEvent> CEventTable::MakeNew() const
{
    // The 0 is the result for a table without events, so UIDs start at 1. At INT32_MAX no further
    // UID exists, and both New and NewUnsaved then return null.
    const int32_t largest = LargestUid(0);
    if (largest == INT32_MAX)
        return nullptr;
    auto record = std::make_unique<TEvent>();
    record->UID = largest + 1;
    record->NAME = UniqueName(_(L"Новое событие"));
    return record;
}

TEvent* CEventTable::New()
{
    TRecordPtr<TEvent> record = MakeNew();
    // The table takes over the record; the caller gets a plain pointer that it must not delete.
    return record ? Insert(std::move(record)) : nullptr;
}

TEvent* CEventTable::NewUnsaved()
{
    TRecordPtr<TEvent> record = MakeNew();
    return record ? InsertUnsaved(std::move(record)) : nullptr;
}

std::vector<wxString> CEventTable::ObsoleteColumns()
{
    return {L"OWNER"};
}

bool CEventTable::UpgradeColumns()
{
    // The chain stops at the first step that fails. OWNER is also named in ObsoleteColumns, and
    // the two places have to agree.
    return EnsureField(L"UID", FT_INT) && EnsureField(L"NAME", FT_TEXT, EVENT_NAME_WIDTH) &&
           EnsureField(L"TYPE", FT_INT) && EnsureField(L"SOURCE", FT_INT) && EnsureField(L"DEST", FT_INT) &&
           EnsureField(L"SUMM", FT_MONEY) && EnsureField(L"PERIOD", FT_BYTES, 1) &&
           EnsureField(L"MASK", FT_BYTES, EVENT_MASK_BYTES) && EnsureField(L"CONDITION", FT_BYTES, 1) &&
           EnsureField(L"COND0", FT_INT) && EnsureField(L"COND1", FT_DATE) &&
           EnsureField(L"COND2", FT_DATE) && EnsureField(L"COND3", FT_MONEY) &&
           EnsureField(L"LAST", FT_DATE) && EnsureField(L"NEXT", FT_DATE) && DropObsoleteField(L"OWNER") &&
           EnsureField(L"STATUS", FT_INT);
}

void CEventTable::LookupColumns()
{
    // The names must match those in UpgradeColumns exactly. The positions hold only for the layout
    // they were looked up in.
    m_ColUid = FieldIndex(L"UID");
    m_ColName = FieldIndex(L"NAME");
    m_ColType = FieldIndex(L"TYPE");
    m_ColSource = FieldIndex(L"SOURCE");
    m_ColDest = FieldIndex(L"DEST");
    m_ColSumm = FieldIndex(L"SUMM");
    m_ColPeriod = FieldIndex(L"PERIOD");
    m_ColMask = FieldIndex(L"MASK");
    m_ColCondition = FieldIndex(L"CONDITION");
    m_ColCond0 = FieldIndex(L"COND0");
    m_ColCond1 = FieldIndex(L"COND1");
    m_ColCond2 = FieldIndex(L"COND2");
    m_ColCond3 = FieldIndex(L"COND3");
    m_ColLast = FieldIndex(L"LAST");
    m_ColNext = FieldIndex(L"NEXT");
    m_ColStatus = FieldIndex(L"STATUS");
}

// Older versions marked ordinary events with STATUS -1; today that is 0.
bool CEventTable::PrepareRows()
{
    return ForEachRecord(
        [&] {
            // A row with any other STATUS counts as done without a write, so the UID that a
            // postponed copy keeps there survives. For -1 the result is true only when both the
            // new value and the row update succeed.
            return m_Table.GetInt(m_ColStatus) != -1 || (m_Table.SetInt(m_ColStatus, 0) && m_Table.Update());
        });
}

void CEventTable::ReadRecord(TEvent& record) const
{
    record.UID = m_Table.GetInt(m_ColUid);
    record.NAME = m_Table.GetAsString(m_ColName);
    record.TYPE = m_Table.GetInt(m_ColType);
    record.SOURCE = m_Table.GetInt(m_ColSource);
    record.DEST = m_Table.GetInt(m_ColDest);
    record.SUMM = m_Table.GetMoney(m_ColSumm);
    m_Table.GetBytes(m_ColPeriod, &record.PERIOD, 1);
    unsigned char mask[EVENT_MASK_BYTES];
    // The twelve masks share one field of 48 bytes, four for each.
    m_Table.GetBytes(m_ColMask, mask, sizeof mask);
    for (int i = 0; i < 12; ++i)
    {
        const unsigned char* p = mask + 4 * i;
        // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513. Widening to uint32_t
        // before the shift matters, since a byte from 0x80 up shifted by 24 would not fit a signed
        // int.
        record.MASK[i] = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                              uint32_t(p[3]) << 24);
    }
    m_Table.GetBytes(m_ColCondition, &record.CONDITION, 1);
    record.COND0 = m_Table.GetInt(m_ColCond0);
    record.COND1 = m_Table.GetDate(m_ColCond1);
    record.COND2 = m_Table.GetDate(m_ColCond2);
    // A double holds whole hundredths exactly up to 2^53; larger stored totals may be rounded here
    // and written back changed.
    record.COND3 = static_cast<double>(m_Table.GetMoney(m_ColCond3));
    record.LAST = m_Table.GetDate(m_ColLast);
    record.NEXT = m_Table.GetDate(m_ColNext);
    record.STATUS = m_Table.GetInt(m_ColStatus);
}

bool CEventTable::WriteRecord(const TEvent& record)
{
    unsigned char mask[EVENT_MASK_BYTES];
    for (int i = 0; i < 12; ++i)
    {
        // Shifting the unsigned form makes the byte split well defined for negative masks as well:
        // -1 becomes FF FF FF FF, and 513 becomes 01 02 00 00, the reverse of ReadRecord.
        const uint32_t v = static_cast<uint32_t>(record.MASK[i]);
        for (int b = 0; b < 4; ++b)
            mask[4 * i + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    // Only the fields of the current row are set; storing the row is left to the caller. A failed
    // field ends the chain with the later ones unset, so a row must not be stored after false.
    return m_Table.SetInt(m_ColUid, record.UID) && m_Table.SetString(m_ColName, record.NAME) &&
           m_Table.SetInt(m_ColType, record.TYPE) && m_Table.SetInt(m_ColSource, record.SOURCE) &&
           m_Table.SetInt(m_ColDest, record.DEST) && m_Table.SetMoney(m_ColSumm, record.SUMM) &&
           m_Table.SetBytes(m_ColPeriod, &record.PERIOD, 1) &&
           m_Table.SetBytes(m_ColMask, mask, sizeof mask) &&
           m_Table.SetBytes(m_ColCondition, &record.CONDITION, 1) &&
           m_Table.SetInt(m_ColCond0, record.COND0) && m_Table.SetDate(m_ColCond1, record.COND1) &&
           m_Table.SetDate(m_ColCond2, record.COND2) &&
           m_Table.SetMoney(m_ColCond3, HundredthsOf(record.COND3)) &&
           m_Table.SetDate(m_ColLast, record.LAST) && m_Table.SetDate(m_ColNext, record.NEXT) &&
           m_Table.SetInt(m_ColStatus, record.STATUS);
}
