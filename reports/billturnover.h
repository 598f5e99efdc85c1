// The article turnover of a period: the income and expense booked on every article and group.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// REQUIRES: the database is open. Sets DebetTotal and CreditTotal of every bill to the period's sums:
// an operation dated from `from` to `to` (both included) with a positive TYPE adds its SRCSUM to the
// DebetTotal of its SOURCE article, one with a negative TYPE its DSTSUM to the CreditTotal of its DEST
// article; transfers count nowhere. Every group and the root then hold the sums of the articles below.
void SumBillTurnover(const wxDateTime& from, const wxDateTime& to);

// The HTML article turnover report of the period, headed by `caption`; `expand` group levels opened
// (-1 all). Leaves the sums of SumBillTurnover in the bills.
wxString ReportBillTurnover(wxDateTime from, wxDateTime to, const wxString& caption, int expand);
