/*
 * Sizes fonts for the context's resolution and ties a clipping rectangle to a scope.
 */
#include "library/chart/chartdraw.h"

#include <wx/settings.h>

wxFont ScaledChartFont(const wxFont& font, const wxDC& dc)
{
    wxFont scaled = font.IsOk() ? font : *wxNORMAL_FONT;
    int ppi = dc.GetPPI().y;
    if (ppi <= 0)
        ppi = 96;
    // A 10 point font at 144 dots per inch becomes 10 * 144 / 96 = 15.
    const int size = scaled.GetPointSize() * ppi / 96;
    scaled.SetPointSize(size > 0 ? size : 1);
    return scaled;
}

TChartClip::TChartClip(wxDC& dc, int x, int y, int width, int height)
    : m_Dc(dc), m_Set(width > 0 && height > 0)
{
    if (m_Set)
        m_Dc.SetClippingRegion(x, y, width, height);
}

// Removes all clipping from the context, not just this rectangle, so these scopes must not be
// nested.
TChartClip::~TChartClip()
{
    if (m_Set)
        m_Dc.DestroyClippingRegion();
}
