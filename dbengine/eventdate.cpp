// The next date of a scheduled event, the one-time day conversions and DeleteEvent.
#include "dbengine/database.h"
#include "dbengine/databasechange.h"
#include "dbengine/dstable/dstable.h"
#include "dbengine/eventschedule.h"

#include "core/clock.h"
#include "core/days.h"
#include "core/moneyutils.h"

#include <vector>

namespace
{
// Longest wait between two days that a possible mask names: 29 February from 2096 to 2104.
const int kMaxSearchDays = 8 * 366 + 7;
// A daily step beyond this lands past every date a table file can hold.
const int kMaxDailyStep = 36525;

bool HasBit(int32_t mask, int bit)
{
    return bit >= 0 && bit < 32 && ((static_cast<uint32_t>(mask) >> bit) & 1u) != 0;
}

// Whether the mask names the day of `date` (local time).
bool MaskHasDay(char period, const int32_t* mask, const wxDateTime& date)
{
    switch (period)
    {
        case PERIOD_WEEK:
        {
            // Monday 64 (bit 6) down to Sunday 1 (bit 0); the toolkit counts Sunday 0 .. Saturday 6.
            const int weekDay = date.GetWeekDay();
            return HasBit(mask[0], 6 - ((weekDay + 6) % 7));
        }
        case PERIOD_MONTH:
            return HasBit(mask[0], date.GetDay() - 1);
        case PERIOD_YEAR:
            return HasBit(mask[date.GetMonth()], date.GetDay() - 1);
        default:
            return false;
    }
}

// The first day after `last` that the mask names, keeping last's local time of day; invalid when the
// mask names none that can come.
wxDateTime SearchMask(char period, const int32_t* mask, const wxDateTime& last)
{
    if (!EventMaskNamesADay(period, mask))
        return wxDateTime();
    for (int days = 1; days <= kMaxSearchDays; ++days)
    {
        // Counted from LAST each time, so a time of day that one daylight-saving change skips is not
        // carried on to the following days.
        const wxDateTime candidate = last + wxDateSpan::Days(days);
        if (MaskHasDay(period, mask, candidate))
            return candidate;
    }
    return wxDateTime();
}

// Local midnight of the calendar date (year, month, day) that 00:00 UTC of `serial` falls on.
wxDateTime LocalMidnightOfSerial(int32_t serial)
{
    const wxDateTime::Tm tm = DayToDateTime(serial).GetTm(wxDateTime::UTC);
    return wxDateTime(tm.mday, tm.mon, tm.year);
}

wxDateTime NextByRule(const TEvent& event, const wxDateTime& last)
{
    switch (event.PERIOD)
    {
        case PERIOD_DAY:
        {
            const int32_t step = event.MASK[0];
            if (step < 1 || step > kMaxDailyStep)
                return wxDateTime();
            return last + wxDateSpan::Days(step);
        }
        case PERIOD_WEEK:
        case PERIOD_MONTH:
        case PERIOD_YEAR:
            return SearchMask(event.PERIOD, event.MASK, last);
        case PERIOD_ONCE:
        {
            const wxDateTime day = EventDayToDate(event.MASK[0]);
            return day.IsValid() && !day.IsEarlierThan(last) ? day : wxDateTime();
        }
        default:
            return last;
    }
}

bool ConditionHolds(const TEvent& event, const wxDateTime& next)
{
    switch (event.CONDITION)
    {
        case COND_DATES:
            // An absent bound leaves that side open.
            if (event.COND1.IsValid() && next.IsEarlierThan(event.COND1))
                return false;
            return !(event.COND2.IsValid() && next.IsLaterThan(event.COND2));
        case COND_SUM:
            return event.COND3 > 0;
        case COND_COUNT:
            return event.COND0 > 0;
        default:
            return true;
    }
}

// NEXT by the rule and the condition from LAST (COND_DATES moves LAST first, an invalid LAST starts
// from today), whether the table files can hold it or not; invalid when the event ends.
wxDateTime RuleNextDate(TEvent& event)
{
    const wxDateTime today = DayStart(GetNow());
    if (event.CONDITION == COND_DATES)
    {
        wxDateTime start = event.COND1.IsValid() ? event.COND1 - wxDateSpan::Day() : wxDateTime();
        event.LAST = (!start.IsValid() || today.IsLaterThan(start)) ? today : start;
    }
    if (!event.LAST.IsValid())
        event.LAST = today;
    const wxDateTime next = NextByRule(event, event.LAST);
    return next.IsValid() && ConditionHolds(event, next) ? next : wxDateTime();
}
} // namespace

int32_t EventDateToDay(const wxDateTime& day)
{
    if (!day.IsValid())
        return DateTimeToDay(day);
    wxDateTime midnight = day;
    return DateTimeToDay(midnight.ResetTime());
}

wxDateTime EventDayToDate(int32_t serial)
{
    // The stored serial is the UTC day on which local midnight of the chosen day falls: the day before
    // it east of Greenwich, the same day at Greenwich and west of it. Take the candidate whose local
    // midnight gives the serial back; files written in any zone read back as the day chosen there.
    for (const int32_t candidate : {serial + 1, serial})
    {
        const wxDateTime day = LocalMidnightOfSerial(candidate);
        if (day.IsValid() && DateTimeToDay(day) == serial)
            return day;
    }
    return LocalMidnightOfSerial(serial + 1);
}

bool CalcEventNextDate(TEvent* event)
{
    if (event == nullptr)
        return false;
    if (!event->NEXT.IsValid())
        return true;
    const wxDateTime next = RuleNextDate(*event);
    // A day the table files cannot hold ends the event; GetEventDateBeyondLimit tells it.
    event->NEXT = TDSTable::CanHoldDate(next) ? next : wxDateTime();
    return true;
}

wxDateTime GetEventDateBeyondLimit(const TEvent& event)
{
    if (event.NEXT.IsValid())
        return wxDateTime();
    TEvent again = event;
    const wxDateTime next = RuleNextDate(again);
    return next.IsValid() && !TDSTable::CanHoldDate(next) ? next : wxDateTime();
}

bool DeleteEvent(TEvent* event)
{
    if (event == nullptr)
        return false;
    CDatabaseChange change(TABLE_EVENT, TABLE_OPERATION);
    const int32_t uid = event->UID;
    std::vector<TOperation*> cleared;
    bool ok = true;
    for (int i = 0; ok && i < GetOperationCount(); ++i)
    {
        TOperation* operation = GetOperation(i);
        if (operation == nullptr || operation->EVENT != uid)
            continue;
        operation->EVENT = 0;
        cleared.push_back(operation);
        ok = UpdateOperation(operation);
    }
    if (ok && g_EventTable->Delete(event) && change.Commit())
        return true;
    for (TOperation* operation : cleared)
        operation->EVENT = uid; // the event itself comes back with the change
    return false;
}
