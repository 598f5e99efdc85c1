// CChartDia: the pie. The shaded ball picture is scaled to the free square and every pixel of it takes
// the colour of the slice its angle falls in, blended with the ball's shading.
#pragma once

#include "library/chart/chartitem.h"

#include <wx/dc.h>

class CChartDia
{
public:
    virtual ~CChartDia() = default;

    // Sorts `items` in place by Value1, largest first (equal values keep their order), writes each
    // slice's end-angle key into Value3 and draws the ball centred in the inner area. The largest slice
    // begins at 3 o'clock and runs counterclockwise. Values that are not finite or below 0 get no
    // slice; when nothing is left, the ball is green. Returns false and leaves the free area alone.
    bool Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, CChartItemArray& items);

    // The coloured ball of `size` x `size` pixels for items already keyed by Draw (none: green).
    static wxImage PaintBall(const CChartItemArray& items, int size);
};
