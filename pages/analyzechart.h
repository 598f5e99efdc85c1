// The analysis engine's result handed to the chart widget.
#pragma once

#include <wx/datetime.h>

class CChart;

// Runs the analysis (analysis/analyze.h) and gives the chart, in this order, its title, its items,
// its type (which redraws it) and its switches; the percent switch only for the two share analyses.
// The seventh argument is not read. Always 1.
int Analyze(CChart* chart, int kind, const wxDateTime& date, int period, int interval, int flags, int unused,
            int uid);
