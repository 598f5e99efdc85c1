// The chart drawn into memory bitmaps of a fixed size: bars of the right colours at the right places,
// the zero line, the pie's slices in the legend's order, degenerate sizes and values; the printout;
// saving through a temporary file.
#include "library/chart/chart.h"
#include "library/chart/chartprintout.h"
#include "tests/support/full_disk.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/frame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The umask this test program started with, read before any test narrows it.
const mode_t kStartUmask = []
{
    // umask has no way to read the mask without setting it, so it is set to 0 for a moment and put
    // straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

CChartItem Item(const wxString& label, double v1, double v2 = 0, const wxColour& colour = wxColour())
{
    CChartItem item;
    item.Label = label;
    item.Value1 = v1;
    item.Value2 = v2;
    item.Colour = colour;
    return item;
}

enum class Hue
{
    White,
    Green,
    Blue,
    Red,
    Grey,
    Other
};

// The bar ramps and series colours are told apart by their strongest channel.
Hue HueAt(const wxImage& image, int x, int y)
{
    // The channels are widened to int so that the differences below can go negative.
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    // White has to be tested before grey, because its three channels are just as close together
    // and would pass that test too.
    if (r > 240 && g > 240 && b > 240)
        return Hue::White;
    // Three nearly equal channels of any darkness count, so black text is Grey as well as a grid
    // line of 192, 192, 192.
    if (std::abs(r - g) < 12 && std::abs(g - b) < 12)
        return Hue::Grey;
    if (g > r + 40 && g > b + 40)
        return Hue::Green;
    // Blue needs a lead of just 20 over green, half of what the other comparisons ask: 100, 150,
    // 175 is still Blue.
    if (b > r + 40 && b > g + 20)
        return Hue::Blue;
    if (r > g + 40 && r > b + 40)
        return Hue::Red;
    // Mixed colours without one leading channel end here, for example the yellow 255, 255, 0.
    return Hue::Other;
}

class ChartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Frame = new wxFrame(nullptr, wxID_ANY, "chart", wxDefaultPosition, wxSize(900, 700));
        m_Chart = new CChart(m_Frame, wxID_ANY, wxDefaultPosition, wxSize(800, 600));
        m_Chart->SetTitle("Title\nperiod");
    }
    void TearDown() override
    {
        // Both hooks are static and shared by all charts, so one left in place would reach into
        // the tests that run afterwards.
        CChart::SetPrintRunnerForTesting(nullptr);
        CChart::SetImageWriterForTesting(nullptr);
        m_Frame->Destroy();
    }

    void Fill(const CChartItemArray& items, int type)
    {
        // Clearing first lets a test call Fill in a loop on the same chart without piling up items
        // from the previous case.
        m_Chart->ClearItems();
        for (const CChartItem& item : items)
            m_Chart->AddItem(item);
        m_Chart->SetType(type);
    }

    wxImage DrawAt(int width, int height)
    {
        // The picture size comes from this bitmap through the DC, independent of the size of the
        // chart's window.
        wxBitmap bitmap(width, height, 24);
        {
            // The inner block ends the DC's life, and so releases the bitmap, before
            // ConvertToImage reads it.
            wxMemoryDC dc(bitmap);
            m_Chart->Draw(dc);
        }
        return bitmap.ConvertToImage();
    }

    // The columns (x ranges) in which row y holds the hue, left to right.
    static std::vector<std::pair<int, int>> Runs(const wxImage& image, int y, Hue hue)
    {
        // Both ends of a run are inclusive: the hue at columns 3, 4, 5 and 9 gives {3, 5} and {9,
        // 9}. Bars that touch merge into one run, so the number of runs also tells whether there
        // are gaps.
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (HueAt(image, x, y) != hue)
                continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        return runs;
    }

    // The topmost row of column x with the hue; -1 when none.
    static int TopOf(const wxImage& image, int x, Hue hue)
    {
        // Rows count downwards, so a smaller result means a higher point. The -1 for "none" is
        // smaller than every real row, which comparisons have to allow for.
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            if (HueAt(image, x, y) == hue)
                return y;
        }
        return -1;
    }
    // The counterpart of TopOf, searching upwards from the last row; it also gives -1 when the
    // column lacks the hue.
    static int BottomOf(const wxImage& image, int x, Hue hue)
    {
        for (int y = image.GetHeight() - 1; y >= 0; --y)
        {
            if (HueAt(image, x, y) == hue)
                return y;
        }
        return -1;
    }

    wxFrame* m_Frame = nullptr;
    CChart* m_Chart = nullptr;
};

int Centre(const std::pair<int, int>& run)
{
    // Integer division rounds down: the run {10, 13} has its centre at 11, hence the tolerance of
    // a pixel when centres are compared.
    return (run.first + run.second) / 2;
}
} // namespace

TEST_F(ChartTest, OneSeriesStandsGreenBarsInListOrderAndEvenSteps)
{
    const double values[] = {1000, 5000, 3000, 8000, 2000, 6000, 4000, 7000, 9000, 500};
    CChartItemArray items;
    for (double v : values)
        items.push_back(Item(wxString::Format("%g", v), v * 100));
    Fill(items, CHART_ONE_SERIES);
    const wxImage image = DrawAt(800, 600);
    // Any bar reaches the row just above the frame's bottom; find that row from the tallest bar.
    int row = -1;
    // The search goes up from the last row and stops at the first one with ten separate green
    // runs, low enough to cut even the bar of the value 500.
    for (int y = 599; y > 0 && row < 0; --y)
    {
        if (Runs(image, y, Hue::Green).size() == 10)
            row = y;
    }
    ASSERT_GT(row, 0) << "ten green bars side by side";
    const auto bars = Runs(image, row, Hue::Green);
    // The first two bars set the step; every other neighbouring pair may differ from it by one
    // pixel of rounding.
    const int pitch = Centre(bars[1]) - Centre(bars[0]);
    EXPECT_GT(pitch, 40);
    for (size_t j = 1; j < bars.size(); ++j)
        EXPECT_NEAR(Centre(bars[j]) - Centre(bars[j - 1]), pitch, 1) << j;
    // Taller values stand taller, in list order: the tops sort like the values.
    for (size_t j = 0; j < bars.size(); ++j)
    {
        // Every pair is compared, not just neighbours. The larger value must have the smaller top
        // row, and equal values would be left out.
        for (size_t k = 0; k < bars.size(); ++k)
        {
            if (values[j] > values[k])
            {
                EXPECT_LT(TopOf(image, Centre(bars[j]), Hue::Green),
                          TopOf(image, Centre(bars[k]), Hue::Green))
                    << j << " over " << k;
            }
        }
    }
    EXPECT_EQ(HueAt(image, 2, 2), Hue::White);
}

TEST_F(ChartTest, TwoSeriesMeetAtTheZeroGridLine)
{
    CChartItemArray items;
    // Green falls from 300000 to 200000 while blue rises from 100000 to 150000, so no two columns
    // are alike.
    for (int j = 0; j < 6; ++j)
        items.push_back(Item("c", 300000 - j * 20000, 100000 + j * 10000));
    Fill(items, CHART_TWO_SERIES);
    const wxImage image = DrawAt(800, 600);
    int x = -1;
    // Going down, the first row with six green runs lies where even the shortest green bar has
    // begun. The first run then belongs to the first column, whose centre is used for the rest of
    // the test.
    for (int y = 100; y < 600 && x < 0; ++y)
    {
        const auto runs = Runs(image, y, Hue::Green);
        if (runs.size() == 6)
            x = Centre(runs[0]);
    }
    ASSERT_GT(x, 0);
    const int greenBottom = BottomOf(image, x, Hue::Green);
    const int blueTop = TopOf(image, x, Hue::Blue);
    ASSERT_GT(greenBottom, 0);
    ASSERT_GT(blueTop, greenBottom);
    // Green ends at Z - 2, blue begins at Z + 1: the zero line Z is the grey grid line between them.
    const int zero = blueTop - 1;
    // With the zero line at row 300, green ends at 298 and blue begins at 301, a distance of 3.
    EXPECT_EQ(blueTop - greenBottom, 3);
    // The grid line of the value 0 runs through the bars' column too.
    EXPECT_EQ(image.GetRed(x, zero), 192);
    EXPECT_EQ(image.GetBlue(x, zero), 192);
    // Income is three times the expense in the first column: a taller green bar.
    EXPECT_GT(zero - TopOf(image, x, Hue::Green), 2 * (BottomOf(image, x, Hue::Blue) - zero));
}

TEST_F(ChartTest, DifferenceBarGoesUpForProfitAndDownForLoss)
{
    Fill({Item("profit", 300000, 100000), Item("loss", 100000, 300000), Item("even", 200000, 200000)},
         CHART_TWO_SERIES_DIFF);
    const wxImage image = DrawAt(800, 600);
    std::vector<std::pair<int, int>> reds;
    for (int y = 0; y < 600 && reds.size() < 2; ++y)
        reds = Runs(image, y, Hue::Red);
    ASSERT_GE(reds.size(), 1u);
    const int profit = Centre(reds[0]);
    // Above the zero line the red bar covers the lower part of the green one.
    const int redTop = TopOf(image, profit, Hue::Red);
    const int greenTop = TopOf(image, profit, Hue::Green);
    EXPECT_LT(greenTop, redTop);
    // In the profit column red ends before blue begins, so the difference bar stays on the upper
    // side of the zero line.
    EXPECT_LT(BottomOf(image, profit, Hue::Red), TopOf(image, profit, Hue::Blue));
    // In the loss column the red bar hangs below the zero line, over the blue one.
    bool lossBelow = false;
    for (int x = profit + 30; x < 800 && !lossBelow; ++x)
    {
        const int top = TopOf(image, x, Hue::Red);
        // Both hues must be present in the column. A missing red gives -1 and fails top > 0; a
        // missing green would make BottomOf return -1 and the last comparison trivially true, so
        // it is ruled out first.
        lossBelow = top > 0 && TopOf(image, x, Hue::Green) >= 0 && top > BottomOf(image, x, Hue::Green);
    }
    EXPECT_TRUE(lossBelow);
}

TEST_F(ChartTest, PieSortsItsSlicesAndTheLegendFollowsOnTheNextDraw)
{
    const wxColour red(220, 0, 0), green(0, 200, 0), blue(0, 0, 220);
    // The items are given out of order, each with its own colour, so that a slice can be
    // recognised after sorting.
    Fill({Item("small", 2000, 0, blue), Item("big", 5000, 0, red), Item("middle", 3000, 0, green)},
         CHART_PIE);
    wxImage image = DrawAt(800, 600);
    // Drawing reorders the chart's own items, which is why the sorted order can be read back here.
    const CChartItemArray& sorted = m_Chart->GetItems();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].Label, "big");
    EXPECT_EQ(sorted[1].Label, "middle");
    EXPECT_EQ(sorted[2].Label, "small");
    // The biggest slice is 5000 of 10000, half a turn, and Value3 holds the cosine of its end
    // angle. The tolerance is tight enough to tell 3.1415 from a more exact pi: the cosines differ
    // by about 4.3e-9.
    EXPECT_NEAR(sorted[0].Value3, std::cos(3.1415), 1e-9);
    // The second picture is the one examined below, since the legend is expected to follow the
    // sorted order from this draw on.
    image = DrawAt(800, 600);

    // The ball's centre: the middle of the non-white area left of the legend.
    int left = 800, right = 0, top = 600, bottom = 0;
    // Rows above 60 are left out to keep the title away, and columns from 520 on to keep the
    // legend away. The limits start inverted, so the first coloured pixel sets all four.
    for (int y = 60; y < 600; ++y)
    {
        for (int x = 0; x < 520; ++x)
        {
            if (HueAt(image, x, y) != Hue::White)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    const int cx = (left + right) / 2, cy = (top + bottom) / 2, r = (right - left) / 2;
    ASSERT_GT(r, 100);
    // Samples the ball at 0.6 of its radius, away from both the centre and the rim. The sine is
    // subtracted because image rows grow downwards while angles grow counterclockwise.
    auto hueAtAngle = [&](double angle)
    {
        return HueAt(image, cx + static_cast<int>(0.6 * r * std::cos(angle)),
                     cy - static_cast<int>(0.6 * r * std::sin(angle)));
    };
    // From 3 o'clock counterclockwise: half a turn of the big slice, then middle, then small.
    EXPECT_EQ(hueAtAngle(1.0), Hue::Red);
    EXPECT_EQ(hueAtAngle(2.5), Hue::Red);
    // The middle slice takes 30 % of the turn, from about 3.14 to 5.03, and the small one the rest
    // up to 6.28. The samples at 4.0 and 5.7 lie well inside them.
    EXPECT_EQ(hueAtAngle(4.0), Hue::Green);
    EXPECT_EQ(hueAtAngle(5.7), Hue::Blue);

    // The legend's swatches, top to bottom, show the sorted order.
    std::vector<Hue> swatches;
    for (int y = 0; y < 600; ++y)
    {
        for (int x = 620; x < 800; ++x)
        {
            const Hue hue = HueAt(image, x, y);
            if (hue == Hue::Red || hue == Hue::Green || hue == Hue::Blue)
            {
                // Each row gives at most its first coloured pixel, and a hue equal to the last one
                // is not added again, so a swatch many rows high counts once.
                if (swatches.empty() || swatches.back() != hue)
                    swatches.push_back(hue);
                break;
            }
        }
    }
    EXPECT_EQ(swatches, (std::vector<Hue>{Hue::Red, Hue::Green, Hue::Blue}));
}

namespace
{
// The non-white box of a pie drawn into `image` left of its legend, below its title.
wxRect BallBounds(const wxImage& image, int legendLeft, int titleBottom)
{
    int left = image.GetWidth(), right = -1, top = image.GetHeight(), bottom = -1;
    for (int y = titleBottom; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < legendLeft; ++x)
        {
            if (HueAt(image, x, y) != Hue::White)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // If nothing was found, right is still -1 and the result is an empty rectangle. Otherwise both
    // corners belong to it, so the width is right - left + 1.
    return right < left ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}
} // namespace

TEST_F(ChartTest, PieHasASmoothRimAndAMarginInsideThePlot)
{
    const wxColour red(220, 0, 0), blue(0, 0, 220);
    Fill({Item("big", 5000, 0, red), Item("small", 2000, 0, blue)}, CHART_PIE);
    const wxImage image = DrawAt(800, 600);
    const wxRect ball = BallBounds(image, 600, 60);
    // An empty or tiny ball stops the test here, before the rays below are measured against its
    // radius.
    ASSERT_GT(ball.width, 200);
    EXPECT_NEAR(ball.width, ball.height, 2);
    // Clear of the chart's bottom edge by more than the inner area's own 8 pixels.
    EXPECT_GE(599 - ball.GetBottom(), 20);

    // Along rays from the centre the rim passes through shades between the ball's colour just inside
    // and the white outside: an edge without anti-aliasing jumps from one to the other.
    const double cx = ball.x + ball.width / 2.0, cy = ball.y + ball.height / 2.0, r = ball.width / 2.0;
    int smooth = 0;
    const int rays = 360;
    for (int i = 0; i < rays; ++i)
    {
        // With 360 rays there is one per degree, going once around the ball.
        const double a = i * 6.2831853 / rays, c = std::cos(a), sn = std::sin(a);
        // The weakest channel serves as lightness: it is 0 for the pure red and blue given above
        // and 255 for white, so it rises across the rim whichever slice the ray leaves through.
        auto lightness = [&](double t)
        {
            const int x = static_cast<int>(std::floor(cx + t * c)),
                      y = static_cast<int>(std::floor(cy - t * sn));
            return std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
        };
        const int inside = lightness(r - 4);
        bool between = false;
        // Quarter-pixel steps cover three pixels on either side of the measured radius, so the rim
        // is met even where rounding shifts it.
        for (double t = r - 3; t < r + 3 && !between; t += 0.25)
        {
            const int l = lightness(t);
            // A shade counts when it is clearly lighter than the inside and still clearly darker
            // than white. With 0 inside, that means 21 to 244.
            between = l > inside + 20 && l < 245;
        }
        smooth += between;
    }
    // More than 252 of the 360 rays must pass through such a shade; the rest leaves room for
    // directions where the rim falls exactly between two pixels.
    EXPECT_GT(smooth, rays * 7 / 10);
}

TEST_F(ChartTest, PieSortIsSafeForEqualAndBrokenValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CChartItemArray items;
    // Items 0, 3, 6 and so on are NaN; of the others the odd ones are 100 and the even ones 100.5,
    // so there are many ties. NaN compares false with everything, and a plain comparison of such
    // values breaks the ordering that std::sort requires. Every fifth item has no valid colour.
    for (int i = 0; i < 40; ++i)
        items.push_back(Item(wxString::Format("%d", i), i % 3 == 0 ? nan : (i % 2 ? 100 : 100.5), 0,
                             i % 5 ? wxColour(10 * i, 0, 0) : wxColour()));
    Fill(items, CHART_PIE);
    DrawAt(400, 300);
    const CChartItemArray& sorted = m_Chart->GetItems();
    ASSERT_EQ(sorted.size(), 40u);
    // A value that is not finite ranks as 0, so all the NaN items must come after the 100s.
    for (size_t i = 1; i < sorted.size(); ++i)
    {
        const double a = std::isfinite(sorted[i - 1].Value1) ? sorted[i - 1].Value1 : 0;
        const double b = std::isfinite(sorted[i].Value1) ? sorted[i].Value1 : 0;
        EXPECT_GE(a, b) << i;
    }
}

TEST_F(ChartTest, DegenerateChartsDrawWithoutAssertion)
{
    struct Case
    {
        const char* name;
        CChartItemArray items;
        int type;
        int width, height;
    } cases[] = {
        {"empty chart", {}, CHART_ONE_SERIES, 300, 200},
        {"1 x 1 axis chart", {Item("a", 100), Item("b", 200)}, CHART_TWO_SERIES_DIFF, 1, 1},
        {"1 x 1 pie", {Item("a", 100)}, CHART_PIE, 1, 1},
        {"tiny axis chart",
         {Item("a", 100), Item("b", 200), Item("c", 5), Item("d", 7)},
         CHART_ONE_SERIES,
         30,
         30},
        {"tiny pie", {Item("a", 100), Item("b", 200)}, CHART_PIE, 40, 20},
        {"pie of zeros", {Item("a", 0), Item("b", 0)}, CHART_PIE, 300, 200},
        {"thousands of columns", {}, CHART_TWO_SERIES_DIFF, 400, 300},
        {"huge values",
         {Item("a", 1e300, 1e300), Item("b", -1e300, 5), Item("c", 1, 1), Item("d", 2, 2)},
         CHART_TWO_SERIES_DIFF,
         300,
         200},
    };
    // Index 6 is the "thousands of columns" case, so a case inserted before it would move the
    // target. At 400 pixels there are over seven columns to each pixel.
    for (int j = 0; j < 3000; ++j)
        cases[6].items.push_back(Item("x", j * 10, j * 5));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The average and the trend are switched on for every case, so their calculations meet the
        // empty, zero and 1e300 inputs too.
        m_Chart->SetShowAverage(true);
        m_Chart->SetShowTrend(true);
        Fill(c.items, c.type);
        const wxImage image = DrawAt(c.width, c.height);
        EXPECT_TRUE(image.IsOk());
    }
}

TEST_F(ChartTest, EmptyChartShowsItsTitleOnly)
{
    Fill({}, CHART_ONE_SERIES);
    const wxImage image = DrawAt(300, 200);
    bool dark = false;
    for (int y = 0; y < 60 && !dark; ++y)
    {
        // The title is recognised by any dark pixel in the first 60 rows; the search ends at the
        // first one.
        for (int x = 0; x < 300 && !dark; ++x)
            dark = image.GetRed(x, y) < 128;
    }
    EXPECT_TRUE(dark) << "the title";
    for (int y = 80; y < 200; ++y)
    {
        // ASSERT stops at the first coloured pixel; EXPECT could report up to 36000 of them.
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(HueAt(image, x, y), Hue::White) << x << "," << y;
    }
}

TEST_F(ChartTest, FlatSeriesIsDrawn)
{
    struct Case
    {
        const char* name;
        double v1, v2;
        int type;
        Hue hue;
    } cases[] = {
        {"equal balances", 50000, 0, CHART_ONE_SERIES, Hue::Green},
        {"equal expenses only", 0, 50000, CHART_TWO_SERIES, Hue::Blue},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Three equal items leave no distance between the smallest and the largest value, so a
        // scale taken from that distance alone would be zero.
        Fill({Item("a", c.v1, c.v2), Item("b", c.v1, c.v2), Item("c", c.v1, c.v2)}, c.type);
        const wxImage image = DrawAt(600, 400);
        int coloured = 0;
        // Adds up the runs of all rows. Three bars side by side give three per row, so more than
        // 100 takes at least 34 rows of full bars.
        for (int y = 0; y < 400; ++y)
            coloured += static_cast<int>(Runs(image, y, c.hue).size());
        EXPECT_GT(coloured, 100);
    }
}

TEST_F(ChartTest, BufferFollowsTheWindowAndNeverHasZeroSize)
{
    Fill({Item("a", 100), Item("b", 300)}, CHART_ONE_SERIES);
    m_Chart->SetSize(320, 240);
    m_Chart->Redraw();
    ASSERT_TRUE(m_Chart->GetBuffer().IsOk());
    EXPECT_EQ(m_Chart->GetBuffer().GetSize(), m_Chart->GetClientSize());
    // At zero size there must be no valid buffer at all, and saving has to report failure instead
    // of writing an empty picture.
    m_Chart->SetSize(0, 0);
    m_Chart->Redraw();
    EXPECT_FALSE(m_Chart->GetBuffer().IsOk());
    // The temporary TempDir lives until the end of the whole expression, so its folder outlasts
    // the save.
    EXPECT_FALSE(m_Chart->SaveToFile(wxString::FromUTF8(TempDir().File("none.png").c_str())));
    m_Chart->SetSize(1, 1);
    m_Chart->Redraw();
    EXPECT_TRUE(m_Chart->GetBuffer().IsOk());
}

TEST_F(ChartTest, PrintoutDrawsAtThePageSize)
{
    Fill({Item("a", 100000), Item("b", 300000)}, CHART_ONE_SERIES);
    // The window is made much smaller than the page, so that bars laid out for the window could
    // not reach the columns checked below.
    m_Chart->SetSize(200, 150);
    wxBitmap page(1000, 700, 24);
    {
        wxMemoryDC dc(page);
        CChartPrintout printout(m_Chart);
        // The test plays the part of the printing framework and supplies the DC itself.
        printout.SetDC(&dc);
        EXPECT_TRUE(printout.OnPrintPage(1));
        // The printout does not own the DC, so it is detached before the DC goes out of scope.
        printout.SetDC(nullptr);
    }
    const wxImage image = page.ConvertToImage();
    int rightmost = 0;
    for (int y = 0; y < 700; ++y)
    {
        for (int x = 0; x < 1000; ++x)
        {
            if (HueAt(image, x, y) == Hue::Green)
                rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_GT(rightmost, 700) << "bars spread over the page, not the window's 200 pixels";

    // A static variable can be written by the lambda without a capture.
    static bool chartPrintout = false;
    // The runner replaces the real printing: it notes whether it was handed a CChartPrintout and
    // reports success.
    CChart::SetPrintRunnerForTesting(
        [](wxWindow*, wxPrintout* printout)
        {
            chartPrintout = dynamic_cast<CChartPrintout*>(printout) != nullptr;
            return true;
        });
    m_Chart->Print();
    EXPECT_TRUE(chartPrintout);
}

namespace
{
std::vector<unsigned char> FileBytes(const std::string& path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t BigEndian(const std::vector<unsigned char>& b, size_t at)
{
    // Each byte is widened before the shift so that the top one cannot overflow a signed int. The
    // bytes 0, 0, 1, 65 give 256 + 65 = 321. The caller must make sure that four bytes exist from
    // `at` on.
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Counts hidden files as well, so a temporary file with a leading dot would not escape the checks;
// folders are not counted.
size_t FilesIn(const std::string& folder)
{
    wxDir dir(wxString::FromUTF8(folder.c_str()));
    wxString name;
    size_t count = 0;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        ++count;
    return count;
}
} // namespace

TEST_F(ChartTest, SavesByExtensionThroughATemporaryFile)
{
    TempDir dir;
    Fill({Item("a", 100), Item("b", 300)}, CHART_ONE_SERIES);
    // Width and height differ, so the header check below would notice if they were swapped.
    m_Chart->SetSize(321, 123);
    m_Chart->Redraw();
    struct Case
    {
        const char* name;
        std::vector<unsigned char> magic;
    } cases[] = {
        {"chart.png", {0x89, 'P', 'N', 'G'}},
        {"chart.JPG", {0xFF, 0xD8, 0xFF}},
        {"chart.bmp", {'B', 'M'}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Chart->SaveToFile(wxString::FromUTF8(dir.File(c.name).c_str())));
        const auto bytes = FileBytes(dir.File(c.name));
        // The length is asserted first, because both the comparison with the magic bytes and the
        // header read up to byte 23 go ahead without bounds checks.
        ASSERT_GT(bytes.size(), 30u);
        EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin()));
    }
    // PNG's header read by hand: the picture has the window's size.
    const auto png = FileBytes(dir.File("chart.png"));
    // A PNG begins with an 8-byte signature, then the length and the type of its first chunk, 4
    // bytes each; the width therefore starts at byte 16 and the height at 20.
    EXPECT_EQ(BigEndian(png, 16), 321u);
    EXPECT_EQ(BigEndian(png, 20), 123u);
    EXPECT_EQ(FilesIn(dir.Path()), 3u) << "no temporary file left";
}

TEST_F(ChartTest, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    Fill({Item("a", 100)}, CHART_ONE_SERIES);
    m_Chart->Redraw();
    const std::string target = dir.File("old.png");
    {
        // The block closes the stream, so the old content is on disk before the first save is
        // tried.
        std::ofstream out(target, std::ios::binary);
        out << "old picture";
    }
    const wxString path = wxString::FromUTF8(target.c_str());
    struct Case
    {
        const char* name;
        CChart::ImageWriter writer;
        wxString path;
    } cases[] = {
        {"the encoder fails halfway",
         [](const wxImage&, wxOutputStream& out, wxBitmapType)
         {
             // A correct beginning followed by failure: neither the target nor the folder may show
             // these four bytes afterwards.
             out.Write("\x89PNG", 4);
             return false;
         },
         path},
        {"the encoder claims success but gives garbage",
         [](const wxImage&, wxOutputStream& out, wxBitmapType)
         {
             // This writer returns true, so the save can fail only if the written data is checked
             // and not just the encoder's answer.
             out.Write("garbage", 7);
             return out.IsOk();
         },
         path},
        {"the encoder gives a picture of another size",
         [](const wxImage&, wxOutputStream& out, wxBitmapType type)
         { return wxImage(3, 2).SaveFile(out, type); },
         path},
        {"unknown extension", nullptr, wxString::FromUTF8(dir.File("old.xyz").c_str())},
        {"no extension", nullptr, wxString::FromUTF8(dir.File("old").c_str())},
        {"folder missing", nullptr, wxString::FromUTF8(dir.File("missing/chart.png").c_str())},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cases without a writer pass null, as TearDown does, so the hook of the case before does
        // not stay in force.
        CChart::SetImageWriterForTesting(c.writer);
        EXPECT_FALSE(m_Chart->SaveToFile(c.path));
        // The old file is read back even in the cases that save to another path, and the count of
        // one shows that those paths left nothing in the folder.
        const auto bytes = FileBytes(target);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old picture");
        EXPECT_EQ(FilesIn(dir.Path()), 1u);
    }
}

TEST_F(ChartTest, AFullDiskLeavesTheOldPictureInEveryFormat)
{
    TempDir dir;
    Fill({Item("a", 100), Item("b", 300), Item("c", 200)}, CHART_ONE_SERIES);
    m_Chart->SetSize(640, 480);
    m_Chart->Redraw();
    size_t files = 0;
    for (const char* name : {"chart.png", "chart.jpg", "chart.bmp"})
    {
        const std::string target = dir.File(name);
        const wxString path = wxString::FromUTF8(target.c_str());
        ASSERT_TRUE(m_Chart->SaveToFile(path));
        // A successful save comes first to learn the full size, from which the tighter limits are
        // derived.
        const size_t whole = FileBytes(target).size();
        // The unnamed stream truncates the picture to the old text and is closed at the end of
        // this statement, before the next save begins.
        std::ofstream(target, std::ios::binary) << "old picture";
        // One target remains per format, so the expected number of files grows by one with each
        // round.
        ++files;
        for (rlim_t room :
             {rlim_t(0), rlim_t(100), rlim_t(4096), rlim_t(8192), rlim_t(whole / 2), rlim_t(whole - 1)})
        {
            // With room for the whole picture the save would rightly succeed, so such limits are
            // skipped. The limit whole - 1 is always tried: the disk fills at the very last byte.
            if (room >= whole)
                continue;
            SCOPED_TRACE(std::string(name) + " room " + std::to_string(room) + " of " +
                         std::to_string(whole));
            bool saved = true;
            {
                // The limit covers the save alone and is gone before the results are read and
                // reported.
                FullDiskAfter full(room);
                saved = m_Chart->SaveToFile(path);
            }
            EXPECT_FALSE(saved);
            const auto bytes = FileBytes(target);
            // Comparing inside EXPECT_TRUE makes a failure print the number of bytes and not a
            // binary picture.
            EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == "old picture") << bytes.size() << " bytes";
            EXPECT_EQ(FilesIn(dir.Path()), files) << "no temporary file left";
        }
    }
}

TEST_F(ChartTest, APictureIsSavedThroughALinkUnderTheUsersUmask)
{
    TempDir dir;
    Fill({Item("a", 100)}, CHART_ONE_SERIES);
    m_Chart->Redraw();
    const std::string target = dir.File("target.png");
    std::ofstream(target, std::ios::binary) << "old picture";
    // Mode 0640 differs from the 0600 that a file newly created under the mask 077 would get, so a
    // lost mode shows.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The link's target is relative and is resolved from the link's own folder, not from the
    // current directory.
    ASSERT_EQ(::symlink("target.png", dir.File("link.png").c_str()), 0);
    const mode_t previous = ::umask(077); // as the program narrows it for its own files
    const bool throughLink = m_Chart->SaveToFile(wxString::FromUTF8(dir.File("link.png").c_str()));
    const bool fresh = m_Chart->SaveToFile(wxString::FromUTF8(dir.File("new.png").c_str()));
    ::umask(previous);
    // The results are checked only after the mask is restored, since a failed ASSERT leaves the
    // test at once and would carry the narrow mask into later tests.
    ASSERT_TRUE(throughLink);
    ASSERT_TRUE(fresh);
    struct stat info = {};
    // lstat describes the link itself, where stat would follow it; a save that replaced the link
    // with a regular file is caught here.
    ASSERT_EQ(::lstat(dir.File("link.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    const auto bytes = FileBytes(target);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[1], 'P'); // a PNG now
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat(dir.File("new.png").c_str(), &info), 0);
    // The new file follows the mask from the program's start and not the 077 in force during the
    // save: a starting mask of 022 gives 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~kStartUmask);
    // The target, the link and the new picture, with no temporary file beside them.
    EXPECT_EQ(FilesIn(dir.Path()), 3u);
}

TEST(ChartTitleTest, ALineWiderThanTheAreaBreaksAtSpaces)
{
    wxBitmap bitmap(400, 300, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    wxCoord w = 0, h = 0;
    // The text is measured in the normal font, so the widths and heights expected below hold only
    // while the title is drawn in that font too.
    dc.GetTextExtent("Wide first line", &w, &h);
    CChartTitle title;
    title.SetText("Wide first line");
    struct Case
    {
        int right; // of the area; the text gets 16 pixels less
        int lines;
    } cases[] = {{w + 16, 1}, {w + 15, 2}, {20, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.right);
        // Draw moves these corners in place, so each case starts with fresh ones.
        wxPoint topLeft(0, 0), bottomRight(c.right, 299);
        EXPECT_TRUE(title.Draw(dc, topLeft, bottomRight));
        // At w + 16 the text has exactly its own width and stays whole; one pixel less breaks it
        // in two. At 20 just 4 pixels remain, and each of the three words gets its own line even
        // though it does not fit.
        EXPECT_EQ(topLeft.y, 16 + c.lines * h);
    }
}

TEST(ChartTitleTest, CentredLinesTakeTheirBandOffTheTop)
{
    wxBitmap bitmap(400, 300, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    CChartTitle title;
    wxCoord w = 0, h = 0;
    dc.SetFont(*wxNORMAL_FONT);
    dc.GetTextExtent("Wide first line", &w, &h);
    struct Case
    {
        const char* text;
        int lines;
    } cases[] = {{"Wide first line\nsecond", 2}, {"Wide first line\nsecond\n", 2}, {"", 0}, {"one", 1}};
    // A trailing newline adds no third line, and an empty title has no lines but still moves the
    // top by 16 pixels.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that the bitmap finally holds the last title alone.
        dc.Clear();
        title.SetText(c.text);
        wxPoint topLeft(0, 0), bottomRight(399, 299);
        EXPECT_TRUE(title.Draw(dc, topLeft, bottomRight));
        EXPECT_EQ(topLeft.y, 16 + c.lines * h);
        // The title takes its space from the top; the other corner must stay where it was.
        EXPECT_EQ(bottomRight, wxPoint(399, 299));
    }
    // The bitmap has to be released from the DC before it is converted.
    dc.SelectObject(wxNullBitmap);
    // The last draw ("one") is centred: as much white on its left as on its right.
    const wxImage image = bitmap.ConvertToImage();
    int left = 400, right = 0;
    for (int y = 0; y < 40; ++y)
    {
        for (int x = 0; x < 400; ++x)
        {
            if (image.GetRed(x, y) < 128)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // 399 - right is the margin on the right. Text from column 190 to 210 leaves 190 and 189; the
    // 3 pixels allow for rounding and the blank edges of the letters.
    EXPECT_NEAR(left, 399 - right, 3);
}
