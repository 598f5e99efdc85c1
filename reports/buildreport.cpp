/*
 * Turns the codes chosen on the page into a day, a period and a number of levels, and calls the
 * matching report builder. BuildReport settles the special values first, then hands the day alone
 * to the current state report, while the two turnover reports get the moments and the caption from
 * GetReportPeriod.
 */
#include "reports/buildreport.h"

#include "core/clock.h"
#include "core/days.h"
#include "dbengine/database.h"
#include "reports/accountturnover.h"
#include "reports/billturnover.h"
#include "reports/currentstate.h"

#include <wx/intl.h>

namespace
{
wxDateTime Day(int day, wxDateTime::Month month, int year)
{
    // The constructor leaves the time at 00:00, so a first day made here can serve as `from`
    // directly.
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year);
}
} // namespace

TReportPeriod GetReportPeriod(const wxDateTime& date, int period)
{
    wxDateTime day = date;
    day.ResetTime();
    const int year = day.GetYear();
    const wxDateTime::Month month = day.GetMonth();
    // Both moments start at the day's 00:00; a case replaces what it needs, and an unknown code
    // leaves them so.
    TReportPeriod result{day, day, wxString()};
    switch (period)
    {
        case REPORT_PERIOD_ALL:
            result.from = GetFirstOperationDate();
            result.to = DayEnd(GetLastOperationDate());
            result.caption = _(L"за весь период");
            break;
        case REPORT_PERIOD_YEAR:
            result.from = Day(1, wxDateTime::Jan, year);
            result.to = DayEnd(Day(31, wxDateTime::Dec, year));
            result.caption = wxString::Format(_(L"за %s год"), day.Format("%Y"));
            break;
        case REPORT_PERIOD_MONTH:
            result.from = Day(1, month, year);
            // The month's length depends on the year: February ends on the 29th in 2024 and on the
            // 28th in 2023.
            result.to = DayEnd(Day(wxDateTime::GetNumberOfDays(month, year), month, year));
            result.caption = wxString::Format(_(L"за %s %s года"), day.Format("%B"), day.Format("%Y"));
            break;
        // A Wednesday is 3, and (3 + 6) % 7 = 2 days back is Monday. A Monday gives 0, and a
        // Sunday, numbered 0, gives 6, so it closes its week instead of opening the next.
        case REPORT_PERIOD_WEEK:
        {
            // GetWeekDay: 0 Sunday .. 6 Saturday; the week starts on Monday.
            wxDateTime monday = day - wxDateSpan::Days((day.GetWeekDay() + 6) % 7);
            monday.ResetTime();
            wxDateTime sunday = monday + wxDateSpan::Days(6);
            sunday.ResetTime();
            result.from = monday;
            result.to = DayEnd(sunday);
            result.caption = wxString::Format(_(L"за неделю с %s по %s"), monday.Format(kDayFormat),
                                              sunday.Format(kDayFormat));
            break;
        }
        // `from` already holds the day's 00:00.
        case REPORT_PERIOD_DAY:
            result.to = DayEnd(day);
            result.caption = wxString::Format(_(L"за %s"), day.Format(kDayFormat));
            break;
        default:
            break;
    }
    return result;
}

wxString BuildReport(int type, wxDateTime date, int period, int expand, int /*extra*/)
{
    if (type != REPORT_CURRENT_STATE && type != REPORT_ACCOUNT_TURNOVER && type != REPORT_BILL_TURNOVER)
        return wxString();
    // The builders take -1 for all levels, while the page's choice for it is 4.
    if (expand == 4)
        expand = -1;
    // This must come before GetReportPeriod, which reads the year and month of the date.
    if (!date.IsValid())
        date = GetNow();
    date.ResetTime();
    if (type == REPORT_CURRENT_STATE)
        return ReportCurrentState(date, expand);
    const TReportPeriod span = GetReportPeriod(date, period);
    if (type == REPORT_ACCOUNT_TURNOVER)
        return ReportAccountTurnover(span.from, span.to, span.caption, expand);
    return ReportBillTurnover(span.from, span.to, span.caption, expand);
}
