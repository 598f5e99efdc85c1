// Fixture of the budget model, page and dialog tests: the journal fixture's fresh database and frame
// (clock at 15 March 2024), the program's bitmaps, and a small household: the group "Семья" with the
// income article "Зарплата" and the expense article "Еда", the income and expense article "Подарки" and
// the debt article "Иван" at the root, plans for 2024 and two operations in March.
//
// March 2024: "Зарплата" planned 50000.00, booked 40000.00; "Еда" planned 1000.00 in each of January to
// March, booked 1200.00 in March.
#pragma once

#include "tests/support/jurnal_fixture.h"

#include <vector>

// A text with percentages ("80.0%") as the running locale writes them: its decimal separator for ".".
inline wxString Pct(const wxString& text)
{
    wxString local = text;
    local.Replace(".", wxString::Format("%.1f", 0.5).Mid(1, 1));
    return local;
}

class BudgetDbTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyProgramBitmaps());
        const int cash = AddAccount("Cash");
        const TBill* family = AddTestBill(true, L"Семья", 0, 0);
        ASSERT_NE(family, nullptr);
        m_family = family->UID;
        m_salary = AddBill(L"Зарплата", BILL_INCOME, m_family);
        m_food = AddBill(L"Еда", BILL_EXPENSE, m_family);
        m_gifts = AddBill(L"Подарки", BILL_INCOME | BILL_EXPENSE);
        m_ivan = AddBill(L"Иван", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
        SavePlan(2024, m_salary, {0, 0, 5000000}, {});
        SavePlan(2024, m_food, {}, {100000, 100000, 100000});
        AddOperation(OPER_INCOME, Day(5), m_salary, cash, 4000000, 4000000);
        AddOperation(OPER_EXPENSE, Day(10), cash, m_food, 120000, 120000);
    }

    static void SavePlan(int year, int article, std::vector<int64_t> profit, std::vector<int64_t> depense)
    {
        TBudget plan = GetBudget(year, article);
        std::copy(profit.begin(), profit.end(), plan.PROFIT);
        std::copy(depense.begin(), depense.end(), plan.DEPENSE);
        ASSERT_TRUE(SaveBudget(plan));
    }

    // The months of a plan as stored (the database reopened first).
    static std::vector<int64_t> StoredMonths(int year, int article, bool income)
    {
        CloseDatabase();
        EXPECT_TRUE(OpenDatabase());
        const TBudget plan = GetBudget(year, article);
        const int64_t* months = income ? plan.PROFIT : plan.DEPENSE;
        return std::vector<int64_t>(months, months + 12);
    }

    static std::vector<int64_t> Months(std::vector<int64_t> first)
    {
        first.resize(12, 0);
        return first;
    }

    int m_family = 0, m_salary = 0, m_food = 0, m_gifts = 0, m_ivan = 0;
};
