/*
 * Checks the conversion between day serials and moments, where serial 25569 is 1970-01-01 in UTC.
 * DayToDateTime gives UTC midnight for the whole int32 range, while DateTimeToDay answers 25569
 * for an invalid moment or one outside the range it accepts. The parameterised fixture repeats the
 * tests in three time zones to show that the local zone does not leak into the results.
 */
#include "core/moneyutils.h"
#include "tests/support/time_zone.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
const int64_t kDay = 86400;

// A UTC moment built without the toolkit's time zone code.
wxDateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC whatever the zone, and wxDateTime takes milliseconds, hence
    // the factor 1000.
    return wxDateTime(wxLongLong(int64_t(timegm(&tm)) * 1000));
}

// "YYYY-MM-DD hh:mm:ss" of a moment in UTC.
std::string UtcText(const wxDateTime& moment)
{
    const time_t seconds = static_cast<time_t>(moment.GetValue().GetValue() / 1000);
    std::tm tm = {};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

struct Zone
{
    const char* tz;
    // Moscow's midnight is 21:00 UTC on 31 December, so 45657; New York's is 05:00 UTC on 1
    // January, so 45658.
    int32_t serialOfLocalMidnight20250101; // local midnight lies on the UTC day before east of Greenwich
};

// Runs each test under a time zone; the results are UTC days and must not depend on it, except
// where a local moment goes in.
class DaySerialInZone : public testing::TestWithParam<Zone>
{
protected:
    // Runs before the test body, so the moments a test builds already see the parameter's zone.
    void SetUp() override { m_zone = std::make_unique<ScopedTimeZone>(GetParam().tz); }
    void TearDown() override { m_zone.reset(); }

private:
    std::unique_ptr<ScopedTimeZone> m_zone;
};

TEST_P(DaySerialInZone, SerialToUtcMidnight)
{
    const struct
    {
        int32_t serial;
        const char* utc;
    } cases[] = {
        {25569, "1970-01-01 00:00:00"}, {45658, "2025-01-01 00:00:00"}, {45351, "2024-02-29 00:00:00"},
        {714, "1901-12-14 00:00:00"},   {50424, "2038-01-19 00:00:00"}, {0, "1899-12-30 00:00:00"},
        {50425, "2038-01-20 00:00:00"}, {713, "1901-12-13 00:00:00"},
    };
    for (const auto& c : cases)
    {
        const wxDateTime date = DayToDateTime(c.serial);
        ASSERT_TRUE(date.IsValid()) << c.serial;
        EXPECT_EQ(UtcText(date), c.utc) << c.serial;
    }
}

TEST_P(DaySerialInZone, ExtremeSerialsDoNotOverflow)
{
    for (int32_t serial : {INT32_MIN, INT32_MIN + 1, -1, INT32_MAX - 1, INT32_MAX})
    {
        const wxDateTime date = DayToDateTime(serial);
        ASSERT_TRUE(date.IsValid()) << serial;
        // Widened to int64 before the subtraction, since INT32_MIN - 25569 does not fit in 32
        // bits.
        EXPECT_EQ(date.GetValue().GetValue(), (int64_t(serial) - 25569) * kDay * 1000) << serial;
    }
}

TEST_P(DaySerialInZone, DateToSerial)
{
    // The upper limit is exclusive: 03:14:07 on 2038-01-19 is second 2147483647 and already falls
    // back, while 03:14:06 still gives 50424.
    const struct
    {
        wxDateTime date;
        int32_t serial;
    } cases[] = {
        {Utc(1970, 1, 1), 25569},
        {Utc(1970, 1, 1, 23, 59, 59), 25569},
        {Utc(1970, 1, 2), 25570},
        {Utc(2025, 1, 1, 12), 45658},
        {Utc(2024, 12, 31, 23, 59, 59), 45657},
        {Utc(2038, 1, 19, 3, 14, 6), 50424},
        // Outside the 32-bit seconds of the table files.
        {Utc(2038, 1, 19, 3, 14, 7), 25569},
        {Utc(2100, 1, 1), 25569},
        {Utc(1969, 12, 31, 23, 59, 59), 25569},
        {Utc(1969, 6, 1), 25569},
        {Utc(1901, 12, 14), 25569},
        {wxDateTime(), 25569},
        {wxDateTime(wxLongLong(INT64_MAX)), 25569},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeToDay(c.date), c.serial) << (c.date.IsValid() ? UtcText(c.date) : "invalid");
}

TEST_P(DaySerialInZone, LocalMidnightCountsItsUtcDay)
{
    const wxDateTime localMidnight(1, wxDateTime::Jan, 2025);
    EXPECT_EQ(DateTimeToDay(localMidnight), GetParam().serialOfLocalMidnight20250101);
}

TEST_P(DaySerialInZone, RoundTripOverTheStoredRange)
{
    for (int32_t serial = 25569; serial <= 50424; serial += 97)
        EXPECT_EQ(DateTimeToDay(DayToDateTime(serial)), serial);
    // Steps of 97 from 25569 stop at 50401, so the last stored day needs its own check.
    EXPECT_EQ(DateTimeToDay(DayToDateTime(50424)), 50424);
}

INSTANTIATE_TEST_SUITE_P(Zones, DaySerialInZone,
                         testing::Values(Zone{"UTC", 45658}, Zone{"Europe/Moscow", 45657},
                                         Zone{"America/New_York", 45658}),
                         [](const testing::TestParamInfo<Zone>& info)
                         {
                             // Test names may hold only letters, digits and underscores, so
                             // "Europe/Moscow" becomes "Europe_Moscow".
                             std::string name = info.param.tz;
                             for (char& ch : name)
                                 if (ch == '/')
                                     ch = '_';
                             return name;
                         });
} // namespace
