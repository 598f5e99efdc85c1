/*
 * Checks that the help controller is a single shared object, created on request, reused until
 * deleted, and created again by the next request.
 */
#include "app/helpcontroller.h"

#include <gtest/gtest.h>

TEST(HelpController, OneInstanceUntilDeleted)
{
    wxHtmlHelpController* first = GetHelpController();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetHelpController(), first);
    DeleteHelpController();
    DeleteHelpController(); // twice is harmless
    wxHtmlHelpController* second = GetHelpController();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetHelpController(), second);
    DeleteHelpController();
}
