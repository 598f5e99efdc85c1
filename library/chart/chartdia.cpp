#include "library/chart/chartdia.h"

#include "library/chart/chartdraw.h"
#include "library/chart/chartpictures.h"
#include "library/chart/chartscale.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
const double kFullTurn = 6.283;
const double kHalfTurn = 3.1415;

double SliceValue(const CChartItem& item)
{
    return std::max(0.0, ChartValue(item.Value1));
}

// The end angle of every slice (radians from 3 o'clock, counterclockwise), and its key in Value3:
// cos a up to half a turn, then -2 - cos a, so that keys fall steadily from 1 through -1 to -3 as the
// angle grows. Without a positive total there are no slices: no angles, and keys above every angle's.
std::vector<double> KeySlices(CChartItemArray& items)
{
    double total = 0;
    for (const CChartItem& item : items)
        total += SliceValue(item);
    std::vector<double> ends;
    const bool slices = total > 0 && std::isfinite(total);
    double angle = 0;
    for (CChartItem& item : items)
    {
        if (!slices)
        {
            item.Value3 = 2;
            continue;
        }
        angle += SliceValue(item) * kFullTurn / total;
        item.Value3 = angle <= kHalfTurn ? std::cos(angle) : -2 - std::cos(angle);
        ends.push_back(angle);
    }
    return ends;
}

wxColour SliceColour(const CChartItem& item)
{
    return item.Colour.IsOk() ? item.Colour : *wxBLACK;
}

// The slices as sectors of the circle in `ball`: the first fills the whole circle, so that no seam of
// the background shows between two smooth edges; the others are laid over it in turn.
void FillSlices(wxGraphicsContext& gc, const wxRect& ball, const CChartItemArray& items,
                const std::vector<double>& ends)
{
    const wxDouble cx = ball.x + ball.width / 2.0, cy = ball.y + ball.height / 2.0, r = ball.width / 2.0;
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(ends.empty() ? wxColour(0, 255, 0) : SliceColour(items.front())));
    gc.DrawEllipse(ball.x, ball.y, ball.width, ball.height);
    double start = ends.empty() ? 0 : ends.front();
    for (size_t i = 1; i < ends.size(); ++i)
    {
        if (ends[i] > start)
        {
            wxGraphicsPath sector = gc.CreatePath();
            sector.MoveToPoint(cx, cy);
            // The y axis points down: counterclockwise on the screen is the negative direction.
            sector.AddArc(cx, cy, r, -start, -ends[i], false);
            sector.CloseSubpath();
            gc.SetBrush(wxBrush(SliceColour(items[i])));
            gc.FillPath(sector);
        }
        start = ends[i];
    }
}
} // namespace

wxRect CChartDia::BallRect(int left, int top, int width, int height)
{
    const int side = std::min(width, height);
    const int size = side - 2 * (side / 20);
    if (size < 1)
        return wxRect();
    return wxRect(left + (width - size) / 2, top + (height - size) / 2, size, size);
}

bool CChartDia::Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, CChartItemArray& items)
{
    if (IsEmptyArea(topLeft, bottomRight))
        return false;
    const int left = topLeft.x + 8, top = topLeft.y + 8;
    const int width = bottomRight.x - topLeft.x - 16, height = bottomRight.y - topLeft.y - 16;
    std::stable_sort(items.begin(), items.end(),
                     [](const CChartItem& a, const CChartItem& b) { return SliceValue(a) > SliceValue(b); });
    const std::vector<double> ends = KeySlices(items);
    const wxRect ball = BallRect(left, top, width, height);
    if (ball.IsEmpty() || width < 1 || height < 1)
        return false;
    // The DC's own context where it has one (it keeps the DC's clipping), else one made for it.
    std::unique_ptr<wxGraphicsContext> made;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc)
    {
        made.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
        gc = made.get();
    }
    if (!gc)
        return false;
    gc->PushState();
    gc->Clip(left, top, width, height);
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    FillSlices(*gc, ball, items, ends);
    gc->DrawBitmap(wxBitmap(GetPieShading(ball.width)), ball.x, ball.y, ball.width, ball.height);
    gc->PopState();
    return false;
}
