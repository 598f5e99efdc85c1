/*
 * Checks which status bar ShowStatusText writes to. The search goes up from the given window
 * through its parents, past a dialog to the frame that owns it, and the text lands in field 0.
 * With no such frame the application's top window is used, and without a status bar the text is
 * dropped.
 */
#include "gui/statustext.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

namespace
{
// A frame with a status bar, made the application's top window, and a dialog that belongs to it.
class StatusTextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "main");
        // Two fields, so that a test can see the second one stay untouched.
        m_frame->CreateStatusBar(2);
        m_panel = new wxPanel(m_frame);
        m_dialog = new wxDialog(m_frame, wxID_ANY, "dialog");
        m_button = new wxPanel(m_dialog);
        wxTheApp->SetTopWindow(m_frame);
    }
    void TearDown() override
    {
        // The application must not keep pointing at a frame about to be destroyed.
        wxTheApp->SetTopWindow(nullptr);
        m_dialog->Destroy();
        m_frame->Destroy();
    }
    wxString Field(int n) const { return m_frame->GetStatusBar()->GetStatusText(n); }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    wxDialog* m_dialog = nullptr;
    wxPanel* m_button = nullptr;
};
} // namespace

TEST_F(StatusTextTest, ReachesTheOutermostFramesFirstField)
{
    ShowStatusText(m_panel, L"Всего валют: 3");
    EXPECT_EQ(Field(0), wxString(L"Всего валют: 3"));
    EXPECT_EQ(Field(1), "");

    ShowStatusText(m_button, "from a dialog"); // dialogs are children of the main window
    EXPECT_EQ(Field(0), "from a dialog");

    ShowStatusText(m_frame, "");
    EXPECT_EQ(Field(0), "");
}

TEST_F(StatusTextTest, WithoutAnAncestorFrameUsesTheTopWindow)
{
    ShowStatusText(nullptr, "no window");
    EXPECT_EQ(Field(0), "no window");

    wxDialog* orphan = new wxDialog(nullptr, wxID_ANY, "orphan");
    ShowStatusText(orphan, "orphan dialog");
    EXPECT_EQ(Field(0), "orphan dialog");
    orphan->Destroy();
}

TEST_F(StatusTextTest, NothingHappensWithoutAStatusBar)
{
    wxFrame* bare = new wxFrame(nullptr, wxID_ANY, "bare");
    wxPanel* child = new wxPanel(bare);
    // Made the top window as well, so that the fallback for a null window finds no status bar
    // either. The fixture's frame still has one, and it must stay empty.
    wxTheApp->SetTopWindow(bare);
    ShowStatusText(child, "lost");
    ShowStatusText(nullptr, "lost");
    EXPECT_EQ(Field(0), "");
    bare->Destroy();
}
