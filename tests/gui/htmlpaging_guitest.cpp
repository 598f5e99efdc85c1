// Page breaks of printed HTML: the paging container finds the toolkit's own breaks, in time that
// follows the pages instead of pages times the document.
#include "gui/htmlpaging.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/html/htmprint.h>

#include <chrono>
#include <vector>

namespace
{
// A journal as the page prints it: a heading, a small table of the filter, then `rows` rows whose notes
// are empty, short or long enough to wrap over several lines, and every 97th one longer than a page.
wxString Journal(int rows)
{
    wxString html = "<html><head></head><body><h2 align='center'>Journal</h2><table width='100%' border='0'>"
                    "<tr><td>Date: 17.12.2026</td><td>Period: all</td></tr></table>"
                    "<table width='100%' border='1' cellspacing='1' cellpadding='4'><tr><td>No.</td>"
                    "<td>Date</td><td>Source</td><td>Sum</td><td>Destination</td><td>Notes</td></tr>";
    for (int row = 1; row <= rows; ++row)
    {
        wxString note;
        for (int word = 0; word < (row % 97 == 0 ? 400 : row % 7 * 6); ++word)
            note << "word" << word << ' ';
        html << "<tr><td>" << row << "</td><td>01.01.2005</td><td>Group " << row % 13
             << " \\ Account</td><td align='right'>" << row * 37 % 10000 << ".50</td><td>Article " << row % 5
             << "</td><td>" << note << "</td></tr>";
    }
    return html + "</table><p>After the table</p></body></html>";
}

// The page breaks the toolkit's renderer finds for `html` on pages of `width` by `height` pixels, and
// the seconds their search took (the layout before it not counted).
std::vector<int> PageBreaks(const wxString& html, int width, int height, double* seconds = nullptr)
{
    wxBitmap bitmap(width, height);
    wxMemoryDC dc(bitmap);
    wxHtmlDCRenderer renderer;
    renderer.SetDC(&dc);
    renderer.SetSize(width, height);
    renderer.SetHtmlText(html);
    std::vector<int> breaks;
    const auto start = std::chrono::steady_clock::now();
    for (int pos = 0; pos != wxNOT_FOUND; pos = renderer.FindNextPageBreak(pos))
        breaks.push_back(pos);
    if (seconds)
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    breaks.push_back(renderer.GetTotalHeight());
    return breaks;
}
} // namespace

TEST(HtmlPaging, TheWrappedDocumentBreaksWhereTheToolkitBreaksTheDocument)
{
    struct Case
    {
        const char* name;
        wxString html;
    };
    const Case cases[] = {
        {"journal", Journal(300)},
        {"paragraphs and a nested table",
         "<html><body bgcolor='#ffffff'><h1>Title</h1>" + wxString('x', 3000) +
             "<p>one</p><table border='1'><tr><td><table><tr><td>inner</td></tr></table></td>"
             "<td>" +
             Journal(40).AfterFirst('<') + "</td></tr></table><p>last</p></body></html>"},
        {"no body", "<p>only a paragraph</p><p>and another</p>"},
        {"empty body", "<html><body></body></html>"},
    };
    for (const Case& c : cases)
    {
        for (const int height : {250, 700})
        {
            SCOPED_TRACE(wxString::Format("%s, pages %d high", c.name, height));
            const std::vector<int> plain = PageBreaks(c.html, 600, height);
            EXPECT_EQ(PageBreaks(WrapForPaging(c.html), 600, height), plain);
            if (c.name == std::string("journal"))
            {
                EXPECT_GT(plain.size(), 20u); // the case has many pages
            }
        }
    }
}

TEST(HtmlPaging, TheBodyIsWrappedAndTheRestKept)
{
    EXPECT_EQ(WrapForPaging("<html><head></head><BODY bgcolor='#fff'>x</BODY></html>"),
              "<html><head></head><BODY bgcolor='#fff'><paged>x</paged></BODY></html>");
    EXPECT_EQ(WrapForPaging("<p>x</p>"), "<paged><p>x</p></paged>");
}

// The toolkit's search grows with pages times cells; the container's with the pages.
TEST(HtmlPaging, ALongDocumentIsPagedManyTimesFaster)
{
    const wxString html = Journal(1500);
    double slow = 0, fast = 0;
    const std::vector<int> plain = PageBreaks(html, 600, 700, &slow);
    EXPECT_EQ(PageBreaks(WrapForPaging(html), 600, 700, &fast), plain);
    EXPECT_LT(fast * 20, slow) << fast << " s against " << slow << " s";
}
