// The budget model: its period at construction, its columns and tree, its edits through SetValue,
// and dropping and rebuilding its rows around a closed database.
#include "datamodels/budgetmodel.h"

#include "core/clock.h"
#include "tests/support/budget_fixture.h"

#include <wx/log.h>

namespace
{
// Gives each test a model over the database of the base fixture. Article UIDs such as m_food come
// from that fixture.
class BudgetModelTest : public BudgetDbTest
{
protected:
    void SetUp() override
    {
        BudgetDbTest::SetUp();
        // The model reads its rows and its period at construction, so the base fixture has to be
        // set up first.
        m_model = new CBudgetModel;
    }
    void TearDown() override
    {
        // The model is reference counted and starts with one reference, so DecRef destroys it.
        // That happens before the base fixture is taken down.
        m_model->DecRef();
        BudgetDbTest::TearDown();
    }

    // Reads a whole row as the view would, with uid 0 standing for the root row. The loop runs one
    // past the last column on purpose: the eighth text in the expected rows is the empty value of
    // that unknown column.
    std::vector<wxString> Texts(int uid) const
    {
        const wxDataViewItem item = uid == 0 ? m_model->GetRoot() : m_model->FindItem(uid);
        std::vector<wxString> texts;
        for (unsigned int column = 0; column <= CBudgetModel::COL_COUNT; ++column)
        {
            wxVariant value;
            m_model->GetValue(value, item, column);
            if (column == CBudgetModel::COL_NAME)
            {
                // The name cell carries an icon together with its text, so the text has to be
                // unpacked from wxDataViewIconText.
                wxDataViewIconText name;
                name << value;
                texts.push_back(name.GetText());
            }
            else
                texts.push_back(value.GetString());
        }
        return texts;
    }

    CBudgetModel* m_model = nullptr;
};

TEST_F(BudgetModelTest, StartsInTheCurrentMonthsPeriod)
{
    // Period numbers are not month numbers: the gaps belong to longer periods, as 3 is the first
    // quarter. April, month 3, is therefore period 4.
    const int expected[12] = {0, 1, 2, 4, 5, 6, 9, 10, 11, 14, 15, 16};
    for (int month = 0; month < 12; ++month)
    {
        // Day 28 exists in every month. The clock is set before construction because that is when
        // the model picks its period.
        SetNowForTesting(wxDateTime(28, static_cast<wxDateTime::Month>(month), 2025, 23, 30));
        auto* model = new CBudgetModel;
        EXPECT_EQ(model->GetYear(), 2025);
        EXPECT_EQ(model->GetPeriod(), expected[month]) << month;
        model->DecRef();
    }
}

TEST_F(BudgetModelTest, ColumnsOfArticlesGroupsAndTheRoot)
{
    EXPECT_EQ(m_model->GetColumnCount(), 7u);
    EXPECT_EQ(m_model->GetColumnType(0), "wxDataViewIconText");
    EXPECT_EQ(m_model->GetColumnType(3), "string");
    using Row = std::vector<wxString>;
    // 40000.00 of 50000.00 is 80 %, with a minus because income is below its plan.
    EXPECT_EQ(Texts(m_salary), (Row{L"Зарплата", "50000.00", "40000.00", Pct("-80.0%"), "", "", "", ""}));
    EXPECT_EQ(Texts(m_food), (Row{L"Еда", "", "", "", "1000.00", "1200.00", Pct("-120.0%"), ""}));
    EXPECT_EQ(Texts(m_family), (Row{L"Семья", "50000.00", "40000.00", Pct("-80.0%"), "1000.00", "1200.00",
                                    Pct("-120.0%"), ""}));
    EXPECT_EQ(Texts(0), (Row{_(L"Все статьи"), "50000.00", "40000.00", Pct("-80.0%"), "1000.00", "1200.00",
                             Pct("-120.0%"), ""}));
    EXPECT_FALSE(m_model->FindItem(m_ivan).IsOk());

    m_model->SetPeriod(3);
    EXPECT_EQ(Texts(m_food)[CBudgetModel::COL_EXPENSE_PLAN], "3000.00");
    // The quarter's plan is 3 x 1000.00 and the spending is still 1200.00, so the share is 40 %
    // and now favourable.
    EXPECT_EQ(Texts(m_food)[CBudgetModel::COL_EXPENSE_EXEC], Pct("40.0%"));
    m_model->SetYear(2023);
    EXPECT_EQ(Texts(0), (Row{_(L"Все статьи"), "", "", "", "", "", "", ""}));
}

TEST_F(BudgetModelTest, TreeShape)
{
    const wxDataViewItem root = m_model->GetRoot();
    wxDataViewItemArray top;
    // The invalid item is the view's invisible top. Its single child is the visible root row.
    EXPECT_EQ(m_model->GetChildren(wxDataViewItem(), top), 1u);
    EXPECT_EQ(top[0], root);
    EXPECT_FALSE(m_model->GetParent(root).IsOk());
    EXPECT_EQ(m_model->GetParent(m_model->FindItem(m_food)), m_model->FindItem(m_family));
    EXPECT_TRUE(m_model->IsContainer(wxDataViewItem()));
    EXPECT_TRUE(m_model->IsContainer(root));
    EXPECT_TRUE(m_model->IsContainer(m_model->FindItem(m_family)));
    EXPECT_FALSE(m_model->IsContainer(m_model->FindItem(m_food)));
    wxDataViewItemArray children;
    EXPECT_EQ(m_model->GetChildren(root, children), 2u); // the group, then "Подарки"
    {
        wxLogNull quiet;
        // Deleting the root must be refused. The group still found under it afterwards shows that
        // the tree was left alone; wxLogNull keeps log output quiet meanwhile.
        m_model->Delete(root);
    }
    EXPECT_EQ(m_model->GetParent(m_model->FindItem(m_family)), root);
    m_model->Delete(m_model->FindItem(m_family));
    EXPECT_FALSE(m_model->FindItem(m_food).IsOk());
}

TEST_F(BudgetModelTest, SetValueStoresPlansAndReleaseDropsTheRows)
{
    const wxDataViewItem food = m_model->FindItem(m_food);
    EXPECT_TRUE(m_model->SetValue(wxVariant("1500"), food, CBudgetModel::COL_EXPENSE_PLAN));
    // SetValue returns true for a fact column as well, so its result does not tell whether
    // anything was stored.
    EXPECT_TRUE(m_model->SetValue(wxVariant("9"), food, CBudgetModel::COL_EXPENSE_FACT)); // not stored
    EXPECT_EQ(Texts(m_food)[CBudgetModel::COL_EXPENSE_PLAN], "1500.00");
    EXPECT_EQ(Texts(0)[CBudgetModel::COL_EXPENSE_PLAN], "1500.00");
    // The model stands in March 2024, so the edit lands in index 2 while February keeps its
    // 100000.
    EXPECT_EQ(GetBudget(2024, m_food).DEPENSE[2], 150000);
    EXPECT_EQ(GetBudget(2024, m_food).DEPENSE[1], 100000);
    // A group row stores nothing.
    EXPECT_EQ(m_model->SetIncomePlan(m_model->FindItem(m_family), "10"), BUDGET_UNCHANGED);

    // Rows are dropped before the database closes and rebuilt after it opens. In between, the root
    // item can still be queried but has no children and no text.
    m_model->Release();
    wxDataViewItemArray children;
    EXPECT_EQ(m_model->GetChildren(m_model->GetRoot(), children), 0u);
    EXPECT_EQ(Texts(0)[0], "");
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase());
    m_model->Rebuild();
    EXPECT_EQ(Texts(m_food)[CBudgetModel::COL_EXPENSE_PLAN], "1500.00");
    EXPECT_EQ(Texts(0)[0], _(L"Все статьи"));
}
} // namespace
