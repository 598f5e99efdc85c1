// COperationTable: the journal of operation.table, every income, expense, transfer and debt movement,
// in UID order (the order of entry, not of date). The table owns the journal filter and marks each
// operation shown or hidden by it. The table pattern and its failure rules are those of tablebase.h.
#pragma once

#include "dbengine/tables/filter.h"
#include "dbengine/tables/tablebase.h"

#include <wx/datetime.h>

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
    wxString COMMENTS;
    int32_t EVENT = 0; // the scheduled event that produced it; 0 none
    // Working flag, never stored: the filter matched at the last ApplyFilter; false after a load and in
    // a new record.
    bool Visible = false;
};

using TOperationArray = std::vector<std::unique_ptr<TOperation>>;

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
    // Visible = the filter's Match for every operation. New, Update and Delete leave Visible alone.
    void ApplyFilter();
    // The journal filter, owned by the table.
    CFilter& GetFilter() { return m_Filter; }
    const CFilter& GetFilter() const { return m_Filter; }
    // The tables the filter's account and article conditions look rows up in (not owned).
    void SetGroupTables(const CAccountTable* accounts, const CBillTable* bills)
    {
        m_Filter.SetGroupTables(accounts, bills);
    }

private:
    bool UpgradeColumns();
    bool CarryComments(const wxString& oldName);
    void LookupColumns();
    void ReadRecord(TOperation& record) const;
    bool WriteRecord(const TOperation& record);

    CFilter m_Filter;
    short m_ColType = -1;
    short m_ColDate = -1;
    short m_ColSource = -1;
    short m_ColDest = -1;
    short m_ColSrcSum = -1;
    short m_ColDstSum = -1;
    short m_ColComments = -1;
    short m_ColEvent = -1;
};
