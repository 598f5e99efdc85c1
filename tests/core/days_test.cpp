/*
 * Checks that DayStart and DayEnd give the first and last millisecond of a moment's local day,
 * also on days that a clock change makes 23 or 25 hours long. Each row sets its time zone, builds
 * a moment in it and compares both bounds as local text.
 */
#include "core/days.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
std::string Local(const wxDateTime& t)
{
    return t.Format("%Y-%m-%d %H:%M:%S.%l").ToStdString();
}

TEST(Days, BoundsOfShortLongAndMidnightlessDays)
{
    const struct
    {
        const char* tz;
        int year, month, day, hour;
        const char *start, *end;
        double hours; // from the start to just after the end
    } cases[] = {
        {"Europe/Berlin", 2024, 3, 15, 12, "2024-03-15 00:00:00.000", "2024-03-15 23:59:59.999", 24},
        {"Europe/Berlin", 2024, 3, 31, 12, "2024-03-31 00:00:00.000", "2024-03-31 23:59:59.999", 23},
        {"Europe/Berlin", 2024, 10, 27, 23, "2024-10-27 00:00:00.000", "2024-10-27 23:59:59.999", 25},
        // summer time began at midnight: the day starts at 01:00, the day before ends at 23:59:59.999
        {"America/Sao_Paulo", 2018, 11, 3, 12, "2018-11-03 00:00:00.000", "2018-11-03 23:59:59.999", 24},
        {"America/Sao_Paulo", 2018, 11, 4, 12, "2018-11-04 01:00:00.000", "2018-11-04 23:59:59.999", 23},
    };
    for (const auto& c : cases)
    {
        // The zone must be in force before the moment is built, because wxDateTime reads these
        // fields as local time.
        ScopedTimeZone zone(c.tz);
        // wxDateTime counts months from January as 0, so March goes in as 2.
        const wxDateTime noon(static_cast<wxDateTime::wxDateTime_t>(c.day),
                              static_cast<wxDateTime::Month>(c.month - 1), c.year, c.hour);
        SCOPED_TRACE(Local(noon) + " " + c.tz);
        EXPECT_EQ(Local(DayStart(noon)), c.start);
        EXPECT_EQ(Local(DayEnd(noon)), c.end);
        // The end is inclusive, so one millisecond completes the length: 82,800,000 ms / 3,600,000
        // gives 23 hours.
        const wxTimeSpan length = DayEnd(noon) + wxTimeSpan::Milliseconds(1) - DayStart(noon);
        EXPECT_DOUBLE_EQ(length.GetMilliseconds().ToDouble() / 3600000.0, c.hours);
        EXPECT_EQ(DayEnd(DayEnd(noon)), DayEnd(noon));
        EXPECT_EQ(DayStart(DayEnd(noon)), DayStart(noon));
    }
}

TEST(Days, InvalidStaysInvalidAndIsWrittenEmpty)
{
    EXPECT_FALSE(DayStart(wxDateTime()).IsValid());
    EXPECT_FALSE(DayEnd(wxDateTime()).IsValid());
    EXPECT_EQ(FormatDay(wxDateTime()), "");
    EXPECT_EQ(FormatDay(wxDateTime(9, wxDateTime::Jan, 2025, 17, 5)), "09.01.2025");
}
} // namespace
