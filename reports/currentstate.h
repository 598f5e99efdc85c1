// The current state report "Текущее положение дел": as of one day, the balance of every account with sums
// per group in the base currency, then the debtors and the creditors with a total for each list.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// REQUIRES: the database is open.
// RecalcBalances(date) (an invalid date: today at 00:00), then the HTML document: the heading with the
// date, the account rows as far down as `expand` opens (-1: all levels; group sums as in reporttree.h),
// every article owed to us (DebetTotal above 0) and every one we owe (CreditTotal above 0), each list
// sorted by its row text, under its "Всего" row.
wxString ReportCurrentState(wxDateTime date, int expand);
