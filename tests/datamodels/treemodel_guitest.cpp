// The account and article tree models over the default database, with and without a view.
#include "datamodels/accountmodel.h"
#include "datamodels/billmodel.h"
#include "tests/support/tree_fixture.h"

#include <wx/dataview.h>

namespace
{
// Counts the model's notifications.
class CountingNotifier : public wxDataViewModelNotifier
{
public:
    // The comma operator counts the call and then returns true, which tells the model that the
    // notification was handled.
    bool ItemAdded(const wxDataViewItem&, const wxDataViewItem&) override { return ++added, true; }
    bool ItemDeleted(const wxDataViewItem&, const wxDataViewItem&) override { return ++deleted, true; }
    bool ItemChanged(const wxDataViewItem&) override { return ++changed, true; }
    bool ItemsAdded(const wxDataViewItem&, const wxDataViewItemArray&) override { return true; }
    bool ItemsDeleted(const wxDataViewItem&, const wxDataViewItemArray&) override { return true; }
    bool ItemsChanged(const wxDataViewItemArray&) override { return true; }
    // Shares one counter with Cleared, so a test can require with a single check that neither was
    // sent.
    bool ValueChanged(const wxDataViewItem&, unsigned int) override { return ++other, true; }
    bool Cleared() override { return ++other, true; }
    void Resort() override {}
    int added = 0, deleted = 0, changed = 0, other = 0;
};

class TreeModelTest : public TreeDbTest
{
protected:
    // A template, so that the account and article models can both be passed with their own types.
    template <class Model> static wxDataViewItemArray Children(const Model& model, const wxDataViewItem& item)
    {
        wxDataViewItemArray children;
        model.GetChildren(item, children);
        return children;
    }
    template <class Model> static wxArrayString Names(const Model& model, const wxDataViewItem& item)
    {
        wxArrayString names;
        for (const wxDataViewItem& child : Children(model, item))
            names.Add(model.GetName(child));
        return names;
    }
    // True needs both the wxBitmap type and a valid picture, so an empty bitmap counts as a flag
    // that is not set.
    static bool HasBitmap(const CTreeModel& model, const wxDataViewItem& item, unsigned int column)
    {
        wxVariant value;
        model.GetValue(value, item, column);
        wxBitmap bitmap;
        bitmap << value;
        return value.GetType() == "wxBitmap" && bitmap.IsOk();
    }
};
} // namespace

TEST_F(TreeModelTest, AccountTreeMirrorsTheTable)
{
    const int group = AddAccountGroup(L"Вклады");
    const int dollar = AddMoney(L"Доллар", "USD", 90, 1, "#");
    AddAccount(L"Сейф", dollar, group, 12345);
    // The model reads the table when it is constructed, so the group, currency and account have to
    // exist by now.
    auto* model = new AccountTreeModel;
    const wxDataViewItem root = model->GetRoot();

    EXPECT_EQ(Children(*model, wxDataViewItem()).size(), 1u);
    EXPECT_FALSE(model->GetParent(root).IsOk());
    EXPECT_TRUE(model->IsContainer(wxDataViewItem()));
    EXPECT_EQ(model->GetName(root), wxString(L"Все счета"));
    // Groups first, then accounts, each by name.
    const wxArrayString names = Names(*model, root);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], wxString(L"Вклады"));
    EXPECT_EQ(names[1], wxString(L"Банковский счёт"));
    EXPECT_EQ(names[2], wxString(L"Кошелёк"));

    const wxDataViewItem groupItem = model->FindItem(group);
    const wxDataViewItem safe = Children(*model, groupItem)[0];
    EXPECT_EQ(model->GetParent(safe), groupItem);
    EXPECT_FALSE(model->IsContainer(safe));
    // A currency of whole units shows CREDIT without hundredths; groups show no currency or amount.
    EXPECT_EQ(model->GetText(safe, AccountTreeModel::COL_MONEY), wxString(L"Доллар"));
    // 12345 is 123.45 in hundredths, and the format "#" has no decimals, which leaves "123".
    EXPECT_EQ(model->GetText(safe, AccountTreeModel::COL_REMAIN), "123");
    EXPECT_EQ(model->GetText(groupItem, AccountTreeModel::COL_MONEY), "");
    EXPECT_EQ(model->GetText(groupItem, AccountTreeModel::COL_REMAIN), "");
    EXPECT_EQ(model->GetText(root, AccountTreeModel::COL_REMAIN), "");
    EXPECT_TRUE(HasBitmap(*model, root, AccountTreeModel::COL_COLOR));
    EXPECT_TRUE(HasBitmap(*model, safe, AccountTreeModel::COL_COLOR));
    model->DecRef();
}

TEST_F(TreeModelTest, IconFollowsEnableKindAndChildNodes)
{
    const int empty = AddAccountGroup(L"Пустая");
    // This group has a member, so it would show the full folder if it were enabled. Being disabled
    // takes precedence over having children.
    const int disabledGroup = AddAccountGroup(L"Закрытые");
    AddAccount(L"Старый", 0, disabledGroup);
    FindAccount(disabledGroup)->ENABLE = false;
    TAccount* wallet = AccountNamed(L"Кошелёк");
    auto* model = new AccountTreeModel;

    EXPECT_EQ(model->GetIconName(model->GetRoot()), "list_close_full");
    EXPECT_EQ(model->GetIconName(model->FindItem(empty)), "list_close");
    EXPECT_EQ(model->GetIconName(model->FindItem(disabledGroup)), "disable");
    EXPECT_EQ(model->GetIconName(model->FindItem(wallet->UID)), "list_item");
    // The flag is changed after the tree was built, without Rebuild: the icon is worked out from
    // the current record at each request.
    wallet->ENABLE = false;
    EXPECT_EQ(model->GetIconName(model->FindItem(wallet->UID)), "disable");

    // The icon follows the nodes, not the table: a member appended by the page fills the group.
    TAccount* moved = AccountNamed(L"Банковский счёт");
    moved->GROUP = empty;
    ASSERT_TRUE(model->AppendRecord(model->FindItem(empty), moved->UID).IsOk());
    EXPECT_EQ(model->GetIconName(model->FindItem(empty)), "list_close_full");

    wxVariant value;
    model->GetValue(value, model->FindItem(empty), AccountTreeModel::COL_NAME);
    wxDataViewIconText iconText;
    iconText << value;
    EXPECT_EQ(iconText.GetText(), wxString(L"Пустая"));
    EXPECT_TRUE(iconText.GetBitmapBundle().IsOk());
    model->DecRef();
}

TEST_F(TreeModelTest, EditsKeepTheTreeWhole)
{
    const int outer = AddAccountGroup(L"Внешняя");
    const int inner = AddAccountGroup(L"Внутренняя", outer);
    const int member = AddAccount(L"Вложенный", 0, inner);
    auto* model = new AccountTreeModel;
    CountingNotifier* notifier = new CountingNotifier;
    // The model takes ownership of the notifier and deletes it together with itself, so the test
    // must not delete it. The counters may be read until DecRef.
    model->AddNotifier(notifier);
    const wxDataViewItem root = model->GetRoot();
    const wxDataViewItem wallet = model->FindItem(AccountNamed(L"Кошелёк")->UID);

    // Refused moves change nothing: onto an account, onto itself, onto its own descendant, the root.
    EXPECT_FALSE(model->Move(model->FindItem(outer), wallet).IsOk());
    EXPECT_FALSE(model->Move(model->FindItem(outer), model->FindItem(outer)).IsOk());
    EXPECT_FALSE(model->Move(model->FindItem(outer), model->FindItem(inner)).IsOk());
    EXPECT_FALSE(model->Move(root, model->FindItem(outer)).IsOk());
    EXPECT_FALSE(model->Move(wxDataViewItem(), root).IsOk());
    model->Delete(root);
    // No notification may leave the model for a refused edit, or an attached view would drift away
    // from the tree.
    EXPECT_EQ(notifier->added + notifier->deleted, 0);
    EXPECT_EQ(Children(*model, root).size(), 3u);

    // A moved group comes back with its members, as the last child of its new parent.
    FindAccount(inner)->GROUP = 0;
    const wxDataViewItem moved = model->Move(model->FindItem(inner), root);
    ASSERT_TRUE(moved.IsOk());
    // The moved group is appended, not sorted in: it stands after the accounts, although a freshly
    // built tree lists groups first.
    EXPECT_EQ(Children(*model, root).back(), moved);
    EXPECT_EQ(model->GetName(Children(*model, moved)[0]), wxString(L"Вложенный"));
    EXPECT_EQ(model->FindItem(member), Children(*model, moved)[0]);
    EXPECT_TRUE(Children(*model, model->FindItem(outer)).empty());
    // The old branch is reported with one deletion, but the new one with an addition per node: the
    // group and its member make two.
    EXPECT_EQ(notifier->deleted, 1);
    EXPECT_EQ(notifier->added, 2);

    // Deleting a group takes its members along, so the nested account can no longer be found
    // either.
    model->Delete(moved);
    EXPECT_FALSE(model->Contains(moved));
    EXPECT_FALSE(model->FindItem(member).IsOk());
    EXPECT_EQ(notifier->other, 0);
    model->DecRef();
}

TEST_F(TreeModelTest, RebuildFollowsTheTableAndAReopenedDatabase)
{
    auto* model = new AccountTreeModel;
    AddAccount(L"Новый");
    // The new account is expected to get UID 3. It is already in the table, but the model does not
    // see it until Rebuild.
    EXPECT_FALSE(model->FindItem(3).IsOk());
    model->Rebuild();
    EXPECT_TRUE(model->FindItem(3).IsOk());

    model->Release();
    // After Release the root item stays usable, but it has no children and its record is null.
    EXPECT_TRUE(Children(*model, model->GetRoot()).empty());
    EXPECT_EQ(model->GetRecord(model->GetRoot()), nullptr);
    wxVariant value;
    model->GetValue(value, model->GetRoot(), AccountTreeModel::COL_COLOR);
    // Even without a record the colour cell must keep the type its column declares, since a view
    // checks the type of the values it is given.
    EXPECT_EQ(value.GetType(), "wxBitmap");

    // After a reopen every record is a new object: the root row's pointer is fetched again too.
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase());
    model->Rebuild();
    EXPECT_EQ(model->GetRecord(model->GetRoot()), FindAccount(0));
    EXPECT_EQ(model->GetName(model->GetRoot()), wxString(L"Все счета"));
    // The two default accounts and the one added above, which has therefore survived the
    // reopening.
    EXPECT_EQ(Children(*model, model->GetRoot()).size(), 3u);
    model->DecRef();
}

TEST_F(TreeModelTest, ArticleRowsShowFlagsAndDebtAmounts)
{
    TBill* debtor = BillNamed(L"Должник");
    ASSERT_NE(debtor, nullptr);
    // Both amounts are in hundredths: 150 reads "1.50" and -2575 reads "-25.75", sign included.
    debtor->CREDIT = 150;
    debtor->DEBET = -2575;
    TBill* salary = BillNamed(L"Зарплата");
    // The salary article gets amounts too, so that the empty texts checked later prove they are
    // hidden for an article without the debt flag, and not merely zero.
    salary->CREDIT = 999;
    salary->DEBET = 999;
    salary->ENABLE = false;
    auto* model = new BillTreeModel;

    const wxDataViewItem debt = model->FindItem(debtor->UID);
    EXPECT_TRUE(HasBitmap(*model, debt, BillTreeModel::COL_CREDIT_FLAG));
    EXPECT_TRUE(HasBitmap(*model, debt, BillTreeModel::COL_INCOME_FLAG));
    EXPECT_TRUE(HasBitmap(*model, debt, BillTreeModel::COL_EXPENSE_FLAG));
    // The base currency's format ("#.##" in this fixture).
    EXPECT_EQ(model->GetText(debt, BillTreeModel::COL_CREDIT), "1.50");
    EXPECT_EQ(model->GetText(debt, BillTreeModel::COL_DEBET), "-25.75");

    const wxDataViewItem income = model->FindItem(salary->UID);
    EXPECT_EQ(model->GetIconName(income), "disable");
    EXPECT_FALSE(HasBitmap(*model, income, BillTreeModel::COL_CREDIT_FLAG));
    EXPECT_TRUE(HasBitmap(*model, income, BillTreeModel::COL_INCOME_FLAG));
    EXPECT_FALSE(HasBitmap(*model, income, BillTreeModel::COL_EXPENSE_FLAG));
    EXPECT_EQ(model->GetText(income, BillTreeModel::COL_CREDIT), "");
    EXPECT_EQ(model->GetText(income, BillTreeModel::COL_DEBET), "");

    const wxDataViewItem group = model->GetParent(debt);
    EXPECT_EQ(model->GetName(group), wxString(L"Должники и кредиторы"));
    EXPECT_TRUE(HasBitmap(*model, group, BillTreeModel::COL_COLOR));
    // The loop relies on the three flag columns having consecutive numbers in the enum.
    for (unsigned int column = BillTreeModel::COL_CREDIT_FLAG; column <= BillTreeModel::COL_EXPENSE_FLAG;
         ++column)
        EXPECT_FALSE(HasBitmap(*model, group, column)) << column;
    EXPECT_EQ(model->GetText(group, BillTreeModel::COL_CREDIT), "");
    EXPECT_EQ(Names(*model, model->GetRoot()).size(), 10u);
    model->DecRef();
}

TEST_F(TreeModelTest, ViewShowsTheModelThroughEdits)
{
    // The view checks every value's type against its column and follows the notifications.
    auto* view = new wxDataViewCtrl(m_frame, wxID_ANY);
    auto* model = new BillTreeModel;
    view->AssociateModel(model);
    // AssociateModel has taken a reference of its own, so the creator's one is given up here. The
    // view then keeps the model alive, and no DecRef follows at the end of the test.
    model->DecRef();
    view->AppendIconTextColumn("name", BillTreeModel::COL_NAME);
    view->AppendBitmapColumn("colour", BillTreeModel::COL_COLOR);
    view->AppendBitmapColumn("debt", BillTreeModel::COL_CREDIT_FLAG);
    view->AppendTextColumn("credit", BillTreeModel::COL_CREDIT);
    // A column one past the model's last, to show that the view also gets a value of a fitting
    // type for a number the model does not know.
    view->AppendTextColumn("", BillTreeModel::COL_COUNT);
    ShowFrame();
    view->Expand(model->GetRoot());
    const wxDataViewItem food = model->FindItem(BillNamed(L"Питание")->UID);
    view->Expand(food);
    // Lets the view handle its pending events, so that it has really asked for the rows before
    // they are edited.
    wxYield();
    TBill* groceries = BillNamed(L"Продукты");
    groceries->GROUP = 0;
    EXPECT_TRUE(model->Move(model->FindItem(groceries->UID), model->GetRoot()).IsOk());
    // Rebuilds while the view is attached and showing rows, just after a move: the view must
    // follow both changes. The root is then expanded again, so that its rows are requested anew.
    model->Rebuild();
    view->Expand(model->GetRoot());
    for (int i = 0; i < 10; ++i)
        wxYield();
    EXPECT_EQ(view->GetColumnCount(), 5u);
    // One more than the ten top rows of the default articles, since "Продукты" now stands directly
    // under the root.
    EXPECT_EQ(Children(*model, model->GetRoot()).size(), 11u);
}
