// Chart type codes of CChart::SetType. Any other code draws like CHART_TWO_SERIES.
#pragma once

enum
{
    CHART_ONE_SERIES = 0,      // bars of Value1 above a floor
    CHART_TWO_SERIES = 1,      // bars of Value1 up and of Value2 down from a zero line
    CHART_TWO_SERIES_DIFF = 2, // as CHART_TWO_SERIES, plus a bar of Value1 - Value2 in each column
    CHART_PIE = 3              // legend and pie of Value1
};
