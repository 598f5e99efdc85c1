// The arithmetic that the axis and the bars share, so that bars, grid and labels agree: the value
// range of the items, the pixel scale, the tick step and positions, the value labels, and the
// least-squares trend. Nothing here draws.
//
// Amounts are hundredths of a money unit. Values that are not finite count as 0. Every conversion
// of a double to an integer goes through ChartPixel or ChartInt64, which clamp instead of
// overflowing.
#pragma once

#include "library/chart/chartitem.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// A double truncated toward zero to a pixel coordinate; NaN gives 0, values beyond +-1,000,000 are
// clamped there (far outside any drawing surface, small enough that sums of them stay in an int).
int ChartPixel(double value);
// A double truncated toward zero to an int64; NaN gives 0, values beyond the int64 range its ends.
int64_t ChartInt64(double value);
// The value as an input to the chart: itself when finite, else 0.
double ChartValue(double value);

// The value scale of an axis chart.
//   one series: U = largest Value1, D = smallest; F = (U - D) / 20; top H = U + F; bottom G = D - F,
//               but at least 0.
//   two series: U = largest Value1, D = largest Value2; F = (U + D) / 20; H = U + F; G = D + F (the
//               depth below the zero line, as a positive amount).
// A range of less than two hundredths (every value the same, every value 0, a negative two-series
// range) is widened so that the chart still shows its bars: one series from 0 to U + U / 20 (100.00
// when U is not above 0), two series 100.00 above and below the zero line.
struct TChartRange
{
    double U = 0, D = 0, F = 0, H = 0, G = 0;
};
TChartRange ChartRange(const CChartItemArray& items, int type);
// The extent of the range in hundredths: H - G for one series, H + G otherwise; always >= 0.02.
double ChartSpan(const TChartRange& range, int type);
// Pixels per hundredth for a plot `height` pixels tall; 0 when the height is below 1.
double ChartScale(const TChartRange& range, int type, int height);

// The tick step for labels `textHeight` pixels tall at `scale` pixels per hundredth: the first entry of
// 1, 2, 5, 10, 20, 50, 75, 100, ... 1000000 above the value that 1.6 text lines cover, or that value
// itself beyond the list; 0 when the scale gives no positive, finite step.
double ChartStep(double textHeight, double scale);

// One value tick: its value and its y.
struct TChartTick
{
    double value;
    int y;
};
// The value ticks from the bottom of the scale upward, for a plot from `top` (its frame's top) to
// `bottom`: the first one whatever its y, then every further one while its y is greater than top + 8.
// At most one more tick than the plot has pixels for at the step's spacing, and never more than 1000.
std::vector<TChartTick> ChartTicks(const TChartRange& range, int type, double scale, double step, int top,
                                   int bottom);

// The zero line of a two-series chart in a plot whose frame begins at `top`.
int ChartZeroLine(const TChartRange& range, double scale, int top);

// A value as the axis prints it: whole money units, truncated toward zero, without sign; a value
// whose hundredths do not fit in 32 bits prints as 21474836.
wxString ChartValueLabel(double value);

// Replaces the y of every point by a least-squares polynomial through the points (x and y divided by
// 100), of degree (int)(n^0.333 + 2), limited to 3 .. 8; the last point takes the y of the one before
// it first. Fewer than 4 points, or a fit that does not solve, leave the points as they are.
void FitTrend(std::vector<wxPoint>& points);
