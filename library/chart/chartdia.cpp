#include "library/chart/chartdia.h"

#include "library/chart/chartdraw.h"
#include "library/chart/chartpictures.h"
#include "library/chart/chartscale.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <cmath>

namespace
{
double SliceValue(const CChartItem& item)
{
    return std::max(0.0, ChartValue(item.Value1));
}

// The end-angle key of every slice: cos a up to half a turn, then -2 - cos a, so that keys fall
// steadily from 1 through -1 to -3 as the angle grows.
void KeySlices(CChartItemArray& items)
{
    double total = 0;
    for (const CChartItem& item : items)
        total += SliceValue(item);
    double angle = 0;
    for (CChartItem& item : items)
    {
        if (!(total > 0) || !std::isfinite(total))
        {
            item.Value3 = 2; // above every pixel key: no slice
            continue;
        }
        angle += SliceValue(item) * 6.283 / total;
        item.Value3 = angle <= 3.1415 ? std::cos(angle) : -2 - std::cos(angle);
    }
}
} // namespace

wxImage CChartDia::PaintBall(const CChartItemArray& items, int size)
{
    wxImage ball = GetPieSphere().Scale(size, size, wxIMAGE_QUALITY_NEAREST);
    unsigned char* data = ball.GetData();
    const int half = size / 2;
    // Keys fall along the list: the slice of a pixel is the first whose key is at most the pixel's.
    std::vector<double> keys;
    keys.reserve(items.size());
    for (const CChartItem& item : items)
        keys.push_back(item.Value3);
    const bool anySlice = std::any_of(items.begin(), items.end(), [](const CChartItem& i) { return i.Value3 <= 1; });
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x, data += 3)
        {
            if (data[0] == 255)
                continue; // white stays white whatever the colour
            const int dx = x - half, dy = half - y;
            const double r = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
            unsigned char cr = 0, cg = 255, cb = 0; // green: no slice
            if (r > 0 && anySlice)
            {
                const double key = dy >= 0 ? dx / r : -2 - dx / r;
                const auto it = std::partition_point(keys.begin(), keys.end(), [key](double k) { return k > key; });
                if (it != keys.end())
                {
                    const wxColour& colour = items[static_cast<size_t>(it - keys.begin())].Colour;
                    cr = colour.IsOk() ? colour.Red() : 0;
                    cg = colour.IsOk() ? colour.Green() : 0;
                    cb = colour.IsOk() ? colour.Blue() : 0;
                }
            }
            const unsigned char g = data[0];
            data[0] = ChartBlend(cr, g);
            data[1] = ChartBlend(cg, g);
            data[2] = ChartBlend(cb, g);
        }
    }
    return ball;
}

bool CChartDia::Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, CChartItemArray& items)
{
    if (IsEmptyArea(topLeft, bottomRight))
        return false;
    const int left = topLeft.x + 8, top = topLeft.y + 8;
    const int width = bottomRight.x - topLeft.x - 16, height = bottomRight.y - topLeft.y - 16;
    std::stable_sort(items.begin(), items.end(),
                     [](const CChartItem& a, const CChartItem& b) { return SliceValue(a) > SliceValue(b); });
    KeySlices(items);
    const int size = std::min(width, height);
    TChartClip clip(dc, left, top, width, height);
    if (clip.IsEmpty() || size < 1)
        return false;
    dc.DrawBitmap(wxBitmap(PaintBall(items, size)), left + (width - size) / 2, top + (height - size) / 2, false);
    return false;
}
