// The account turnover report: opening balances, the period's income and expense, closing balances, the
// group sums in the base currency.
#include "reports/accountturnover.h"

#include "tests/reports/report_fixture.h"

namespace
{
using Lines = std::vector<std::string>;

// Runs the account report over the fixture's household and checks it in two ways: by the rows read
// back from the HTML, and by the sums that a run leaves in the account records. The records hold
// whole hundredths, so 150000 there is 1500.00 in a row. Each run replaces those sums, so a test
// reads them right after the call they belong to.
Lines WithHeader(const Lines& rows)
{
    Lines all = {"Счета|Остаток на начало|Обороты за период|Остаток на конец", "Приход|Расход"};
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}
} // namespace

using AccountTurnoverTest = ReportTest;

// The card opens at 500.00 + 1000.00 = 1500.00, takes in 1500.00 + 300.00 and gives out 30.50 +
// 250.00 + 100.00 = 380.50. The transfer is an expense of the card and an income of the deposit,
// whose $100.00 counts as 250.00 in the group rows at the rate 5 / 2.
TEST_F(AccountTurnoverTest, AMonthInEachAccountsCurrencyAndTheGroupsInTheBase)
{
    const wxString html = ReportAccountTurnover(Local(2024, 3, 1), EndOfDay(2024, 3, 31), L"за март", -1);
    EXPECT_EQ(ReportLines(html), WithHeader({
                                     "*Все счета|1770.00|2052.00|397.50|3424.50",
                                     "*  Банк|1750.00|2050.00|380.50|3419.50",
                                     "*    Вклады|250.00|250.00|0.00|500.00",
                                     "      Депозит|$100.00|$100.00|$0.00|$200.00",
                                     "    Карта|1500.00|1800.00|380.50|2919.50",
                                     "  Кошелёк|20.00|2.00|17.00|5.00",
                                 }));
    EXPECT_NE(html.Find(L"<font size='+2'>Обороты по счетам<br>за март</font><br><br>"
                        L"<table border='1' cellspacing='1' cellpadding='5'>"),
              wxNOT_FOUND);
    const TAccount* card = FindAccount(this->card);
    EXPECT_EQ(card->Balance, 150000);
    EXPECT_EQ(card->EndBalance, card->Balance + card->PeriodIncome - card->PeriodExpense);
}

TEST_F(AccountTurnoverTest, ThePeriodStartsAtItsFirstMomentAndEndsBeforeItsLast)
{
    struct Case
    {
        wxDateTime from, to;
        int64_t opening, income, expense;
    };
    // The card holds 300000 after the salary of 5 March and 296950 after the 3050 of 6 March. It
    // ends March at 291950, and the 700 of 2 April leaves 291250.
    const Case cases[] = {
        // The expense of 6 March on the period's first day counts in it, the day before in the opening.
        {Local(2024, 3, 6), EndOfDay(2024, 3, 6), 300000, 0, 3050},
        {Local(2024, 3, 7), EndOfDay(2024, 3, 7), 296950, 0, 0},
        {Local(2024, 3, 5), Local(2024, 3, 6), 150000, 150000, 0}, // `to` itself is outside
        {Local(2024, 4, 3), EndOfDay(2024, 4, 30), 291250, 0, 0},  // after the last operation
    };
    for (const Case& c : cases)
    {
        ReportAccountTurnover(c.from, c.to, wxString(), -1);
        const TAccount* card = FindAccount(this->card);
        EXPECT_EQ(card->Balance, c.opening);
        EXPECT_EQ(card->PeriodIncome, c.income);
        EXPECT_EQ(card->PeriodExpense, c.expense);
    }
}

TEST_F(AccountTurnoverTest, ExpandZeroShowsTheTopLevelWithFullSums)
{
    // The card and the deposit have no rows at this level, yet the bank group still carries both.
    EXPECT_EQ(ReportLines(ReportAccountTurnover(Local(2024, 3, 1), EndOfDay(2024, 3, 31), wxString(), 0)),
              WithHeader({"*Все счета|1770.00|2052.00|397.50|3424.50",
                          "*  Банк|1750.00|2050.00|380.50|3419.50", "  Кошелёк|20.00|2.00|17.00|5.00"}));
}

TEST_F(AccountTurnoverTest, NamesFormatsAndCaptionAreEscaped)
{
    // The name and the format are changed in the records in memory, without an Update call, and
    // the report picks them up from there.
    TAccount* wallet = FindAccount(this->wallet);
    wallet->NAME = L"Tom & \"Jerry\"";
    TMoney* usd = FindMoney(m_usd);
    usd->FORMATSTR = "<#.##>";
    const wxString html = ReportAccountTurnover(Local(2024, 3, 1), EndOfDay(2024, 3, 31), "a<b", -1);
    for (const char* escaped : {"Tom &amp; &quot;Jerry&quot;", "&lt;100.00&gt;", "<br>a&lt;b</font>"})
        EXPECT_NE(html.Find(escaped), wxNOT_FOUND) << escaped;
    EXPECT_EQ(html.Find("<100.00>"), wxNOT_FOUND);
}
