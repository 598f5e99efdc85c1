/*
 * Turns the terms of a credit into a month-by-month repayment table, first as numbers and then as
 * HTML. ComputeCreditSchedule checks the terms, fills one row per payment and adds up the totals;
 * BuildCreditScheduleHtml runs it and prints the result with the shared cell helpers. The flags
 * feeColumn and oneTimeFeeRow, set by the computation, decide the table's shape, so header, rows
 * and totals line must follow the same flag or the columns no longer line up.
 */
#include "tools/calc/creditschedule.h"

#include "core/htmltext.h"
#include "tools/calc/schedulehtml.h"

#include <cmath>
#include <wx/intl.h>

namespace
{
const double kMinSum = 0.01;
const double kMinAnnuityRate = 0.000001;
const double kMinShownFee = 0.01;

wxString HeaderRow(bool feeColumn)
{
    if (feeColumn)
        return ScheduleHeaderRow({_(L"Номер платежа"), _(L"Задолженность по кредиту"),
                                  _(L"Платёж по кредиту"), _(L"Проценты по кредиту"),
                                  _(L"Плата за обслуживание"), _(L"Общая сумма")});
    return ScheduleHeaderRow({_(L"Номер платежа"), _(L"Задолженность по кредиту"), _(L"Платёж по кредиту"),
                              _(L"Проценты по кредиту"), _(L"Общая сумма")});
}

// Resetting first drops the rows and totals gathered before the overflow. The result is false so
// that a caller can return this call directly.
bool TooLarge(CreditSchedule* schedule)
{
    *schedule = CreditSchedule();
    schedule->tooLarge = true;
    return false;
}
} // namespace

bool ComputeCreditSchedule(const CreditTerms& terms, CreditSchedule* schedule)
{
    *schedule = CreditSchedule();
    const bool annuity = terms.formula != CREDIT_DIFFERENTIATED;
    // Written as negated comparisons so that a NaN sum or annuity rate is refused too. An annuity
    // needs a rate above zero because its formula divides by 1 - 1 / (1 + i)^n, which is 0 at rate
    // 0; the differentiated formula has no such division.
    if (!(terms.sum > kMinSum) || terms.term < 1 || (annuity && !(terms.rate > kMinAnnuityRate)))
        return false;

    const double S = terms.sum;
    const double r = terms.rate;
    const int n = terms.term;
    const double i = r / 1200;
    // The equal annuity payment, read only in the annuity branch. For 1000 over 2 months at 12%, i
    // is 0.01 and the payment is 10 / (1 - 1 / 1.0201), about 507.51.
    const double payment = (r * S / 1200) / (1 - 1 / std::pow(1 + i, n));
    double balance = S;
    double principal = 0;
    schedule->payments.reserve(n);
    for (int k = 1; k <= n; ++k)
    {
        double interest = 0;
        if (annuity)
        {
            // Here principal is still the previous row's, 0 before the first, so balance becomes
            // the debt before this payment. In the example above row 1 has interest 10 and
            // principal 497.51, and row 2 starts from a debt of 502.49.
            balance -= principal;
            interest = balance * r / 1200;
            principal = payment - interest;
        }
        else
        {
            // Worked out from k instead of from the previous row: 1200 over 12 months gives 1200 *
            // (1 - 3 / 12) = 900 before payment 4, with a principal of 100 in each row.
            balance = S * (1 - double(k - 1) / n);
            principal = S / n;
            interest = balance * r / 1200;
        }
        schedule->totalInterest += interest;
        if (!AllFitMoney({balance, principal, interest, principal + interest + terms.monthlyFee,
                          schedule->totalInterest}))
            return TooLarge(schedule);
        schedule->payments.push_back(
            {k, balance, principal, interest, principal + interest + terms.monthlyFee});
    }
    schedule->feeColumn = terms.monthlyFee > kMinShownFee;
    schedule->oneTimeFeeRow = terms.oneTimeFee > 0;
    schedule->totalFees = schedule->feeColumn ? n * terms.monthlyFee : 0;
    schedule->grandTotal = S + schedule->totalInterest + schedule->totalFees + terms.oneTimeFee;
    if (!AllFitMoney({schedule->totalFees, schedule->grandTotal}))
        return TooLarge(schedule);
    return true;
}

wxString BuildCreditScheduleHtml(const CreditTerms& terms)
{
    CreditSchedule schedule;
    if (!ComputeCreditSchedule(terms, &schedule))
    {
        if (schedule.tooLarge)
            return TooLargeScheduleDocument(_(L"Кредитный калькулятор"), _(L"Расчет стоимости кредита"));
        return wxString();
    }

    wxString html = BeginScheduleDocument(_(L"Кредитный калькулятор"), _(L"Расчет стоимости кредита"));
    html += ScheduleCaption(_(L"Кредит %.2f на %d месяцев под %.2f%% годовых"), terms.sum, terms.term,
                            terms.rate);
    html += HeaderRow(schedule.feeColumn);
    if (schedule.oneTimeFeeRow)
    {
        html += "<tr align='right'>";
        // The label spans every column but the last, which holds the fee: 5 of 6 with the fee
        // column, 4 of 5 without.
        html += schedule.feeColumn ? "<td colspan='5'>" : "<td colspan='4'>";
        html += EscapeHtml(_(L"Плата за оформление кредита")) + "</td>" + StrongAmountCell(terms.oneTimeFee) +
                "</tr>";
    }
    for (const CreditPayment& row : schedule.payments)
    {
        html += "<tr align='right'>" + wxString::Format("<td> %d </td>", row.number) + AmountCell(row.debt) +
                AmountCell(row.principal) + AmountCell(row.interest);
        if (schedule.feeColumn)
            html += AmountCell(terms.monthlyFee);
        html += StrongAmountCell(row.total) + "</tr>";
    }
    html += "<tr align='right'><td><strong>" + EscapeHtml(_(L"Итого")) + "</strong></td>" +
            StrongAmountCell(0) + StrongAmountCell(terms.sum) + StrongAmountCell(schedule.totalInterest);
    if (schedule.feeColumn)
        html += StrongAmountCell(schedule.totalFees);
    html += TotalAmountCell(schedule.grandTotal) + "</tr>";
    return html + EndScheduleDocument();
}
