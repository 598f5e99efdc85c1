// The exchange arithmetic of the operation editor and of the journal's totals.
#include "core/exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// 100 * 1.13 is slightly under 113 in binary and must still give 113, while 0.9999 is truly a
// fraction and gives 0. A change to the tolerance has to keep both. Finite values too large for
// int64 stop at its limits; NaN and infinities give 0.
TEST(Exchange, CutsTowardZeroButKeepsWholeNumbersThatRoundingMissed)
{
    struct Case
    {
        double value;
        int64_t expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {100 * 1.13, 113},
        {10000.0 / 30, 333},
        {-10000.0 / 30, -333},
        {333.999, 333},
        {-0.5, 0},
        {0.9999, 0},
        {1e6 * 1.1, 1100000},
        {-1e6 * 1.1, -1100000},
        {nan, 0},
        {inf, 0},
        {-inf, 0},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncateHundredths(c.value), c.expected) << c.value;
}

// The amount is multiplied by `from` and divided by `to`: 10000 * 1 / 30 is 333.33, cut to 333.
// Both rates must be finite and above zero, and so must their quotient be finite, which 1e308 /
// 1e-308 is not.
TEST(Exchange, ConvertsAtTheQuotientOfTheRates)
{
    struct Case
    {
        int64_t amount;
        double from, to;
        bool ok;
        int64_t expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1000, 30, 1, true, 30000},  {10000, 1, 30, true, 333},  {100, 1.13, 1, true, 113},
        {-10000, 1, 30, true, -333}, {30000, 1, 30, true, 1000}, {12345, 2.5, 2.5, true, 12345},
        {100, 0, 1, false, -7},      {100, 1, 0, false, -7},     {100, -2, 1, false, -7},
        {100, nan, 1, false, -7},    {100, 1, inf, false, -7},   {100, 1e308, 1e-308, false, -7},
    };
    for (const Case& c : cases)
    {
        // A marker no successful row expects: a refused conversion must leave the caller's result
        // untouched.
        int64_t result = -7;
        EXPECT_EQ(ExchangeAmount(c.amount, c.from, c.to, result), c.ok)
            << c.amount << " " << c.from << " " << c.to;
        EXPECT_EQ(result, c.expected) << c.amount << " " << c.from << " " << c.to;
    }
}

// One NaN or infinity would spoil a whole sum, so such a rate counts as zero.
TEST(Exchange, ABrokenRateAddsNothingToATotal)
{
    EXPECT_DOUBLE_EQ(ToBaseHundredths(1000, 2.0), 2000.0);
    EXPECT_EQ(ToBaseHundredths(1000, std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(ToBaseHundredths(1000, std::numeric_limits<double>::quiet_NaN()), 0.0);
}
} // namespace
