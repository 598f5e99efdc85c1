// Drawing conventions shared by the chart's parts.
//
// A part draws into a free area given as two inclusive corners in device pixels and moves them to leave
// what the next part may use. A part whose free area is empty (left >= right or top >= bottom) draws
// nothing and returns false. A part clips to the rectangle it draws in; text follows the context's
// resolution (point size x vertical dots per inch / 96).
#pragma once

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

inline bool IsEmptyArea(const wxPoint& topLeft, const wxPoint& bottomRight)
{
    return topLeft.x >= bottomRight.x || topLeft.y >= bottomRight.y;
}

// A copy of `font` (the normal font when it is not valid) sized for the resolution of `dc`.
wxFont ScaledChartFont(const wxFont& font, const wxDC& dc);

// Clips `dc` to a rectangle for the length of a scope. A rectangle without area sets no clipping;
// IsEmpty() then tells the part to draw nothing.
class TChartClip
{
public:
    TChartClip(wxDC& dc, int x, int y, int width, int height);
    ~TChartClip();
    TChartClip(const TChartClip&) = delete;
    TChartClip& operator=(const TChartClip&) = delete;

    bool IsEmpty() const { return !m_Set; }

private:
    wxDC& m_Dc;
    bool m_Set;
};
