// COperationTable: the journal of operation.table, every income, expense, transfer and debt movement,
// in UID order (the order of entry, not of date). The table owns the journal filter and marks each
// operation shown or hidden by it. The table pattern and its failure rules are those of tablebase.h.
//
// Besides the array the table keeps the journal in date order (gathered by the load, then kept up to
// date by Update and Delete; a new operation joins it at its first Update), so that a filter with a
// period looks only at the operations of the period. A changed DATE reaches the date order through
// Update. The table also keeps the comments of loaded operations as their stored UTF-8 bytes (see
// TCommentText), which the table owns until it loads again.
#pragma once

#include "dbengine/tables/commenttext.h"
#include "dbengine/tables/filter.h"
#include "dbengine/tables/tablebase.h"

#include <wx/datetime.h>

#include <memory>
#include <vector>

// Width in characters of COMMENTS.
const int OPERATION_COMMENTS_WIDTH = 640;

// Kinds of operation (TOperation::TYPE, also TEvent::TYPE). A positive kind has an article as source and
// an account as destination, a negative kind the reverse, a transfer two accounts.
enum
{
    OPER_TRANSFER = 0,
    OPER_INCOME = 1,
    OPER_EXPENSE = -1,
    OPER_BORROW = 2,
    OPER_BORROW_REPAY = -2,
    OPER_LEND = -3,
    OPER_LEND_RETURN = 3,
};

struct TOperation
{
    int32_t UID = 0;
    int32_t TYPE = OPER_TRANSFER;
    wxDateTime DATE;    // the invalid date when the file holds none
    int32_t SOURCE = 0; // account or article the money comes from
    int32_t DEST = 0;   // account or article the money goes to
    int64_t SRCSUM = 0; // hundredths of the source's currency
    int64_t DSTSUM = 0; // hundredths of the destination's currency
    TCommentText COMMENTS;
    int32_t EVENT = 0; // the scheduled event that produced it; 0 none
    // Working flag, never stored: the filter matched at the last ApplyFilter; false after a load and in
    // a new record.
    bool Visible = false;
};

using TOperationArray = TRecordArray<TOperation>;

// The operation's moment as the date bounds compare it: milliseconds since 1970 UTC; INT64_MIN (before
// every bound) without a date.
int64_t OperationMoment(const TOperation& op);

// Told of every change of the journal that reached the file, and of every reload.
class CJournalListener
{
public:
    virtual ~CJournalListener() = default;
    // The operation was written to the file as it now stands (added or changed).
    virtual void OperationWritten(const TOperation& op) = 0;
    // The operation is gone from the file and is about to be destroyed.
    virtual void OperationRemoved(const TOperation& op) = 0;
    // The array was emptied to be read again from the file.
    virtual void JournalLoaded() = 0;
};

class COperationTable : public CTableBase<COperationTable, TOperation>
{
    using Base = CTableBase<COperationTable, TOperation>;
    friend Base;

public:
    // The file operation.table of the database folder; nothing is touched yet. The filter starts with
    // its defaults.
    COperationTable();
    ~COperationTable() override;

    // A new transfer of 0 between account 0 and account 0, dated today at 00:00 (local time): UID the
    // largest + 1, 0 for the first. Added to the array; the file receives it whole at its first Update.
    TOperation* New();
    // The table pattern's Update, then the date order and the listener follow the written record.
    bool Update(TOperation* record);
    // Visible = the filter's Match for every operation. Only the operations inside the filter's period
    // are matched; the rest are known to fail and keep (or are given back) Visible false. New, Update
    // and Delete leave Visible alone.
    void ApplyFilter();
    // The operations that ApplyFilter found visible, in date order (operations without a date first,
    // equal moments by UID); a deleted one leaves the list at once. Stale after New and Update until the
    // next ApplyFilter, like Visible.
    const std::vector<TOperation*>& GetShown() const { return m_Shown; }
    // Tells `listener` (not owned; null for none) of the changes from now on.
    void SetListener(CJournalListener* listener) { m_Listener = listener; }
    // The journal filter, owned by the table.
    CFilter& GetFilter() { return m_Filter; }
    const CFilter& GetFilter() const { return m_Filter; }
    // The tables the filter's account and article conditions look rows up in (not owned).
    void SetGroupTables(const CAccountTable* accounts, const CBillTable* bills)
    {
        m_Filter.SetGroupTables(accounts, bills);
    }

private:
    // The date order: entries by (moment, UID), each with the moment it was filed under.
    struct TDated
    {
        int64_t moment;
        int32_t uid;
        TOperation* op;
    };
    // What one slice of a load gathers besides its records: their comments' bytes, in blocks that never
    // move.
    struct TLoadSlice
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        size_t used = 0; // of the last block
        const char* KeepComment(const char* bytes, size_t length);
    };
    static constexpr bool kSlicedLoad = true;

    bool UpgradeColumns();
    static std::vector<wxString> ObsoleteColumns();
    bool CarryComments(const wxString& oldName);
    void LookupColumns();
    void ReadRecord(const TDSRecord& in, size_t index, TOperation& record, TLoadSlice& slice);
    void MergeSlices(std::vector<TLoadSlice>& slices);
    bool WriteRecord(const TOperation& record);
    void OnRecordRemoved(TOperation* record);
    void OnRecordRestored(TOperation* record);
    void OnRecordsCleared();
    void OnRecordsLoaded();

    static bool DatedLess(const TDated& a, const TDated& b)
    {
        return a.moment != b.moment ? a.moment < b.moment : a.uid < b.uid;
    }
    void BuildDateOrder();
    void FileByDate(TOperation* op);
    void UnfileByDate(const TOperation* op);

    CFilter m_Filter;
    CJournalListener* m_Listener = nullptr;
    bool m_DateOrderBuilt = false;
    std::vector<TDated> m_ByDate;
    std::vector<TOperation*> m_Shown;
    std::vector<TOperation*> m_Pending; // made by New, not yet written: outside the date order
    std::vector<std::unique_ptr<char[]>> m_CommentBlocks; // the loaded comments' bytes
    short m_ColType = -1;
    short m_ColDate = -1;
    short m_ColSource = -1;
    short m_ColDest = -1;
    short m_ColSrcSum = -1;
    short m_ColDstSum = -1;
    short m_ColComments = -1;
    short m_ColEvent = -1;
};
