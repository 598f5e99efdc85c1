// The credit schedule: annuity and differentiated payments, the fee column and row, the totals, the
// terms that allow no schedule, and the HTML table built from it.
#include "tools/calc/creditschedule.h"

#include <clocale>
#include <gtest/gtest.h>

namespace
{
// Checks loan arithmetic at two levels: the numbers ComputeCreditSchedule puts into a
// CreditSchedule, and the page BuildCreditScheduleHtml makes straight from the same terms. The
// helpers build the input terms and the exact markup of one payment row, so a test can search the
// page for a whole row, not for a loose number. Expected amounts are literals worked out by hand
// and never come from the code under test. The tests share no state except the process locale,
// which one of them switches and must put back.
CreditTerms Terms(double sum, int term, double rate, int formula, double oneTimeFee = 0,
                  double monthlyFee = 0)
{
    CreditTerms terms;
    terms.sum = sum;
    terms.term = term;
    terms.rate = rate;
    terms.formula = formula;
    terms.oneTimeFee = oneTimeFee;
    terms.monthlyFee = monthlyFee;
    return terms;
}

// Cells come in the order number, debt before the payment, principal, interest, fee, total.
// Amounts are passed as ready text, so neither rounding nor the locale can alter what is expected.
// A null `fee` gives the five-cell row of a schedule without a fee column.
wxString Row(int k, const char* debt, const char* principal, const char* interest, const char* total,
             const char* fee = nullptr)
{
    wxString row = wxString::Format("<tr align='right'><td> %d </td><td> %s </td><td> %s </td><td> %s </td>",
                                    k, debt, principal, interest);
    // The fee cell sits between interest and total; a row built without it would not match a page
    // that has the column.
    if (fee)
        row += wxString::Format("<td> %s </td>", fee);
    return row + wxString::Format("<td><strong> %s </strong></td></tr>", total);
}
} // namespace

TEST(CreditSchedule, NoScheduleForTooSmallSumTermOrAnnuityRate)
{
    // Rate 0 is refused here for the annuity only: a differentiated loan at 0 % does get a
    // schedule, as the small-fee test below relies on.
    const CreditTerms refused[] = {
        Terms(0, 1, 0, CREDIT_ANNUITY),              // first opening
        Terms(0.01, 12, 12, CREDIT_ANNUITY),         // sum not above 0.01
        Terms(-500, 12, 12, CREDIT_DIFFERENTIATED),  // negative sum
        Terms(100000, 12, 0, CREDIT_ANNUITY),        // annuity at rate 0
        Terms(100000, 12, 0.000001, CREDIT_ANNUITY), // ... and at 1e-6
        Terms(100000, 12, -5, CREDIT_ANNUITY),       // ... and below 0
        Terms(100000, 0, 12, CREDIT_DIFFERENTIATED), // no payment at all
    };
    for (const CreditTerms& terms : refused)
    {
        CreditSchedule schedule;
        // A leftover value from an earlier calculation: a refusal has to reset the result, not
        // merely return false.
        schedule.totalInterest = 1;
        EXPECT_FALSE(ComputeCreditSchedule(terms, &schedule)) << terms.sum << " " << terms.rate;
        EXPECT_TRUE(schedule.payments.empty());
        EXPECT_EQ(schedule.totalInterest, 0);
        // Terms without a schedule give an empty page, whereas amounts that are too large give a
        // page with a message.
        EXPECT_TRUE(BuildCreditScheduleHtml(terms).empty());
    }
}

TEST(CreditSchedule, AnnuityPaysEqualAmountsAndRepaysTheSum)
{
    CreditSchedule schedule;
    ASSERT_TRUE(ComputeCreditSchedule(Terms(100000, 12, 12, CREDIT_ANNUITY), &schedule));
    // Stops the test here on a wrong count, because payments[0] is read next.
    ASSERT_EQ(schedule.payments.size(), 12u);
    // At 12 % a year the month's rate is 0.01, so the payment is 100000 * 0.01 / (1 - 1.01^-12) =
    // 8884.878868. Twelve of them make 106618.55, of which 6618.55 is interest.
    EXPECT_NEAR(schedule.payments[0].total, 8884.878868, 1e-6);
    EXPECT_NEAR(schedule.totalInterest, 6618.55, 0.005);
    EXPECT_NEAR(schedule.grandTotal, 106618.55, 0.005);
    EXPECT_FALSE(schedule.feeColumn);
    EXPECT_FALSE(schedule.oneTimeFeeRow);

    const wxString html = BuildCreditScheduleHtml(Terms(100000, 12, 12, CREDIT_ANNUITY));
    EXPECT_NE(html.Find(Row(1, "100000.00", "7884.88", "1000.00", "8884.88")), wxNOT_FOUND);
    // Payment 1 repays 8884.88 - 1000.00 = 7884.88, which leaves 92115.12. One percent of that is
    // 921.15, and the remaining 7963.73 goes to the principal.
    EXPECT_NE(html.Find(Row(2, "92115.12", "7963.73", "921.15", "8884.88")), wxNOT_FOUND);
    // The last debt equals the last principal, so the loan ends at exactly zero.
    EXPECT_NE(html.Find(Row(12, "8796.91", "8796.91", "87.97", "8884.88")), wxNOT_FOUND);
    // The totals row carries the debt left (0.00), the principal, the interest and the grand
    // total. The closing table tag is part of the text searched for, so no row may follow.
    EXPECT_NE(html.Find("<tr align='right'><td><strong>" + wxString::FromUTF8("Итого") +
                        "</strong></td><td><strong> 0.00 </strong></td><td><strong> 100000.00 </strong></td>"
                        "<td><strong> 6618.55 </strong></td>"
                        "<td><strong><font color='#C00000'> 106618.55 </font></strong></td></tr></table>"),
              wxNOT_FOUND)
        << html;
}

TEST(CreditSchedule, DifferentiatedWithFeesShowsFeeRowAndColumn)
{
    const CreditTerms terms = Terms(120000, 12, 12, CREDIT_DIFFERENTIATED, 1000, 100);
    CreditSchedule schedule;
    ASSERT_TRUE(ComputeCreditSchedule(terms, &schedule));
    EXPECT_TRUE(schedule.feeColumn);
    EXPECT_TRUE(schedule.oneTimeFeeRow);
    // Interest falls by 100 a month from 1200 to 100 and adds up to 7800. With 120000 of
    // principal, 12 * 100 of monthly fees and the 1000 paid once, that makes 130000.
    EXPECT_NEAR(schedule.grandTotal, 130000, 1e-6);

    const wxString html = BuildCreditScheduleHtml(terms);
    EXPECT_NE(html.Find("<tr align='right'><td colspan='5'>" +
                        wxString::FromUTF8("Плата за оформление кредита") +
                        "</td><td><strong> 1000.00 </strong></td></tr>"),
              wxNOT_FOUND);
    // 10000 of principal + 1200 of interest + 100 of fee = 11300; by payment 12 the interest is
    // down to 100, which gives 10200.
    EXPECT_NE(html.Find(Row(1, "120000.00", "10000.00", "1200.00", "11300.00", "100.00")), wxNOT_FOUND);
    EXPECT_NE(html.Find(Row(12, "10000.00", "10000.00", "100.00", "10200.00", "100.00")), wxNOT_FOUND);
    // With the column shown, the monthly fees get a total of their own, 1200, between the interest
    // and the grand total.
    EXPECT_NE(html.Find("<td><strong> 0.00 </strong></td><td><strong> 120000.00 </strong></td>"
                        "<td><strong> 7800.00 </strong></td><td><strong> 1200.00 </strong></td>"
                        "<td><strong><font color='#C00000'> 130000.00 </font></strong></td>"),
              wxNOT_FOUND);
    EXPECT_NE(html.Find(wxString::FromUTF8("<td>Плата за обслуживание</td>")), wxNOT_FOUND);
}

// Each fee has its own limit for being shown: 0.005 a month gets no column while 0.02 does, and a
// one-time fee of 0.001 already gets its row.
TEST(CreditSchedule, SmallOrNegativeFeesHideTheirCellsButCount)
{
    struct Case
    {
        double oneTimeFee;
        double monthlyFee;
        bool feeColumn;
        bool feeRow;
        double rowTotal; // of payment 1
        double grandTotal;
    };
    // S 1200, 12 months at 0 %: every payment repays 100.
    const Case cases[] = {
        {0, 0.005, false, false, 100.005, 1200}, // row totals include the fee, the grand total does not
        {-100, 0, false, false, 100, 1100},      // no fee row, the grand total is 100 lower
        {0.001, 0.02, true, true, 100.02, 1200.241},
    };
    for (const Case& c : cases)
    {
        CreditSchedule schedule;
        ASSERT_TRUE(ComputeCreditSchedule(
            Terms(1200, 12, 0, CREDIT_DIFFERENTIATED, c.oneTimeFee, c.monthlyFee), &schedule));
        EXPECT_EQ(schedule.feeColumn, c.feeColumn) << c.monthlyFee;
        EXPECT_EQ(schedule.oneTimeFeeRow, c.feeRow) << c.oneTimeFee;
        EXPECT_NEAR(schedule.payments[0].total, c.rowTotal, 1e-9);
        EXPECT_NEAR(schedule.payments[0].interest, 0, 1e-12);
        EXPECT_NEAR(schedule.grandTotal, c.grandTotal, 1e-9);
    }
    // Both hidden fees at once: the negative one-time fee still lowers the grand total to 1100,
    // while the monthly 0.005 is left out of it.
    const wxString html = BuildCreditScheduleHtml(Terms(1200, 12, 0, CREDIT_DIFFERENTIATED, -100, 0.005));
    // The one-time fee row is the one that spans columns, so a page without "colspan" has no such
    // row.
    EXPECT_EQ(html.Find("colspan"), wxNOT_FOUND);
    EXPECT_EQ(html.Find(wxString::FromUTF8("Плата за обслуживание")), wxNOT_FOUND);
    EXPECT_NE(html.Find("<td><strong> 100.00 </strong></td></tr>"), wxNOT_FOUND); // 100.005 printed
    EXPECT_NE(html.Find("<font color='#C00000'> 1100.00 </font>"), wxNOT_FOUND);
}

TEST(CreditSchedule, DocumentFrameAndLongestTerm)
{
    const wxString html = BuildCreditScheduleHtml(Terms(500000, 1200, 7.5, CREDIT_ANNUITY));
    EXPECT_TRUE(
        html.StartsWith("<!doctype html public '-//w3c//dtd html 4.01 transitional//en'><html><head>"
                        "<meta http-equiv='content-type' content='text/html; charset=utf-8'><title>" +
                        wxString::FromUTF8("Кредитный калькулятор</title></head><body><div align='center'>"
                                           "<h1>Расчет стоимости кредита</h1><h4>Кредит 500000.00 на 1200 "
                                           "месяцев под 7.50% годовых</h4><table border='1'>")));
    EXPECT_TRUE(html.EndsWith("</tr></table></div></body></html>"));
    // The rows end exactly at the term: number 1200 is there and 1201 is not.
    EXPECT_NE(html.Find("<td> 1200 </td>"), wxNOT_FOUND);
    EXPECT_EQ(html.Find("<td> 1201 </td>"), wxNOT_FOUND);
    // The whole page is one line, and the searches for adjoining tags in these tests depend on
    // that.
    EXPECT_EQ(html.Find('\n'), wxNOT_FOUND);
}

TEST(CreditSchedule, AmountsTooLargeForMoneyGiveAMessage)
{
    // Finite input can still give unusable amounts. In the second case the debt alone would pass,
    // but 1200 monthly fees of 9e16 add up to about 1e20.
    const CreditTerms tooLarge[] = {
        Terms(9e16, 12, 9e16, CREDIT_DIFFERENTIATED),
        Terms(9e16, 1200, 0, CREDIT_DIFFERENTIATED, 0, 9e16),
        Terms(9e16, 12, 1e6, CREDIT_ANNUITY),
    };
    for (const CreditTerms& terms : tooLarge)
    {
        CreditSchedule schedule;
        EXPECT_FALSE(ComputeCreditSchedule(terms, &schedule)) << terms.rate;
        EXPECT_TRUE(schedule.tooLarge);
        EXPECT_TRUE(schedule.payments.empty());
        const wxString html = BuildCreditScheduleHtml(terms);
        EXPECT_NE(html.Find(wxString::FromUTF8("Результат расчёта слишком велик")), wxNOT_FOUND);
        // Lower-casing first also catches an infinity printed in capitals.
        EXPECT_EQ(html.Lower().Find("inf"), wxNOT_FOUND);
    }
}

TEST(CreditSchedule, AmountsReadTheSameUnderADecimalCommaLocale)
{
    // The locale belongs to the whole process, and printf-style formatting takes its decimal
    // separator from it. If the locale is not installed, setlocale returns null and changes
    // nothing, so stopping here leaves nothing to restore.
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr) << "generate ru_RU.UTF-8 with locale-gen";
    const wxString html = BuildCreditScheduleHtml(Terms(120000, 12, 12, CREDIT_DIFFERENTIATED, 1000, 100));
    // Restored before the checks, so the later tests run in the "C" locale whatever these find.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(html.Find(wxString::FromUTF8("Кредит 120000.00 на 12 месяцев под 12.00% годовых")),
              wxNOT_FOUND);
    EXPECT_NE(html.Find(Row(1, "120000.00", "10000.00", "1200.00", "11300.00", "100.00")), wxNOT_FOUND);
    EXPECT_NE(html.Find("<td><strong> 1000.00 </strong></td></tr>"), wxNOT_FOUND);
    EXPECT_NE(html.Find("<font color='#C00000'> 130000.00 </font>"), wxNOT_FOUND);
    EXPECT_EQ(html.Find(','), wxNOT_FOUND);
}
