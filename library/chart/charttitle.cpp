/*
 * Lays out the title from top to bottom and takes the space it used away from the free area. Draw
 * splits the text at line feeds, WrapLine breaks each part to the inner width, and y advances by
 * the height of each piece. The caller's topLeft changes only after a completed layout.
 */
#include "library/chart/charttitle.h"

#include "library/chart/chartdraw.h"

#include <wx/arrstr.h>
#include <wx/settings.h>

namespace
{
// The line broken at spaces into pieces no wider than `width`; a word wider than that stays whole.
wxArrayString WrapLine(wxDC& dc, const wxString& line, int width)
{
    wxArrayString pieces;
    wxString current;
    for (const wxString& word : wxSplit(line, ' ', 0))
    {
        const wxString longer = current.empty() ? word : current + ' ' + word;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(longer, &w, &h);
        // Without the test for an empty piece, an overlong first word would put an empty piece
        // before it.
        if (w > width && !current.empty())
        {
            pieces.Add(current);
            current = word;
        }
        else
            current = longer;
    }
    pieces.Add(current);
    return pieces;
}
} // namespace

CChartTitle::CChartTitle() : m_Text("Chart Title"), m_Font(*wxNORMAL_FONT) {}

bool CChartTitle::Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight)
{
    if (IsEmptyArea(topLeft, bottomRight))
        return false;
    const int left = topLeft.x + 8;
    const int width = bottomRight.x - topLeft.x - 16;
    int y = topLeft.y + 8;
    {
        TChartClip clip(dc, left, y, width, bottomRight.y - topLeft.y - 16);
        dc.SetFont(ScaledChartFont(m_Font, dc));
        wxString rest = m_Text;
        while (!rest.empty())
        {
            wxString after;
            const wxString text = rest.BeforeFirst('\n', &after);
            rest = after;
            for (const wxString& line : WrapLine(dc, text, width))
            {
                wxCoord w = 0, h = 0;
                dc.GetTextExtent(line, &w, &h);
                // Only the drawing is skipped when the clip is empty; y still advances, so the
                // space reserved stays the same.
                if (!clip.IsEmpty())
                    dc.DrawText(line, left + (width - w) / 2, y);
                y += h;
            }
        }
    }
    topLeft.y = y + 8;
    return true;
}
