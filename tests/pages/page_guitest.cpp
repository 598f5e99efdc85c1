// The page base: its operations do nothing and touch no setting.
#include "core/options.h"
#include "pages/page.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(PageBase, DoesNothingAndLeavesTheSettingsAlone)
{
    // Starts from the defaults, because the values are compared with GetDefault at the end.
    COptions::ResetToDefaults();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pages");
    auto* page = new CPage(frame, 4711);
    EXPECT_EQ(page->GetId(), 4711);
    EXPECT_EQ(page->GetName(), "panel");
    EXPECT_TRUE(page->HasFlag(wxTAB_TRAVERSAL));
    EXPECT_TRUE(page->GetChildren().empty());

    wxArrayString before;
    // Options are numbered from 1, so option i is stored at i - 1. An option without a key gets an
    // empty entry to keep that offset.
    for (int i = 1; i < OPT_COUNT; ++i)
        before.Add(COptions::GetKey(i).empty() ? wxString() : COptions::GetDefault(i));
    page->RefreshData();
    page->RefreshView();
    page->ReleaseData();
    EXPECT_TRUE(page->LoadLayout());
    EXPECT_TRUE(page->SaveLayout());
    for (int i = 1; i < OPT_COUNT; ++i)
    {
        if (COptions::GetKey(i).empty())
            continue;
        // Defaults are texts, so an integer option is formatted as decimal before the comparison.
        const wxString now = COptions::GetType(i) == OPT_TYPE_INT
                                 ? wxString::Format("%d", COptions::GetInt(i))
                                 : COptions::GetString(i);
        EXPECT_EQ(now, before[i - 1]) << COptions::GetKey(i);
    }
    EXPECT_TRUE(page->GetChildren().empty());
    // Takes the page, its child, with it.
    frame->Destroy();
}
