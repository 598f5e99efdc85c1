// One labelled value of a chart, and the chart's list of them (held by value).
#pragma once

#include "library/chart/charttypes.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

struct CChartItem
{
    wxString Label;    // category under a column, or the caption of a pie slice
    double Value1 = 0; // hundredths: the only value of one-series charts and pies, the upward series
    double Value2 = 0; // hundredths: the downward series of two-series charts
    wxColour Colour;   // pie slice and legend swatch; may be invalid (drawn black)
    double Value3 = 0; // working field of the pie (a slice's end-angle key); not an input
};

using CChartItemArray = std::vector<CChartItem>;
