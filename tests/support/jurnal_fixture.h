// Fixture of the journal, balance panel and operation editor tests: a fresh database in a private
// folder, the settings at their defaults, the clock fixed at 15 March 2024 12:00 and a frame with a
// status bar to hold the windows under test. Records are added through the facade.
#pragma once

#include "core/clock.h"
#include "core/folders.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "tests/support/database_fixture.h"
#include "tests/support/facade_records.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>

class JurnalDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        COptions::ResetToDefaults();
        SetNowForTesting(Day(15, 12));
        ASSERT_NO_FATAL_FAILURE(DatabaseTest::SetUp());
        TMoney* base = GetBaseMoney();
        ASSERT_NE(base, nullptr);
        base->CODE = "RUB";
        base->FORMATSTR = "#.##";
        ASSERT_TRUE(UpdateMoney(base));
        m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(0, 0), wxSize(1000, 700));
        m_frame->CreateStatusBar();
    }

    void TearDown() override
    {
        m_frame->Destroy();
        wxYield();
        COptions::ResetToDefaults();
        DatabaseTest::TearDown();
    }

    // A day of March 2024 at `hour` local time.
    static wxDateTime Day(int day, int hour = 0)
    {
        return wxDateTime(day, wxDateTime::Mar, 2024, hour, 0, 0);
    }

    static int AddMoney(const wxString& name, const wxString& code, double excha, double exchb,
                        const wxString& format = "#.##")
    {
        TMoney* money = NewMoney();
        EXPECT_NE(money, nullptr);
        if (!money)
            return -1;
        money->NAME = name;
        money->CODE = code;
        money->EXCHA = excha;
        money->EXCHB = exchb;
        money->FORMATSTR = format;
        EXPECT_TRUE(UpdateMoney(money));
        return money->UID;
    }

    static int AddAccount(const wxString& name, int money = 0, int group = 0, int64_t credit = 0)
    {
        const TAccount* account = AddTestAccount(false, name, group, money, credit);
        return account ? account->UID : 0;
    }

    static int AddAccountGroup(const wxString& name, int group = 0)
    {
        const TAccount* account = AddTestAccount(true, name, group);
        return account ? account->UID : 0;
    }

    static int AddBill(const wxString& name, int type, int group = 0)
    {
        const TBill* bill = AddTestBill(false, name, type, group);
        return bill ? bill->UID : 0;
    }

    static int AddOperation(int type, const wxDateTime& date, int source, int dest, int64_t srcSum,
                            int64_t dstSum, const wxString& comments = wxString())
    {
        const TOperation* op = AddTestOperation(type, date, source, dest, srcSum, dstSum, comments);
        return op ? op->UID : -1;
    }

    // The program's bitmaps into the private resources folder.
    void CopyProgramBitmaps() const
    {
        std::error_code ec;
        std::filesystem::copy(std::string(BELLWIG_SOURCE_DIR) + "/resources/bitmaps", m_dir.File("bitmaps"),
                              std::filesystem::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
    }

    wxString StatusText() const { return m_frame->GetStatusBar()->GetStatusText(0); }

    // Shows the frame and waits until it is on screen.
    void ShowFrame()
    {
        m_frame->Show();
        for (int i = 0; i < 100 && !m_frame->IsShownOnScreen(); ++i)
            wxYield();
        wxYield();
    }

    wxFrame* m_frame = nullptr;
};
