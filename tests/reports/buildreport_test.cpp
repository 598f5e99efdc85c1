// The dispatcher: the periods and their captions, the expand levels, the report types.
#include "reports/buildreport.h"

#include "reports/accountturnover.h"
#include "reports/billturnover.h"
#include "tests/reports/report_fixture.h"

using BuildReportTest = ReportTest;

// Checks how a date and a period kind become bounds and a caption in GetReportPeriod, and how
// BuildReport hands them to the report chosen by type. The dispatcher's result is compared with a
// direct call of the report function, so the texts must match to the last character. The fixture
// fixes the clock at noon on 15 March 2024, which makes a missing date predictable. The last test
// uses a database without the household, to reach a journal with no dated operation.
TEST_F(BuildReportTest, PeriodsRunFromTheFirstToTheLastMillisecondOfTheirDays)
{
    struct Case
    {
        wxDateTime date;
        int period;
        wxDateTime from, to;
        const char* caption;
    };
    // Weeks run from Monday to Sunday, so Sunday 17 March closes the week of the 11th and Monday
    // the 18th opens the next. The whole period ignores the given date and spans the days of the
    // first and last operations, 20 February to 2 April. An unknown kind gives the day's midnight
    // for both bounds and no caption.
    const Case cases[] = {
        {Local(2024, 2, 29, 17), REPORT_PERIOD_YEAR, Local(2024, 1, 1), EndOfDay(2024, 12, 31),
         "за 2024 год"},
        {Local(2023, 2, 10), REPORT_PERIOD_MONTH, Local(2023, 2, 1), EndOfDay(2023, 2, 28),
         "за February 2023 года"},
        {Local(2024, 2, 10), REPORT_PERIOD_MONTH, Local(2024, 2, 1), EndOfDay(2024, 2, 29),
         "за February 2024 года"},
        {Local(2024, 3, 17), REPORT_PERIOD_WEEK, Local(2024, 3, 11), EndOfDay(2024, 3, 17),
         "за неделю с 11.03.2024 по 17.03.2024"}, // a Sunday
        {Local(2024, 3, 18), REPORT_PERIOD_WEEK, Local(2024, 3, 18), EndOfDay(2024, 3, 24),
         "за неделю с 18.03.2024 по 24.03.2024"}, // a Monday
        {Local(2023, 12, 28), REPORT_PERIOD_WEEK, Local(2023, 12, 25), EndOfDay(2023, 12, 31),
         "за неделю с 25.12.2023 по 31.12.2023"},
        {Local(2024, 3, 5, 23, 59), REPORT_PERIOD_DAY, Local(2024, 3, 5), EndOfDay(2024, 3, 5),
         "за 05.03.2024"},
        {Local(2030, 1, 1), REPORT_PERIOD_ALL, Local(2024, 2, 20), EndOfDay(2024, 4, 2), "за весь период"},
        {Local(2024, 3, 5, 8), 5, Local(2024, 3, 5), Local(2024, 3, 5), ""},
        {Local(2024, 3, 5, 8), -1, Local(2024, 3, 5), Local(2024, 3, 5), ""},
    };
    for (const Case& c : cases)
    {
        const TReportPeriod span = GetReportPeriod(c.date, c.period);
        EXPECT_EQ(span.from, c.from) << c.caption;
        EXPECT_EQ(span.to, c.to) << c.caption;
        // The captions are UTF-8 in plain char literals, so they are converted explicitly; the
        // implicit conversion depends on the current locale.
        EXPECT_EQ(span.caption, wxString::FromUTF8(c.caption));
    }
}

TEST_F(BuildReportTest, TheDayOfAClockChangeEndsAtItsOwnMidnight)
{
    // The zone has to be set before the dates are built, because Local works in the zone in force.
    ScopedTimeZone berlin("Europe/Berlin");
    // 27 October 2024 has 25 hours there; 31 March 2024 has 23.
    const wxDateTime days[][2] = {{Local(2024, 10, 27, 12), Local(2024, 10, 28)},
                                  {Local(2024, 3, 31, 12), Local(2024, 4, 1)}};
    // A fixed 24 hours from midnight would end the long day at 22:59:59.999 and run the short one
    // on to 00:59:59.999 of the next day. One millisecond after the end must be the next midnight.
    for (const auto& day : days)
        EXPECT_EQ(GetReportPeriod(day[0], REPORT_PERIOD_DAY).to + wxTimeSpan::Milliseconds(1), day[1]);
}

TEST_F(BuildReportTest, DispatchesByTypeAndOpensAllLevelsForFour)
{
    const wxDateTime date = Local(2024, 3, 15);
    EXPECT_EQ(BuildReport(REPORT_ACCOUNT_TURNOVER, date, REPORT_PERIOD_MONTH, 2, -1),
              ReportAccountTurnover(Local(2024, 3, 1), EndOfDay(2024, 3, 31), L"за March 2024 года", 2));
    // Level 4 reaches the report as -1, all levels; the 2 above is passed on as it is.
    EXPECT_EQ(BuildReport(REPORT_BILL_TURNOVER, date, REPORT_PERIOD_MONTH, 4, -1),
              ReportBillTurnover(Local(2024, 3, 1), EndOfDay(2024, 3, 31), L"за March 2024 года", -1));
    EXPECT_EQ(BuildReport(REPORT_BILL_TURNOVER, date, REPORT_PERIOD_YEAR, 4, -1),
              BuildReport(REPORT_BILL_TURNOVER, date, REPORT_PERIOD_YEAR, -1, -1));
    // An unknown type gives an empty string, not a page without rows.
    for (int type : {3, -1})
        EXPECT_EQ(BuildReport(type, date, REPORT_PERIOD_MONTH, 4, -1), wxString()) << type;
}

TEST_F(BuildReportTest, ATimeOfDayOrAnotherPeriodChangesNothingItShouldNot)
{
    for (int type : {REPORT_CURRENT_STATE, REPORT_ACCOUNT_TURNOVER, REPORT_BILL_TURNOVER})
    {
        // Both dates lie in the week of 11 to 17 March, and 18:30 must not shift its bounds or the
        // day of the current state.
        EXPECT_EQ(BuildReport(type, Local(2024, 3, 15, 18, 30), REPORT_PERIOD_WEEK, 4, -1),
                  BuildReport(type, Local(2024, 3, 15), REPORT_PERIOD_WEEK, 4, -1))
            << type;
    }
    const wxString state = BuildReport(REPORT_CURRENT_STATE, Local(2024, 3, 15), REPORT_PERIOD_ALL, 4, -1);
    // The current state depends on the date alone, so even a period number without a meaning, such
    // as 7, gives the same text.
    for (int period : {1, 2, 3, 4, 7})
        EXPECT_EQ(BuildReport(REPORT_CURRENT_STATE, Local(2024, 3, 15), period, 4, -1), state) << period;
    // An invalid date is today, the clock's 15 March 2024.
    EXPECT_EQ(BuildReport(REPORT_CURRENT_STATE, wxDateTime(), REPORT_PERIOD_ALL, 4, -1), state);
}

using EmptyJournalTest = FacadeTest;

TEST_F(EmptyJournalTest, TheWholePeriodShowsTheOpeningBalancesAlone)
{
    SetNowForTesting(Local(2024, 3, 15, 12));
    const int till = AddAccount(L"Касса", 0, 0, 12345)->UID;
    const int salary = AddBill(L"Зарплата", BILL_INCOME)->UID;
    // An operation without a date: the journal has no first or last day, yet it holds an operation.
    AddOperation(OPER_INCOME, wxDateTime(), salary, till, 5, 5);

    // Without a dated operation there are no days to span, and both bounds stay invalid. The two
    // reports below have to accept such bounds and count no turnover, so the undated income shows
    // up in neither.
    const TReportPeriod all = GetReportPeriod(Local(2024, 3, 15), REPORT_PERIOD_ALL);
    EXPECT_FALSE(all.from.IsValid());
    EXPECT_FALSE(all.to.IsValid());
    EXPECT_EQ(ReportLines(BuildReport(REPORT_ACCOUNT_TURNOVER, Local(2024, 3, 15), REPORT_PERIOD_ALL, 4, -1)),
              (std::vector<std::string>{"Счета|Остаток на начало|Обороты за период|Остаток на конец",
                                        "Приход|Расход", "*Все счета|123.50|0.00|0.00|123.50",
                                        "  Касса|123.50|0.00|0.00|123.50"}));
    EXPECT_EQ(ReportLines(BuildReport(REPORT_BILL_TURNOVER, Local(2024, 3, 15), REPORT_PERIOD_ALL, 4, -1)),
              (std::vector<std::string>{"Статья|Приход|Расход", "*Все статьи|0.00|0.00"}));
}
