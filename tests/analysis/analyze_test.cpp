// The analysis engine on a small household: buckets and their labels, balances in the base currency,
// income and expense with and without debts, debts on the article side, shares of a group's children,
// titles, periods and the last day.
#include "analysis/analyze.h"
#include "tests/support/facade_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The two values expected of one chart item, in hundredths of the base currency; the second stays
// 0 in the balance charts, which have one series.
struct Bucket
{
    double v1, v2;
};

// The tests on this fixture start from the journal that SetUp builds, and their expected figures
// are sums of its eight operations and the opening amounts. Changing one amount or date here
// shifts the expectations of several tests at once.
class AnalyzeTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        TMoney* usd = NewMoney();
        ASSERT_NE(usd, nullptr);
        usd->NAME = "USD";
        usd->CODE = "USD";
        usd->EXCHA = 2; // one dollar is worth two base units
        usd->EXCHB = 1;
        ASSERT_TRUE(UpdateMoney(usd));

        m_Cash = AddAccountGroup(L"Наличные")->UID;
        m_CashBox = AddAccount("Cash", m_Cash, 0, 100000)->UID;
        // The opening amount is in hundredths of the account's own currency: 100 dollars at rate 2
        // add 20000 to the balances in the base currency.
        m_Wallet = AddAccount("Wallet", m_Cash, usd->UID, 10000)->UID;
        m_Bank = AddAccount("Bank")->UID;

        m_Incomes = AddBill(L"Доходы", 0, 0, true)->UID;
        m_Expenses = AddBill(L"Расходы", 0, 0, true)->UID;
        m_Food = AddBill(L"Еда", 0, m_Expenses, true)->UID;
        m_Salary = AddBill("Salary", BILL_INCOME, m_Incomes)->UID;
        m_Bonus = AddBill("Bonus", BILL_INCOME, m_Incomes)->UID;
        m_Bread = AddBill("Bread", BILL_EXPENSE, m_Food)->UID;
        m_Rent = AddBill("Rent", BILL_EXPENSE, m_Expenses)->UID;
        TBill* friendBill = AddBill("Friend", BILL_CREDIT);
        // An opening debt to us of 50.00. It shows in the debt chart from the first bucket on, but
        // is no operation and so never counts as income or expense.
        friendBill->DEBET = 5000;
        ASSERT_TRUE(UpdateBill(friendBill));
        m_Friend = friendBill->UID;

        // The two amounts belong to the source and the destination, in that order, each in its own
        // currency. They differ only where the dollar wallet pays: 1000 cents leave it on 5
        // February and the article receives 2000.
        AddOperation(OPER_INCOME, Local(2024, 1, 10), m_Salary, m_CashBox, 50000, 50000);
        AddOperation(OPER_EXPENSE, Local(2024, 1, 20), m_CashBox, m_Bread, 3000, 3000);
        AddOperation(OPER_EXPENSE, Local(2024, 2, 5), m_Wallet, m_Rent, 1000, 2000);
        AddOperation(OPER_TRANSFER, Local(2024, 2, 15), m_CashBox, m_Bank, 10000, 10000);
        AddOperation(OPER_BORROW, Local(2024, 2, 20), m_Friend, m_Bank, 4000, 4000);
        AddOperation(OPER_LEND, Local(2024, 3, 1), m_CashBox, m_Friend, 20000, 20000);
        AddOperation(OPER_LEND, Local(2024, 3, 10), m_Wallet, m_Friend, 500, 1000);
        // Late on the last day on purpose: it is counted only if the analysis runs to the end of
        // that day and not to its midnight.
        AddOperation(OPER_INCOME, Local(2024, 3, 31, 23, 30), m_Bonus, m_Bank, 7000, 7000);
    }

    static std::vector<Bucket> Values(const TAnalysis& a)
    {
        std::vector<Bucket> values;
        for (const TAnalysisItem& item : a.Items)
            values.push_back({item.Value1, item.Value2});
        return values;
    }
    static std::vector<wxString> Labels(const TAnalysis& a)
    {
        std::vector<wxString> labels;
        for (const TAnalysisItem& item : a.Items)
            labels.push_back(item.Label);
        return labels;
    }
    // A wrong item count ends this helper before the loop can index past the end, but the calling
    // test goes on, because a fatal assertion returns only from the function it stands in.
    static void ExpectValues(const TAnalysis& a, const std::vector<Bucket>& expected)
    {
        ASSERT_EQ(a.Items.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(a.Items[i].Value1, expected[i].v1) << "bucket " << i;
            EXPECT_DOUBLE_EQ(a.Items[i].Value2, expected[i].v2) << "bucket " << i;
        }
    }

    // UIDs are kept instead of record pointers, and the tests look a record up again when they
    // need it. Groups have negative UIDs, accounts and articles positive ones.
    int m_Cash = 0, m_CashBox = 0, m_Wallet = 0, m_Bank = 0;
    int m_Incomes = 0, m_Expenses = 0, m_Food = 0, m_Salary = 0, m_Bonus = 0, m_Bread = 0, m_Rent = 0,
        m_Friend = 0;
};

// Midnight at the start of the journal's last day, so the income at 23:30 lies after this very
// moment and must still be counted.
const wxDateTime kLastDay = Local(2024, 3, 31);
} // namespace

// The first bucket begins at the start of the year, month, week or day that holds the start date,
// and the last one holds the end date. From Wednesday 13 March the weeks begin on Monday the 11th;
// from 31 January the months begin on the 1st, where a step of one month cannot run past the
// shorter February.
TEST(MakeBuckets, StartsAndLabelsForEachInterval)
{
    struct Case
    {
        const char* name;
        wxDateTime start, end;
        int interval;
        std::vector<wxDateTime> starts;
        std::vector<const char*> labels;
    } cases[] = {
        {"years",
         Local(2022, 6, 15),
         Local(2024, 3, 1),
         ANALYZE_INTERVAL_YEAR,
         {Local(2022, 1, 1), Local(2023, 1, 1), Local(2024, 1, 1)},
         {"2022", "2023", "2024"}},
        {"months from January 31",
         Local(2024, 1, 31),
         Local(2024, 4, 15),
         ANALYZE_INTERVAL_MONTH,
         {Local(2024, 1, 1), Local(2024, 2, 1), Local(2024, 3, 1), Local(2024, 4, 1)},
         {"Jan 2024", "Feb 2024", "Mar 2024", "Apr 2024"}},
        {"weeks begin on Monday",
         Local(2024, 3, 13),
         Local(2024, 3, 31),
         ANALYZE_INTERVAL_WEEK,
         {Local(2024, 3, 11), Local(2024, 3, 18), Local(2024, 3, 25)},
         {"11 03 2024", "18 03 2024", "25 03 2024"}},
        {"days",
         Local(2024, 2, 28),
         Local(2024, 3, 1, 23, 59),
         ANALYZE_INTERVAL_DAY,
         {Local(2024, 2, 28), Local(2024, 2, 29), Local(2024, 3, 1)},
         {"28 02 2024", "29 02 2024", "01 03 2024"}},
        {"start after end still makes one",
         Local(2024, 5, 2),
         Local(2024, 5, 1),
         ANALYZE_INTERVAL_DAY,
         {Local(2024, 5, 2)},
         {"02 05 2024"}},
        {"an unknown interval makes none", Local(2024, 5, 2), Local(2024, 6, 1), 7, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<TAitem> buckets = MakeBuckets(c.start, c.end, c.interval);
        ASSERT_EQ(buckets.size(), c.starts.size());
        for (size_t i = 0; i < buckets.size(); ++i)
        {
            EXPECT_EQ(buckets[i].Start, c.starts[i]) << i;
            EXPECT_EQ(buckets[i].Label, c.labels[i]) << i;
            // Each bucket must end exactly where the next begins, or an operation could fall
            // between two of them. The last one has no neighbour, so its end is not compared.
            if (i + 1 < buckets.size())
            {
                EXPECT_EQ(buckets[i].End, buckets[i + 1].Start) << i;
            }
        }
    }
}

// Clocks in Berlin go forward on 31 March 2024, which leaves that day 23 hours long. Stepping by
// 24 hours would start the next bucket at 01:00 on 1 April; stepping by calendar days keeps it at
// midnight.
TEST(MakeBuckets, DaysStayAtMidnightAcrossDaylightSaving)
{
    ScopedTimeZone zone("Europe/Berlin");
    const std::vector<TAitem> buckets =
        MakeBuckets(Local(2024, 3, 29), Local(2024, 4, 2), ANALYZE_INTERVAL_DAY);
    // The days are 29, 30 and 31 March and 1 April: an end at exactly 00:00 on 2 April opens no
    // bucket for that day.
    ASSERT_EQ(buckets.size(), 4u);
    for (const TAitem& bucket : buckets)
        EXPECT_EQ(bucket.Start.GetHour(), 0) << bucket.Label;
    EXPECT_EQ(buckets[2].Label, "31 03 2024");
}

// Each value is the running balance at the end of its month, not the month's change. For all
// accounts January gives 120000 + 50000 - 3000 = 167000, February 167000 - 2000 + 4000 = 169000,
// with the transfer cancelling out, and March 169000 - 20000 - 1000 + 7000 = 155000.
TEST_F(AnalyzeTest, BalancesAtTheEndOfEachMonthInTheBaseCurrency)
{
    struct Case
    {
        const char* name;
        int uid;
        const wchar_t* title;
        std::vector<Bucket> values;
    } cases[] = {
        // Opening 1000.00 + 100 dollars (200.00); income, expenses, a dollar expense at twice its amount,
        // a borrowing into the bank, two lendings and the last day's income.
        {"all accounts", 0, L"Анализ остатков на счетах", {{167000, 0}, {169000, 0}, {155000, 0}}},
        // The transfer to the bank leaves the group; the borrowing never enters it.
        {"a group", -1, L"Анализ остатков в группе «Наличные»", {{167000, 0}, {155000, 0}, {134000, 0}}},
        {"one dollar account", 0, nullptr, {}},
    };
    // The UIDs in the table are placeholders, filled in here by position, so a case inserted above
    // these must move the indexes too. The wallet's title and values are set here as well; its
    // null title must not reach the loop.
    cases[2].uid = m_Wallet;
    cases[2].title = L"Анализ остатков на счёте «Wallet»";
    cases[2].values = {{20000, 0}, {18000, 0}, {17000, 0}};
    cases[1].uid = m_Cash;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TAnalysis a = Analyze(ANALYZE_BALANCE, kLastDay, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_MONTH,
                                    ANALYZE_SHOW_AVERAGE, c.uid);
        EXPECT_EQ(a.Title, wxString(c.title) + L"\nза весь период");
        EXPECT_EQ(Labels(a), (std::vector<wxString>{"Jan 2024", "Feb 2024", "Mar 2024"}));
        ExpectValues(a, c.values);
        EXPECT_EQ(a.ChartType, ANALYSIS_ONE_SERIES);
        EXPECT_TRUE(a.ShowAverage);
        EXPECT_FALSE(a.ShowTrend);
        EXPECT_FALSE(a.SetsPercent);
    }
}

// Only the charted value is cut off at zero, not the running balance. The bank ends January at
// -1000 and shows 0, but February is -1000 + 10000 + 4000 = 13000; had the balance itself been
// reset, it would be 14000.
TEST_F(AnalyzeTest, BalanceBelowZeroIsChartedAsZero)
{
    AddOperation(OPER_EXPENSE, Local(2024, 1, 5), m_Bank, m_Rent, 1000, 1000);
    const TAnalysis a =
        Analyze(ANALYZE_BALANCE, kLastDay, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_MONTH, 0, m_Bank);
    ExpectValues(a, {{0, 0}, {13000, 0}, {20000, 0}});
}

// Unlike the balances, these values start afresh in each bucket: income first, expense second. The
// February transfer appears in neither. With debts, March's expense is 20000 + 1000 = 21000, the
// second part being the 500 cents lent from the wallet.
TEST_F(AnalyzeTest, IncomeAndExpensePerBucketWithAndWithoutDebts)
{
    struct Case
    {
        const char* name;
        int flags;
        int uid;
        int type;
        std::vector<Bucket> values;
    } cases[] = {
        {"plain kinds only", 0, 0, ANALYSIS_TWO_SERIES, {{50000, 3000}, {0, 2000}, {7000, 0}}},
        // The borrowing counts as income, the lendings as expense, each with its article-side amount.
        {"with debts",
         ANALYZE_WITH_DEBTS | ANALYZE_HIGHLIGHT_PROFIT,
         0,
         ANALYSIS_TWO_SERIES_DIFF,
         {{50000, 3000}, {4000, 2000}, {7000, 21000}}},
        {"one group", 0, -2, ANALYSIS_TWO_SERIES, {{0, 3000}, {0, 2000}, {0, 0}}},
    };
    // Replaces the placeholder UID. January's 3000 for this group comes from Bread, which lies one
    // level deeper in a subgroup, so the whole subtree is counted.
    cases[2].uid = m_Expenses;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TAnalysis a = Analyze(ANALYZE_INCOME_EXPENSE, kLastDay, ANALYZE_PERIOD_ALL,
                                    ANALYZE_INTERVAL_MONTH, c.flags, c.uid);
        ExpectValues(a, c.values);
        EXPECT_EQ(a.ChartType, c.type);
    }
}

// The first value is what is owed to us and the second what we owe, both carried from bucket to
// bucket. The same friend's lendings and borrowing are not set off against each other: March shows
// 5000 + 20000 + 1000 = 26000 beside 4000.
TEST_F(AnalyzeTest, DebtsAreCountedOnTheArticleSideInTheBaseCurrency)
{
    const TAnalysis a = Analyze(ANALYZE_DEBTS, kLastDay, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_MONTH, 0, 0);
    // The dollar lending of 5.00 dollars counts as the 10.00 it is worth, not as 5.00.
    ExpectValues(a, {{5000, 0}, {5000, 4000}, {26000, 4000}});
    EXPECT_EQ(a.ChartType, ANALYSIS_TWO_SERIES);
    EXPECT_EQ(a.Title, L"Анализ долгов\nза весь период");
}

// Checks how period and interval together fix the number of buckets and the first and last label.
// The whole period by days runs from 9 January to 31 March: 23 + 29 + 31 = 83 buckets. By weeks
// the first bucket may begin before the period does, as 26 February shows.
TEST_F(AnalyzeTest, PeriodsAndTheLastDay)
{
    struct Case
    {
        const char* name;
        wxDateTime date;
        int period, interval;
        size_t count;
        const char* first;
        const char* last;
        const wchar_t* periodText;
        double lastIncome;
    } cases[] = {
        // "All": from the day before the first operation through the end of the last operation's day.
        {"all, daily", kLastDay, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_DAY, 83, "09 01 2024", "31 03 2024",
         L"за весь период", 7000},
        {"all, yearly", kLastDay, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_YEAR, 1, "2024", "2024",
         L"за весь период", 57000},
        {"last week, daily", Local(2024, 3, 31, 15), ANALYZE_PERIOD_WEEK, ANALYZE_INTERVAL_DAY, 7,
         "25 03 2024", "31 03 2024", L"за неделю с 25.03.2024 по 31.03.2024", 7000},
        {"last month, weekly", kLastDay, ANALYZE_PERIOD_MONTH, ANALYZE_INTERVAL_WEEK, 5, "26 02 2024",
         "25 03 2024", L"за последний месяц", 7000},
        // The year would begin before the journal: it begins the day before the first operation.
        {"last year, monthly", kLastDay, ANALYZE_PERIOD_YEAR, ANALYZE_INTERVAL_MONTH, 3, "Jan 2024",
         "Mar 2024", L"за последний год", 7000},
        // A date before the journal: the period starts after its end, and one bucket is made.
        {"date before the journal", Local(2023, 12, 1), ANALYZE_PERIOD_MONTH, ANALYZE_INTERVAL_DAY, 1,
         "09 01 2024", "09 01 2024", L"за последний месяц", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TAnalysis a = Analyze(ANALYZE_INCOME_EXPENSE, c.date, c.period, c.interval, 0, 0);
        ASSERT_EQ(a.Items.size(), c.count);
        EXPECT_EQ(a.Items.front().Label, c.first);
        EXPECT_EQ(a.Items.back().Label, c.last);
        EXPECT_EQ(a.Title, wxString(L"Анализ оборотов\n") + c.periodText);
        // The last bucket's income shows that the period reaches the evening of 31 March: 7000 for
        // a day, week or month, and 50000 + 7000 = 57000 when one bucket spans the year.
        EXPECT_DOUBLE_EQ(a.Items.back().Value1, c.lastIncome);
    }
    // An interval that is none of the known ones makes no buckets, and the result then has no
    // items.
    EXPECT_TRUE(Analyze(ANALYZE_DEBTS, kLastDay, ANALYZE_PERIOD_ALL, 9, 0, 0).Items.empty());
}

// The items are the direct children of the chosen group, each with the sum of everything beneath
// it, and children without a turnover of the asked kind are left out. At the top, expenses give
// 3000 + 2000 = 5000 for the one group. A single article is charted through its parent group, as
// Bread is through its group.
TEST_F(AnalyzeTest, SharesOfTheChildrenOfAGroup)
{
    struct Case
    {
        const char* name;
        int kind, flags, uid;
        const wchar_t* title;
        std::vector<std::pair<wxString, double>> items;
    } cases[] = {
        {"expense of everything", ANALYZE_EXPENSE, 0, 0, L"Анализ расходов", {{L"Расходы", 5000}}},
        {"expense with debts",
         ANALYZE_EXPENSE,
         ANALYZE_WITH_DEBTS | ANALYZE_SHOW_PERCENT,
         0,
         L"Анализ расходов",
         {{L"Расходы", 5000}, {"Friend", 21000}}},
        {"expense of a group: subgroup first",
         ANALYZE_EXPENSE,
         0,
         -2,
         L"Анализ расходов в группе «Расходы»",
         {{L"Еда", 3000}, {"Rent", 2000}}},
        {"one article among its siblings",
         ANALYZE_EXPENSE,
         0,
         0,
         L"Анализ расходов в группе «Еда»",
         {{"Bread", 3000}}},
        {"income with debts",
         ANALYZE_INCOME,
         ANALYZE_WITH_DEBTS,
         0,
         L"Анализ доходов",
         {{L"Доходы", 57000}, {"Friend", 4000}}},
        {"income of a group",
         ANALYZE_INCOME,
         0,
         -1,
         L"Анализ доходов в группе «Доходы»",
         {{"Bonus", 7000}, {"Salary", 50000}}},
    };
    // These UIDs replace placeholders by position in the table, so the indexes must follow any
    // reordering of the cases.
    cases[2].uid = m_Expenses;
    cases[3].uid = m_Bread;
    cases[5].uid = m_Incomes;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TAnalysis a =
            Analyze(c.kind, kLastDay, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_DAY, c.flags, c.uid);
        EXPECT_EQ(a.Title, wxString(c.title) + L"\nза весь период");
        EXPECT_EQ(a.ChartType, ANALYSIS_PIE);
        EXPECT_TRUE(a.SetsPercent);
        EXPECT_EQ(a.ShowPercent, (c.flags & ANALYZE_SHOW_PERCENT) != 0);
        ASSERT_EQ(a.Items.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i)
        {
            EXPECT_EQ(a.Items[i].Label, c.items[i].first) << i;
            EXPECT_DOUBLE_EQ(a.Items[i].Value1, c.items[i].second) << i;
            EXPECT_TRUE(a.Items[i].HasColour);
        }
    }
    // The period's totals stay in the articles.
    EXPECT_EQ(FindBill(m_Incomes)->DebetTotal, 57000);
    EXPECT_EQ(FindBill(m_Salary)->DebetTotal, 50000);
}

// Rent is passed as the UID, so the chart covers its parent group: the subgroup comes first and
// Rent second, which is why the colour is looked for in item 1.
TEST_F(AnalyzeTest, ShareColourIsTheArticleColour)
{
    TBill* rent = FindBill(m_Rent);
    rent->COLOR = 0x00336699;
    ASSERT_TRUE(UpdateBill(rent));
    const TAnalysis a = Analyze(ANALYZE_EXPENSE, kLastDay, ANALYZE_PERIOD_ALL, 0, 0, m_Rent);
    ASSERT_EQ(a.Items.size(), 2u);
    EXPECT_EQ(a.Items[1].Colour, 0x00336699u);
}

// The main check is that the calls return at all: a walk that followed GROUP links without a bound
// would never end here.
TEST_F(AnalyzeTest, GroupWalksEndOnACycleAndAMissingParent)
{
    // A damaged file: two groups that name each other, an article under a group that is gone.
    TBill* food = FindBill(m_Food);
    TBill* expenses = FindBill(m_Expenses);
    food->GROUP = m_Expenses;
    // This closes the cycle, since the other group already lies under this one.
    expenses->GROUP = m_Food;
    ASSERT_TRUE(UpdateBill(food));
    ASSERT_TRUE(UpdateBill(expenses));
    TBill* rent = FindBill(m_Rent);
    rent->GROUP = -99;
    ASSERT_TRUE(UpdateBill(rent));
    for (int kind : {ANALYZE_INCOME_EXPENSE, ANALYZE_DEBTS, ANALYZE_INCOME, ANALYZE_EXPENSE})
    {
        const TAnalysis a = Analyze(kind, kLastDay, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_MONTH, 0, m_Food);
        EXPECT_FALSE(a.Title.empty()) << kind;
    }
    // Read after the loop's last pass, the expense analysis: the article inside the cycle still
    // has its own total of 3000.
    EXPECT_EQ(FindBill(m_Bread)->CreditTotal, 3000);
}

TEST_F(AnalyzeTest, EmptyJournalGivesATitleWithoutItems)
{
    // Deleting from the end keeps the indexes of the operations still to be deleted unchanged.
    for (int i = GetOperationCount() - 1; i >= 0; --i)
        ASSERT_TRUE(DeleteOperation(GetOperation(i)));
    // Both loops step through the constants as consecutive integers, so a kind or period numbered
    // outside these bounds would not be tested.
    for (int kind = ANALYZE_BALANCE; kind <= ANALYZE_EXPENSE; ++kind)
    {
        for (int period = ANALYZE_PERIOD_ALL; period <= ANALYZE_PERIOD_WEEK; ++period)
        {
            const TAnalysis a = Analyze(kind, kLastDay, period, ANALYZE_INTERVAL_DAY, 0, 0);
            EXPECT_TRUE(a.Items.empty());
            EXPECT_TRUE(a.Title.Contains("\n"));
        }
    }
    // With no operations, even an invalid date must still give the complete two-line title.
    EXPECT_EQ(Analyze(ANALYZE_BALANCE, wxDateTime(), ANALYZE_PERIOD_ALL, 0, 0, 0).Title,
              L"Анализ остатков на счетах\nза весь период");
}
