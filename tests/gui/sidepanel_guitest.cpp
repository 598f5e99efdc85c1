#include "gui/sidepanel.h"

#include "tests/support/keyboard.h"
#include "tests/support/window_manager.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <vector>

namespace
{
// A side panel much lower than its one box of controls, as a page's parameters are at the window's
// default size: a text field, choices and a check box, in the order Tab visits them.
class SidePanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "side panel");
        m_panel = MakeSidePanel(m_frame, "panel");
        auto* box = new wxStaticBoxSizer(wxVERTICAL, m_panel, "box");
        wxWindow* owner = box->GetStaticBox();
        m_controls.push_back(new wxTextCtrl(owner, wxID_ANY, "first"));
        const wxString items[] = {"one", "two"};
        for (int i = 0; i < 6; ++i)
            m_controls.push_back(new wxChoice(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, items));
        m_controls.push_back(new wxCheckBox(owner, wxID_ANY, "last"));
        for (wxWindow* control : m_controls)
            box->Add(control, 0, wxEXPAND | wxALL, 4);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(box, 0, wxEXPAND);
        m_panel->SetSizer(sizer);
        RefitSidePanel(sizer);
        m_frame->SetClientSize(wxSize(220, 120));
        m_frame->Show();
        ASSERT_TRUE(WaitUntil([this] { return m_panel->IsShownOnScreen(); }));
        Settle();
        ASSERT_LT(m_panel->GetClientSize().y * 2, m_panel->GetVirtualSize().y) << "the panel must scroll";
    }
    void TearDown() override { m_frame->Destroy(); }

    // Whether `control` lies whole inside what the panel shows.
    bool InView(const wxWindow* control) const
    {
        const wxRect shown(m_panel->ClientToScreen(wxPoint(0, 0)), m_panel->GetClientSize());
        return shown.Contains(control->GetScreenRect());
    }

    wxFrame* m_frame = nullptr;
    wxScrolledWindow* m_panel = nullptr;
    std::vector<wxWindow*> m_controls;
};

// Keys go where the focus is only on a display of its own under the window manager.
class SidePanelUnderWindowManager : public SidePanelTest
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_WINDOW_MANAGER();
        SidePanelTest::SetUp();
    }
    void TearDown() override
    {
        if (m_frame) // not set up when skipped
            SidePanelTest::TearDown();
    }
};
} // namespace

// A choice takes the focus in an inner widget of its own, which the toolkit does not report: the panel
// must scroll it into view all the same, down from the top and up from the bottom.
TEST_F(SidePanelTest, AFocusedControlIsScrolledIntoView)
{
    const size_t order[] = {6, 3, 7, 0, 1, 5, 2};
    for (size_t index : order)
    {
        m_controls[index]->SetFocus();
        Settle();
        EXPECT_TRUE(InView(m_controls[index])) << "control " << index;
    }
}

TEST_F(SidePanelUnderWindowManager, TabAndShiftTabScrollEachControlIntoView)
{
    ASSERT_TRUE(WaitForKeyboard(m_controls.front()));
    for (size_t index = 1; index < m_controls.size(); ++index)
    {
        PressKey(WXK_TAB);
        EXPECT_TRUE(InView(m_controls[index])) << "Tab to control " << index;
    }
    for (size_t index = m_controls.size() - 1; index-- > 0;)
    {
        PressKey(WXK_TAB, wxMOD_SHIFT);
        EXPECT_TRUE(InView(m_controls[index])) << "Shift+Tab to control " << index;
    }
}
