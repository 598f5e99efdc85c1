// The axis arithmetic: value range, scale, step, ticks, labels and the trend fit.
#include "library/chart/chartbar.h"
#include "library/chart/chartlegend.h"
#include "library/chart/chartscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Turns pairs into chart items: the first number becomes Value1, the second Value2, and one-series
// cases leave the second at 0. Amounts are in hundredths, so 100000 stands for 1000.00.
CChartItemArray Items(std::initializer_list<std::pair<double, double>> values)
{
    CChartItemArray items;
    for (const auto& v : values)
    {
        CChartItem item;
        item.Value1 = v.first;
        item.Value2 = v.second;
        items.push_back(item);
    }
    return items;
}

// NaN compares false with every number, so a plain check against a lower and an upper limit lets
// it through; the cases below pass it in on purpose.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(ChartRange, WidensTheDataByATwentiethAtEachEnd)
{
    struct Case
    {
        const char* name;
        CChartItemArray items;
        int type;
        // The expected ends. A twentieth of the spread goes on each end: 1000000 to 1200000
        // spreads over 200000, so each end moves by 10000. Two series measure both sides of zero
        // as positive amounts: 300000 up and 100000 down spread over 400000, which gives 320000
        // and 120000. Data from 0 to 100000 keeps 0 as its lower end instead of -5000, and a flat
        // series is measured from 0, so 5000 gives 5250.
        double H, G;
    } cases[] = {
        {"one item of 1000.00 among zeros", Items({{0, 0}, {100000, 0}, {0, 0}}), CHART_ONE_SERIES, 105000,
         0},
        {"values from 10000.00 to 12000.00", Items({{1000000, 0}, {1200000, 0}}), CHART_ONE_SERIES, 1210000,
         990000},
        {"income 3000.00, expense 1000.00", Items({{300000, 50000}, {100000, 100000}}), CHART_TWO_SERIES,
         320000, 120000},
        {"type outside 0 .. 3 scales as two series", Items({{300000, 100000}}), 7, 320000, 120000},
        {"flat series keeps its bars", Items({{5000, 0}, {5000, 0}}), CHART_ONE_SERIES, 5250, 0},
        {"all zero, one series", Items({{0, 0}, {0, 0}}), CHART_ONE_SERIES, 10000, 0},
        {"all zero, two series", Items({{0, 0}, {0, 0}}), CHART_TWO_SERIES, 10000, 10000},
        {"negative two-series range", Items({{-500, -300}}), CHART_TWO_SERIES, 10000, 10000},
        {"tiny flat series", Items({{1, 0}, {1, 0}}), CHART_ONE_SERIES, 10000, 0},
        {"a range below two hundredths", Items({{10000, 0}, {10001, 0}}), CHART_ONE_SERIES, 10501.05, 0},
        {"values that are not numbers count as 0", Items({{kNaN, kInf}, {2000, 0}}), CHART_TWO_SERIES, 2100,
         100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TChartRange r = ChartRange(c.items, c.type);
        EXPECT_NEAR(r.H, c.H, 1e-6);
        EXPECT_NEAR(r.G, c.G, 1e-6);
        // ChartStep answers 0 for a scale that is not positive, and ChartTicks then returns
        // nothing. A minimum span, even for all-zero or negative data, keeps these ranges out of
        // that state.
        EXPECT_GE(ChartSpan(r, c.type), 2.0);
        EXPECT_GT(ChartScale(r, c.type, 300), 0.0);
    }
}

TEST(ChartRange, ZeroLineOfTwoSeriesSitsAtTheExpenseShare)
{
    const CChartItemArray items = Items({{300000, 0}, {0, 100000}});
    const TChartRange r = ChartRange(items, CHART_TWO_SERIES);
    const int height = 4400;
    // The largest income and the largest expense come from different items. They widen to 320000
    // and 120000, so 440000 hundredths over 4400 pixels make a scale of 0.01, and the expense part
    // takes 120000 * 0.01 = 1200 pixels.
    const double scale = ChartScale(r, CHART_TWO_SERIES, height);
    const int zero = ChartZeroLine(r, scale, 0);
    // 1200.00 / 4400.00 of the height above the bottom.
    EXPECT_EQ(height - zero, 1200);
}

TEST(ChartStep, FirstListEntryAboveOnePointSixLines)
{
    struct Case
    {
        // The least distance between two ticks is 1.6 text heights, turned into a value by
        // dividing by the scale: 1.6 * 10 / 0.25 = 64, and the next larger list entry is 75. A
        // scale of 1e-320 passes a test for being positive, but the division overflows to
        // infinity, so the result has to be checked too.
        double textHeight, scale, step;
    } cases[] = {
        {10, 16.0, 2},             // X = 1: strictly greater is 2
        {10, 0.4, 50},             // X = 40
        {10, 0.25, 75},            // X = 64: 75, not 100
        {10, 0.02, 1000},          // X = 800
        {10, 0.0000016, 10000000}, // beyond the list: X itself
        {10, 0, 0},                // no scale
        {10, -1, 0},               // negative scale
        {10, kNaN, 0},
        {10, 1e-320, 0}, // X not finite
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        EXPECT_NEAR(ChartStep(c.textHeight, c.scale), c.step, 1e-6);
    }
}

TEST(ChartTicks, EndAndStayApartWhateverTheValues)
{
    // Values chosen to upset a loop over ticks. Near 1e20 neighbouring doubles lie 16384 apart, so
    // a range of 1e6 holds only about 61 distinct values, and 1e300 is far beyond any integer
    // type.
    struct Case
    {
        const char* name;
        CChartItemArray items;
        int type;
    } cases[] = {
        {"ordinary", Items({{123456, 0}, {500, 0}}), CHART_ONE_SERIES},
        {"huge values", Items({{1e300, 0}, {9e299, 0}}), CHART_ONE_SERIES},
        {"huge values close together", Items({{1e20, 0}, {1e20 + 1e6, 0}}), CHART_ONE_SERIES},
        {"huge two-series", Items({{1e300, 1e300}}), CHART_TWO_SERIES},
        {"tiny range", Items({{10000, 0}, {10000.001, 0}}), CHART_ONE_SERIES},
        {"two series", Items({{300000, 100000}}), CHART_TWO_SERIES_DIFF},
    };
    const int top = 8, bottom = 708;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TChartRange r = ChartRange(c.items, c.type);
        const double scale = ChartScale(r, c.type, bottom - top);
        const double step = ChartStep(14, scale);
        const std::vector<TChartTick> ticks = ChartTicks(r, c.type, scale, step, top, bottom);
        // Without this, an empty list would pass the loop below without checking a single tick.
        ASSERT_FALSE(ticks.empty());
        // 700 pixels hold at most 31 gaps of 22 pixels; the 2 allows for the ticks at the ends.
        // The list runs from the bottom up, so y falls from one tick to the next.
        EXPECT_LE(ticks.size(), 700u / 22u + 2u);
        for (size_t i = 1; i < ticks.size(); ++i)
        {
            EXPECT_GT(ticks[i].y, top + 8);
            EXPECT_GE(ticks[i - 1].y - ticks[i].y, 22); // 1.6 lines of 14 pixels
        }
    }
    const TChartRange r = ChartRange(Items({{1000, 0}}), CHART_ONE_SERIES);
    // A step that is zero, negative or not finite cannot advance from tick to tick, so the answer
    // has to be an empty list rather than an endless loop. Zero is what ChartStep returns for an
    // unusable scale.
    for (double step : {0.0, -5.0, kNaN, kInf})
        EXPECT_TRUE(ChartTicks(r, CHART_ONE_SERIES, 1.0, step, top, bottom).empty()) << step;
    EXPECT_TRUE(ChartTicks(r, CHART_ONE_SERIES, 0.0, 100, top, bottom).empty());
}

TEST(ChartTicks, TwoSeriesHaveATickAtZero)
{
    const TChartRange r = ChartRange(Items({{300000, 100000}}), CHART_TWO_SERIES);
    const double scale = ChartScale(r, CHART_TWO_SERIES, 440);
    const double step = ChartStep(14, scale);
    bool zero = false;
    for (const TChartTick& tick : ChartTicks(r, CHART_TWO_SERIES, scale, step, 0, 440))
    {
        // The comparison is exact: a tick that came out as a tiny remainder near zero would not
        // count, and its line would miss the zero line.
        if (tick.value == 0)
        {
            zero = true;
            EXPECT_EQ(tick.y, ChartZeroLine(r, scale, 0));
        }
    }
    EXPECT_TRUE(zero);
}

TEST(ChartValueLabel, WholeUnitsWithoutSign)
{
    struct Case
    {
        // The sign is dropped, the amount is capped at 2147483647 and the hundredths are cut off,
        // not rounded: 123456 gives 1234, and 99 gives 0. NaN takes the cap as well, unlike in
        // ChartPixel, where it becomes 0.
        double value;
        const char* text;
    } cases[] = {
        {123456, "1234"},   {99, "0"},           {-50000, "500"},
        {-99.9, "0"},       {105000, "1050"},    {2147483647, "21474836"},
        {1e12, "21474836"}, {-1e12, "21474836"}, {kNaN, "21474836"},
        {kInf, "21474836"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChartValueLabel(c.value), c.text) << c.value;
}

TEST(ChartConversions, ClampInsteadOfOverflowing)
{
    // Converting a double to an integer type that cannot hold it is undefined in C++, so both
    // functions limit the value first. Within the limits they cut towards zero, which is why -12.9
    // gives -12 and not -13.
    EXPECT_EQ(ChartPixel(12.9), 12);
    EXPECT_EQ(ChartPixel(-12.9), -12);
    EXPECT_EQ(ChartPixel(kNaN), 0);
    EXPECT_EQ(ChartPixel(1e300), 1000000);
    EXPECT_EQ(ChartPixel(-kInf), -1000000);
    EXPECT_EQ(ChartInt64(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ChartInt64(-1e30), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ChartInt64(kNaN), 0);
    EXPECT_EQ(ChartInt64(-123.7), -123);
}

TEST(FitTrend, CubicThroughFourPointsWithTheLastAtThePreviousHeight)
{
    // FitTrend rewrites y in place and leaves x alone. The last y is 900, yet it is fitted as 120,
    // the height of the point before it, so the final value does not pull the curve.
    std::vector<wxPoint> points = {{100, 50}, {200, 300}, {300, 120}, {400, 900}};
    FitTrend(points);
    // Four points, degree 3: the curve passes through them, the fourth taken at the third's height.
    const int expected[] = {50, 300, 120, 120};
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR(points[i].y, expected[i], 1) << i;
        EXPECT_EQ(points[i].x, static_cast<int>(100 * (i + 1)));
    }
}

TEST(FitTrend, LeavesWhatItCannotFit)
{
    std::vector<wxPoint> three = {{0, 10}, {10, 20}, {20, 30}};
    FitTrend(three);
    // The last point is the telling one: a fit would have taken it at its neighbour's height, 20.
    EXPECT_EQ(three[2].y, 30);
    std::vector<wxPoint> sameX(10, wxPoint(0, 40)); // every x the same: the equations do not solve
    FitTrend(sameX);
    for (const wxPoint& p : sameX)
        EXPECT_EQ(p.y, 40);
    // Six points share most x values, which run from 0 to 1216. Sums of high powers of such
    // numbers become huge, so this tries the stability of the equations.
    std::vector<wxPoint> many;
    for (int i = 0; i < 7300; ++i)
        many.push_back(wxPoint(i / 6, 500 - (i % 37)));
    FitTrend(many); // degree 8 over thousands of points stays finite and bounded
    for (const wxPoint& p : many)
        EXPECT_LE(std::abs(p.y), 1000000);
}

TEST(TrimmedMean, OneExtremeOnEachSideDoesNotMoveTheAverage)
{
    // 1, 2, 3, 100: (106 - 100 - 1) / 2.
    EXPECT_DOUBLE_EQ(CChartBar::TrimmedMean(106, 100, 1, 4), 2.5);
    // With negative values the larger extreme is -10 and the smaller -30: (-60 + 10 + 30) / 2 =
    // -10.
    EXPECT_DOUBLE_EQ(CChartBar::TrimmedMean(-60, -10, -30, 4), -10);
}

TEST(LegendCaption, AmountOrShareBeforeTheLabel)
{
    CChartItem food;
    food.Label = "Food";
    // The fraction of a hundredth is cut off in the amount: 12500.7 shows as 125.00, where
    // rounding would give 125.01.
    food.Value1 = 12500.7;
    struct Case
    {
        // A total of 0 or NaN cannot divide the item's value, so the share becomes 0.0% instead of
        // an infinity or NaN in the text.
        double total;
        const char* share;
    } cases[] = {{100000, "12.5% Food"}, {12500.7, "100.0% Food"}, {0, "0.0% Food"}, {kNaN, "0.0% Food"}};
    for (const Case& c : cases)
        EXPECT_EQ(CChartLegend::ShareCaption(food, c.total), c.share) << c.total;
    EXPECT_EQ(CChartLegend::AmountCaption(food), "125.00 Food");
    food.Value1 = 1e300; // beyond the amounts' range: the largest amount, not an overflow
    EXPECT_TRUE(CChartLegend::AmountCaption(food).EndsWith(" Food"));
}
