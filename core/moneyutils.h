// Money amounts, number texts and day serials.
//
// An amount is a signed 64-bit count of hundredths of the currency unit (12345 is 123.45); these
// functions are the only place where an amount meets text. A number text may use "." or "," as
// the decimal separator whatever the locale (and the locale's own separator). A number is finite,
// written in decimal (an exponent is allowed, hexadecimal, "inf" and "nan" are not) and its amount
// in hundredths fits an int64. Nothing here reports an error or shows a message.
//
// A day serial counts days since 1899-12-30 (25569 is 1970-01-01) and is always taken in UTC.
#pragma once

#include <cstdint>
#include <wx/datetime.h>
#include <wx/string.h>

// True when `text`, without trailing white space, is one whole number; leading white space is
// allowed and an empty text counts as 0.
bool CheckNumber(wxString text);

// The leading number of `text` times 100, rounded half away from zero. 0 when the text does not
// start with a number, or when that number is out of range. Callers validate with CheckNumber.
int64_t StrToMoney(wxString text);

// The value of `text` when it is a whole number (see CheckNumber); otherwise the leading number
// when there is one, else 0.
double StrToDouble(wxString text);

// `amount` written through `format`: every "##" (left to right) becomes the two fraction digits,
// then every remaining "#" the whole units (truncated toward zero, "-0" for an amount between -1
// and 0). Any other text of the format is copied as it stands. An empty format means the base
// currency's format, and "#.##" when that is empty or not known.
wxString FormatMoney(int64_t amount, const wxString& format);
// A large negative amount in the base currency's format: as wide as the amounts a list's cells show.
wxString WidestMoneyText();

// True when `units` (an amount in whole currency units, computed in floating point) is finite and
// its amount in hundredths fits an int64.
bool FitsMoney(double units);

// `units` written as FormatMoney writes an amount with "#.##" ("1234.50", "-0.25"), the text of every
// amount computed in floating point, whatever the locale: the exact binary value rounded to two
// decimals, as "%.2f" in the C locale rounds it. "0.00" when FitsMoney is false.
wxString FormatUnits(double units);

// The source of the base currency's format for FormatMoney with an empty format. The database
// registers it once it is open; nullptr (the default) means "#.##".
using BaseMoneyFormatSource = wxString (*)();
void SetBaseMoneyFormatSource(BaseMoneyFormatSource source);

// 00:00 UTC of the day `serial`. Computed in 64 bits: every int32 serial gives a valid date.
wxDateTime DayToDateTime(int32_t serial);

// The UTC day serial of `date`. An invalid date, a date before 1970-01-01 00:00:00 UTC and a date
// after 2038-01-19 03:14:06 UTC (outside the 32-bit seconds of the table files) give 25569.
int32_t DateTimeToDay(const wxDateTime& date);
