/*
 * Builds the HTML pieces from which the calculators assemble their schedules. The pieces rely on
 * their order: BeginScheduleDocument, ScheduleCaption, ScheduleHeaderRow, which opens the table,
 * then the rows, and EndScheduleDocument, which closes it. Titles and captions are escaped here,
 * while rows are put together by the caller.
 */
#include "tools/calc/schedulehtml.h"

#include "core/htmltext.h"
#include "core/moneyutils.h"

#include <wx/intl.h>

wxString BeginScheduleDocument(const wxString& title, const wxString& heading)
{
    return "<!doctype html public '-//w3c//dtd html 4.01 transitional//en'><html><head>"
           "<meta http-equiv='content-type' content='text/html; charset=utf-8'><title>" +
           EscapeHtml(title) + "</title></head><body><div align='center'><h1>" + EscapeHtml(heading) +
           "</h1>";
}

wxString EndScheduleDocument()
{
    return "</table></div></body></html>";
}

wxString ScheduleCaption(const wxString& pattern, double sum, int term, double rate)
{
    // The amounts in the program's money text: "%.2f" would follow the locale's decimal comma.
    wxString text = pattern;
    // Replaces both occurrences, leaving "%d" and "%%" to Format. The arguments go in as sum,
    // term, rate, so a translated pattern has to keep that order.
    text.Replace("%.2f", "%s");
    return "<h4>" + EscapeHtml(wxString::Format(text, FormatUnits(sum), term, FormatUnits(rate))) + "</h4>";
}

wxString ScheduleHeaderRow(std::initializer_list<wxString> captions)
{
    wxString html = "<table border='1'><tr align='center'>";
    for (const wxString& caption : captions)
        html += "<td>" + EscapeHtml(caption) + "</td>";
    return html + "</tr>";
}

wxString AmountCell(double units)
{
    return "<td> " + FormatUnits(units) + " </td>";
}

wxString StrongAmountCell(double units)
{
    return "<td><strong> " + FormatUnits(units) + " </strong></td>";
}

wxString TotalAmountCell(double units)
{
    return "<td><strong><font color='#C00000'> " + FormatUnits(units) + " </font></strong></td>";
}

wxString TooLargeScheduleDocument(const wxString& title, const wxString& heading)
{
    // Closes the document itself: no header row has opened a table, so EndScheduleDocument would
    // add a stray closing table tag.
    return BeginScheduleDocument(title, heading) + "<p>" +
           EscapeHtml(_(L"Результат расчёта слишком велик. Уменьшите сумму, срок или ставку.")) +
           "</p></div></body></html>";
}

// Stops at the first value that does not fit; an empty list gives true.
bool AllFitMoney(std::initializer_list<double> values)
{
    for (double value : values)
    {
        if (!FitsMoney(value))
            return false;
    }
    return true;
}
