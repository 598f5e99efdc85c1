// The budget progress bars: colours and length from the execution text, and nothing drawn outside the
// cell however narrow the cell or large the value.
#include "datamodels/budgetprogress.h"

#include "datamodels/budget/budgetcalc.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace
{
const wxRect kCell(10, 5, 100, 30);

// Draws the bar of `text` into `rect` of a white 120 x 40 picture.
wxImage Draw(const wxString& text, const wxRect& rect = kCell)
{
    wxBitmap bitmap(120, 40, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CBudgetProgressRender::DrawBar(dc, rect, ParseExecText(text));
    }
    return bitmap.ConvertToImage();
}

enum Shade
{
    WHITE,
    GREEN_BACK, // c1..c2 of the green set
    GREEN_BAR,  // c3..c6
    RED_BACK,
    RED_BAR,
    OTHER
};

Shade ShadeAt(const wxImage& image, int x, int y)
{
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    if (r == 255 && g == 255 && b == 255)
        return WHITE;
    if (g == 255 && r >= 230 && r <= 245 && b == 234)
        return GREEN_BACK;
    if (g == 255 && r == b && r >= 155 && r <= 210)
        return GREEN_BAR;
    if (r == 255 && b == 234 && g >= 232 && g <= 245)
        return RED_BACK;
    if (r == 255 && g == b && g >= 155 && g <= 210)
        return RED_BAR;
    return OTHER;
}

// Every pixel outside `rect` is still white.
bool OnlyInside(const wxImage& image, const wxRect& rect)
{
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (!rect.Contains(x, y) && ShadeAt(image, x, y) != WHITE)
                return false;
        }
    }
    return true;
}

TEST(BudgetProgress, BarsFromTexts)
{
    struct Case
    {
        const char* text;
        Shade bar;    // at 80 % of the width, upper and lower half
        Shade behind; // at 90 % of the width
    };
    const Case cases[] = {
        {"85.0%", GREEN_BAR, GREEN_BACK},
        {"-85.0%", RED_BAR, RED_BACK},
        {"-120.0%", RED_BAR, RED_BAR}, // above the plan: the whole width
        {"100.0%", GREEN_BAR, GREEN_BAR},
        {"-214748364.7%", RED_BAR, RED_BAR},
        {"--50.0%", RED_BACK, RED_BACK}, // a negative share: no bar
        {"", WHITE, WHITE},
    };
    for (const Case& c : cases)
    {
        const wxImage image = Draw(c.text);
        EXPECT_EQ(ShadeAt(image, kCell.x + 80, kCell.y + 3), c.bar) << c.text;
        EXPECT_EQ(ShadeAt(image, kCell.x + 80, kCell.GetBottom() - 3), c.bar) << c.text;
        EXPECT_EQ(ShadeAt(image, kCell.x + 90, kCell.y + 15), c.behind) << c.text;
        EXPECT_TRUE(OnlyInside(image, kCell)) << c.text;
    }
    // 85 %: the bar ends at 85 of the 100 pixels.
    const wxImage image = Draw("85.0%");
    EXPECT_EQ(ShadeAt(image, kCell.x + 84, kCell.y + 10), GREEN_BAR);
    EXPECT_EQ(ShadeAt(image, kCell.x + 85, kCell.y + 10), GREEN_BACK);
}

TEST(BudgetProgress, NarrowCellsStayInside)
{
    for (const wxRect& rect : {wxRect(10, 5, 0, 30), wxRect(10, 5, 1, 30), wxRect(10, 5, 2, 1),
                               wxRect(10, 5, 50, 0), wxRect(10, 5, -3, 30)})
    {
        for (const char* text : {"-120.0%", "50.0%", "100.0%"})
            EXPECT_TRUE(OnlyInside(Draw(text, rect), rect)) << text << " width " << rect.width;
    }
}

TEST(BudgetProgress, RendererContract)
{
    auto* renderer = new CBudgetProgressRender;
    EXPECT_EQ(renderer->GetSize(), wxSize(-1, 30));
    EXPECT_EQ(renderer->GetMode(), wxDATAVIEW_CELL_INERT);
    EXPECT_EQ(renderer->GetVariantType(), "string");
    EXPECT_TRUE(renderer->SetValue(wxVariant("-85.0%")));
    wxVariant value("kept");
    EXPECT_TRUE(renderer->GetValue(value));
    EXPECT_EQ(value.GetString(), "kept");
    EXPECT_EQ(renderer->GetText(), "-85.0%");
    delete renderer;
}
} // namespace
