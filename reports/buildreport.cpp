#include "reports/buildreport.h"

#include "core/clock.h"
#include "dbengine/database.h"
#include "reports/accountturnover.h"
#include "reports/billturnover.h"
#include "reports/currentstate.h"

#include <wx/intl.h>

namespace
{
// 23:59:59.999 of the day of `day` (also on a day of 23 or 25 hours); invalid stays invalid.
wxDateTime EndOfDay(const wxDateTime& day)
{
    if (!day.IsValid())
        return day;
    wxDateTime end = day;
    end.ResetTime();
    end += wxDateSpan::Day();
    end.ResetTime();
    return end - wxTimeSpan::Milliseconds(1);
}

wxDateTime Day(int day, wxDateTime::Month month, int year)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year);
}

const char* const kDayFormat = "%d.%m.%Y";
} // namespace

TReportPeriod GetReportPeriod(const wxDateTime& date, int period)
{
    wxDateTime day = date;
    day.ResetTime();
    const int year = day.GetYear();
    const wxDateTime::Month month = day.GetMonth();
    TReportPeriod result{day, day, wxString()};
    switch (period)
    {
        case REPORT_PERIOD_ALL:
            result.from = GetFirstOperationDate();
            result.to = EndOfDay(GetLastOperationDate());
            result.caption = _(L"за весь период");
            break;
        case REPORT_PERIOD_YEAR:
            result.from = Day(1, wxDateTime::Jan, year);
            result.to = EndOfDay(Day(31, wxDateTime::Dec, year));
            result.caption = wxString::Format(_(L"за %s год"), day.Format("%Y"));
            break;
        case REPORT_PERIOD_MONTH:
            result.from = Day(1, month, year);
            result.to = EndOfDay(Day(wxDateTime::GetNumberOfDays(month, year), month, year));
            result.caption = wxString::Format(_(L"за %s %s года"), day.Format("%B"), day.Format("%Y"));
            break;
        case REPORT_PERIOD_WEEK:
        {
            // GetWeekDay: 0 Sunday .. 6 Saturday; the week starts on Monday.
            wxDateTime monday = day - wxDateSpan::Days((day.GetWeekDay() + 6) % 7);
            monday.ResetTime();
            wxDateTime sunday = monday + wxDateSpan::Days(6);
            sunday.ResetTime();
            result.from = monday;
            result.to = EndOfDay(sunday);
            result.caption = wxString::Format(_(L"за неделю с %s по %s"), monday.Format(kDayFormat),
                                              sunday.Format(kDayFormat));
            break;
        }
        case REPORT_PERIOD_DAY:
            result.to = EndOfDay(day);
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
    if (expand == 4)
        expand = -1;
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
