// CChartDia: the pie. The slices are filled as sectors of a circle through the toolkit's graphics
// context (smooth edges), then the shading of a glossy ball is laid over them: each slice shows its
// colour blended with the ball's grey level, as the legend's swatches do.
#pragma once

#include "library/chart/chartitem.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

class CChartDia
{
public:
    virtual ~CChartDia() = default;

    // Sorts `items` in place by Value1, largest first (equal values keep their order), writes each
    // slice's end-angle key into Value3 and draws the ball centred in the inner area, a margin of a
    // twentieth of its size kept free around it. The largest slice begins at 3 o'clock and runs
    // counterclockwise. Values that are not finite or below 0 get no slice; when nothing is left, the
    // ball is green. Returns false and leaves the free area alone.
    bool Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, CChartItemArray& items);

    // The square the ball takes in the inner area (left, top, width, height): centred, at most as
    // large as the area's shorter side less the margin on both sides; empty when nothing fits.
    static wxRect BallRect(int left, int top, int width, int height);
};
