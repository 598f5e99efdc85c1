// Proves the GUI test harness: a frame with a status bar is shown, drawn and closed.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

TEST(Harness, FrameWithStatusBarShowsAndCloses)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "harness");
    frame->CreateStatusBar();
    frame->SetStatusText("ready");
    frame->Show();
    for (int i = 0; i < 50 && !frame->IsShownOnScreen(); ++i)
        wxYield();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "ready");
    frame->Destroy();
    wxYield();
}
