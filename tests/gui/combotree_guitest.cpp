// The tree popup of the account and article pickers, over the default database.
#include "gui/combotree.h"
#include "gui/trees_gui.h"
#include "tests/support/tree_fixture.h"

#include <wx/combo.h>
#include <wx/panel.h>

namespace
{
// Hosts a CComboTree as the popup of a read-only combo and records the combo's wxEVT_COMBOBOX
// events. One handler fills the three vectors together, so the same index in each describes the
// same event.
class ComboTreeTest : public TreeDbTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the combo takes m_frame as its parent.
        TreeDbTest::SetUp();
        m_combo = new wxComboCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                                  wxCB_READONLY);
        m_tree = new CComboTree;
        // The combo owns the popup control from here on, so the fixture never deletes m_tree.
        m_combo->SetPopupControl(m_tree);
        m_combo->Bind(wxEVT_COMBOBOX,
                      [this](wxCommandEvent& event)
                      {
                          m_events.push_back(event.GetId());
                          m_eventObjects.push_back(event.GetEventObject());
                          // Read inside the handler, so a test sees the UID an owner would get
                          // while handling the event, not one settled later.
                          m_pickedIds.push_back(m_tree->GetSelectedId());
                      });
    }

    // Double click or Enter on the entry `uid`, as the tree reports it.
    void Activate(int uid)
    {
        // A failed assertion leaves only this helper, and the calling test goes on. The entry is
        // selected first because a hand-made event does not move the selection by itself.
        const wxTreeItemId item = m_tree->FindById(uid);
        ASSERT_TRUE(item.IsOk());
        m_tree->SelectItem(item);
        wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, m_tree, item);
        // ProcessEvent runs the handlers before it returns.
        m_tree->GetEventHandler()->ProcessEvent(event);
    }

    wxComboCtrl* m_combo = nullptr;
    CComboTree* m_tree = nullptr;
    std::vector<int> m_events;
    std::vector<wxObject*> m_eventObjects;
    std::vector<int> m_pickedIds;
};

// The UID stored with `item`, or -12345 when the item carries no CTreeData, so that a missing
// record shows up as a number these tests never look for.
int ItemUid(const CComboTree* tree, const wxTreeItemId& item)
{
    const auto* data = dynamic_cast<const CTreeData*>(tree->GetItemData(item));
    return data ? data->UID : -12345;
}
} // namespace

TEST_F(ComboTreeTest, NeverPopulatedTreeSelectsNothing)
{
    EXPECT_TRUE(m_tree->m_allowGroups);
    // False only because the tree is empty: once populated, even an unknown UID gives true.
    EXPECT_FALSE(m_tree->SelectById(1));
    EXPECT_EQ(m_tree->GetSelectedId(), 0);
    // UID 0 belongs to the root, which does not exist before the first Populate.
    EXPECT_FALSE(m_tree->FindById(0).IsOk());
    EXPECT_TRUE(m_tree->GetStringValue().empty());
}

TEST_F(ComboTreeTest, PopulateFillsTreeAndClearsTheChoice)
{
    m_tree->Populate(COMBOTREE_ACCOUNTS, 0, false, false);
    // Without a choice made here, the second Populate would have nothing to clear and the checks
    // below would prove nothing.
    ASSERT_TRUE(m_tree->SelectById(2));
    m_tree->Populate(COMBOTREE_ACCOUNTS, 0, false, false);
    EXPECT_EQ(m_tree->GetItemText(m_tree->GetRootItem()), wxString(L"Все счета"));
    EXPECT_TRUE(m_tree->IsExpanded(m_tree->GetRootItem()));
    // False counts the direct children only, not the entries below them.
    EXPECT_EQ(m_tree->GetChildrenCount(m_tree->GetRootItem(), false), 2u);
    EXPECT_EQ(m_tree->GetSelectedId(), 0);
    EXPECT_TRUE(m_combo->GetValue().empty());
    EXPECT_TRUE(m_tree->GetStringValue().empty());

    // An unknown kind keeps the entries.
    m_tree->Populate(7, 0, false, false);
    EXPECT_EQ(m_tree->GetChildrenCount(m_tree->GetRootItem(), false), 2u);
}

TEST_F(ComboTreeTest, FindByIdWalksEveryEntryInPreOrder)
{
    m_tree->Populate(COMBOTREE_BILLS, 0, false, false);
    int entries = 0;
    for (wxTreeItemId item = m_tree->GetRootItem(); item.IsOk(); item = m_tree->GetNextItem(item))
    {
        ++entries;
        // Two entries sharing a UID would fail here, as FindById can return just one item for it.
        EXPECT_EQ(m_tree->FindById(ItemUid(m_tree, item)), item);
    }
    // The walk starts at the root, which is the 1 in 1 + 10 + 32 = 43.
    EXPECT_EQ(entries, 1 + 10 + 32);
    EXPECT_FALSE(m_tree->FindById(999).IsOk());
}

TEST_F(ComboTreeTest, SelectByIdShowsTheEntryAndUnknownUidSelectsNothing)
{
    m_tree->Populate(COMBOTREE_ACCOUNTS, 0, false, false);
    ASSERT_TRUE(m_tree->SelectById(1));
    EXPECT_EQ(m_tree->GetSelectedId(), 1);
    EXPECT_EQ(m_combo->GetValue(), wxString(L"Кошелёк"));
    EXPECT_EQ(m_tree->GetStringValue(), wxString(L"Кошелёк"));

    // The result is true although nothing was found, so a caller cannot use it to test whether a
    // UID exists. The choice moves from 1 to 0.
    EXPECT_TRUE(m_tree->SelectById(999));
    EXPECT_EQ(m_tree->GetSelectedId(), 0);
    EXPECT_TRUE(m_combo->GetValue().empty());
    // Closing the popup must not bring back the old entry's text.
    EXPECT_TRUE(m_tree->GetStringValue().empty());
    // Selecting by code is silent: the combo's event is kept for picks made in the tree.
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ComboTreeTest, GroupPickIsRefusedWhereGroupsAreNotAllowed)
{
    m_tree->Populate(COMBOTREE_BILLS, 0, false, true);
    m_tree->m_allowGroups = false;
    const TBill* group = BillNamed(L"Питание");
    ASSERT_NE(group, nullptr);
    Activate(group->UID);
    EXPECT_TRUE(m_events.empty());
    // The refused group is still the chosen entry: an owner that refuses groups checks the UID.
    EXPECT_EQ(m_tree->GetSelectedId(), group->UID);
    EXPECT_EQ(m_tree->GetStringValue(), group->NAME);
    // The root counts as a group too, so activating it is refused in the same way.
    Activate(0);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ComboTreeTest, AccountPickSendsOneEventFromTheCombo)
{
    // The frame has to be on screen for the popup to open. The rounds of wxYield let pending
    // window events run, first for opening the popup and then for closing it after the pick.
    ShowFrame();
    m_tree->Populate(COMBOTREE_ACCOUNTS, 0, false, true);
    m_tree->m_allowGroups = false;
    m_combo->Popup();
    for (int i = 0; i < 20; ++i)
        wxYield();
    Activate(2);
    for (int i = 0; i < 20; ++i)
        wxYield();
    // An assertion rather than an expectation, because index 0 of the vectors is read below.
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0], m_combo->GetId());
    // The event names the combo, not the tree inside the popup, so an owner can bind to the combo
    // alone.
    EXPECT_EQ(m_eventObjects[0], m_combo);
    EXPECT_EQ(m_pickedIds[0], 2);
    EXPECT_FALSE(m_combo->IsPopupShown());
    EXPECT_EQ(m_combo->GetValue(), wxString(L"Банковский счёт"));
}

TEST_F(ComboTreeTest, RootPickWhereGroupsAreAllowedGivesZero)
{
    m_tree->Populate(COMBOTREE_ACCOUNTS, 0, false, false);
    Activate(0);
    ASSERT_EQ(m_events.size(), 1u);
    // The root's 0 is also what GetSelectedId gives with no choice. The event and the text tell
    // them apart: after Populate alone the text is empty.
    EXPECT_EQ(m_pickedIds[0], 0);
    EXPECT_EQ(m_tree->GetStringValue(), wxString(L"Все счета"));
}

TEST_F(ComboTreeTest, SelectingAGroupOpensOrClosesItAndTheRootStaysOpen)
{
    m_tree->Populate(COMBOTREE_BILLS, 0, false, false);
    const TBill* group = BillNamed(L"Связь");
    ASSERT_NE(group, nullptr);
    const wxTreeItemId item = m_tree->FindById(group->UID);
    ASSERT_FALSE(m_tree->IsExpanded(item));
    // Each new selection of a group flips it: closed to open here, then open to closed below. The
    // root is selected in between so that the selection really changes the second time.
    m_tree->SelectById(group->UID);
    EXPECT_TRUE(m_tree->IsExpanded(item));
    m_tree->SelectById(0);
    m_tree->SelectById(group->UID);
    EXPECT_FALSE(m_tree->IsExpanded(item));

    m_tree->SelectById(0);
    m_tree->SelectById(0);
    // Neither selecting the root repeatedly nor collapsing it directly leaves it closed.
    m_tree->Collapse(m_tree->GetRootItem());
    EXPECT_TRUE(m_tree->IsExpanded(m_tree->GetRootItem()));
}

// A popup wider than a narrow combo: every entry shows whole, with its group opened or not (the journal's
// filter at the default window size showed "Группа" for "Группа счетов 1").
TEST_F(ComboTreeTest, ThePopupIsAsWideAsItsWidestEntry)
{
    auto* panel = new wxPanel(m_frame); // a frame's only child would fill it
    auto* combo =
        new wxComboCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, -1), wxCB_READONLY);
    auto* tree = new CComboTree;
    combo->SetPopupControl(tree);
    m_frame->Show();
    for (int kind : {COMBOTREE_ACCOUNTS, COMBOTREE_BILLS})
    {
        SCOPED_TRACE(kind);
        tree->Populate(kind, 0, false, false);
        combo->ShowPopup();
        wxYield();
        // Expanded only after the popup has its width, so entries that were hidden in closed
        // groups must already have been measured.
        tree->ExpandAll();
        wxYield();
        int checked = 0;
        for (wxTreeItemId item = tree->GetRootItem(); item.IsOk(); item = tree->GetNextItem(item))
        {
            wxRect text;
            // True asks for the label's rectangle alone, so its right edge is where the text ends.
            ASSERT_TRUE(tree->GetBoundingRect(item, text, true)) << tree->GetItemText(item);
            EXPECT_LE(text.GetRight(), tree->GetClientSize().x) << tree->GetItemText(item);
            ++checked;
        }
        // Guards against a loop that passes by visiting nothing: the account tree has a root and
        // two children.
        EXPECT_GE(checked, 3);
        EXPECT_EQ(combo->GetSize().x, 60);
        // Closed before the next kind, so that ShowPopup opens it anew for the other entries.
        combo->Dismiss();
        wxYield();
    }
}
