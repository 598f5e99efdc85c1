// The document frame and the row markup the three reports share.
#include "reports/reporthtml.h"

#include <gtest/gtest.h>

TEST(ReportHtmlTest, FrameAndRowsAreWrittenExactly)
{
    struct Case
    {
        wxString actual, expected;
    };
    // Titles, names and values come out escaped, while the header cell's attributes and text pass
    // through as markup, so its line break tag survives. Level 2 indents the member row by four
    // non-breaking spaces, level 0 adds none. ReportTail closes a table that ReportHead does not
    // open, so the report has to open it in between.
    const Case cases[] = {
        {ReportHead(L"Отчёт & <итог>"),
         L"<!doctype html public '-//w3c//dtd html 4.01 transitional//en'><html><head><title>Отчёт &amp; "
         L"&lt;итог&gt;</title><meta http-equiv='content-type' content='text/html; charset=utf-8'></head>"
         L"<body><div align='center'>"},
        {ReportTail(), "</table></div></body></html>"},
        {ReportMemberRow(2, "A&B", {"1.00", "<2>"}),
         "<tr><td align=\"left\">&nbsp;&nbsp;&nbsp;&nbsp;A&amp;B</td><td align=\"right\">1.00</td>"
         "<td align=\"right\">&lt;2&gt;</td></tr>\n"},
        {ReportGroupRow(0, "\"G\"", {"3.00"}),
         "<tr><td align=\"left\"><b><i>&quot;G&quot;</i></b></td><td align=\"right\"><b><i>3.00</i></b></td>"
         "</tr>\n"},
        {ReportHeaderCell("align='center' rowspan='2'", "A<br>B"),
         "<td align='center' rowspan='2'><font size='+1'><b>A<br>B</b></font></td>"},
    };
    // EXPECT_EQ lets the loop continue after a mismatch, so one run shows every differing
    // fragment.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}
