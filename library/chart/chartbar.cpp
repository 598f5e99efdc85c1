#include "library/chart/chartbar.h"

#include "library/chart/chartdraw.h"
#include "library/chart/chartpictures.h"
#include "library/chart/chartscale.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{
const wxColour kSeriesColours[3] = {wxColour(0, 255, 0), wxColour(0, 0, 255), wxColour(255, 0, 0)};
const wxColour kOlive(79, 79, 47); // "dark olive green" of the colour database

// Bars of one series in one draw. Bars 3 pixels wide or more show the top of the picture scaled to
// the bar width once, as a column as tall as the frame. Narrower bars are plain rectangles in the
// series' colour; columns narrower than a pixel share pixel columns, so each pixel column is filled
// once, over the union of the bars that fall into it (kept up and down from the zero line apart).
class TBarPainter
{
public:
    TBarPainter(int series, int width, int frameHeight) : m_Series(series), m_Width(width)
    {
        if (width >= 3 && frameHeight >= 1)
            m_Column = wxBitmap(GetBarStrip(series).Scale(width, frameHeight, wxIMAGE_QUALITY_NEAREST));
    }
    void Paint(wxDC& dc, int x, int y, int height)
    {
        if (height < 1)
            return;
        if (!m_Column.IsOk())
        {
            Merge(x, y, height);
            return;
        }
        const int h = std::min(height, m_Column.GetHeight());
        dc.DrawBitmap(m_Column.GetSubBitmap(wxRect(0, 0, m_Width, h)), x, y, false);
    }
    // Draws the narrow bars gathered by Paint: on a context with a graphics context as one filled path,
    // else rectangle by rectangle.
    void Flush(wxDC& dc)
    {
        if (m_Spans.empty())
            return;
        const wxColour& colour = kSeriesColours[m_Series];
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour));
            wxGraphicsPath path = gc->CreatePath();
            for (const TSpan& span : m_Spans)
                path.AddRectangle(span.x, span.top, m_Width, span.bottom - span.top);
            gc->FillPath(path);
        }
        else
        {
            dc.SetBrush(wxBrush(colour));
            dc.SetPen(wxPen(colour, 1));
            for (const TSpan& span : m_Spans)
                dc.DrawRectangle(span.x, span.top, m_Width, span.bottom - span.top);
        }
        m_Spans.clear();
    }

private:
    struct TSpan
    {
        int x, top, bottom; // [top, bottom)
    };
    // Bars come in column order, so a bar meets the span it overlaps at the end of the list or just
    // before it (the other direction of the same pixel column).
    void Merge(int x, int y, int height)
    {
        const int bottom = y + height;
        for (size_t back = 0; back < 2 && back < m_Spans.size(); ++back)
        {
            TSpan& span = m_Spans[m_Spans.size() - 1 - back];
            if (span.x == x && y <= span.bottom && bottom >= span.top)
            {
                span.top = std::min(span.top, y);
                span.bottom = std::max(span.bottom, bottom);
                return;
            }
        }
        m_Spans.push_back({x, y, bottom});
    }

    int m_Series;
    int m_Width;
    wxBitmap m_Column;
    std::vector<TSpan> m_Spans;
};

struct TSeriesStats
{
    double largest = 0, smallest = 0, sum = 0;
    void Add(double v, bool first)
    {
        largest = first ? v : std::max(largest, v);
        smallest = first ? v : std::min(smallest, v);
        sum += v;
    }
};

// The fitted curve through the bar ends; where columns share a pixel column, one point of it is enough.
void DrawPolyline(wxDC& dc, std::vector<wxPoint>& points, const wxColour& colour)
{
    FitTrend(points);
    points.erase(std::unique(points.begin(), points.end(),
                             [](const wxPoint& a, const wxPoint& b) { return a.x == b.x; }),
                 points.end());
    dc.SetPen(wxPen(colour, 1));
    dc.DrawLines(static_cast<int>(points.size()), points.data());
}
} // namespace

double CChartBar::TrimmedMean(double sum, double largest, double smallest, size_t n)
{
    return (sum - largest - smallest) / static_cast<double>(n - 2);
}

bool CChartBar::Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, const CChartItemArray& items, int type,
                     bool showAverage, bool showTrend)
{
    if (IsEmptyArea(topLeft, bottomRight) || items.empty())
        return false;
    const int left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    TChartClip clip(dc, left, top, right - left, bottom - top);
    const size_t n = items.size();
    const bool one = type == CHART_ONE_SERIES, diff = type == CHART_TWO_SERIES_DIFF;
    const TChartRange range = ChartRange(items, type);
    const double scale = ChartScale(range, type, bottom - top);
    if (clip.IsEmpty() || !(scale > 0))
        return false;

    const double columnWidth = static_cast<double>(right - left - 8) / static_cast<double>(n);
    int width = ChartPixel(columnWidth);
    int gap = ChartPixel(columnWidth * 0.1);
    if (gap == 0)
        gap = 1;
    width -= gap;
    if (width < 1)
    {
        width = 1;
        gap = 0;
    }
    const int zero = ChartZeroLine(range, scale, top);
    std::array<std::vector<wxPoint>, 3> ends;
    for (auto& list : ends)
        list.assign(n, wxPoint(0, 0));
    std::array<TBarPainter, 3> painters = {TBarPainter(0, width, bottom - top),
                                           TBarPainter(1, width, bottom - top),
                                           TBarPainter(2, width, bottom - top)};
    std::array<TSeriesStats, 3> stats;
    for (size_t j = 0; j < n; ++j)
    {
        const double v1 = ChartValue(items[j].Value1), v2 = ChartValue(items[j].Value2);
        const int x = left + 4 + gap / 2 + ChartPixel(static_cast<double>(j) * columnWidth);
        const int cx = x + width / 2;
        for (auto& list : ends)
            list[j].x = cx;
        if (one)
        {
            const int h = ChartPixel((v1 - range.G) * scale);
            painters[0].Paint(dc, x, bottom - h, h - 1);
            ends[0][j].y = bottom - h;
        }
        else
        {
            const int h = ChartPixel(v1 * scale);
            painters[0].Paint(dc, x, zero - h, h - 1);
            ends[0][j].y = zero - h;
            const int h2 = ChartPixel(v2 * scale - 1.0);
            painters[1].Paint(dc, x, zero + 1, h2);
            ends[1][j].y = zero + 1 + h2;
        }
        if (diff)
        {
            const int d = ChartPixel((v1 - v2) * scale - 1.0);
            if (d > 0)
            {
                painters[2].Paint(dc, x, zero - d - 1, d);
                ends[2][j].y = zero - d - 1;
            }
            else
            {
                painters[2].Paint(dc, x, zero + 1, -d);
                ends[2][j].y = zero + 1 - d;
            }
        }
        stats[0].Add(v1, j == 0);
        stats[1].Add(v2, j == 0);
        stats[2].Add(v1 - v2, j == 0);
    }

    for (TBarPainter& painter : painters)
        painter.Flush(dc);

    if (showAverage && n >= 4)
    {
        auto mean = [&](int s) { return TrimmedMean(stats[s].sum, stats[s].largest, stats[s].smallest, n); };
        auto line = [&](const wxColour& colour, int y)
        {
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
            dc.DrawLine(left, y, right, y);
        };
        if (one)
            line(kOlive, bottom - ChartPixel((mean(0) - range.G) * scale));
        else
        {
            line(kOlive, zero - ChartPixel(mean(0) * scale));
            line(kSeriesColours[1], zero - ChartPixel(-mean(1) * scale));
        }
        if (diff)
            line(kSeriesColours[2], zero - ChartPixel(mean(2) * scale));
    }
    if (showTrend && n >= 4)
    {
        DrawPolyline(dc, ends[0], kOlive);
        if (!one)
            DrawPolyline(dc, ends[1], kSeriesColours[1]);
        if (diff)
            DrawPolyline(dc, ends[2], kSeriesColours[2]);
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    return true;
}
