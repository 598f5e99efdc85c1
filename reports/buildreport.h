// The report dispatcher: the reports page's four choices turned into one complete HTML document.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// Report types, in the order of the page's type choice.
enum
{
    REPORT_CURRENT_STATE = 0,
    REPORT_ACCOUNT_TURNOVER = 1,
    REPORT_BILL_TURNOVER = 2
};

// Periods, in the order of the page's period choice.
enum
{
    REPORT_PERIOD_ALL = 0,
    REPORT_PERIOD_YEAR = 1,
    REPORT_PERIOD_MONTH = 2,
    REPORT_PERIOD_WEEK = 3,
    REPORT_PERIOD_DAY = 4
};

// The moments and the caption of one period.
struct TReportPeriod
{
    wxDateTime from; // 00:00 of the first day
    wxDateTime to;   // 23:59:59.999 of the last day
    wxString caption;
};

// REQUIRES: `date` is valid; the database is open (the period "всё" reads the journal).
// The period of `period` that holds the day of `date` (its time of day is dropped): the whole journal from
// its first to its last operation day (both moments invalid for a journal without dated operations), the
// calendar year, month, Monday-to-Sunday week or the day itself. Any other code: both moments at the
// day's 00:00 and an empty caption.
TReportPeriod GetReportPeriod(const wxDateTime& date, int period);

// REQUIRES: the database is open.
// The report `type` for the day of `date` (an invalid date: today) and, for the turnover reports, the
// period `period` that holds it; `expand` 0 to 3 opens that many group levels, 4 all of them. `extra` is
// not read. An empty string for an unknown type. The builders leave their sums in the account and article
// records (currentstate.h, accountturnover.h, billturnover.h).
wxString BuildReport(int type, wxDateTime date, int period, int expand, int extra);
