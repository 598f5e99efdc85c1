/*
 * Turns the amounts of chart items into pixel geometry. Results feed forward: ChartRange finds the
 * extent, ChartScale divides the plot height by it, ChartStep picks a tick distance from that
 * scale, and ChartTicks places the ticks. A scale or step of 0 means that nothing can be placed,
 * and ChartStep and ChartTicks answer it with 0 or an empty list. FitTrend stands apart and
 * smooths finished points in place. No state is kept between calls.
 */
#include "library/chart/chartscale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const double kPixelLimit = 1000000.0;
const double kMinSpan = 2.0;      // hundredths
const double kFlatSpan = 10000.0; // hundredths (100 units) shown by a chart without a range
const size_t kMaxTicks = 1000;

// Must stay in ascending order: ChartStep takes the first entry above its minimum.
const double kSteps[] = {1,     2,     5,     10,     20,     50,     75,     100,
                         200,   500,   750,   1000,   2000,   5000,   7500,   10000,
                         20000, 50000, 75000, 100000, 200000, 500000, 750000, 1000000};

bool IsOneSeries(int type)
{
    return type == CHART_ONE_SERIES;
}
} // namespace

int ChartPixel(double value)
{
    // std::clamp would pass a NaN through, and converting that to int is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

int64_t ChartInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; anything at or above it does not fit.
    const double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

double ChartValue(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

TChartRange ChartRange(const CChartItemArray& items, int type)
{
    TChartRange r;
    const bool one = IsOneSeries(type);
    bool first = true;
    for (const CChartItem& item : items)
    {
        const double v1 = ChartValue(item.Value1);
        const double v2 = ChartValue(item.Value2);
        // The first item seeds both extremes; starting from 0 would hide a maximum that is
        // negative or a minimum above 0.
        if (first)
        {
            r.U = v1;
            r.D = one ? v1 : v2;
            first = false;
            continue;
        }
        r.U = std::max(r.U, v1);
        r.D = one ? std::min(r.D, v1) : std::max(r.D, v2);
    }
    if (one)
    {
        // Values from 2000 to 10000 give F = 400, H = 10400 and G = 1600, a span of 8800.
        r.F = (r.U - r.D) / 20;
        r.H = r.U + r.F;
        r.G = std::max(0.0, r.D - r.F);
        // The negated comparison also catches NaN. Two equal values of 5000 have no span, so the
        // range becomes 0 to 5250.
        if (!(r.H - r.G >= kMinSpan) || !std::isfinite(r.H))
        {
            r.G = 0;
            r.H = std::isfinite(r.U) && r.U > 0 ? r.U + r.U / 20 : kFlatSpan;
            if (!(r.H >= kMinSpan))
                r.H = kFlatSpan;
        }
    }
    else
    {
        // Largest values of 9000 up and 5000 down give F = 700, H = 9700 and G = 5700.
        r.F = (r.U + r.D) / 20;
        r.H = r.U + r.F;
        r.G = r.D + r.F;
        if (!(r.H + r.G >= kMinSpan) || !std::isfinite(r.H + r.G))
            r.H = r.G = kFlatSpan;
    }
    return r;
}

double ChartSpan(const TChartRange& range, int type)
{
    return IsOneSeries(type) ? range.H - range.G : range.H + range.G;
}

double ChartScale(const TChartRange& range, int type, int height)
{
    if (height < 1)
        return 0;
    const double scale = height / ChartSpan(range, type);
    return std::isfinite(scale) && scale > 0 ? scale : 0;
}

double ChartStep(double textHeight, double scale)
{
    if (!(scale > 0))
        return 0;
    // With text 15 high and a scale of 0.025, x is 960 and the step 1000, which puts ticks 25
    // pixels apart.
    const double x = textHeight * 1.6 / scale;
    if (!std::isfinite(x) || !(x > 0))
        return 0;
    for (double step : kSteps)
    {
        if (step > x)
            return step;
    }
    return x;
}

int ChartZeroLine(const TChartRange& range, double scale, int top)
{
    return top + ChartPixel(range.H * scale);
}

std::vector<TChartTick> ChartTicks(const TChartRange& range, int type, double scale, double step, int top,
                                   int bottom)
{
    std::vector<TChartTick> ticks;
    if (!(scale > 0) || !(step > 0) || !std::isfinite(scale * step) || bottom < top)
        return ticks;
    // For G = 1600 and step 1000, one series starts at 2000, the first multiple above the floor.
    // For G = 5700, two series start at -5000, the lowest multiple still inside the range.
    const double k = std::trunc(range.G / step);
    const bool one = IsOneSeries(type);
    const double first = one ? (k + 1) * step : -k * step;
    const int zero = ChartZeroLine(range, scale, top);
    auto yOf = [&](double t)
    { return one ? bottom - ChartPixel((t - range.G) * scale) : zero - ChartPixel(t * scale); };
    // Ticks stand step * scale >= 1.6 text lines apart: the plot holds a bounded number of them.
    const double room = (bottom - top) / (step * scale) + 2;
    const size_t limit = static_cast<size_t>(std::clamp(room, 1.0, static_cast<double>(kMaxTicks)));
    for (size_t i = 0; i < limit; ++i)
    {
        // Multiplying by the index keeps rounding errors from adding up from tick to tick.
        const double t = first + static_cast<double>(i) * step;
        const int y = yOf(t);
        if (i > 0 && y <= top + 8)
            break;
        ticks.push_back({t, y});
    }
    return ticks;
}

wxString ChartValueLabel(double value)
{
    long long units = 21474836;
    // The range test must precede the cast, which is undefined for a value that does not fit an
    // int. -12345 becomes -123 and prints as 123.
    if (std::isfinite(value) && std::fabs(value) < 2147483648.0)
        units = static_cast<int>(value) / 100;
    return wxString::Format("%lli", units < 0 ? -units : units);
}

void FitTrend(std::vector<wxPoint>& points)
{
    const size_t n = points.size();
    if (n < 4)
        return;
    // 4 points give degree 3 and 30 points degree 5. The cap of 8 bounds m at 9, which the fixed
    // arrays a, b, c and power[17] rely on.
    const int degree = std::clamp(static_cast<int>(std::pow(static_cast<double>(n), 0.333) + 2.0), 3, 8);
    const size_t m = static_cast<size_t>(degree) + 1;
    std::vector<double> u(n), v(n);
    for (size_t i = 0; i < n; ++i)
    {
        u[i] = points[i].x / 100.0;
        v[i] = (i + 1 == n ? points[i - 1].y : points[i].y) / 100.0;
    }
    // Normal equations of the fit: a[i][k] sums u^(i+k) and b[i] sums u^i * v over the points.
    double a[9][9] = {};
    double b[9] = {};
    for (size_t p = 0; p < n; ++p)
    {
        double power[17];
        power[0] = 1;
        for (size_t e = 1; e < 2 * m - 1; ++e)
            power[e] = power[e - 1] * u[p];
        for (size_t i = 0; i < m; ++i)
        {
            b[i] += power[i] * v[p];
            for (size_t k = 0; k < m; ++k)
                a[i][k] += power[i + k];
        }
    }
    // Gaussian elimination without row exchange, so a zero pivot ends the fit.
    for (size_t p = 0; p + 1 < m; ++p)
    {
        if (a[p][p] == 0)
            return;
        for (size_t r = p + 1; r < m; ++r)
        {
            const double f = a[r][p] / a[p][p];
            for (size_t k = p; k < m; ++k)
                a[r][k] -= f * a[p][k];
            b[r] -= f * b[p];
        }
    }
    double c[9] = {};
    for (size_t i = m; i-- > 0;)
    {
        double s = b[i];
        for (size_t k = i + 1; k < m; ++k)
            s -= a[i][k] * c[k];
        c[i] = s / a[i][i];
        // The loop above does not test the last pivot; a division by zero there shows up here as a
        // value that is not finite. The points are still untouched at this stage.
        if (!std::isfinite(c[i]))
            return;
    }
    for (size_t p = 0; p < n; ++p)
    {
        double y = 0, power = 1;
        for (size_t k = 0; k < m; ++k)
        {
            y += c[k] * power;
            power *= u[p];
        }
        points[p].y = ChartPixel(100 * y);
    }
}
