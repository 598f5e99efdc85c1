#include "library/chart/charttitle.h"

#include "library/chart/chartdraw.h"

#include <wx/settings.h>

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
            const wxString line = rest.BeforeFirst('\n', &after);
            rest = after;
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(line, &w, &h);
            if (!clip.IsEmpty())
                dc.DrawText(line, left + (width - w) / 2, y);
            y += h;
        }
    }
    topLeft.y = y + 8;
    return true;
}
