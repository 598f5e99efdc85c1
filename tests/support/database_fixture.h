// Base fixtures of the tests that work in a database folder of their own.
//
// DatabaseFolderTest: a fresh private folder is the resources folder (so the database folder lies inside
// it) for the fixture's whole life, also when a test is skipped. It is set in the constructor, not in
// SetUp, because members of derived fixtures (tables) take their paths when they are constructed.
//
// DatabaseTest: the same folder with the database opened in it at SetUp (kOpenAtSetUp) or by the test
// itself (kOpenLater). TearDown closes it, logs the user off and puts the clock back.
#pragma once

#include "core/clock.h"
#include "core/folders.h"
#include "dbengine/database.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

class DatabaseFolderTest : public testing::Test
{
protected:
    DatabaseFolderTest() { SetResourcesDirForTesting(wxString::FromUTF8(m_dir.Path().c_str())); }
    ~DatabaseFolderTest() override { SetResourcesDirForTesting(wxString()); }

    TempDir m_dir;
};

class DatabaseTest : public DatabaseFolderTest
{
protected:
    enum Opening
    {
        kOpenAtSetUp,
        kOpenLater
    };
    explicit DatabaseTest(Opening opening = kOpenAtSetUp) : m_opening(opening) {}

    void SetUp() override
    {
        if (m_opening == kOpenAtSetUp)
        {
            ASSERT_TRUE(OpenDatabase());
        }
    }
    void TearDown() override
    {
        CloseDatabase();
        SetCurrentUserId(0);
        ResetNowForTesting();
    }

private:
    const Opening m_opening;
};
