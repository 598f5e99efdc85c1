// The HTML the three reports share: the document frame, the indentation, the header cells and the rows
// of the account and article trees.
//
// A report is one string: ReportHead(title), the report's heading and its <table ...> tag, the header rows,
// the data rows, ReportTail(). Frame and header markup quote attribute values with ', data rows with ".
// Every text that comes from the database (names, amounts written through a currency's format) is
// escaped here; the `name` and `amounts` arguments below are plain text.
#pragma once

#include <wx/string.h>

#include <vector>

// Pieces 1 to 5 of the frame: doctype, head with the escaped title and the utf-8 content type, then
// "<body><div align='center'>".
wxString ReportHead(const wxString& title);
// "</table></div></body></html>".
wxString ReportTail();
// "&nbsp;&nbsp;" `level` times.
wxString ReportIndent(int level);
// One header cell: "<td " attributes "><font size='+1'><b>" markup "</b></font></td>". `markup` is HTML
// (some headers hold a <br>).
wxString ReportHeaderCell(const wxString& attributes, const wxString& markup);
// A member row: the name left-aligned after the indentation, each amount right-aligned; ends in "\n".
wxString ReportMemberRow(int level, const wxString& name, const std::vector<wxString>& amounts);
// A group row: as a member row, every cell bold and italic.
wxString ReportGroupRow(int level, const wxString& name, const std::vector<wxString>& amounts);
