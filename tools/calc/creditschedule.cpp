#include "tools/calc/creditschedule.h"

#include "tools/calc/schedulehtml.h"

#include <cmath>
#include <wx/intl.h>

namespace
{
const double kMinSum = 0.01;
const double kMinAnnuityRate = 0.000001;
const double kMinShownFee = 0.01;

wxString Cell(double value)
{
    return wxString::Format("<td> %.2f </td>", value);
}

wxString StrongCell(double value)
{
    return wxString::Format("<td><strong> %.2f </strong></td>", value);
}

wxString HeaderRow(bool feeColumn)
{
    wxString html = "<table border='1'><tr align='center'><td>" + EscapeHtml(_(L"Номер платежа")) +
                    "</td><td>" + EscapeHtml(_(L"Задолженность по кредиту")) + "</td><td>" +
                    EscapeHtml(_(L"Платёж по кредиту")) + "</td><td>" +
                    EscapeHtml(_(L"Проценты по кредиту")) + "</td><td>";
    if (feeColumn)
        html += EscapeHtml(_(L"Плата за обслуживание")) + "</td><td>";
    return html + EscapeHtml(_(L"Общая сумма")) + "</td></tr>";
}
} // namespace

bool ComputeCreditSchedule(const CreditTerms& terms, CreditSchedule* schedule)
{
    *schedule = CreditSchedule();
    const bool annuity = terms.formula != CREDIT_DIFFERENTIATED;
    if (!(terms.sum > kMinSum) || terms.term < 1 || (annuity && !(terms.rate > kMinAnnuityRate)))
        return false;

    const double S = terms.sum;
    const double r = terms.rate;
    const int n = terms.term;
    const double i = r / 1200;
    const double payment = (r * S / 1200) / (1 - 1 / std::pow(1 + i, n));
    double balance = S;
    double principal = 0;
    schedule->payments.reserve(n);
    for (int k = 1; k <= n; ++k)
    {
        double interest = 0;
        if (annuity)
        {
            balance -= principal;
            interest = balance * r / 1200;
            principal = payment - interest;
        }
        else
        {
            balance = S * (1 - double(k - 1) / n);
            principal = S / n;
            interest = balance * r / 1200;
        }
        schedule->totalInterest += interest;
        schedule->payments.push_back(
            {k, balance, principal, interest, principal + interest + terms.monthlyFee});
    }
    schedule->feeColumn = terms.monthlyFee > kMinShownFee;
    schedule->oneTimeFeeRow = terms.oneTimeFee > 0;
    schedule->totalFees = schedule->feeColumn ? n * terms.monthlyFee : 0;
    schedule->grandTotal = S + schedule->totalInterest + schedule->totalFees + terms.oneTimeFee;
    return true;
}

wxString BuildCreditScheduleHtml(const CreditTerms& terms)
{
    CreditSchedule schedule;
    if (!ComputeCreditSchedule(terms, &schedule))
        return wxString();

    wxString html = BeginScheduleDocument(_(L"Кредитный калькулятор"), _(L"Расчет стоимости кредита"));
    html += "<h4>" +
            EscapeHtml(wxString::Format(_(L"Кредит %.2f на %d месяцев под %.2f%% годовых"), terms.sum,
                                        terms.term, terms.rate)) +
            "</h4>";
    html += HeaderRow(schedule.feeColumn);
    if (schedule.oneTimeFeeRow)
    {
        html += "<tr align='right'>";
        html += schedule.feeColumn ? "<td colspan='5'>" : "<td colspan='4'>";
        html += EscapeHtml(_(L"Плата за оформление кредита"));
        html += wxString::Format("</td><td><strong> %.2f </strong></td></tr>", terms.oneTimeFee);
    }
    for (const CreditPayment& row : schedule.payments)
    {
        html += "<tr align='right'>" + wxString::Format("<td> %d </td>", row.number) + Cell(row.debt) +
                Cell(row.principal) + Cell(row.interest);
        if (schedule.feeColumn)
            html += Cell(terms.monthlyFee);
        html += StrongCell(row.total) + "</tr>";
    }
    html += "<tr align='right'><td><strong>" + EscapeHtml(_(L"Итого")) + "</strong></td>" + StrongCell(0) +
            StrongCell(terms.sum) + StrongCell(schedule.totalInterest);
    if (schedule.feeColumn)
        html += StrongCell(schedule.totalFees);
    html += wxString::Format("<td><strong><font color='#C00000'> %.2f </font></strong></td>",
                             schedule.grandTotal);
    html += "</tr>";
    return html + EndScheduleDocument();
}
