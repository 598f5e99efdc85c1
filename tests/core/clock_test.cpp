/*
 * Checks that a fixed moment replaces the real clock until ResetNowForTesting or an invalid date
 * brings it back.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

TEST(Clock, FixedNowAndReset)
{
    const wxDateTime fixed(wxLongLong(INT64_C(1735689600000))); // 2025-01-01 00:00 UTC
    SetNowForTesting(fixed);
    EXPECT_EQ(GetNow(), fixed);
    EXPECT_EQ(GetNow(), fixed);

    ResetNowForTesting();
    // Taken before GetNow, so a real clock reads equal or later.
    const wxDateTime before = wxDateTime::Now();
    const wxDateTime now = GetNow();
    EXPECT_TRUE(now.IsValid());
    EXPECT_GE(now, before);
    EXPECT_LT((now - before).GetSeconds(), 5);

    SetNowForTesting(fixed);
    SetNowForTesting(wxDateTime()); // an invalid moment also restores the real clock
    EXPECT_NE(GetNow(), fixed);
}
