// The analysis engine: turns the journal, the accounts, the articles and the currency rates into one
// chart: a two-line title, a list of labelled values and the chart's type and switches. It reads the
// open database through the facade and writes no file.
//
// Five kinds. The three time analyses cut the period into buckets (years, months, weeks or days) and
// chart per bucket: the balance of the accounts in `uid` at the bucket's end, in the base currency;
// income and expense of the articles in `uid` within the bucket; what is owed to us and what we owe
// at the bucket's end. The two share analyses chart the income or expense of the period per child of
// an article group (a pie). Amounts are hundredths; an operation's article side is in the base
// currency, its account side in the account's.
//
// The period ends at the end of the analysis day; "all" runs from the day before the first operation to
// the end of the last operation's day. Each operation is placed into its bucket by a binary search over
// the buckets' ends, so the work is O(operations x log buckets + buckets).
#pragma once

#include <wx/datetime.h>
#include <wx/defs.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// Kinds.
enum
{
    ANALYZE_BALANCE = 0,
    ANALYZE_INCOME_EXPENSE = 1,
    ANALYZE_DEBTS = 2,
    ANALYZE_INCOME = 3,
    ANALYZE_EXPENSE = 4
};
// Periods, back from the analysis day.
enum
{
    ANALYZE_PERIOD_ALL = 0,
    ANALYZE_PERIOD_YEAR = 1,  // 365 days back
    ANALYZE_PERIOD_MONTH = 2, // 30 days back
    ANALYZE_PERIOD_WEEK = 3   // 6 days back
};
// Size of one bucket.
enum
{
    ANALYZE_INTERVAL_YEAR = 0,
    ANALYZE_INTERVAL_MONTH = 1,
    ANALYZE_INTERVAL_WEEK = 2, // weeks begin on Monday
    ANALYZE_INTERVAL_DAY = 3
};
// Flag bits.
enum
{
    ANALYZE_WITH_DEBTS = 1,       // income/expense and the shares also count the four debt kinds
    ANALYZE_HIGHLIGHT_PROFIT = 2, // income/expense charts their difference too
    ANALYZE_SHOW_PERCENT = 4,     // the shares show percentages
    ANALYZE_SHOW_AVERAGE = 8,
    ANALYZE_SHOW_TREND = 16
};

// The chart an analysis asks for; the numbers are the chart widget's type codes.
enum
{
    ANALYSIS_ONE_SERIES = 0,      // bars of Value1 above a floor
    ANALYSIS_TWO_SERIES = 1,      // Value1 up, Value2 down from a zero line
    ANALYSIS_TWO_SERIES_DIFF = 2, // as ANALYSIS_TWO_SERIES, with their difference
    ANALYSIS_PIE = 3              // a pie of Value1 with a legend
};

// One value to chart. A bucket's values carry no colour; a share carries its article's COLOR.
struct TAnalysisItem
{
    wxString Label;
    double Value1 = 0;
    double Value2 = 0;
    bool HasColour = false;
    wxUint32 Colour = 0; // 0x00BBGGRR
};

// One time bucket: [Start, End).
struct TAitem
{
    wxDateTime Start;
    wxDateTime End;
    wxString Label;
    double Value1 = 0;
    double Value2 = 0;
};

// What an analysis gives the chart.
struct TAnalysis
{
    wxString Title; // the analysis, a line feed, the period
    std::vector<TAnalysisItem> Items;
    int ChartType = ANALYSIS_ONE_SERIES;
    bool SetsPercent = false; // only the shares switch the chart's percentages
    bool ShowPercent = false;
    bool ShowAverage = false;
    bool ShowTrend = false;
};

// Runs one analysis. `date`: only its day counts (an invalid date means today). `uid`: for the balance
// an account or account group, otherwise an article or article group; 0 all. An interval outside 0 .. 3
// gives a time chart without items; an empty journal a chart with its title and no items. The share
// analyses leave the period's income and expense in every article's DebetTotal and CreditTotal.
// REQUIRES: the database is open.
TAnalysis Analyze(int kind, const wxDateTime& date, int period, int interval, int flags, int uid);

// The buckets from `start` (first moved to the beginning of its bucket) while a bucket begins before
// `end`; at least one for a valid interval, none otherwise.
std::vector<TAitem> MakeBuckets(wxDateTime start, const wxDateTime& end, int interval);
