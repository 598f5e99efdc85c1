// The days a control may take when the day goes into a table: those whose local midnight the table
// files can hold (TDSTable::CanHoldDate, 1970-01-01 to 2038-01-19 at Greenwich), with the texts that
// refuse the others and that tell of an event such a day ended.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

class wxWindow;
struct TEvent;

// Whether 00:00 local time of the calendar day of `day` can be stored; false for an invalid date.
bool IsStorableDay(const wxDateTime& day);
// Whether the budget of `year` can be kept with the journal's days: its 1 January can be stored.
bool IsStorableYear(int year);
// The refusal of a day or year outside them, naming the first and last storable days.
wxString GetStorableDaysMessage();
// When `event` has just ended because its next day cannot be stored (GetEventDateBeyondLimit), says
// which event ended and why in a message box over `parent`; otherwise nothing.
void TellEventEndedAtDateLimit(wxWindow* parent, const TEvent& event);
