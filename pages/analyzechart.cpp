/*
 * Runs the analysis engine and copies its result into the chart widget: old items are cleared,
 * each result item is converted, and type and switches follow.
 */
#include "pages/analyzechart.h"

#include "analysis/analyze.h"
#include "library/chart/chart.h"

// SetType below receives the engine's kind unconverted, so the numbers of both enums must agree.
static_assert(int(ANALYSIS_ONE_SERIES) == int(CHART_ONE_SERIES) &&
                  int(ANALYSIS_TWO_SERIES) == int(CHART_TWO_SERIES) &&
                  int(ANALYSIS_TWO_SERIES_DIFF) == int(CHART_TWO_SERIES_DIFF) &&
                  int(ANALYSIS_PIE) == int(CHART_PIE),
              "the engine's chart kinds are the chart's type codes");

int Analyze(CChart* chart, int kind, const wxDateTime& date, int period, int interval, int flags, int,
            int uid)
{
    // The engine runs even for a null chart; its result is then dropped.
    const TAnalysis analysis = Analyze(kind, date, period, interval, flags, uid);
    if (!chart)
        return 1;
    chart->SetTitle(analysis.Title);
    chart->ClearItems();
    for (const TAnalysisItem& from : analysis.Items)
    {
        CChartItem item;
        item.Label = from.Label;
        item.Value1 = from.Value1;
        item.Value2 = from.Value2;
        // Without a colour of its own the item keeps CChartItem's default.
        if (from.HasColour)
            item.Colour = wxColour(from.Colour);
        chart->AddItem(item);
    }
    chart->SetType(analysis.ChartType);
    if (analysis.SetsPercent)
        chart->SetShowPercent(analysis.ShowPercent);
    chart->SetShowAverage(analysis.ShowAverage);
    chart->SetShowTrend(analysis.ShowTrend);
    return 1;
}
