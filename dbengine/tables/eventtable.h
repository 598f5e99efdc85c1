// CEventTable: the scheduled payments of event.table: operations that fall due on a schedule, with an
// optional limit, the date of the last execution and the next due date. The schedule fields are kept
// as stored; the next-date computation reads them. The table pattern and its failure rules are those of
// tablebase.h.
#pragma once

#include "dbengine/tables/tablebase.h"

#include <wx/datetime.h>

// Width in characters of NAME, and in bytes of MASK.
const int EVENT_NAME_WIDTH = 64;
const int EVENT_MASK_BYTES = 48;

// Schedule letters of TEvent::PERIOD.
enum
{
    PERIOD_ONCE = 'O',
    PERIOD_DAY = 'D',
    PERIOD_WEEK = 'W',
    PERIOD_MONTH = 'M',
    PERIOD_YEAR = 'Y',
};

// Limit letters of TEvent::CONDITION.
enum
{
    COND_NONE = 'N',
    COND_COUNT = 'C', // while COND0 is above 0
    COND_DATES = 'D', // only between COND1 and COND2
    COND_SUM = 'S',   // while COND3 is above 0
};

struct TEvent
{
    int32_t UID = 0; // from 1
    wxString NAME;
    int32_t TYPE = 0; // an operation kind (operationtable.h)
    int32_t SOURCE = 0;
    int32_t DEST = 0;
    int64_t SUMM = 0; // hundredths
    char PERIOD = 0;
    int32_t MASK[12] = {}; // meaning by PERIOD; stored little-endian in file order
    char CONDITION = 0;
    int32_t COND0 = 0;  // remaining executions
    wxDateTime COND1;   // first date of the range
    wxDateTime COND2;   // last date of the range
    double COND3 = 0.0; // remaining total in hundredths; stored as int64 cut toward zero
    wxDateTime LAST;    // last execution
    wxDateTime NEXT;    // next due date; invalid when the schedule has ended
    int32_t STATUS = 0; // 0, or for a postponed copy the UID of the event it came from
};

using TEventArray = TRecordArray<TEvent>;

class CEventTable : public CTableBase<CEventTable, TEvent>
{
    using Base = CTableBase<CEventTable, TEvent>;
    friend Base;

public:
    // The file event.table of the database folder; nothing is touched yet.
    CEventTable();
    ~CEventTable() override;

    // A new event: UID the largest + 1 (1 for the first), NAME the translated "Новое событие" made unique,
    // no dates, zeros elsewhere. Written and added; null when a file step fails.
    TEvent* New();
    // As New, but added to the array only: the file receives it whole at its first Update.
    TEvent* NewUnsaved();

private:
    TRecordPtr<TEvent> MakeNew() const;
    bool UpgradeColumns();
    static std::vector<wxString> ObsoleteColumns();
    void LookupColumns();
    bool PrepareRows();
    void ReadRecord(TEvent& record) const;
    bool WriteRecord(const TEvent& record);

    short m_ColName = -1;
    short m_ColType = -1;
    short m_ColSource = -1;
    short m_ColDest = -1;
    short m_ColSumm = -1;
    short m_ColPeriod = -1;
    short m_ColMask = -1;
    short m_ColCondition = -1;
    short m_ColCond0 = -1;
    short m_ColCond1 = -1;
    short m_ColCond2 = -1;
    short m_ColCond3 = -1;
    short m_ColLast = -1;
    short m_ColNext = -1;
    short m_ColStatus = -1;
};
