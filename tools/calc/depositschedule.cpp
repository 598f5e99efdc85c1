/*
 * Computes how a deposit grows month by month and prints the result as an HTML table.
 * ComputeDepositSchedule carries one balance through the months and stores a row for each;
 * BuildDepositScheduleHtml calls it and writes those rows and the totals. The topUpColumn flag
 * must steer header, rows and totals line alike, or the cells shift under the wrong captions.
 */
#include "tools/calc/depositschedule.h"

#include "core/htmltext.h"
#include "tools/calc/schedulehtml.h"

#include <wx/intl.h>

namespace
{
const double kMinSum = 0.01;
const double kMinShownTopUp = 0.01;

wxString HeaderRow(bool topUpColumn)
{
    if (topUpColumn)
        return ScheduleHeaderRow({_(L"Номер месяца"), _(L"Сумма на счёте"), _(L"Дополнительные вклады"),
                                  _(L"Начисленные проценты")});
    return ScheduleHeaderRow({_(L"Номер месяца"), _(L"Сумма на счёте"), _(L"Начисленные проценты")});
}

bool TooLarge(DepositSchedule* schedule)
{
    *schedule = DepositSchedule();
    schedule->tooLarge = true;
    return false;
}
} // namespace

bool ComputeDepositSchedule(const DepositTerms& terms, DepositSchedule* schedule)
{
    *schedule = DepositSchedule();
    // The negated comparison also refuses a NaN sum. The rate is not tested here, so zero and
    // negative rates are computed as well.
    if (!(terms.sum > kMinSum) || terms.term < 1)
        return false;

    const double r = terms.rate;
    const bool monthly = terms.accrual != DEPOSIT_END_OF_TERM;
    double balance = terms.sum;
    double interest = 0;
    schedule->months.reserve(terms.term);
    for (int m = 1; m <= terms.term; ++m)
    {
        const double topUp = m == 1 ? 0 : terms.topUp;
        if (monthly)
        {
            // At this point interest is still last month's, so it must be added before the next
            // line replaces it. With 1000 at 12% and a top-up of 100, month 1 earns 10; month 2
            // then stands at 1110 with capitalisation and earns 11.10, or at 1100 without it and
            // earns 11.
            balance += (terms.capitalisation ? interest : 0) + topUp;
            interest = balance * r / 1200;
            schedule->totalInterest += interest;
        }
        else
        {
            balance += topUp;
            // The balance grows by top-ups alone here, so capitalisation has no effect; each
            // month's interest goes straight into the total.
            schedule->totalInterest += balance * r / 1200;
            interest = 0;
        }
        if (!AllFitMoney({balance, interest, schedule->totalInterest}))
            return TooLarge(schedule);
        schedule->months.push_back({m, balance, topUp, interest});
    }
    schedule->topUpColumn = terms.topUp > kMinShownTopUp;
    schedule->totalTopUps = (terms.term - 1) * terms.topUp;
    // The last month's interest is in no row's balance, so this exceeds the last row: the
    // capitalised example over 2 months gives 1000 + 100 + 21.10 = 1121.10 against 1110.
    schedule->finalAmount = terms.sum + schedule->totalTopUps + schedule->totalInterest;
    if (!AllFitMoney({schedule->totalTopUps, schedule->finalAmount}))
        return TooLarge(schedule);
    return true;
}

wxString BuildDepositScheduleHtml(const DepositTerms& terms)
{
    DepositSchedule schedule;
    if (!ComputeDepositSchedule(terms, &schedule))
    {
        if (schedule.tooLarge)
            return TooLargeScheduleDocument(_(L"Депозитный калькулятор"), _(L"Расчет доходности депозита"));
        return wxString();
    }

    wxString html = BeginScheduleDocument(_(L"Депозитный калькулятор"), _(L"Расчет доходности депозита"));
    html += ScheduleCaption(_(L"Депозит %.2f на %d месяцев под %.2f%% годовых"), terms.sum, terms.term,
                            terms.rate);
    html += HeaderRow(schedule.topUpColumn);
    for (const DepositMonth& row : schedule.months)
    {
        html +=
            "<tr align='right'>" + wxString::Format("<td> %d </td>", row.number) + AmountCell(row.balance);
        if (schedule.topUpColumn)
            html += AmountCell(row.topUp);
        html += AmountCell(row.interest) + "</tr>";
    }
    html += "<tr align='right'><td><strong>" + EscapeHtml(_(L"Итого")) + "</strong></td>" +
            StrongAmountCell(schedule.finalAmount);
    if (schedule.topUpColumn)
        html += StrongAmountCell(schedule.totalTopUps);
    html += TotalAmountCell(schedule.totalInterest) + "</tr>";
    return html + EndScheduleDocument();
}
