// The budget's arithmetic: the 20 periods, spreading a plan over a period's months, the execution
// texts and how a cell reads them.
#include "datamodels/budget/budgetcalc.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
// Gives the UTF-8 bytes, so Russian texts compare with the plain literals of this file whatever
// the locale. The bytes are copied into the result because the buffer from utf8_str is a
// temporary.
std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Months count from 0 for January. Each quarter follows its three months, and the longer spans
// come after the quarter that ends them: 8 is the first half, 13 nine months, 18 the second half
// and 19 the year.
TEST(BudgetPeriods, MonthsOfEveryPeriod)
{
    // index: first month, last month, count
    const int table[BUDGET_PERIOD_COUNT][3] = {
        {0, 0, 1}, {1, 1, 1},   {2, 2, 1},   {0, 2, 3},  {3, 3, 1},  {4, 4, 1},   {5, 5, 1},
        {3, 5, 3}, {0, 5, 6},   {6, 6, 1},   {7, 7, 1},  {8, 8, 1},  {6, 8, 3},   {0, 8, 9},
        {9, 9, 1}, {10, 10, 1}, {11, 11, 1}, {9, 11, 3}, {6, 11, 6}, {0, 11, 12},
    };
    for (int i = 0; i < BUDGET_PERIOD_COUNT; ++i)
    {
        EXPECT_EQ(GetPeriodFirstMonth(i), table[i][0]) << i;
        EXPECT_EQ(GetPeriodLastMonth(i), table[i][1]) << i;
        EXPECT_EQ(GetPeriodMonthCount(i), table[i][2]) << i;
        EXPECT_FALSE(GetPeriodName(i).empty()) << i;
    }
    // Outside the range the first and last month still span the year, but the count is 0 and the
    // name empty. A caller therefore has to tell a bad period by the count, not by the months.
    for (int outside : {-1, int(BUDGET_PERIOD_COUNT), INT_MAX})
    {
        EXPECT_EQ(GetPeriodFirstMonth(outside), 0);
        EXPECT_EQ(GetPeriodLastMonth(outside), 11);
        EXPECT_EQ(GetPeriodMonthCount(outside), 0);
        EXPECT_TRUE(GetPeriodName(outside).empty());
    }
    EXPECT_EQ(Utf8(GetPeriodName(3)), "1 квартал");
    EXPECT_EQ(Utf8(GetPeriodName(19)), "Год");
}

TEST(BudgetPeriods, PeriodOfEachMonth)
{
    // The indexes skip the longer periods: March is 2 but April is 4, because 3 is the first
    // quarter.
    const int expected[12] = {0, 1, 2, 4, 5, 6, 9, 10, 11, 14, 15, 16};
    for (int month = 0; month < 12; ++month)
    {
        const int period = GetMonthPeriod(month);
        EXPECT_EQ(period, expected[month]) << month;
        EXPECT_EQ(GetPeriodFirstMonth(period), month);
        EXPECT_EQ(GetPeriodMonthCount(period), 1);
    }
}

// February shows the leap year: 29 days in 2024, 28 in 2023. Period 17 is the last quarter.
TEST(BudgetPeriods, DatesAndCaption)
{
    struct Case
    {
        int year, period;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {2024, 1, "2024-02-01 00:00:00.000", "2024-02-29 00:00:00.000"},
        {2023, 1, "2023-02-01 00:00:00.000", "2023-02-28 00:00:00.000"},
        {2024, 17, "2024-10-01 00:00:00.000", "2024-12-31 00:00:00.000"},
        {2024, 19, "2024-01-01 00:00:00.000", "2024-12-31 00:00:00.000"},
    };
    // In wxDateTime formats %l is the milliseconds, which tell the last moment of a day from its
    // last whole second.
    const char* format = "%Y-%m-%d %H:%M:%S.%l";
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf8(GetPeriodStart(c.year, c.period).Format(format)), c.start);
        EXPECT_EQ(Utf8(GetPeriodEnd(c.year, c.period).Format(format)), c.end);
        // The period's end is midnight at the start of its last day; a comparison up to that value
        // would miss the rest of the day. The last moment is 23:59:59.999 of the same day.
        const wxDateTime last = GetPeriodLastMoment(c.year, c.period);
        EXPECT_EQ(last.GetDateOnly(), GetPeriodEnd(c.year, c.period));
        EXPECT_EQ(Utf8(last.Format("%H:%M:%S.%l")), "23:59:59.999");
    }
    EXPECT_EQ(Utf8(FormatPeriodCaption(L"Январь", 2024)), "Январь 2024");
}

struct SpreadCase
{
    const char* what;
    int period;
    // Holds the period's months alone, from its first, so its length must equal the period's month
    // count, as must that of the expected months.
    std::vector<int64_t> before; // the period's months
    int64_t amount;
    std::vector<int64_t> after;
};

// Each month but the last gets its old share of the amount, cut toward zero, and the last takes
// what remains, so nothing is lost to rounding. From 1000, 2000, 3000 to 10000: 10000 * 1000 /
// 6000 gives 1666, then 3333, and the last gets 10000 - 4999 = 5001. When the old months sum to 0
// there are no shares and the amount is split equally.
TEST(BudgetSpread, KeepsTheWholeAmount)
{
    const SpreadCase cases[] = {
        {"empty quarter", 3, {0, 0, 0}, 100000, {33333, 33333, 33334}},
        {"shares kept", 3, {1000, 2000, 3000}, 10000, {1666, 3333, 5001}},
        {"single month", 4, {5000}, 12345, {12345}},
        {"to zero", 3, {1000, 2000, 3000}, 0, {0, 0, 0}},
        {"whole empty year",
         19,
         std::vector<int64_t>(12, 0),
         100000,
         {8333, 8333, 8333, 8333, 8333, 8333, 8333, 8333, 8333, 8333, 8333, 8337}},
        {"half of a year's plan",
         19,
         std::vector<int64_t>(12, 100),
         600,
         {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}},
        {"negative amount", 7, {0, 0, 0}, -1000, {-333, -333, -334}},
        {"shares of mixed signs summing to 0", 3, {100, -100, 0}, 300, {100, 100, 100}},
        {"exact shares where a ratio rounds", 3, {3000, 3000, 3000}, 3000, {1000, 1000, 1000}},
    };
    for (const SpreadCase& c : cases)
    {
        int64_t months[12];
        // A different value in each month, so a write outside the period or a shift by one month
        // is noticed.
        for (int m = 0; m < 12; ++m)
            months[m] = 7700 + m; // outside the period: must stay
        const int first = GetPeriodFirstMonth(c.period);
        for (size_t i = 0; i < c.before.size(); ++i)
            months[first + int(i)] = c.before[i];
        ASSERT_TRUE(SpreadPlan(months, c.period, c.amount)) << c.what;
        for (int m = 0; m < 12; ++m)
        {
            const int in = m - first;
            if (in >= 0 && in < GetPeriodMonthCount(c.period))
                EXPECT_EQ(months[m], c.after[size_t(in)]) << c.what << " month " << m;
            else
                EXPECT_EQ(months[m], 7700 + m) << c.what << " month " << m;
        }
        // Checks the sum separately from the expected months, so a table row with a wrong total
        // fails too.
        EXPECT_EQ(SumPeriod(months, c.period), c.amount) << c.what;
    }
}

TEST(BudgetSpread, RefusesWhatDoesNotFit)
{
    struct Case
    {
        const char* what;
        int period;
        int64_t months[12];
        int64_t amount;
    };
    // In the first case the old sum is 1, so the second month's share would be -2 times INT64_MAX.
    // In the second, January's 1 on top of December's INT64_MAX overflows the year's total, though
    // the period itself fits. Months not listed are zero.
    const Case cases[] = {
        {"a share above 64 bits", 3, {1, -2, 2}, INT64_MAX},
        {"the year's total above 64 bits", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, INT64_MAX}, 1},
        {"a period that does not exist", 20, {}, 100},
    };
    for (const Case& c : cases)
    {
        int64_t months[12];
        std::copy(std::begin(c.months), std::end(c.months), months);
        EXPECT_FALSE(SpreadPlan(months, c.period, c.amount)) << c.what;
        // A refused spread must leave the array as it was, so the results have to be checked
        // before the plan is changed.
        EXPECT_TRUE(std::equal(std::begin(months), std::end(months), std::begin(c.months))) << c.what;
    }
    // The largest amount still fits an empty period.
    int64_t months[12] = {};
    // Possible because the other months are zero and the year's total is exactly INT64_MAX.
    ASSERT_TRUE(SpreadPlan(months, 3, INT64_MAX));
    EXPECT_EQ(SumPeriod(months, 3), INT64_MAX);
}

// The minus marks an unfavourable result, not a negative number: income below its plan, or expense
// above it. So 85300 of 100000 is -85.3% as income and 85.3% as expense. With no plan the ratio
// can't be computed, and fixed texts stand in: 100.0% for income, -101.0% for expense.
TEST(BudgetExec, Texts)
{
    struct Case
    {
        int64_t plan, fact;
        const char* income;
        const char* expense;
    };
    const Case cases[] = {
        {0, 0, "", ""},
        {0, 500, "100.0%", "-101.0%"},
        {100000, 100000, "100.0%", "100.0%"},
        {100000, 99900, "-99.9%", "99.9%"},
        {100000, 100100, "100.1%", "-100.1%"},
        {100000, 85300, "-85.3%", "85.3%"},
        {100000, 120000, "120.0%", "-120.0%"},
        {100000, 0, "-0.0%", "0.0%"},
        {1, INT64_MAX, "214748364.7%", "-214748364.7%"}, // far above the plan: held, not wrapped
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf8(FormatIncomeExec(c.plan, c.fact)), c.income) << c.plan << " " << c.fact;
        EXPECT_EQ(Utf8(FormatExpenseExec(c.plan, c.fact)), c.expense) << c.plan << " " << c.fact;
    }
}

// One leading minus is taken off and turned into the unfavourable mark; the rest is shown as it
// stands. The percent is for the bar and is held between 0 and 100, so -120.0% shows "120.0%" with
// a full bar. A text without a number gives 0.
TEST(BudgetExec, CellsReadFromTexts)
{
    struct Case
    {
        const char* text;
        bool empty, red;
        const char* shown;
        double percent;
    };
    const Case cases[] = {
        {"", true, false, "", 0},
        {"85.0%", false, false, "85.0%", 85},
        {"-85.0%", false, true, "85.0%", 85},
        {"-120.0%", false, true, "120.0%", 100},
        {"100.0%", false, false, "100.0%", 100},
        {"85,5%", false, false, "85,5%", 85.5}, // a locale's decimal comma
        {"--50.0%", false, true, "-50.0%", 0},  // a negative fact: no bar
        {"-214748364.7%", false, true, "214748364.7%", 100},
        {"%", false, false, "%", 0},
    };
    for (const Case& c : cases)
    {
        const TExecCell cell = ParseExecText(c.text);
        EXPECT_EQ(cell.empty, c.empty) << c.text;
        EXPECT_EQ(cell.unfavourable, c.red) << c.text;
        EXPECT_EQ(Utf8(cell.shown), c.shown) << c.text;
        EXPECT_DOUBLE_EQ(cell.percent, c.percent) << c.text;
    }
}
} // namespace
