// The deposit schedule: monthly accrual with and without capitalisation, accrual at the end of the
// term, the top-up column, and the sums that allow no schedule.
#include "tools/calc/depositschedule.h"

#include <clocale>
#include <gtest/gtest.h>

namespace
{
// Checks deposit growth through the numbers ComputeDepositSchedule stores and through the page
// BuildDepositScheduleHtml makes from the same terms. The helpers spell out the markup of a
// month's row and of the totals row, and one table of cases runs the accrual modes against them.
// The other tests cover terms that are refused, a top-up too small to be shown, results too large
// to print and a locale with a decimal comma. Expected amounts are literals, so they do not depend
// on the formulas under test.
DepositTerms Terms(double sum, int term, double rate, double topUp, bool capitalisation, int accrual)
{
    DepositTerms terms;
    terms.sum = sum;
    terms.term = term;
    terms.rate = rate;
    terms.topUp = topUp;
    terms.capitalisation = capitalisation;
    terms.accrual = accrual;
    return terms;
}

// The balance is the one the month's interest is worked out on, with that month's top-up already
// in it. The top-up cell stands between balance and interest, and a null `topUp` leaves it out.
wxString Month(int m, const char* balance, const char* interest, const char* topUp = nullptr)
{
    wxString row = wxString::Format("<tr align='right'><td> %d </td><td> %s </td>", m, balance);
    if (topUp)
        row += wxString::Format("<td> %s </td>", topUp);
    return row + wxString::Format("<td> %s </td></tr>", interest);
}

// The order is final amount, top-ups, interest, and the interest is the red cell. The closing
// table tag is included, so the match also proves that this row is the last.
wxString Totals(const char* finalAmount, const char* interest, const char* topUps = nullptr)
{
    wxString row = wxString::Format("<td><strong> %s </strong></td>", finalAmount);
    if (topUps)
        row += wxString::Format("<td><strong> %s </strong></td>", topUps);
    return row + wxString::Format("<td><strong><font color='#C00000'> %s </font></strong></td></tr></table>",
                                  interest);
}
} // namespace

TEST(DepositSchedule, NoScheduleForTooSmallSumOrTerm)
{
    const DepositTerms refused[] = {
        Terms(0, 1, 0, 0, false, DEPOSIT_MONTHLY), // first opening
        Terms(0.01, 12, 12, 0, true, DEPOSIT_MONTHLY),
        Terms(-1000, 12, 12, 100, false, DEPOSIT_END_OF_TERM),
        Terms(1000, 0, 12, 0, false, DEPOSIT_MONTHLY),
    };
    for (const DepositTerms& terms : refused)
    {
        DepositSchedule schedule;
        EXPECT_FALSE(ComputeDepositSchedule(terms, &schedule)) << terms.sum;
        EXPECT_TRUE(schedule.months.empty());
        // Refused terms give no page at all, not a page with an empty table.
        EXPECT_TRUE(BuildDepositScheduleHtml(terms).empty());
    }
}

TEST(DepositSchedule, RowsAndTotalsOfEveryMode)
{
    struct Case
    {
        const char* what;
        DepositTerms terms;
        std::vector<wxString> rows;
        wxString totals;
    };
    const Case cases[] = {
        {"capitalised",
         Terms(100000, 12, 12, 0, true, DEPOSIT_MONTHLY),
         {Month(1, "100000.00", "1000.00"), Month(2, "101000.00", "1010.00"),
          Month(12, "111566.83", "1115.67")},
         Totals("112682.50", "12682.50")},
        {"simple",
         Terms(100000, 12, 12, 0, false, DEPOSIT_MONTHLY),
         {Month(1, "100000.00", "1000.00"), Month(12, "100000.00", "1000.00")},
         Totals("112000.00", "12000.00")},
        {"end of term",
         Terms(100000, 3, 12, 1000, true, DEPOSIT_END_OF_TERM),
         {Month(1, "100000.00", "0.00", "0.00"), Month(2, "101000.00", "0.00", "1000.00"),
          Month(3, "102000.00", "0.00", "1000.00")},
         Totals("105030.00", "3030.00", "2000.00")},
        {"capitalised with top-ups",
         Terms(100000, 3, 12, 1000, true, DEPOSIT_MONTHLY),
         {Month(1, "100000.00", "1000.00", "0.00"), Month(2, "102000.00", "1020.00", "1000.00"),
          Month(3, "104020.00", "1040.20", "1000.00")},
         Totals("105060.20", "3060.20", "2000.00")},
        {"rate 0",
         Terms(5000, 2, 0, 0, true, DEPOSIT_MONTHLY),
         {Month(2, "5000.00", "0.00")},
         Totals("5000.00", "0.00")},
        {"term 1",
         Terms(1000, 1, 6, 0, false, DEPOSIT_MONTHLY),
         {Month(1, "1000.00", "5.00")},
         Totals("1005.00", "5.00")},
    };
    for (const Case& c : cases)
    {
        const wxString html = BuildDepositScheduleHtml(c.terms);
        for (const wxString& row : c.rows)
            EXPECT_NE(html.Find(row), wxNOT_FOUND) << c.what << ": " << row;
        EXPECT_NE(html.Find(c.totals), wxNOT_FOUND) << c.what << ": " << html;
        EXPECT_EQ(html.Find("<td><strong> " + wxString::Format("%d", c.terms.term + 1)), wxNOT_FOUND);
    }
}

TEST(DepositSchedule, TinyTopUpHasNoColumnButGrowsTheBalance)
{
    const DepositTerms terms = Terms(1000, 3, 0, 0.005, false, DEPOSIT_MONTHLY);
    DepositSchedule schedule;
    ASSERT_TRUE(ComputeDepositSchedule(terms, &schedule));
    EXPECT_FALSE(schedule.topUpColumn);
    EXPECT_DOUBLE_EQ(schedule.months[0].balance, 1000);
    // Two top-ups of 0.005 have arrived by month 3; none follows the last month, so the final
    // amount is the same 1000.01.
    EXPECT_DOUBLE_EQ(schedule.months[2].balance, 1000.01);
    EXPECT_DOUBLE_EQ(schedule.finalAmount, 1000.01);

    const wxString html = BuildDepositScheduleHtml(terms);
    EXPECT_EQ(html.Find(wxString::FromUTF8("Дополнительные вклады")), wxNOT_FOUND);
    EXPECT_TRUE(html.StartsWith("<!doctype html public '-//w3c//dtd html 4.01 transitional//en'>"));
    EXPECT_NE(html.Find(wxString::FromUTF8("<title>Депозитный калькулятор</title>")), wxNOT_FOUND);
    EXPECT_NE(
        html.Find(wxString::FromUTF8("<h1>Расчет доходности депозита</h1><h4>Депозит 1000.00 на 3 месяцев "
                                     "под 0.00% годовых</h4>")),
        wxNOT_FOUND);
    EXPECT_TRUE(html.EndsWith("</table></div></body></html>"));
}

TEST(DepositSchedule, AmountsTooLargeForMoneyGiveAMessageNotInfOrNan)
{
    // The first two overflow a double: 1000 % a year multiplies the balance by about 1.83 a month,
    // and -1000000 % by about -832, so the sign flips each month. The last two stay finite, about
    // 1e18 of interest and 1.2e19 of top-ups, so a test for infinity alone would not refuse them.
    const DepositTerms tooLarge[] = {
        Terms(1000, 1200, 1000, 0, true, DEPOSIT_MONTHLY),      // grows past every amount
        Terms(1000, 120, -1000000, 0, true, DEPOSIT_MONTHLY),   // swings past every amount
        Terms(1000, 1200, 1e15, 0, false, DEPOSIT_END_OF_TERM), // interest beyond an amount
        Terms(1e16, 1200, 0, 1e16, false, DEPOSIT_MONTHLY),     // top-ups beyond an amount
    };
    for (const DepositTerms& terms : tooLarge)
    {
        DepositSchedule schedule;
        EXPECT_FALSE(ComputeDepositSchedule(terms, &schedule)) << terms.rate;
        EXPECT_TRUE(schedule.tooLarge) << terms.rate;
        EXPECT_TRUE(schedule.months.empty());
        const wxString html = BuildDepositScheduleHtml(terms);
        EXPECT_NE(html.Find(wxString::FromUTF8("Результат расчёта слишком велик")), wxNOT_FOUND)
            << terms.rate;
        EXPECT_EQ(html.Lower().Find("inf"), wxNOT_FOUND) << terms.rate;
        // Adding infinities of opposite sign gives NaN, which the swinging balance of the second
        // case can lead to.
        EXPECT_EQ(html.Lower().Find("nan"), wxNOT_FOUND) << terms.rate;
        EXPECT_TRUE(html.EndsWith("</body></html>"));
    }
    // Large but within range: a schedule.
    DepositSchedule schedule;
    // 100 % a year is 8.33 % a month, and 1.0833^120 is about 14800, so 1000 grows to nearly 15
    // million.
    EXPECT_TRUE(ComputeDepositSchedule(Terms(1000, 120, 100, 0, true, DEPOSIT_MONTHLY), &schedule));
    EXPECT_FALSE(schedule.tooLarge);
}

TEST(DepositSchedule, AmountsReadTheSameUnderADecimalCommaLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr) << "generate ru_RU.UTF-8 with locale-gen";
    const wxString html = BuildDepositScheduleHtml(Terms(50000, 2, 12.5, 100, true, DEPOSIT_MONTHLY));
    // Put back before the checks, because the setting is process-wide and would reach the tests
    // that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(html.Find(wxString::FromUTF8("Депозит 50000.00 на 2 месяцев под 12.50% годовых")), wxNOT_FOUND);
    // 50000 * 12.5 % / 12 = 520.83. The top-up of 100 is large enough for a column, and month 1
    // shows 0.00 in it.
    EXPECT_NE(html.Find(Month(1, "50000.00", "520.83", "0.00")), wxNOT_FOUND);
    EXPECT_EQ(html.Find("50000,00"), wxNOT_FOUND);
}
