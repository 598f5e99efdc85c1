/*
 * Writes dates and cuts them at local midnights, DayEnd building on DayStart.
 */
#include "core/days.h"

const char* const kDayFormat = "%d.%m.%Y";

wxString FormatDay(const wxDateTime& day)
{
    return day.IsValid() ? day.Format(kDayFormat) : wxString();
}

wxDateTime DayStart(const wxDateTime& day)
{
    wxDateTime start = day;
    return start.IsValid() ? start.ResetTime() : start;
}

wxDateTime DayEnd(const wxDateTime& day)
{
    if (!day.IsValid())
        return day;
    // A calendar day rather than 24 hours, so a 25-hour day is not cut short.
    wxDateTime next = DayStart(day) + wxDateSpan::Day();
    return next.ResetTime() - wxTimeSpan::Milliseconds(1);
}
