/*
 * Tests days by their local midnight against the table format's limits and words the messages
 * about days outside them.
 */
#include "gui/datelimits.h"

#include "dbengine/database.h"
#include "dbengine/dstable/dstable.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace
{
// The first day whose local midnight is not before 1970-01-01 00:00 UTC.
wxDateTime FirstStorableDay()
{
    // At UTC+3 the epoch falls on 1 January 1970, whose local midnight is three hours too early,
    // so 2 January is first. At UTC-5 it falls on 31 December, and 1 January is first.
    const wxDateTime day = wxDateTime(time_t(0)).GetDateOnly();
    return TDSTable::CanHoldDate(day) ? day : day + wxDateSpan::Day();
}

wxDateTime LastStorableDay()
{
    // Dropping the time only moves back, so this midnight is not past the limit.
    return wxDateTime(time_t(TDSTable::kLastDateSeconds)).GetDateOnly();
}
} // namespace

bool IsStorableDay(const wxDateTime& day)
{
    return day.IsValid() && TDSTable::CanHoldDate(day.GetDateOnly());
}

bool IsStorableYear(int year)
{
    return IsStorableDay(wxDateTime(1, wxDateTime::Jan, year));
}

wxString GetStorableDaysMessage()
{
    return wxString::Format(_(L"База данных может хранить только даты с %s по %s"),
                            FirstStorableDay().FormatDate(), LastStorableDay().FormatDate());
}

void TellEventEndedAtDateLimit(wxWindow* parent, const TEvent& event)
{
    const wxDateTime beyond = GetEventDateBeyondLimit(event);
    if (!beyond.IsValid())
        return;
    wxMessageBox(
        wxString::Format(_(L"Событие «%s» завершено: его следующая дата, %s, позже %s, последней даты, "
                           L"которую может хранить база данных."),
                         event.NAME, beyond.FormatDate(), LastStorableDay().FormatDate()),
        _(L"Событие завершено"), wxOK | wxICON_INFORMATION, parent);
}
