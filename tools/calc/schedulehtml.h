// The frame shared by the calculators' HTML schedules: an HTML 4.01 transitional document, UTF-8,
// with a centred table, and its cells. Amounts are written with FormatUnits, the program's money
// text, whatever the locale. Pure text building; nothing here touches a window.
#pragma once

#include <wx/string.h>

#include <initializer_list>

// The head of the document up to and including the "<h1>" heading. `title` and `heading` are
// written escaped.
wxString BeginScheduleDocument(const wxString& title, const wxString& heading);
// "</table></div></body></html>": closes what BeginScheduleDocument and the schedule's table opened.
wxString EndScheduleDocument();

// The "<h4>" line over the table: the translated `pattern` (its two "%.2f" the sum and the rate, its
// "%d" the term) filled in, escaped.
wxString ScheduleCaption(const wxString& pattern, double sum, int term, double rate);
// "<table border='1'><tr align='center'><td>" the captions, escaped and separated by "</td><td>",
// "</td></tr>".
wxString ScheduleHeaderRow(std::initializer_list<wxString> captions);
// "<td> 1234.50 </td>", the same in "<strong>", and the dark red total.
wxString AmountCell(double units);
wxString StrongAmountCell(double units);
wxString TotalAmountCell(double units);

// The whole document shown instead of a schedule whose amounts outgrow what can be computed.
wxString TooLargeScheduleDocument(const wxString& title, const wxString& heading);

// True when every value is an amount the program can hold (FitsMoney).
bool AllFitMoney(std::initializer_list<double> values);
