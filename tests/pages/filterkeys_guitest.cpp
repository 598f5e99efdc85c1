// The account pickers of the journal's filter bar and of the analysis page used from the keyboard: Tab
// reaches them, F4 opens the tree, the arrows move, Return picks, and Escape closes it without a pick.
#include "gui/combotree.h"
#include "pages/analyzepage.h"
#include "pages/page_jurnal.h"
#include "tests/support/jurnal_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/window_manager.h"

#include <wx/combo.h>
#include <wx/sizer.h>

#include <functional>

namespace
{
class FilterKeysUnderWindowManager : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_WINDOW_MANAGER();
        JurnalDbTest::SetUp();
    }
    void TearDown() override
    {
        if (m_frame) // not set up when skipped
            JurnalDbTest::TearDown();
    }

    // `page` alone in the shown frame, filled.
    template <class Page> Page* Show()
    {
        if (m_page)
            m_page->Destroy();
        auto* page = new Page(m_frame, wxID_ANY);
        m_page = page;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        m_frame->SetSizer(sizer, true);
        page->LoadLayout();
        ShowFrame();
        m_frame->Layout();
        page->RefreshData();
        return page;
    }

    wxWindow* m_page = nullptr;
};

TEST_F(FilterKeysUnderWindowManager, TheAccountPickerOfEachPageWorksFromTheKeyboard)
{
    AddAccount(L"Кошелёк");
    struct Case
    {
        const char* page;
        std::function<wxComboCtrl*()> show;
    };
    const Case cases[] = {
        {"journal", [this] { return Show<CPageJurnal>()->GetAccountCombo(); }},
        {"analysis", [this] { return Show<CPageAnalyze>()->GetAccountCombo(); }},
    };
    for (const Case& c : cases)
    {
        wxComboCtrl* combo = c.show();
        auto* tree = static_cast<CComboTree*>(combo->GetPopupControl());
        ASSERT_TRUE(WaitForKeyboard(combo)) << c.page;
        combo->GetParent()->SetFocus();
        bool reached = false;
        for (int i = 0; i < 12 && !reached; ++i)
        {
            PressKey(WXK_TAB);
            reached = FocusIn(combo);
        }
        EXPECT_TRUE(reached) << c.page;

        PressKey(WXK_F4);
        EXPECT_TRUE(combo->IsPopupShown()) << c.page;
        PressKey(WXK_DOWN);
        const int moved = tree->GetSelectedId();
        const wxString movedText = tree->GetItemText(tree->GetSelection());
        PressKey(WXK_RETURN);
        EXPECT_FALSE(combo->IsPopupShown()) << c.page;
        EXPECT_GT(moved, 0) << c.page;
        EXPECT_EQ(tree->GetSelectedId(), moved) << c.page;
        EXPECT_EQ(combo->GetValue(), movedText) << c.page;

        // Moved to the next entry and closed with Escape: the pick stands.
        PressKey(WXK_SPACE);
        EXPECT_TRUE(combo->IsPopupShown()) << c.page;
        PressKey(WXK_DOWN);
        PressKey(WXK_ESCAPE);
        EXPECT_FALSE(combo->IsPopupShown()) << c.page;
        EXPECT_EQ(tree->GetSelectedId(), moved) << c.page;
        EXPECT_EQ(combo->GetValue(), movedText) << c.page;
    }
}
} // namespace
