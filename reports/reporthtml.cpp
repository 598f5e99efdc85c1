/*
 * Builds the pieces of report markup as strings; both row functions go through Row, which escapes
 * the name and the amounts and differs for them only in the tags put inside each cell.
 */
#include "reports/reporthtml.h"

#include "core/htmltext.h"

namespace
{
wxString Row(int level, const wxString& name, const std::vector<wxString>& amounts, const wxString& open,
             const wxString& close)
{
    // The indentation goes in unescaped, since escaping would turn its entities into visible text.
    wxString row = "<tr><td align=\"left\">" + open + ReportIndent(level) + EscapeHtml(name);
    // Each pass closes the cell before it and opens its own, so the last cell is left for the
    // return to close, and a row without amounts is still complete.
    for (const wxString& amount : amounts)
        row += close + "</td><td align=\"right\">" + open + EscapeHtml(amount);
    return row + close + "</td></tr>\n";
}
} // namespace

wxString ReportHead(const wxString& title)
{
    return "<!doctype html public '-//w3c//dtd html 4.01 transitional//en'><html><head><title>" +
           EscapeHtml(title) +
           "</title><meta http-equiv='content-type' content='text/html; charset=utf-8'></head><body>"
           "<div align='center'>";
}

wxString ReportTail()
{
    return "</table></div></body></html>";
}

wxString ReportIndent(int level)
{
    wxString indent;
    for (int i = 0; i < level; ++i)
        indent += "&nbsp;&nbsp;";
    return indent;
}

wxString ReportHeaderCell(const wxString& attributes, const wxString& markup)
{
    return "<td " + attributes + "><font size='+1'><b>" + markup + "</b></font></td>";
}

wxString ReportMemberRow(int level, const wxString& name, const std::vector<wxString>& amounts)
{
    return Row(level, name, amounts, wxString(), wxString());
}

wxString ReportGroupRow(int level, const wxString& name, const std::vector<wxString>& amounts)
{
    return Row(level, name, amounts, "<b><i>", "</i></b>");
}
