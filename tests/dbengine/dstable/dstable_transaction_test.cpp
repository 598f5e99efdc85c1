// Transactions of the table engine: nothing reaches a file before the commit, a dropped or failed one
// leaves every file byte for byte as it was, the journal a power cut leaves is applied at the next
// recovery, and a torn, foreign or hostile journal changes nothing.
#include "dbengine/dstable/dstable.h"
#include "dbengine/dstable/dstable_faults.h"
#include "dbengine/dstable/dstable_transaction.h"
#include "tests/support/kill_at.h"
#include "tests/support/table_bytes.h"
#include "tests/support/tempdir.h"
#include "tests/support/uid_name_records.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Records = UidNameRecords;

Records Read(const std::string& path)
{
    return ReadUidNames(path);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

class TransactionTest : public testing::Test
{
public:
    void SetUp() override
    {
        folder = wxString::FromUTF8(dir.Path() + "/");
        for (const char* name : {"a.table", "b.table"})
        {
            TDSTable table;
            ASSERT_TRUE(table.Create(folder + name));
            ASSERT_TRUE(table.Open());
            ASSERT_TRUE(table.AddField("UID", FT_INT));
            ASSERT_TRUE(table.AddField("NAME", FT_TEXT, 8));
            for (int uid = 1; uid <= 4; ++uid)
                ASSERT_TRUE(Add(table, uid, "old"));
            table.Close();
        }
        bytesA = tablebytes::ReadFile(dir.File("a.table"));
        bytesB = tablebytes::ReadFile(dir.File("b.table"));
    }
    void TearDown() override { SetTableWriteFaultForTesting(wxString(), 0, TABLE_FAULT_FAIL); }

    static bool Add(TDSTable& table, int uid, const char* name)
    {
        return table.Append() && table.SetInt(0, uid) && table.SetString(1, name) && table.Update();
    }
    // One change of each table: a record added to a, record 2 renamed and record 1 deleted in b.
    bool ChangeBoth()
    {
        TDSTable a, b;
        return a.Open(folder + "a.table") && Add(a, 9, "new") && a.Close() && b.Open(folder + "b.table") &&
               b.Locate(0, 2) && b.SetString(1, "renamed") && b.Update() && b.First() && b.Locate(0, 1) &&
               b.Delete() && b.Close();
    }
    bool Untouched() const
    {
        return tablebytes::ReadFile(dir.File("a.table")) == bytesA &&
               tablebytes::ReadFile(dir.File("b.table")) == bytesB;
    }
    bool Changed() const
    {
        return Read(dir.File("a.table")) == Records{"1:old", "2:old", "3:old", "4:old", "9:new"} &&
               Read(dir.File("b.table")) == Records{"2:renamed", "3:old", "4:old"};
    }
    std::string Journal() const { return dir.File(TDSTransaction::kJournalName); }
    // A recovery now changes no file: a journal left behind holds nothing to apply.
    bool NothingToRecover()
    {
        const tablebytes::Bytes a = tablebytes::ReadFile(dir.File("a.table"));
        const tablebytes::Bytes b = tablebytes::ReadFile(dir.File("b.table"));
        wxString problem;
        return TDSTransaction::Recover(folder, &problem) && tablebytes::ReadFile(dir.File("a.table")) == a &&
               tablebytes::ReadFile(dir.File("b.table")) == b && !TDSTransaction::HasChangeToRecover(folder);
    }

    TempDir dir;
    wxString folder;
    tablebytes::Bytes bytesA, bytesB;
};
} // namespace

TEST_F(TransactionTest, NothingReachesTheFilesBeforeTheCommitAndAllOfItAfter)
{
    TDSTransaction change(folder);
    ASSERT_TRUE(ChangeBoth());
    EXPECT_TRUE(Untouched());
    {
        TDSTable b; // the transaction's own reads see its changes
        ASSERT_TRUE(b.Open(folder + "b.table"));
        EXPECT_EQ(b.GetRecordCount(), 3);
        ASSERT_TRUE(b.Locate(0, 2));
        EXPECT_EQ(b.GetAsString(1), "renamed");
    }
    ASSERT_TRUE(change.Commit());
    EXPECT_TRUE(Changed());
    EXPECT_TRUE(NothingToRecover());
}

TEST_F(TransactionTest, ADroppedOrDoomedTransactionLeavesEveryFileAsItWas)
{
    const std::pair<const char*, std::function<bool(TransactionTest&)>> cases[] = {
        {"no commit", [](TransactionTest& t) { return t.ChangeBoth(); }},
        {"a joined one ends without its commit",
         [](TransactionTest& t)
         {
             TDSTransaction inner(t.folder);
             return t.ChangeBoth();
         }},
    };
    for (const auto& [what, run] : cases)
    {
        SCOPED_TRACE(what);
        bool undone = false;
        {
            TDSTransaction change(folder);
            TDSTransaction::OnDropped([&] { undone = true; });
            ASSERT_TRUE(run(*this));
            if (std::string(what) != "no commit")
            {
                EXPECT_FALSE(change.Commit());
            }
        }
        EXPECT_TRUE(undone);
        EXPECT_TRUE(Untouched());
        EXPECT_FALSE(TDSTransaction::HasChangeToRecover(folder));
        TDSTable b; // the key index does not keep the dropped moves
        ASSERT_TRUE(b.Open(folder + "b.table"));
        ASSERT_TRUE(b.Locate(0, 4));
        EXPECT_EQ(b.GetInt(0), 4);
    }
}

// A write of the commit that fails (a full disk) at any of its steps: the result tells what the files
// hold, and a failed commit leaves them as before.
TEST_F(TransactionTest, AFailedWriteOfTheCommitLeavesTheFilesAsBefore)
{
    int failed = 0;
    for (const char* file : {"tables.journal", "a.table", "b.table"})
        for (int nth = 1;; ++nth)
        {
            SCOPED_TRACE(testing::Message() << file << " write " << nth);
            SetUp();
            bool committed = false;
            {
                TDSTransaction change(folder);
                ASSERT_TRUE(ChangeBoth());
                SetTableWriteFaultForTesting(file, nth, TABLE_FAULT_FAIL);
                committed = change.Commit();
            }
            const bool hit = GetTableWriteCountForTesting(file) >= nth;
            SetTableWriteFaultForTesting(wxString(), 0, TABLE_FAULT_FAIL);
            EXPECT_TRUE(committed ? Changed() : Untouched());
            EXPECT_TRUE(NothingToRecover());
            failed += committed ? 0 : 1;
            if (!hit)
                break;
        }
    EXPECT_GE(failed, 4);
}

// The writes of a.table made inside ChangeBoth, before its commit writes anything.
int WritesBeforeTheCommit(TransactionTest& test, const char* file)
{
    test.SetUp();
    SetTableWriteFaultForTesting(file, 0, TABLE_FAULT_FAIL);
    TDSTransaction change(test.folder);
    EXPECT_TRUE(test.ChangeBoth());
    const int writes = GetTableWriteCountForTesting(file);
    SetTableWriteFaultForTesting(wxString(), 0, TABLE_FAULT_FAIL);
    return writes;
}

// A kill at any write of a change: the next recovery gives the files as before or as after, and as
// after from the first table write of the commit on (the journal is whole by then).
TEST_F(TransactionTest, AKillAtAnyWriteOfTheCommitIsCompletedOrUndoneByTheRecovery)
{
    int undone = 0, completed = 0;
    for (const char* file : {"tables.journal", "a.table", "b.table"})
    {
        const int inMemory = std::string(file) == "tables.journal" ? 0 : WritesBeforeTheCommit(*this, file);
        for (int nth = 1;; ++nth)
        {
            SCOPED_TRACE(testing::Message() << file << " write " << nth);
            SetUp();
            const TChildEnd end = RunKilledAt(
                file, nth,
                [&]
                {
                    TDSTransaction change(folder);
                    return ChangeBoth() && change.Commit();
                },
                [] { return true; });
            ASSERT_NE(end, CHILD_FAILED);
            wxString problem;
            ASSERT_TRUE(TDSTransaction::Recover(folder, &problem)) << problem;
            EXPECT_FALSE(TDSTransaction::HasChangeToRecover(folder));
            EXPECT_TRUE(Untouched() || Changed());
            if (nth > inMemory && inMemory > 0)
            {
                EXPECT_TRUE(Changed());
            }
            (Changed() ? completed : undone) += 1;
            if (end == CHILD_FINISHED)
                break;
        }
    }
    EXPECT_GE(undone, 3);
    EXPECT_GE(completed, 3);
}

TEST_F(TransactionTest, ATornOrForeignJournalChangesNothing)
{
    tablebytes::Bytes journal;
    {
        // The journal a commit writes, kept by a kill right after it was synced.
        const TChildEnd end = RunKilledAt(
            "a.table", WritesBeforeTheCommit(*this, "a.table") + 1,
            [&]
            {
                TDSTransaction change(folder);
                return ChangeBoth() && change.Commit();
            },
            [] { return true; });
        ASSERT_EQ(end, CHILD_KILLED);
        journal = tablebytes::ReadFile(Journal());
        ASSERT_GT(journal.size(), 32u);
    }
    std::vector<std::pair<std::string, tablebytes::Bytes>> cases;
    for (size_t cut : {size_t(0), size_t(7), size_t(31), size_t(32), journal.size() / 2, journal.size() - 1})
        cases.push_back(
            {"cut to " + std::to_string(cut), tablebytes::Bytes(journal.begin(), journal.begin() + cut)});
    tablebytes::Bytes flipped = journal;
    flipped[flipped.size() - 3] ^= 0x40;
    cases.push_back({"a byte changed", flipped});
    cases.push_back({"not a journal", tablebytes::Bytes(200, 0x78)});
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        tablebytes::WriteFile(Journal(), bytes);
        wxString problem;
        EXPECT_TRUE(TDSTransaction::Recover(folder, &problem));
        EXPECT_TRUE(Untouched());
        EXPECT_FALSE(TDSTransaction::HasChangeToRecover(folder));
    }
    tablebytes::WriteFile(Journal(), journal);
    wxString problem;
    EXPECT_TRUE(TDSTransaction::Recover(folder, &problem));
    EXPECT_TRUE(Changed());
}

// A FIFO, a folder or a link in the journal's place is never opened for writing: the commit fails and
// the recovery names it, without waiting.
TEST_F(TransactionTest, OnlyARegularFileIsTakenAsTheJournal)
{
    const std::pair<const char*, std::function<bool(const std::string&)>> kinds[] = {
        {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }},
        {"link", [](const std::string& p) { return ::symlink("a.table", p.c_str()) == 0; }},
    };
    for (const auto& [kind, make] : kinds)
    {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(make(Journal()));
        {
            TDSTransaction change(folder);
            ASSERT_TRUE(ChangeBoth());
            EXPECT_FALSE(change.Commit());
        }
        EXPECT_TRUE(Untouched());
        wxString problem;
        EXPECT_FALSE(TDSTransaction::Recover(folder, &problem));
        EXPECT_EQ(problem, wxString::FromUTF8(Journal()));
        EXPECT_FALSE(TDSTransaction::Discard(folder));
        EXPECT_TRUE(Exists(Journal()));
        ASSERT_EQ(::remove(Journal().c_str()), 0);
    }
}
