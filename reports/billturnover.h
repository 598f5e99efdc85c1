// The article turnover report "Обороты по статьям": the income and the expense booked on every article and
// article group within a period. The budget page uses only the sums it leaves in the article records.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// REQUIRES: the database is open.
// Overwrites DebetTotal and CreditTotal of every bill record (root, groups, articles): 0, then for every
// operation dated from `from` to `to`, both included, SRCSUM of an income-side kind (TYPE above 0) is
// added to DebetTotal of its SOURCE article and DSTSUM of an expense-side kind (TYPE below 0) to
// CreditTotal of its DEST article, as stored (no conversion); transfers count nowhere. Then every article
// (UID above 0) adds its two sums to every group above it, the root included. Operations without a date,
// or invalid bounds, count nowhere. The sums stay in the records until the next recomputation.
void SumBillTurnover(const wxDateTime& from, const wxDateTime& to);

// REQUIRES: the database is open.
// SumBillTurnover(from, to), then the HTML document: the title, the caption (plain text), and a row for the
// root, for every group and article whose sums are not both zero (a group so passed over is not walked),
// as far down as `expand` opens (-1: all levels; see reporttree.h).
wxString ReportBillTurnover(wxDateTime from, wxDateTime to, const wxString& caption, int expand);
