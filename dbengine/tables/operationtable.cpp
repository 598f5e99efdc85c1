#include "dbengine/tables/operationtable.h"

#include "core/clock.h"
#include "dbengine/dstable/dstable_pageblock.h"
#include "dbengine/tables/tablelist.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
const size_t kCommentBlockBytes = 64 * 1024; // far above the 2560 bytes of one comment; small, as each slice
                                             // leaves one part-filled
} // namespace

int64_t OperationMoment(const TOperation& op)
{
    return op.DATE.IsValid() ? op.DATE.GetValue().GetValue() : INT64_MIN;
}

namespace
{
// The date order: by moment, equal moments by UID.
bool EarlierInJournal(const TOperation* a, const TOperation* b)
{
    const int64_t ma = OperationMoment(*a);
    const int64_t mb = OperationMoment(*b);
    return ma != mb ? ma < mb : a->UID < b->UID;
}
} // namespace

COperationTable::COperationTable() : Base(kTableFileNames[TABLE_OPERATION]) {}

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
    TOperation* added = InsertUnsaved(std::move(record));
    m_Pending.push_back(added); // the caller fills it before its first Update: filed by date then
    return added;
}

bool COperationTable::Update(TOperation* record)
{
    if (!Base::Update(record))
        return false;
    const auto pending = std::find(m_Pending.begin(), m_Pending.end(), record);
    if (pending != m_Pending.end())
    {
        m_Pending.erase(pending);
        FileByDate(record);
    }
    else if (m_DateOrderBuilt)
    {
        // Most changes keep the date: the entry stays where it is.
        const TDated key{OperationMoment(*record), record->UID, record};
        const auto at = std::lower_bound(m_ByDate.begin(), m_ByDate.end(), key, DatedLess);
        if (at == m_ByDate.end() || at->op != record || at->moment != key.moment)
        {
            UnfileByDate(record);
            FileByDate(record);
        }
    }
    if (m_Listener)
        m_Listener->OperationWritten(*record);
    return true;
}

void COperationTable::ApplyFilter()
{
    for (TOperation* op : m_Shown)
        op->Visible = false;
    m_Shown.clear();
    BuildDateOrder();
    auto first = m_ByDate.begin();
    auto last = m_ByDate.end();
    if (m_Filter.Period != FILTER_ALL)
    {
        if (!m_Filter.From.IsValid())
            return; // no period: nothing passes
        const int64_t from = m_Filter.From.GetValue().GetValue();
        const int64_t to = m_Filter.To.GetValue().GetValue();
        first = std::lower_bound(m_ByDate.begin(), m_ByDate.end(), from,
                                 [](const TDated& d, int64_t key) { return d.moment < key; });
        last = std::upper_bound(first, m_ByDate.end(), to,
                                [](int64_t key, const TDated& d) { return key < d.moment; });
    }
    dstable::ReserveForFill(m_Shown, size_t(last - first) + m_Pending.size());
    for (auto it = first; it != last; ++it)
    {
        if (m_Filter.Match(*it->op))
        {
            it->op->Visible = true;
            m_Shown.push_back(it->op);
        }
    }
    // New operations not yet written are matched as they stand now.
    for (TOperation* op : m_Pending)
    {
        if (!m_Filter.Match(*op))
            continue;
        op->Visible = true;
        m_Shown.insert(std::upper_bound(m_Shown.begin(), m_Shown.end(), op, EarlierInJournal), op);
    }
}

void COperationTable::BuildDateOrder()
{
    if (m_DateOrderBuilt)
        return;
    m_ByDate.clear();
    m_ByDate.reserve(m_Items.size());
    for (const auto& record : m_Items)
    {
        if (std::find(m_Pending.begin(), m_Pending.end(), record.get()) == m_Pending.end())
            m_ByDate.push_back(TDated{OperationMoment(*record), record->UID, record.get()});
    }
    if (!std::is_sorted(m_ByDate.begin(), m_ByDate.end(), DatedLess))
        std::sort(m_ByDate.begin(), m_ByDate.end(), DatedLess);
    m_DateOrderBuilt = true;
}

void COperationTable::FileByDate(TOperation* op)
{
    if (!m_DateOrderBuilt || op == nullptr)
        return;
    const TDated entry{OperationMoment(*op), op->UID, op};
    m_ByDate.insert(std::upper_bound(m_ByDate.begin(), m_ByDate.end(), entry, DatedLess), entry);
}

// Finds the entry where the operation's moment puts it, or anywhere when its date was changed since.
void COperationTable::UnfileByDate(const TOperation* op)
{
    if (!m_DateOrderBuilt)
        return;
    const TDated key{OperationMoment(*op), op->UID, const_cast<TOperation*>(op)};
    auto it = std::lower_bound(m_ByDate.begin(), m_ByDate.end(), key, DatedLess);
    if (it == m_ByDate.end() || it->op != op)
        it = std::find_if(m_ByDate.begin(), m_ByDate.end(), [&](const TDated& d) { return d.op == op; });
    if (it != m_ByDate.end())
        m_ByDate.erase(it);
}

void COperationTable::OnRecordRemoved(TOperation* record)
{
    const auto pending = std::find(m_Pending.begin(), m_Pending.end(), record);
    if (pending != m_Pending.end())
        m_Pending.erase(pending);
    else
        UnfileByDate(record);
    const auto shown = std::find(m_Shown.begin(), m_Shown.end(), record);
    if (shown != m_Shown.end())
        m_Shown.erase(shown);
    if (m_Listener)
        m_Listener->OperationRemoved(*record);
}

// A deleted operation back with its dropped transaction: in the date order and the balances again.
void COperationTable::OnRecordRestored(TOperation* record)
{
    FileByDate(record);
    if (m_Listener)
        m_Listener->OperationWritten(*record);
}

// The slices' comment blocks, in file order (the date entries are in place already).
void COperationTable::MergeSlices(std::vector<TLoadSlice>& slices)
{
    for (TLoadSlice& slice : slices)
        for (auto& block : slice.blocks)
            m_CommentBlocks.push_back(std::move(block));
}

// The date order gathered by the load, sorted unless the file was in date order already.
void COperationTable::OnRecordsLoaded()
{
    if (!std::is_sorted(m_ByDate.begin(), m_ByDate.end(), DatedLess))
        std::sort(m_ByDate.begin(), m_ByDate.end(), DatedLess);
    m_DateOrderBuilt = true;
}

void COperationTable::OnRecordsCleared()
{
    m_Shown.clear();
    m_Pending.clear();
    // One entry per record of the file, each filled by the slice that reads its record.
    m_ByDate = dstable::MakeLoadArray<TDated>(size_t(std::max(0, m_Table.GetRecordCount())));
    m_DateOrderBuilt = false;
    if (m_Listener)
        m_Listener->JournalLoaded();
    // The old records point into these blocks: the caller empties the array right after.
    m_CommentBlocks.clear();
}

const char* COperationTable::TLoadSlice::KeepComment(const char* bytes, size_t length)
{
    if (length == 0)
        return nullptr;
    if (blocks.empty() || kCommentBlockBytes - used < length)
    {
        blocks.emplace_back(new char[std::max(kCommentBlockBytes, length)]); // not zeroed: copied over
        used = 0;
    }
    char* kept = blocks.back().get() + used;
    std::memcpy(kept, bytes, length);
    used += length;
    return kept;
}

std::vector<wxString> COperationTable::ObsoleteColumns()
{
    return {L"REMARK", L"NOTE", L"OWNER"};
}

bool COperationTable::UpgradeColumns()
{
    if (!EnsureField(L"UID", FT_INT) || !EnsureField(L"TYPE", FT_INT) || !EnsureField(L"DATE", FT_DATE) ||
        !EnsureField(L"SOURCE", FT_INT) || !EnsureField(L"DEST", FT_INT) ||
        !EnsureField(L"SRCSUM", FT_MONEY) || !EnsureField(L"DSTSUM", FT_MONEY) ||
        !EnsureField(L"COMMENTS", FT_TEXT, OPERATION_COMMENTS_WIDTH))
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

void COperationTable::ReadRecord(const TDSRecord& in, size_t index, TOperation& record, TLoadSlice& slice)
{
    record.UID = in.GetInt(m_ColUid);
    record.TYPE = in.GetInt(m_ColType);
    record.DATE = in.GetDate(m_ColDate);
    record.SOURCE = in.GetInt(m_ColSource);
    record.DEST = in.GetInt(m_ColDest);
    record.SRCSUM = in.GetMoney(m_ColSrcSum);
    record.DSTSUM = in.GetMoney(m_ColDstSum);
    const char* comment = nullptr;
    size_t length = 0;
    if (in.GetTextBytes(m_ColComments, &comment, &length))
        record.COMMENTS.SetStored(slice.KeepComment(comment, length), length);
    else
        record.COMMENTS = wxString(); // not valid UTF-8: empty, as the engine reads it
    record.EVENT = in.GetInt(m_ColEvent);
    record.Visible = false;
    m_ByDate[index] = TDated{OperationMoment(record), record.UID, &record}; // while the record is at hand
}

bool COperationTable::WriteRecord(const TOperation& record)
{
    return m_Table.SetInt(m_ColUid, record.UID) && m_Table.SetInt(m_ColType, record.TYPE) &&
           m_Table.SetDate(m_ColDate, record.DATE) && m_Table.SetInt(m_ColSource, record.SOURCE) &&
           m_Table.SetInt(m_ColDest, record.DEST) && m_Table.SetMoney(m_ColSrcSum, record.SRCSUM) &&
           m_Table.SetMoney(m_ColDstSum, record.DSTSUM) &&
           m_Table.SetString(m_ColComments, record.COMMENTS.Get()) &&
           m_Table.SetInt(m_ColEvent, record.EVENT);
}
