// The account turnover report "Обороты по счетам": for every account and account group the balance at the
// start of a period, the income and the expense within it and the balance at its end.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// REQUIRES: the database is open.
// Overwrites the working fields of every account record: Balance the opening balance at `from`,
// PeriodIncome and PeriodExpense the money in and out from `from` up to, not including, `to`, EndBalance
// the balance then, each in the account's own currency. A group's fields (the root's included) are its
// own CREDIT plus its accounts' fields converted to the base currency (reporttree.h). An operation without
// a date counts in the opening balance; with invalid bounds no dated operation counts.
// Returns the HTML document with the caption (plain text) and the rows as far down as `expand` opens
// (-1: all levels).
wxString ReportAccountTurnover(wxDateTime from, wxDateTime to, const wxString& caption, int expand);
