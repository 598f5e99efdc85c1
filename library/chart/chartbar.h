// CChartBar: the columns inside the plot frame that the axis leaves: shaded bars of the first series,
// the second series and their difference, and on request dotted average lines and trend curves.
#pragma once

#include "library/chart/chartitem.h"

#include <wx/dc.h>

class CChartBar
{
public:
    virtual ~CChartBar() = default;

    // Draws one series for CHART_ONE_SERIES, two for any other type, and the difference for
    // CHART_TWO_SERIES_DIFF; averages and trends need at least 4 items. The free area is the plot frame
    // and stays as it is.
    bool Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, const CChartItemArray& items, int type,
              bool showAverage, bool showTrend);

    // The average of a series without its largest and smallest value; n must be at least 3.
    static double TrimmedMean(double sum, double largest, double smallest, size_t n);
};
