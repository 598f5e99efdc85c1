// The arithmetic of the budget: the 20 periods of a budget year, spreading a period's plan over its
// months, and the execution texts of a plan against what was booked. No table and no window here.
//
// Months are numbered 0 (January) to 11 (December). Period indexes 0 to 19, in the order of the budget
// page's choice: each month, followed after its last month by the quarter, the half-year, nine months
// and the year that end with it (0 January, 3 first quarter, 8 first half-year, 13 nine months, 19 year).
#pragma once

#include <cstdint>
#include <wx/datetime.h>
#include <wx/string.h>

enum
{
    BUDGET_PERIOD_COUNT = 20
};

// First and last month and number of months of a period; outside 0 to 19: 0, 11 and 0.
int GetPeriodFirstMonth(int period);
int GetPeriodLastMonth(int period);
int GetPeriodMonthCount(int period);
// The period's name, translated ("Январь", "1 квартал", ...); empty outside 0 to 19.
wxString GetPeriodName(int period);
// The period of the single month `month` (0 January, 4 April, ...); 0 outside 0 to 11.
int GetMonthPeriod(int month);

// 00:00 local time of the first day of the period's first month in `year`.
wxDateTime GetPeriodStart(int year, int period);
// 00:00 local time of the last day of the period's last month in `year`.
wxDateTime GetPeriodEnd(int year, int period);
// The last moment (23:59:59.999 local time) of the period's last day, so that an operation of that day
// counts whatever its time of day.
wxDateTime GetPeriodLastMoment(int year, int period);
// The caption of a period of a year: its name and the year, "Январь 2024".
wxString FormatPeriodCaption(const wxString& periodName, int year);

// Sets the months of `period` in `months` (hundredths) so that they add up to `amount` exactly. When
// the period's months hold a non-zero sum S, each month keeps its share: old * amount / S, truncated
// toward zero, and the last month takes the remainder. When S is 0 the amount is cut in equal parts,
// truncated, the last month taking the remainder (1000.00 over three months: 333.33, 333.33, 333.34).
// False, with `months` unchanged, for a period outside 0 to 19 or when a month or the twelve months'
// total would not fit a signed 64-bit amount.
bool SpreadPlan(int64_t months[12], int period, int64_t amount);
// The sum of the period's months, held within 64 bits; 0 outside 0 to 19.
int64_t SumPeriod(const int64_t months[12], int period);

// Execution texts of a plan P against the fact F, as per mille m = F * 1000 / P truncated toward zero
// and written "%.1f%%" of m / 10. A leading "-" marks the unfavourable case.
// Income: empty when P and F are 0; "100.0%" when only P is 0; below 100 % the text gets a "-"
// ("-85.3%").
wxString FormatIncomeExec(int64_t plan, int64_t fact);
// Expense: empty when P and F are 0; "-101.0%" when only P is 0; above 100 % the text gets a "-"
// ("-120.0%").
wxString FormatExpenseExec(int64_t plan, int64_t fact);

// How an execution cell is drawn from its text.
struct TExecCell
{
    bool empty = true;         // nothing to draw
    bool unfavourable = false; // the text started with "-": the red colours
    wxString shown;            // the text without that first "-"
    double percent = 0;        // the bar's length, 0 to 100
};
// The cell of an execution text: its number read with "." or "," as the decimal separator, the bar
// clamped to 0..100 (a text without a number gives no bar).
TExecCell ParseExecText(const wxString& text);
