/*
 * Keeps the list of currencies and brings older files up to the current columns. Columns are
 * upgraded first, then their indexes are looked up, and only then can rows be read or written,
 * since ReadRecord, WriteRecord and the base row added by PrepareRows all use the stored indexes.
 * The rate itself is not a column: it is worked out from EXCHA and EXCHB on each read and write.
 */
#include "dbengine/tables/moneytable.h"

#include "core/apptexts.h"
#include "dbengine/tables/tablelist.h"

#include <wx/intl.h>

#include <climits>
#include <cmath>

namespace
{
const wchar_t kDefaultFormat[] = L"#.##";
} // namespace

double MoneyRate(double excha, double exchb)
{
    // 50 and 2 give 25; an EXCHB of 0 becomes HUGE_VAL, which the finite test turns into 1, as it
    // does NaN. An EXCHA of 0 with a nonzero EXCHB is finite, so the rate stays 0.
    const double rate = exchb != 0.0 ? excha / exchb : HUGE_VAL;
    return std::isfinite(rate) ? rate : 1.0;
}

CMoneyTable::CMoneyTable() : Base(kTableFileNames[TABLE_MONEY])
{
    GetDefaultMoney(m_BaseName, m_BaseCode);
}

CMoneyTable::~CMoneyTable() = default;

TMoney* CMoneyTable::New()
{
    const int32_t largest = LargestUid(0);
    // Adding 1 to INT32_MAX would overflow, so no record is made then.
    if (largest == INT32_MAX)
        return nullptr;
    auto record = std::make_unique<TMoney>();
    record->UID = largest + 1;
    record->NAME = UniqueName(_(L"Новая валюта"));
    record->EXCHA = 1.0;
    record->EXCHB = 1.0;
    record->FORMATSTR = kDefaultFormat;
    return Insert(std::move(record));
}

std::vector<wxString> CMoneyTable::ObsoleteColumns()
{
    return {L"FORMAT", L"EXCHANGE"};
}

bool CMoneyTable::UpgradeColumns()
{
    if (!EnsureField(L"UID", FT_INT) || !EnsureField(L"NAME", FT_TEXT, MONEY_NAME_WIDTH) ||
        !EnsureField(L"CODE", FT_TEXT, MONEY_CODE_WIDTH) || !EnsureField(L"EXCHA", FT_DOUBLE) ||
        !EnsureField(L"EXCHB", FT_DOUBLE))
        return false;
    // The values of FORMAT are not carried over.
    if (m_Table.HasField(L"FORMAT") && !m_Table.DeleteField(L"FORMAT"))
        return false;
    bool added = false;
    if (!EnsureField(L"FORMATSTR", FT_TEXT, MONEY_FORMAT_WIDTH, &added))
        return false;
    // Only a column added just now is filled, so patterns already in the file survive.
    if (added)
    {
        const short format = FieldIndex(L"FORMATSTR");
        if (!RewriteEach([&] { return m_Table.SetString(format, kDefaultFormat); }))
            return false;
    }
    // Comes last because it writes into EXCHA and EXCHB, which must exist by now.
    return CarryOldRates();
}

// Older files hold one rate in EXCHANGE: it becomes EXCHA / 1.
bool CMoneyTable::CarryOldRates()
{
    if (!m_Table.HasField(L"EXCHANGE"))
        return true;
    const short exchange = FieldIndex(L"EXCHANGE");
    const short excha = FieldIndex(L"EXCHA");
    const short exchb = FieldIndex(L"EXCHB");
    const bool carried = RewriteEach(
        [&]
        { return m_Table.SetDouble(excha, m_Table.GetDouble(exchange)) && m_Table.SetDouble(exchb, 1.0); });
    // EXCHANGE goes only after every row was carried; a failed rewrite leaves the old rates in the
    // file.
    return carried && m_Table.DeleteField(L"EXCHANGE");
}

void CMoneyTable::LookupColumns()
{
    m_ColUid = FieldIndex(L"UID");
    m_ColName = FieldIndex(L"NAME");
    m_ColCode = FieldIndex(L"CODE");
    m_ColExchA = FieldIndex(L"EXCHA");
    m_ColExchB = FieldIndex(L"EXCHB");
    m_ColFormat = FieldIndex(L"FORMATSTR");
}

// The base currency, named for the system's language; its name is not translated again later.
bool CMoneyTable::PrepareRows()
{
    const int found = LocateUid(0);
    // Only 0 leads on to appending a row; a result other than 0 and 1 fails, so a base currency is
    // not added on top of an unclear search.
    if (found != 0)
        return found == 1;
    return AppendRecord(
        [&]
        {
            // UID keeps its default 0, which marks the base currency.
            TMoney base;
            base.NAME = m_BaseName;
            base.CODE = m_BaseCode;
            base.EXCHA = 1.0;
            base.EXCHB = 1.0;
            base.FORMATSTR = kDefaultFormat;
            return WriteRecord(base);
        });
}

void CMoneyTable::ReadRecord(TMoney& record) const
{
    record.UID = m_Table.GetInt(m_ColUid);
    record.NAME = m_Table.GetAsString(m_ColName);
    record.CODE = m_Table.GetAsString(m_ColCode);
    record.EXCHA = m_Table.GetDouble(m_ColExchA);
    record.EXCHB = m_Table.GetDouble(m_ColExchB);
    record.Rate = MoneyRate(record.EXCHA, record.EXCHB);
    record.FORMATSTR = m_Table.GetAsString(m_ColFormat);
}

bool CMoneyTable::WriteRecord(TMoney& record)
{
    // Brings Rate in line with edited EXCHA and EXCHB, hence the non-const record. The first
    // column that fails ends the chain below, and later ones are not set.
    record.Rate = MoneyRate(record.EXCHA, record.EXCHB);
    return m_Table.SetInt(m_ColUid, record.UID) && m_Table.SetString(m_ColName, record.NAME) &&
           m_Table.SetString(m_ColCode, record.CODE) && m_Table.SetDouble(m_ColExchA, record.EXCHA) &&
           m_Table.SetDouble(m_ColExchB, record.EXCHB) && m_Table.SetString(m_ColFormat, record.FORMATSTR);
}
