#include "gui/columnwidths.h"

#include "core/options.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

namespace
{
// A report list of one column with a short heading, so that only the stored width decides.
class ColumnWidthsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        COptions::ResetToDefaults();
        m_frame = new wxFrame(nullptr, wxID_ANY, "columns");
        m_list = new wxListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(600, 200), wxLC_REPORT);
        m_list->AppendColumn("N");
    }
    void TearDown() override
    {
        m_frame->Destroy();
        COptions::ResetToDefaults();
    }

    wxFrame* m_frame = nullptr;
    wxListCtrl* m_list = nullptr;
    const int m_option = OPT_PAGE_ACCOUNT_COLUMN_NAME; // 180 pixels by default
};
} // namespace

// The default widths were made for the standard font of 10 points: a larger font widens a column that
// still has its default as much, and saving that width keeps the default stored, so that the same column
// is right again at another font.
TEST_F(ColumnWidthsTest, ADefaultWidthGrowsWithALargerFontAndStaysTheDefault)
{
    ASSERT_EQ(COptions::GetDefault(m_option), "180");
    const struct
    {
        double points;
        int shown;
    } cases[] = {{10, 180}, {8, 180}, {14, 252}, {20, 360}, {11, 198}};
    for (const auto& c : cases)
    {
        m_list->SetFont(wxFont(wxFontInfo(c.points)));
        LoadColumnWidth(m_list, 0, m_option);
        EXPECT_EQ(m_list->GetColumnWidth(0), c.shown) << c.points << " points";
        SaveColumnWidth(m_list, 0, m_option);
        EXPECT_TRUE(COptions::HoldsDefault(m_option)) << c.points << " points";
    }
}

TEST_F(ColumnWidthsTest, AWidthTheUserSetStaysAsSetAtAnyFont)
{
    m_list->SetFont(wxFont(wxFontInfo(14)));
    LoadColumnWidth(m_list, 0, m_option);
    m_list->SetColumnWidth(0, 200); // dragged narrower than the grown default
    SaveColumnWidth(m_list, 0, m_option);
    EXPECT_EQ(COptions::GetInt(m_option), 200);
    for (double points : {10.0, 14.0, 20.0})
    {
        m_list->SetFont(wxFont(wxFontInfo(points)));
        LoadColumnWidth(m_list, 0, m_option);
        EXPECT_EQ(m_list->GetColumnWidth(0), 200) << points << " points";
    }
}
