// The account and article tree fillers on a real tree control.
#include "gui/trees_gui.h"
#include "tests/support/facade_fixture.h"

#include <wx/frame.h>
#include <wx/imaglist.h>

namespace
{
// The tree as an outline: one line per entry, two blanks of indent per level, the entry's text.
void Outline(wxTreeCtrl* tree, const wxTreeItemId& item, int depth, wxString& out)
{
    // The parent's line goes out before its children's, so the text reads like the tree from top
    // to bottom. The root has depth 0 and no indent; an entry at depth 2 gets four blanks.
    out += wxString(L' ', 2 * depth) + tree->GetItemText(item) + L"\n";
    wxTreeItemIdValue cookie;
    // The cookie is filled by GetFirstChild but not used again, since the walk goes on through
    // GetNextSibling.
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextSibling(child))
        Outline(tree, child, depth + 1, out);
}

// The top-level entries below the root.
std::vector<wxString> TopLevel(wxTreeCtrl* tree)
{
    std::vector<wxString> names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(tree->GetRootItem(), cookie); child.IsOk();
         child = tree->GetNextSibling(child))
        names.push_back(tree->GetItemText(child));
    return names;
}

// Calls fn for the item itself and then for its whole subtree, parents first. fn is passed by
// value at each level, so a caller that counts or collects must keep its state outside, as the
// lambdas below do by capturing by reference.
template <class Fn> void ForEachItem(wxTreeCtrl* tree, const wxTreeItemId& item, Fn fn)
{
    fn(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextSibling(child))
        ForEachItem(tree, child, fn);
}

int Uid(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    // The cast gives null both for an entry without data and for data of another type; either case
    // ends in the marker -99999 instead of a crash.
    const auto* data = dynamic_cast<CTreeData*>(tree->GetItemData(item));
    return data != nullptr ? data->UID : -99999;
}
} // namespace

class TreesTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the tree lives entirely within
        // its lifetime.
        FacadeTest::SetUp();
        m_Frame = new wxFrame(nullptr, wxID_ANY, L"trees");
        m_Tree = new wxTreeCtrl(m_Frame, wxID_ANY);
        auto* images = new wxImageList(16, 16, true);
        // Three images, because the entries refer to the indices 0, 1 and 2.
        for (int i = 0; i < 3; ++i)
            images->Add(wxBitmap(16, 16));
        // AssignImageList hands the list to the tree, which deletes it; SetImageList would leave
        // that to the fixture.
        m_Tree->AssignImageList(images);
    }
    void TearDown() override
    {
        // The tree is a child of the frame and goes with it, so it must not be deleted separately.
        m_Frame->Destroy();
        FacadeTest::TearDown();
    }

    // Refills the fixture's one tree and returns all of it as text. Tests call this several times
    // in a row, so entries left over from an earlier fill would show up as a mismatch.
    wxString BillOutline(int mask, bool groupsOnly = false, bool enabledOnly = false)
    {
        InitBillTree(m_Tree, mask, groupsOnly, enabledOnly);
        wxString out;
        Outline(m_Tree, m_Tree->GetRootItem(), 0, out);
        return out;
    }

    wxFrame* m_Frame = nullptr;
    wxTreeCtrl* m_Tree = nullptr;
};

TEST_F(TreesTest, AnEmptyDatabaseGivesTheRootAlone)
{
    InitAccountTree(m_Tree, 0, false, false);
    EXPECT_EQ(m_Tree->GetCount(), 1u);
    EXPECT_EQ(Uid(m_Tree, m_Tree->GetRootItem()), 0);
    EXPECT_EQ(m_Tree->GetItemText(m_Tree->GetRootItem()), GetRootAccount()->NAME);
    // A mask of 0 asks for no bits, and still nothing but the root's own line comes out.
    EXPECT_EQ(BillOutline(0), GetRootBill()->NAME + L"\n");
}

TEST_F(TreesTest, ExpenseArticlesOfTheDefaultDatabase)
{
    ASSERT_TRUE(CreateDefaultData());
    InitBillTree(m_Tree, BILL_EXPENSE, false, false);
    const std::vector<wxString> expected = {
        L"Гигиена и здоровье",
        L"Должники и кредиторы",
        L"Коммунальные услуги",
        L"Одежда и обувь",
        L"Отдых и развлечения",
        L"Питание",
        L"Связь",
        L"Транспорт",
        L"Хозяйственные"}; // "Работа" holds only the income article and goes
    // Whole vectors are compared, so the alphabetical order of the groups is checked along with
    // their names.
    EXPECT_EQ(TopLevel(m_Tree), expected);
    // The root, the nine groups above and 31 articles make 41 entries.
    EXPECT_EQ(m_Tree->GetCount(), 1u + 9u + 31u);
}

TEST_F(TreesTest, DebtArticlesAlone)
{
    ASSERT_TRUE(CreateDefaultData());
    EXPECT_EQ(BillOutline(BILL_CREDIT),
              GetRootBill()->NAME + L"\n  Должники и кредиторы\n    Должник\n    Кредитор\n");
}

TEST_F(TreesTest, GroupsOnlyListsEveryGroupAndNoArticle)
{
    ASSERT_TRUE(CreateDefaultData());
    TBill* empty = AddBill(L"Пустая", 0, 0, true);
    // The third argument is the parent's UID, 0 being the root; this group sits inside the other
    // new one, and neither holds an article.
    AddBill(L"Вложенная", 0, empty->UID, true);
    InitBillTree(m_Tree, BILL_CREDIT, true, false);
    // Nine groups with expense articles, "Работа" and the two added here make twelve. The credit
    // mask does not narrow the list when groups alone are asked for.
    EXPECT_EQ(m_Tree->GetCount(), 1u + 12u);
    // The root has UID 0 and groups lie below it, so a positive UID would betray an article.
    ForEachItem(m_Tree, m_Tree->GetRootItem(),
                [&](const wxTreeItemId& item) { EXPECT_LE(Uid(m_Tree, item), 0); });
    // Without groupsOnly the empty groups go, nested ones included.
    EXPECT_EQ(BillOutline(0).Find(L"Пустая"), wxNOT_FOUND);
}

TEST_F(TreesTest, AnArticleNeedsEveryBitOfTheMask)
{
    TBill* group = AddBill(L"Группа", 0, 0, true);
    AddBill(L"Расход", BILL_EXPENSE, group->UID);
    // This article carries all three bits and passes each mask below. "Расход" lacks the income
    // bit, so the mask of income and expense drops it although one bit matches.
    AddBill(L"Долг", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE, group->UID);
    const wxString root = GetRootBill()->NAME;
    EXPECT_EQ(BillOutline(BILL_INCOME | BILL_EXPENSE), root + L"\n  Группа\n    Долг\n");
    EXPECT_EQ(BillOutline(BILL_CREDIT | BILL_INCOME | BILL_EXPENSE), root + L"\n  Группа\n    Долг\n");
    // "Долг" was added last but is expected first: siblings come sorted by name.
    EXPECT_EQ(BillOutline(0), root + L"\n  Группа\n    Долг\n    Расход\n");
}

TEST_F(TreesTest, DisabledArticlesGoAtEveryLevel)
{
    TBill* group = AddBill(L"Группа", 0, 0, true);
    TBill* off = AddBill(L"Выключена", BILL_EXPENSE, group->UID);
    AddBill(L"Включена", BILL_EXPENSE, group->UID);
    off->ENABLE = false;
    ASSERT_TRUE(UpdateBill(off));
    EXPECT_EQ(BillOutline(0, false, true), GetRootBill()->NAME + L"\n  Группа\n    Включена\n");
    group->ENABLE = false;
    ASSERT_TRUE(UpdateBill(group));
    // The enabled article inside goes together with its disabled group, which leaves the root
    // alone.
    EXPECT_EQ(BillOutline(0, false, true), GetRootBill()->NAME + L"\n");
}

TEST_F(TreesTest, AccountTreeFiltersDisabledRowsBelowTheRootOnly)
{
    TAccount* bank = AddAccountGroup(L"Банк");
    AddAccountGroup(L"Пустая");
    TAccount* inside = AddAccount(L"Старая карта", bank->UID);
    inside->ENABLE = false;
    ASSERT_TRUE(UpdateAccount(inside));
    TAccount* top = AddAccount(L"Закрытый");
    top->ENABLE = false;
    ASSERT_TRUE(UpdateAccount(top));
    AddAccount(L"Наличные");

    // With enabledOnly set, the disabled top-level account goes, the disabled one inside "Банк"
    // stays, and so does the empty group, unlike in the article tree. Both groups stand before
    // "Наличные", which by name would fall between them.
    InitAccountTree(m_Tree, 0, false, true);
    wxString out;
    Outline(m_Tree, m_Tree->GetRootItem(), 0, out);
    EXPECT_EQ(out, GetRootAccount()->NAME + L"\n  Банк\n    Старая карта\n  Пустая\n  Наличные\n");

    InitAccountTree(m_Tree, 0, true, false);
    out.clear();
    Outline(m_Tree, m_Tree->GetRootItem(), 0, out);
    EXPECT_EQ(out, GetRootAccount()->NAME + L"\n  Банк\n  Пустая\n");
}

TEST_F(TreesTest, EveryEntryCarriesItsRecordAndImages)
{
    ASSERT_TRUE(CreateDefaultData());
    InitBillTree(m_Tree, 0, false, false);
    int entries = 0;
    ForEachItem(m_Tree, m_Tree->GetRootItem(),
                [&](const wxTreeItemId& item)
                {
                    ++entries;
                    const int uid = Uid(m_Tree, item);
                    const TBill* bill = FindBill(uid);
                    // A failed ASSERT returns from the lambda, not from the test: the null record
                    // is not read, and the walk continues with the next entry.
                    ASSERT_NE(bill, nullptr) << uid;
                    EXPECT_EQ(m_Tree->GetItemText(item), bill->NAME);
                    const bool group = uid <= 0;
                    EXPECT_EQ(m_Tree->GetItemImage(item, wxTreeItemIcon_Normal), group ? 1 : 0);
                    EXPECT_EQ(m_Tree->GetItemImage(item, wxTreeItemIcon_Selected), group ? 1 : 0);
                    // Groups show image 1 closed and 2 expanded. Articles use image 0 and set no
                    // expanded image, which the tree reports as -1.
                    EXPECT_EQ(m_Tree->GetItemImage(item, wxTreeItemIcon_Expanded), group ? 2 : -1);
                    EXPECT_EQ(m_Tree->GetItemImage(item, wxTreeItemIcon_SelectedExpanded), group ? 2 : -1);
                });
    // The walk counts the root as well, so the two numbers agree only if GetBillCount includes it.
    EXPECT_EQ(entries, GetBillCount());
}
