#include "tools/calc/depositschedule.h"

#include "tools/calc/schedulehtml.h"

#include <wx/intl.h>

namespace
{
const double kMinSum = 0.01;
const double kMinShownTopUp = 0.01;

wxString Cell(double value)
{
    return wxString::Format("<td> %.2f </td>", value);
}

wxString HeaderRow(bool topUpColumn)
{
    wxString html = "<table border='1'><tr align='center'><td>" + EscapeHtml(_(L"Номер месяца")) +
                    "</td><td>" + EscapeHtml(_(L"Сумма на счёте")) + "</td><td>";
    if (topUpColumn)
        html += EscapeHtml(_(L"Дополнительные вклады")) + "</td><td>";
    return html + EscapeHtml(_(L"Начисленные проценты")) + "</td></tr>";
}
} // namespace

bool ComputeDepositSchedule(const DepositTerms& terms, DepositSchedule* schedule)
{
    *schedule = DepositSchedule();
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
            balance += (terms.capitalisation ? interest : 0) + topUp;
            interest = balance * r / 1200;
            schedule->totalInterest += interest;
        }
        else
        {
            balance += topUp;
            schedule->totalInterest += balance * r / 1200;
            interest = 0;
        }
        schedule->months.push_back({m, balance, topUp, interest});
    }
    schedule->topUpColumn = terms.topUp > kMinShownTopUp;
    schedule->totalTopUps = (terms.term - 1) * terms.topUp;
    schedule->finalAmount = terms.sum + schedule->totalTopUps + schedule->totalInterest;
    return true;
}

wxString BuildDepositScheduleHtml(const DepositTerms& terms)
{
    DepositSchedule schedule;
    if (!ComputeDepositSchedule(terms, &schedule))
        return wxString();

    wxString html = BeginScheduleDocument(_(L"Депозитный калькулятор"), _(L"Расчет доходности депозита"));
    html += "<h4>" +
            EscapeHtml(wxString::Format(_(L"Депозит %.2f на %d месяцев под %.2f%% годовых"), terms.sum,
                                        terms.term, terms.rate)) +
            "</h4>";
    html += HeaderRow(schedule.topUpColumn);
    for (const DepositMonth& row : schedule.months)
    {
        html += "<tr align='right'>" + wxString::Format("<td> %d </td>", row.number) + Cell(row.balance);
        if (schedule.topUpColumn)
            html += Cell(row.topUp);
        html += Cell(row.interest) + "</tr>";
    }
    html += "<tr align='right'><td><strong>" + EscapeHtml(_(L"Итого")) + "</strong></td>" +
            wxString::Format("<td><strong> %.2f </strong></td>", schedule.finalAmount);
    if (schedule.topUpColumn)
        html += wxString::Format("<td><strong> %.2f </strong></td>", schedule.totalTopUps);
    html += wxString::Format("<td><strong><font color='#C00000'> %.2f </font></strong></td>",
                             schedule.totalInterest);
    html += "</tr>";
    return html + EndScheduleDocument();
}
