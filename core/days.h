// Calendar days: their bounds in local time and their written form. One definition for every layer that
// cuts periods at days or shows a date.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// The written form of a day: "31.12.2024".
extern const char* const kDayFormat;

// `day` written in kDayFormat; empty for an invalid date.
wxString FormatDay(const wxDateTime& day);

// 00:00:00.000 of the day of `day`; invalid stays invalid.
wxDateTime DayStart(const wxDateTime& day);

// 23:59:59.999 of the day of `day`, the last moment before the next midnight (also on a day of 23 or 25
// hours); invalid stays invalid.
wxDateTime DayEnd(const wxDateTime& day);
