/*
 * Lays out and draws the frame around a column chart. Draw measures the value labels to find the
 * room needed at the left and under the plot, draws the rounded frame in what remains, and passes
 * its bounds to DrawTicks and DrawCategories. Both rely on the font and clipping Draw has already
 * set on the context. At the end the two corners move to the frame, where the bars are then drawn.
 */
#include "library/chart/chartaxis.h"

#include "library/chart/chartdraw.h"
#include "library/chart/chartscale.h"

#include <wx/pen.h>
#include <wx/settings.h>

#include <algorithm>
#include <climits>

namespace
{
const wxColour kGrid(192, 192, 192);
} // namespace

CChartAxis::CChartAxis() : m_Font(*wxNORMAL_FONT) {}

bool CChartAxis::Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, const CChartItemArray& items,
                      int type)
{
    if (IsEmptyArea(topLeft, bottomRight))
        return false;
    const int left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    TChartClip clip(dc, left + 8, top + 8, right - left - 16, bottom - top - 16);
    dc.SetFont(ScaledChartFont(m_Font, dc));

    const TChartRange range = ChartRange(items, type);
    const bool one = type == CHART_ONE_SERIES;
    wxCoord w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    dc.GetTextExtent(ChartValueLabel(range.H), &w1, &h1);
    dc.GetTextExtent(ChartValueLabel(one ? range.G : -range.G), &w2, &h2);
    // Under the plot go an 8 pixel gap and one line of category text. With top 0, bottom 300 and
    // text 13 high, plotHeight is 284 - 8 - 13 = 263, so category labels start at 271 + 8 = 279
    // and end at 292, the clip's lower edge.
    const int plotHeight = (bottom - top - 16) - 8 - std::max(h1, h2);
    const int axisX = left + std::max(w1, w2) + 24;
    const int plotBottom = top + 8 + plotHeight;
    if (clip.IsEmpty() || plotHeight < 1 || right - 8 - axisX < 1)
    {
        // Equal corners make IsEmptyArea true, so a part given this area next draws nothing.
        topLeft = bottomRight;
        return false;
    }
    dc.DrawRoundedRectangle(axisX, top + 8, right - 8 - axisX, plotHeight, 4);
    DrawTicks(dc, items, type, axisX, top + 8, right, plotBottom);
    DrawCategories(dc, items, axisX, right, plotBottom);
    topLeft = wxPoint(axisX, top + 8);
    bottomRight = wxPoint(right - 8, plotBottom);
    return true;
}

void CChartAxis::DrawTicks(wxDC& dc, const CChartItemArray& items, int type, int axisX, int top, int right,
                           int bottom)
{
    const TChartRange range = ChartRange(items, type);
    const double scale = ChartScale(range, type, bottom - top);
    wxCoord textWidth = 0, textHeight = 0;
    dc.GetTextExtent("123", &textWidth, &textHeight);
    const double step = ChartStep(textHeight, scale);
    const wxPen grid(kGrid, 1);
    const wxPen& line = *wxBLACK_PEN;
    // A quarter of a step in pixels: with 48 pixels between ticks, the short marks sit 12, 24 and
    // 36 above each tick, the middle one black.
    const int minor = ChartPixel(step * scale * 0.25);
    for (const TChartTick& tick : ChartTicks(range, type, scale, step, top, bottom))
    {
        const int y = tick.y;
        dc.SetPen(grid);
        dc.DrawLine(axisX + 1, y, right - 9, y);
        dc.SetPen(line);
        dc.DrawLine(axisX - 4, y, axisX, y);
        const wxString label = ChartValueLabel(tick.value);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(label, &w, &h);
        dc.DrawText(label, axisX - 8 - w, y - h / 2);
        for (int i = 1; i <= 3; ++i)
        {
            dc.SetPen(i == 2 ? line : grid);
            dc.DrawLine(axisX - 2, y - i * minor, axisX, y - i * minor);
        }
        dc.SetPen(line);
    }
}

// Every column gets a short grey tick; a label (with a long tick) only where it keeps 4 pixels clear of
// the last one written. The short ticks go first, once per pixel column: a long tick covers its short
// one either way. Labels are measured only where one as wide as the last measured could fit, so a
// crowded axis measures a few labels per written one.
void CChartAxis::DrawCategories(wxDC& dc, const CChartItemArray& items, int axisX, int right, int bottom)
{
    if (items.empty())
        return;
    // The bars part gets right - 8 as its right edge and takes 8 off the width, so both arrive at
    // the same column width; the 4 added in centre matches the bars' left inset.
    const double columnWidth = static_cast<double>(right - axisX - 16) / static_cast<double>(items.size());
    auto centre = [&](size_t j)
    { return axisX + ChartPixel((static_cast<double>(j) + 0.5) * columnWidth + 4); };
    dc.SetPen(wxPen(kGrid, 1));
    int lastTick = INT_MIN;
    for (size_t j = 0; j < items.size(); ++j)
    {
        const int x = centre(j);
        if (x != lastTick)
            dc.DrawLine(x, bottom + 2, x, bottom - 1);
        lastTick = x;
    }
    dc.SetPen(*wxBLACK_PEN);
    int lastRight = -1000, lastWidth = 0;
    for (size_t j = 0; j < items.size(); ++j)
    {
        const int x = centre(j);
        // With lastRight 100 and lastWidth 40, columns up to x = 118 are skipped unmeasured; from
        // 119 on the exact test below decides.
        if (x - std::max(lastWidth / 2 - 2, 0) <= lastRight)
            continue;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(items[j].Label, &w, &h);
        lastWidth = w;
        const int labelLeft = x - w / 2;
        if (labelLeft <= lastRight)
            continue;
        dc.DrawLine(x, bottom + 4, x, bottom - 1);
        dc.DrawText(items[j].Label, labelLeft, bottom + 8);
        lastRight = labelLeft + w + 4;
    }
}
