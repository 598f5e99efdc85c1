// CChartAxis: the frame of every chart that is not a pie: the value scale on the left with grid, ticks
// and labels, the rounded plot frame, and the category ticks and labels under it. The bars part
// computes the same range and scale (chartscale.h), so bars, grid and labels agree.
#pragma once

#include "library/chart/chartitem.h"

#include <wx/dc.h>
#include <wx/font.h>

class CChartAxis
{
public:
    CChartAxis();
    virtual ~CChartAxis() = default;

    void SetFont(const wxFont& font) { m_Font = font; }
    wxFont GetFont() const { return m_Font; }

    // Draws the axis of a CHART_ONE_SERIES chart, or of a two-series one for any other type, and makes
    // the plot frame the free area: (S, T + 8) - (R - 8, P), S the axis line and P the plot bottom. A
    // free area too small for a plot draws nothing, empties the free area and returns false.
    bool Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, const CChartItemArray& items, int type);

private:
    void DrawTicks(wxDC& dc, const CChartItemArray& items, int type, int axisX, int top, int right,
                   int bottom);
    void DrawCategories(wxDC& dc, const CChartItemArray& items, int axisX, int right, int bottom);

    wxFont m_Font;
};
