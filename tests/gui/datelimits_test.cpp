// The days a date field may store: the edges of the table files' seconds as the local midnights of
// a time zone, and the refusal that names the first and last of them. The toolkit reads the zone once
// per process, so CTest runs DateLimitsZoneTest once for each zone of its table, with TZ set
// (tests/CMakeLists.txt); without one of them set it is skipped.
#include "gui/datelimits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
wxDateTime Day(int year, int month, int day)
{
    return wxDateTime(wxDateTime::wxDateTime_t(day), wxDateTime::Month(month - 1), year, 15,
                      30); // time ignored
}
} // namespace

TEST(DateLimitsZoneTest, TheEdgeDaysAreTheZonesMidnights)
{
    struct Zone
    {
        const char* name;
        int firstDay; // of January 1970
        int lastDay;  // of January 2038
    };
    const Zone zones[] = {
        {"UTC", 1, 19},
        {"Europe/Moscow", 2, 19},     // 1970-01-01 00:00 there is 1969-12-31 21:00 UTC
        {"America/New_York", 1, 18},  // 2038-01-19 00:00 there is 05:00 UTC, past 03:14:06
        {"Asia/Tokyo", 2, 19},        // UTC+9
        {"Pacific/Pago_Pago", 1, 18}, // UTC-11
    };
    const char* tz = std::getenv("TZ");
    const Zone* zone = nullptr;
    for (const Zone& z : zones)
        if (tz && std::string(tz) == z.name)
            zone = &z;
    if (!zone)
        GTEST_SKIP() << "run with TZ set to a zone of the table";
    EXPECT_FALSE(IsStorableDay(Day(1970, 1, zone->firstDay).Subtract(wxDateSpan::Day())));
    EXPECT_TRUE(IsStorableDay(Day(1970, 1, zone->firstDay)));
    EXPECT_TRUE(IsStorableDay(Day(2038, 1, zone->lastDay)));
    EXPECT_FALSE(IsStorableDay(Day(2038, 1, zone->lastDay).Add(wxDateSpan::Day())));
    EXPECT_FALSE(IsStorableDay(Day(2999, 1, 1)));
    EXPECT_FALSE(IsStorableDay(wxDateTime()));
    const wxString message = GetStorableDaysMessage();
    EXPECT_TRUE(message.Contains(Day(1970, 1, zone->firstDay).FormatDate())) << message;
    EXPECT_TRUE(message.Contains(Day(2038, 1, zone->lastDay).FormatDate())) << message;
}

TEST(DateLimitsTest, ABudgetYearNeedsItsFirstDay)
{
    for (int year : {2000, 2037, 2038})
        EXPECT_TRUE(IsStorableYear(year)) << year;
    for (int year : {1969, 2039, 2999})
        EXPECT_FALSE(IsStorableYear(year)) << year;
}
