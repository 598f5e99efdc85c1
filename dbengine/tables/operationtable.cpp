#include "dbengine/tables/operationtable.h"

#include "core/clock.h"

#include <climits>

namespace
{
const wchar_t kFileName[] = L"operation.table";
const int kCommentsWidth = 640;
} // namespace

COperationTable::COperationTable() : Base(kFileName) {}

COperationTable::~COperationTable() = default;

TOperation* COperationTable::New()
{
    const int32_t largest = LargestUid(-1);
    if (largest == INT32_MAX)
        return nullptr;
    auto record = std::make_unique<TOperation>();
    record->UID = largest + 1;
    record->DATE = wxDateTime(GetNow()).ResetTime();
    // Written at its first Update, whole: an add killed half-way leaves nothing in the journal.
    return InsertUnsaved(std::move(record));
}

void COperationTable::ApplyFilter()
{
    for (const auto& record : m_Items)
        record->Visible = m_Filter.Match(*record);
}

bool COperationTable::UpgradeColumns()
{
    if (!EnsureField(L"UID", FT_INT) || !EnsureField(L"TYPE", FT_INT) || !EnsureField(L"DATE", FT_DATE) ||
        !EnsureField(L"SOURCE", FT_INT) || !EnsureField(L"DEST", FT_INT) ||
        !EnsureField(L"SRCSUM", FT_MONEY) || !EnsureField(L"DSTSUM", FT_MONEY) ||
        !EnsureField(L"COMMENTS", FT_TEXT, kCommentsWidth))
        return false;
    // A file with both older names ends with the NOTE texts: the second copy overwrites the first.
    if (!CarryComments(L"REMARK") || !CarryComments(L"NOTE"))
        return false;
    // AddField zero-fills the column, so every existing operation has EVENT 0.
    return EnsureField(L"EVENT", FT_INT) && DropObsoleteField(L"OWNER");
}

// Copies an older comment column into COMMENTS (as text, whatever its type), then drops it.
bool COperationTable::CarryComments(const wxString& oldName)
{
    if (!m_Table.HasField(oldName))
        return true;
    const short from = FieldIndex(oldName);
    const short to = FieldIndex(L"COMMENTS");
    if (!RewriteEach([&] { return m_Table.SetString(to, m_Table.GetAsString(from)); }))
        return false;
    return DropObsoleteField(oldName);
}

void COperationTable::LookupColumns()
{
    m_ColUid = FieldIndex(L"UID");
    m_ColType = FieldIndex(L"TYPE");
    m_ColDate = FieldIndex(L"DATE");
    m_ColSource = FieldIndex(L"SOURCE");
    m_ColDest = FieldIndex(L"DEST");
    m_ColSrcSum = FieldIndex(L"SRCSUM");
    m_ColDstSum = FieldIndex(L"DSTSUM");
    m_ColComments = FieldIndex(L"COMMENTS");
    m_ColEvent = FieldIndex(L"EVENT");
}

void COperationTable::ReadRecord(TOperation& record) const
{
    record.UID = m_Table.GetInt(m_ColUid);
    record.TYPE = m_Table.GetInt(m_ColType);
    record.DATE = m_Table.GetDate(m_ColDate);
    record.SOURCE = m_Table.GetInt(m_ColSource);
    record.DEST = m_Table.GetInt(m_ColDest);
    record.SRCSUM = m_Table.GetMoney(m_ColSrcSum);
    record.DSTSUM = m_Table.GetMoney(m_ColDstSum);
    record.COMMENTS = m_Table.GetAsString(m_ColComments);
    record.EVENT = m_Table.GetInt(m_ColEvent);
    record.Visible = false;
}

bool COperationTable::WriteRecord(const TOperation& record)
{
    return m_Table.SetInt(m_ColUid, record.UID) && m_Table.SetInt(m_ColType, record.TYPE) &&
           m_Table.SetDate(m_ColDate, record.DATE) && m_Table.SetInt(m_ColSource, record.SOURCE) &&
           m_Table.SetInt(m_ColDest, record.DEST) && m_Table.SetMoney(m_ColSrcSum, record.SRCSUM) &&
           m_Table.SetMoney(m_ColDstSum, record.DSTSUM) &&
           m_Table.SetString(m_ColComments, record.COMMENTS) && m_Table.SetInt(m_ColEvent, record.EVENT);
}
