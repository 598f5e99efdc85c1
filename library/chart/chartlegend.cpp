/*
 * Draws the pie's legend in two passes over the items. The first measures the amount captions and
 * sums the values, since the frame's width and the shares must be known before any row is drawn.
 * The second draws the rows inside a clip, then the frame around them, and the free area's right
 * edge moves left of it.
 */
#include "library/chart/chartlegend.h"

#include "core/moneyutils.h"
#include "library/chart/chartdraw.h"
#include "library/chart/chartpictures.h"
#include "library/chart/chartscale.h"

#include <wx/bitmap.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

CChartLegend::CChartLegend() : m_Font(*wxNORMAL_FONT) {}

wxString CChartLegend::AmountCaption(const CChartItem& item)
{
    return wxString::Format("%s %s", FormatMoney(ChartInt64(item.Value1), wxString()), item.Label);
}

wxString CChartLegend::ShareCaption(const CChartItem& item, double total)
{
    // A value of 2500 in a total of 20000 gives 12.5; the check on total also avoids dividing by
    // zero.
    const double share = total > 0 && std::isfinite(total) ? ChartValue(item.Value1) * 100 / total : 0.0;
    return wxString::Format("%.1f%% ", share) + item.Label;
}

bool CChartLegend::Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, const CChartItemArray& items,
                        bool showPercent)
{
    if (IsEmptyArea(topLeft, bottomRight))
        return false;
    const int top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    dc.SetFont(ScaledChartFont(m_Font, dc));
    int m = 16, widest = 0;
    double total = 0;
    for (const CChartItem& item : items)
    {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(AmountCaption(item), &w, &h);
        m = std::max(m, static_cast<int>(h));
        widest = std::max(widest, static_cast<int>(w));
        total += ChartValue(item.Value1);
    }
    // With widest 100 and right 500, k is 146: the frame spans 330 to 492, swatches start at 338,
    // captions run from 376 to at most 476 for amounts, and the free area ends at 322.
    const int k = std::max(widest + 46, 0);
    const int rowHeight = m + 2;
    const int frameWidth = k + 16;
    const int frameLeft = right - k - 24;
    {
        TChartClip clip(dc, frameLeft, top + 8, frameWidth, bottom - top - 16);
        int y = top + 16;
        const wxImage& swatch = GetLegendSwatch();
        for (const CChartItem& item : items)
        {
            if (y > bottom)
                break; // below the clipping: nothing more shows
            if (!clip.IsEmpty())
            {
                dc.DrawBitmap(wxBitmap(TintChartImage(swatch, item.Colour)), right - k - 16, y + (m - 15) / 2,
                              false);
                const wxString caption = showPercent ? ShareCaption(item, total) : AmountCaption(item);
                wxCoord w = 0, h = 0;
                dc.GetTextExtent(caption, &w, &h);
                dc.DrawText(caption, right - k + 22, y + (rowHeight - h) / 2);
            }
            y += rowHeight;
        }
        // The frame comes last because its height follows from where the rows ended; the
        // transparent brush keeps it from painting over them.
        if (!clip.IsEmpty())
        {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRoundedRectangle(frameLeft, top + 8, frameWidth, y - (top + 8) + 8, 4);
            dc.SetBrush(*wxWHITE_BRUSH);
        }
    }
    // Moved even when the clip was empty. In a narrow area this can pass the left edge, which
    // leaves the next part an empty area.
    bottomRight.x = right - k - 32;
    return true;
}
