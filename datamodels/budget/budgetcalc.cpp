/*
 * Does the arithmetic of a yearly budget row: it maps periods to month ranges, sums and spreads
 * amounts over twelve months, and writes and reads back the execution percentages. The period
 * functions rest on one table of zero-based, inclusive month ranges. Amounts are 64-bit integers
 * worked on in 128 bits, so products and sums are checked or clamped before they are narrowed.
 * ParseExecText takes apart the text that the two format functions make, where a leading minus
 * marks an unfavourable result.
 */
#include "datamodels/budget/budgetcalc.h"

#include "core/days.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>

namespace
{
struct TPeriod
{
    const wchar_t* name;
    int first;
    int last;
};

// The position in this table is the period number, so reordering rows changes what a number means
// and breaks kMonthPeriods. wxTRANSLATE only marks the names; GetPeriodName translates them when
// called.
const TPeriod kPeriods[BUDGET_PERIOD_COUNT] = {
    {wxTRANSLATE(L"Январь"), 0, 0},       {wxTRANSLATE(L"Февраль"), 1, 1},
    {wxTRANSLATE(L"Март"), 2, 2},         {wxTRANSLATE(L"1 квартал"), 0, 2},
    {wxTRANSLATE(L"Апрель"), 3, 3},       {wxTRANSLATE(L"Май"), 4, 4},
    {wxTRANSLATE(L"Июнь"), 5, 5},         {wxTRANSLATE(L"2 квартал"), 3, 5},
    {wxTRANSLATE(L"1 полугодие"), 0, 5},  {wxTRANSLATE(L"Июль"), 6, 6},
    {wxTRANSLATE(L"Август"), 7, 7},       {wxTRANSLATE(L"Сентябрь"), 8, 8},
    {wxTRANSLATE(L"3 квартал"), 6, 8},    {wxTRANSLATE(L"9 месяцев"), 0, 8},
    {wxTRANSLATE(L"Октябрь"), 9, 9},      {wxTRANSLATE(L"Ноябрь"), 10, 10},
    {wxTRANSLATE(L"Декабрь"), 11, 11},    {wxTRANSLATE(L"4 квартал"), 9, 11},
    {wxTRANSLATE(L"2 полугодие"), 6, 11}, {wxTRANSLATE(L"Год"), 0, 11},
};

// The kPeriods row of each single month: April, month 3, is row 4 because the first quarter stands
// before it.
const int kMonthPeriods[12] = {0, 1, 2, 4, 5, 6, 9, 10, 11, 14, 15, 16};

using Wide = __int128;

bool IsPeriod(int period)
{
    return period >= 0 && period < BUDGET_PERIOD_COUNT;
}

bool FitsAmount(Wide value)
{
    return value >= INT64_MIN && value <= INT64_MAX;
}

wxDateTime::Month MonthOf(int month)
{
    return static_cast<wxDateTime::Month>(month);
}

// m = fact * 1000 / plan, truncated toward zero and held within 32 bits (a far larger share stays far
// larger instead of wrapping around).
int PerMille(int64_t plan, int64_t fact)
{
    // The caller must rule out a zero plan. A plan of 300 with a fact of 200 gives 666, shown as
    // 66.6%.
    const Wide m = Wide(fact) * 1000 / plan;
    return static_cast<int>(std::clamp<Wide>(m, INT_MIN, INT_MAX));
}

wxString FormatPerMille(int m)
{
    return wxString::Format("%.1f%%", m / 10.0);
}

// The number at the start of `text`: an optional sign, digits and a fraction after "." or ",".
bool LeadingNumber(const wxString& text, double* value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    double number = 0;
    bool digits = false;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
        number = number * 10 + (text[i] - '0');
    if (i < text.length() && (text[i] == '.' || text[i] == ','))
    {
        double scale = 0.1;
        for (++i; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10, digits = true)
            number += (text[i] - '0') * scale;
    }
    *value = negative ? -number : number;
    return digits;
}
} // namespace

int GetPeriodFirstMonth(int period)
{
    return IsPeriod(period) ? kPeriods[period].first : 0;
}

int GetPeriodLastMonth(int period)
{
    // An unknown period gets the months 0 to 11, the whole year, from these two functions, while
    // its month count and sum are 0.
    return IsPeriod(period) ? kPeriods[period].last : 11;
}

int GetPeriodMonthCount(int period)
{
    return IsPeriod(period) ? kPeriods[period].last - kPeriods[period].first + 1 : 0;
}

wxString GetPeriodName(int period)
{
    return IsPeriod(period) ? wxGetTranslation(kPeriods[period].name) : wxString();
}

int GetMonthPeriod(int month)
{
    return month >= 0 && month < 12 ? kMonthPeriods[month] : 0;
}

wxDateTime GetPeriodStart(int year, int period)
{
    return wxDateTime(1, MonthOf(GetPeriodFirstMonth(period)), year);
}

wxDateTime GetPeriodEnd(int year, int period)
{
    const wxDateTime::Month month = MonthOf(GetPeriodLastMonth(period));
    // The day count depends on the year, so February ends on the 29th in a leap year.
    return wxDateTime(wxDateTime::GetNumberOfDays(month, year), month, year);
}

wxDateTime GetPeriodLastMoment(int year, int period)
{
    return DayEnd(GetPeriodEnd(year, period));
}

wxString FormatPeriodCaption(const wxString& periodName, int year)
{
    return wxString::Format("%s %i", periodName, year);
}

int64_t SumPeriod(const int64_t months[12], int period)
{
    if (!IsPeriod(period))
        return 0;
    Wide sum = 0;
    for (int m = GetPeriodFirstMonth(period); m <= GetPeriodLastMonth(period); ++m)
        sum += months[m];
    // Clamped once after the loop, so a passing excess that later months cancel out does not
    // distort the sum.
    return static_cast<int64_t>(std::clamp<Wide>(sum, INT64_MIN, INT64_MAX));
}

// Shares a new period total among its months in proportion to their old values, or equally when
// those sum to zero. The shares are built in a separate array and copied only after the checks, so
// a false return leaves `months` unchanged.
bool SpreadPlan(int64_t months[12], int period, int64_t amount)
{
    if (!IsPeriod(period))
        return false;
    const int first = GetPeriodFirstMonth(period);
    const int last = GetPeriodLastMonth(period);
    Wide old = 0;
    for (int m = first; m <= last; ++m)
        old += months[m];
    Wide spread[12] = {};
    Wide given = 0;
    for (int m = first; m <= last; ++m)
    {
        // Exact shares in 128 bits: no rounding of a floating-point ratio can lose a hundredth.
        spread[m] = old != 0 ? Wide(months[m]) * amount / old : Wide(amount) / GetPeriodMonthCount(period);
        given += spread[m];
    }
    // Division drops remainders, and the last month takes them so the period sums exactly to
    // `amount`. Months 100, 200 and 0 with a new total of 1000 get 333, 666 and 0, and the last
    // then becomes 1.
    spread[last] += Wide(amount) - given;
    Wide total = 0;
    for (int m = 0; m < 12; ++m)
    {
        const Wide value = m >= first && m <= last ? spread[m] : Wide(months[m]);
        if (!FitsAmount(value))
            return false;
        total += value;
    }
    // The year's total must fit too, so that every period's sum of the row does.
    if (!FitsAmount(total))
        return false;
    for (int m = first; m <= last; ++m)
        months[m] = static_cast<int64_t>(spread[m]);
    return true;
}

wxString FormatIncomeExec(int64_t plan, int64_t fact)
{
    if (plan == 0)
        return fact == 0 ? wxString() : FormatPerMille(1000);
    const int m = PerMille(plan, fact);
    // Truncation keeps a small shortfall visible: 2999 of 3000 gives 999 and "-99.9%", not a
    // rounded 100%.
    return (m <= 999 ? "-" : "") + FormatPerMille(m);
}

wxString FormatExpenseExec(int64_t plan, int64_t fact)
{
    // Spending without a plan has no ratio, so it gets a fixed "-101.0%", which reads as an
    // overrun.
    if (plan == 0)
        return fact == 0 ? wxString() : FormatPerMille(-1010);
    int m = PerMille(plan, fact);
    // Here the minus marks an overrun: 1500 spent of 1000 gives 1500 and "-150.0%". Exactly 1000
    // stays positive.
    if (m > 1000)
        m = -m;
    return FormatPerMille(m);
}

TExecCell ParseExecText(const wxString& text)
{
    TExecCell cell;
    if (text.empty())
        return cell;
    cell.empty = false;
    cell.unfavourable = text[0] == '-';
    cell.shown = cell.unfavourable ? text.Mid(1) : text;
    double value = 0;
    // The percentage is limited to 0 to 100 while `shown` keeps the full figure: "-150.0%" gives
    // "150.0%", unfavourable, with 100. Text without a leading number leaves `percent` at its
    // default.
    if (LeadingNumber(cell.shown, &value))
        cell.percent = std::clamp(value, 0.0, 100.0);
    return cell;
}
