// The budget tree without a window: which articles it lists, the plans and facts of its rows for a
// month and a quarter, and storing an edited plan.
#include "datamodels/budget/budgetnode.h"

#include "core/moneyutils.h"
#include "datamodels/budget/budgetcalc.h"
#include "tests/support/facade_fixture.h"

#include <wx/ffile.h>

#include <climits>
#include <string>

namespace
{
// The names are Cyrillic, so they are compared as UTF-8 bytes. That matches the narrow literals in
// the expected lists and keeps failure messages readable.
std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Each test gets a new database with one fixed set of articles, plans and operations, and a tree
// built over them. Amounts are in hundredths, so 6000000 is 60000.00.
class BudgetTreeTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        TMoney* base = GetBaseMoney();
        // The texts checked later, such as "1000.00", depend on this format of the base currency,
        // so it is stored before anything is formatted.
        base->FORMATSTR = "#.##";
        ASSERT_TRUE(UpdateMoney(base));
        const int cash = AddAccount("Cash")->UID;
        const int bank = AddAccount("Bank")->UID;
        const int family = AddBill(L"Семья", 0, 0, true)->UID;
        const int empty = AddBill(L"Пустая", 0, 0, true)->UID;
        m_salary = AddBill(L"Зарплата", BILL_INCOME, family)->UID;
        m_food = AddBill(L"Еда", BILL_EXPENSE, family)->UID;
        m_old = AddBill(L"Старое", BILL_EXPENSE, family)->UID;
        const int forgotten = AddBill(L"Забытое", BILL_EXPENSE, family)->UID;
        m_gifts = AddBill(L"Подарки", BILL_INCOME | BILL_EXPENSE)->UID;
        const int ivan = AddBill(L"Иван", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE)->UID;
        AddBill(L"Пётр", BILL_CREDIT | BILL_EXPENSE, empty);
        // Both articles are disabled, but m_old also gets a plan for 2020 below. The listing test
        // expects m_old to have a row and the other one to have none.
        for (int uid : {m_old, forgotten})
        {
            TBill* bill = FindBill(uid);
            bill->ENABLE = false;
            ASSERT_TRUE(UpdateBill(bill));
        }
        SavePlan(2020, m_old, {}, {500});                          // a plan in another year keeps it listed
        SavePlan(2024, ivan, {100}, {100});                        // a debt article is never listed
        SavePlan(2024, m_salary, {6000000, 6000000, 6000000}, {}); // 60000.00 a month
        SavePlan(2024, m_food, {}, {100000, 100000, 100000});
        SavePlan(2024, m_gifts, {}, {50000});

        // For income the article comes first and the account second; for an expense it is the
        // other way round. The dates sit on the edges of January and of the first quarter, so a
        // wrong bound changes a sum.
        AddOperation(OPER_INCOME, Local(2024, 1, 10), m_salary, cash, 5000000, 5000000);
        AddOperation(OPER_INCOME, Local(2024, 3, 31, 18), m_salary, cash, 1000000,
                     1000000); // last day, evening
        // One hour before 2024 begins. The odd amount 777 would show up in January's income if the
        // lower bound were wrong.
        AddOperation(OPER_INCOME, Local(2023, 12, 31, 23), m_salary, cash, 777, 777);
        AddOperation(OPER_INCOME, Local(2024, 1, 5), m_gifts, cash, 10000, 10000);
        AddOperation(OPER_EXPENSE, Local(2024, 1, 31), cash, m_food, 120000, 120000);
        AddOperation(OPER_EXPENSE, Local(2024, 2, 1), cash, m_food, 30000, 30000);
        AddOperation(OPER_EXPENSE, Local(2024, 4, 1), cash, m_food, 999, 999);
        AddOperation(OPER_EXPENSE, Local(2024, 2, 15), cash, m_old, 10000, 10000);
        // The transfer and the loan below must count as neither income nor expense: January's
        // expense at the root stays 120000, without the 40000 or the 70000.
        AddOperation(OPER_TRANSFER, Local(2024, 1, 15), cash, bank, 40000, 40000);
        AddOperation(OPER_LEND, Local(2024, 1, 20), cash, ivan, 70000, 70000);

        // The tree is built last because the rows depend on the stored plans, as m_old shows. The
        // callback does nothing, since no model has to hear about new nodes.
        m_root = std::make_unique<CBudgetNode>(nullptr, FindBill(0));
        m_root->BuildChildren([](CBudgetNode*, CBudgetNode*) {});
    }

    // Overwrites the leading months of a plan, starting with January, and leaves the later ones as
    // GetBudget returned them. Neither list may be longer than the twelve months.
    static void SavePlan(int year, int article, std::vector<int64_t> profit, std::vector<int64_t> depense)
    {
        TBudget plan = GetBudget(year, article);
        std::copy(profit.begin(), profit.end(), plan.PROFIT);
        std::copy(depense.begin(), depense.end(), plan.DEPENSE);
        ASSERT_TRUE(SaveBudget(plan));
    }

    // "name" for every row, indented by two blanks per level.
    static void List(const CBudgetNode& node, int level, std::vector<std::string>& out)
    {
        out.push_back(std::string(size_t(level) * 2, ' ') + Utf8(node.GetBill()->NAME));
        for (const auto& child : node.GetChildren())
            List(*child, level + 1, out);
    }

    const CBudgetNode* Row(const wxString& name) const { return Find(*m_root, name); }
    // Searches depth first, the node itself before its children, and returns the first match. Row
    // names therefore have to be unique in the fixture. The result is null when no row has the
    // name.
    static const CBudgetNode* Find(const CBudgetNode& node, const wxString& name)
    {
        if (node.GetBill()->NAME == name)
            return &node;
        for (const auto& child : node.GetChildren())
        {
            if (const CBudgetNode* found = Find(*child, name))
                return found;
        }
        return nullptr;
    }

    int m_salary = 0, m_food = 0, m_old = 0, m_gifts = 0;
    std::unique_ptr<CBudgetNode> m_root;
};

TEST_F(BudgetTreeTest, ListsIncomeAndExpenseArticlesOnly)
{
    std::vector<std::string> rows;
    List(*m_root, 0, rows);
    // Groups come before articles, and names are sorted within each kind, so "Подарки" follows
    // "Семья". The debt articles are left out, yet "Пустая" stays although its one member is such
    // an article.
    const std::vector<std::string> expected = {
        "Все статьи", "  Пустая", "  Семья", "    Еда", "    Зарплата", "    Старое", "  Подарки",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(Row(L"Пустая")->IsGroup());
    EXPECT_FALSE(Row(L"Еда")->IsGroup());
}

// Expected figures of one row. An empty execution text means that the row has neither a plan nor a
// fact on that side.
struct RowSums
{
    const wchar_t* name;
    int64_t incomePlan, incomeFact, expensePlan, expenseFact;
    const char* incomeExec;
    const char* expenseExec;
};

TEST_F(BudgetTreeTest, PlansAndFactsOfAMonthAndAQuarter)
{
    // The execution text is fact over plan, with a minus when the result is unfavourable: income
    // 5000000 of 6000000 gives "-83.3%", spending 120000 of 100000 gives "-120.0%", but the root's
    // 120000 of 150000 gives "80.0%". Income without a plan counts as "100.0%".
    const RowSums january[] = {
        {L"Зарплата", 6000000, 5000000, 0, 0, "-83.3%", ""},
        {L"Еда", 0, 0, 100000, 120000, "", "-120.0%"},
        {L"Старое", 0, 0, 0, 0, "", ""},
        {L"Подарки", 0, 10000, 50000, 0, "100.0%", "0.0%"},
        {L"Семья", 6000000, 5000000, 100000, 120000, "-83.3%", "-120.0%"},
        {L"Пустая", 0, 0, 0, 0, "", ""},
        {L"Все статьи", 6000000, 5010000, 150000, 120000, "-83.5%", "80.0%"},
    };
    // Plans are summed over three months, so salary has 3 x 6000000 = 18000000. Food's fact is
    // 120000 + 30000, without the 999 of 1 April. Spending with no plan at all, as in "Старое",
    // reads "-101.0%".
    const RowSums quarter[] = {
        {L"Зарплата", 18000000, 6000000, 0, 0, "-33.3%", ""},
        {L"Еда", 0, 0, 300000, 150000, "", "50.0%"},
        {L"Старое", 0, 0, 0, 10000, "", "-101.0%"},
        {L"Подарки", 0, 10000, 50000, 0, "100.0%", "0.0%"},
        {L"Семья", 18000000, 6000000, 300000, 160000, "-33.3%", "53.3%"},
        {L"Все статьи", 18000000, 6010000, 350000, 160000, "-33.3%", "45.7%"},
    };
    // Recalculates the same tree in place, so consecutive calls also test the step from one period
    // to another. A missing row ends just this call of the lambda, not the whole test.
    const auto check = [this](int period, const RowSums* rows, size_t count)
    {
        RecalcBudgetTree(*m_root, 2024, period, [](CBudgetNode*, CBudgetNode*) {});
        for (size_t i = 0; i < count; ++i)
        {
            const RowSums& want = rows[i];
            const CBudgetNode* row = Row(want.name);
            ASSERT_NE(row, nullptr);
            const std::string name = Utf8(want.name) + " in period " + std::to_string(period);
            EXPECT_EQ(row->IncomePlan, want.incomePlan) << name;
            EXPECT_EQ(row->IncomeFact, want.incomeFact) << name;
            EXPECT_EQ(row->ExpensePlan, want.expensePlan) << name;
            EXPECT_EQ(row->ExpenseFact, want.expenseFact) << name;
            EXPECT_EQ(Utf8(row->GetIncomeExecText()), want.incomeExec) << name;
            EXPECT_EQ(Utf8(row->GetExpenseExecText()), want.expenseExec) << name;
        }
    };
    check(0, january, std::size(january));
    check(3, quarter, std::size(quarter));
    // The bills' working totals hold the quarter's sums now.
    EXPECT_EQ(FindBill(m_salary)->DebetTotal, 6000000);
    EXPECT_EQ(FindBill(m_food)->CreditTotal, 150000);
    // Going back gives the month again: the groups follow the differences, nothing piles up.
    check(0, january, std::size(january));

    // The tree is back in January here. A zero plan is shown as an empty text, not as "0.00".
    const CBudgetNode* food = Row(L"Еда");
    EXPECT_EQ(Utf8(food->GetExpensePlanText()), "1000.00");
    EXPECT_EQ(Utf8(food->GetIncomePlanText()), "");
    EXPECT_EQ(Utf8(food->GetExpenseFactText()), "1200.00");
}

TEST_F(BudgetTreeTest, StoringAPlan)
{
    const wxString path = DbPath("budget.table");
    // Spread over the quarter by the old shares, reread after reopening the database.
    EXPECT_EQ(StoreBudgetPlan(2024, 3, m_food, false, 100000), BUDGET_STORED);
    // Reopening makes the following read come from the stored table and not from memory.
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase());
    TBudget plan = GetBudget(2024, m_food);
    // The old shares were equal, so 100000 / 3 gives 33333 twice and March takes the remainder,
    // 33334. The nine months left out are zero, and comparing twelve values also proves that the
    // edit stayed inside the quarter.
    const int64_t expected[12] = {33333, 33333, 33334};
    EXPECT_TRUE(std::equal(plan.DEPENSE, plan.DEPENSE + 12, expected));
    EXPECT_EQ(plan.PROFIT[0], 0);

    // The same amount again, an amount that does not fit: nothing is written.
    const FileBytes before = ReadBytes(path);
    EXPECT_EQ(StoreBudgetPlan(2024, 3, m_food, false, 100000), BUDGET_UNCHANGED);
    EXPECT_EQ(StoreBudgetPlan(2024, 0, m_salary, true, INT64_MAX), BUDGET_OUT_OF_RANGE);
    EXPECT_EQ(StoreBudgetPlan(2031, 0, m_food, false, 0), BUDGET_UNCHANGED); // no plan, none made
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(GetBudget(2024, m_salary).PROFIT[0], 6000000);

    // A new plan for another year, then emptied: the row goes.
    EXPECT_EQ(StoreBudgetPlan(2025, 19, m_gifts, true, 1200), BUDGET_STORED);
    // There are no old shares to follow here, so 1200 is spread evenly over twelve months and
    // December gets 100.
    EXPECT_EQ(GetBudget(2025, m_gifts).PROFIT[11], 100);
    EXPECT_EQ(StoreBudgetPlan(2025, 19, m_gifts, true, 0), BUDGET_STORED);
    // A UID of -1 marks a plan that has no stored row.
    EXPECT_EQ(GetBudget(2025, m_gifts).UID, -1);

    // A file that refuses the write: reported, and the table keeps what it held.
    {
        // Opening with "wb" empties the table file, and the inner scope closes it again before the
        // next store tries to write.
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write("not a table", 11);
    }
    // The amount has to differ from the stored 100000; otherwise the call would return
    // BUDGET_UNCHANGED without reaching the file.
    EXPECT_EQ(StoreBudgetPlan(2024, 3, m_food, false, 90000), BUDGET_SAVE_FAILED);
    plan = GetBudget(2024, m_food);
    EXPECT_TRUE(std::equal(plan.DEPENSE, plan.DEPENSE + 12, expected));
}
} // namespace
