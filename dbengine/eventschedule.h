// What becomes of a scheduled event when it falls due (executed, skipped, postponed), the due search of
// the start-up check, and the pieces of the schedule model that its editor, the due-payment dialog and
// the events page share. Display-free; every change goes through the facade.
//
// Money side: SUMM (and COND3) are in the currency of the event's account side: the DEST account for a
// positive kind, the SOURCE account otherwise (GetEventAccount).
//
// Changes are all-or-nothing, also across a kill or a power cut: each action is one change of the
// database (dbengine/databasechange.h) under the gates of both tables, so a backup never holds half of
// it either. When a write fails the action returns false with memory and files as before. The actions take
// UIDs and look their records up again after every NewEvent or DeleteEvent.
//
// Moving an event on after an occurrence (LAST set, then CalcEventNextDate): a one-time event, and any
// event whose rule gives no day after LAST (a daily step of 0, an unknown period), is finished
// (NEXT invalid), so an occurrence is never offered twice.
#pragma once

#include "dbengine/database.h"

#include <wx/datetime.h>

#include <cstdint>

// Units of a postponement, in the order the due-payment dialog offers them.
enum class TPostponeUnit
{
    Days,
    Weeks,
    Months,
    Years
};

// The suffix a postponed copy's NAME gets, translated.
wxString GetPostponedSuffix();

// ---- Due events ----

// The start of tomorrow in local time: an event whose NEXT is earlier falls due.
wxDateTime GetDueLimit();
// NEXT is a date earlier than `limit`.
bool IsEventDue(const TEvent& event, const wxDateTime& limit);
// Index (GetEvent) of the first event from `from` on that is due before `limit`; -1 when none.
int FindDueEvent(int from, const wxDateTime& limit);

// ---- The schedule model ----

// `date` moved `count` units later in local time, time of day kept. A month or year step that lands on
// a day the target month lacks (31 April, 29 February of a common year) takes that month's last day.
// Invalid for an invalid date, a negative count or an unknown unit.
wxDateTime PostponeDate(const wxDateTime& date, int count, TPostponeUnit unit);
// Whether a weekly, monthly or yearly MASK names at least one day that occurs (a yearly mask of only
// 30 or 31 February, 31 April ... names none). True for the other periods.
bool EventMaskNamesADay(char period, const int32_t* mask);
// The UID of the account whose currency an amount of kind `type` is in: `dest` for a positive kind,
// `source` otherwise.
int GetAccountSideUid(int type, int source, int dest);
// That account of the event; null when it does not exist.
const TAccount* GetEventAccount(const TEvent& event);
// The FORMATSTR of that account's currency; empty (the base format) when there is none.
wxString GetEventMoneyFormat(const TEvent& event);

// ---- Actions on a due event ----

// A new operation (in the journal's memory, not yet in its file) preset from the event: DATE today,
// TYPE, SOURCE and DEST the event's, COMMENTS its NAME, EVENT the event's UID (a postponed copy's
// STATUS); SUMM on the account side and, where the other side is in another currency, SUMM exchanged
// at the two rates on that side. Null when NewOperation fails. The caller fills it (the operation
// editor without saving) and hands it to CommitEventExecution or AbandonEventExecution.
[[nodiscard]] TOperation* NewEventOperation(const TEvent& event);
// Writes `operation`, made by NewEventOperation for the event `uid` (stored already or not), and moves
// the event on, as one action: an ordinary event gets LAST = the operation's DATE, its condition
// lowered (COND0 by one, COND3 by the operation's amount on the account side) and is moved on; a
// postponed copy lowers its parent's condition instead (ending the parent when the count or the sum
// is used up) and is deleted. False when a write fails: the operation has left the journal (memory
// and file) and the events are as they were.
[[nodiscard]] bool CommitEventExecution(int uid, TOperation* operation);
// The operation editor was cancelled: `operation` leaves the journal and the event moves on as
// SkipEvent does, its condition untouched. False (event untouched) when the operation cannot go.
[[nodiscard]] bool AbandonEventExecution(int uid, TOperation* operation);
// An ordinary event: LAST = NEXT, moved on. A postponed copy: deleted. False when a write fails.
[[nodiscard]] bool SkipEvent(int uid);
// An ordinary event: a postponed copy (NAME + GetPostponedSuffix(), TYPE, SOURCE, DEST, SUMM, LAST,
// STATUS = uid) due `count` units after the event's NEXT, then the event moves on as SkipEvent does.
// A postponed copy: only its NEXT moves. False when a write fails or the date cannot be moved.
[[nodiscard]] bool PostponeEvent(int uid, int count, TPostponeUnit unit);
