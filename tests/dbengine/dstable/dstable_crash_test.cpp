// A delete killed at each of its writes: the file opens afterwards with the records it held before the
// delete or after it, compared record by record, never with a record twice or one lost.
#include "dbengine/dstable/dstable.h"
#include "tests/support/kill_at.h"
#include "tests/support/table_bytes.h"
#include "tests/support/tempdir.h"
#include "tests/support/uid_name_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Records = UidNameRecords;

const char kFile[] = "operation.table";

Records Read(const std::string& path)
{
    return ReadUidNames(path);
}

class TableCrashTest : public testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.File(kFile);
        TDSTable table;
        ASSERT_TRUE(table.Create(path));
        ASSERT_TRUE(table.Open());
        ASSERT_TRUE(table.AddField("UID", FT_INT));
        ASSERT_TRUE(table.AddField("NAME", FT_TEXT, 8));
        for (int uid = 1; uid <= 5; ++uid)
        {
            ASSERT_TRUE(table.Append());
            table.SetInt(0, uid);
            table.SetString(1, wxString::Format("record %d", uid));
            ASSERT_TRUE(table.Update());
        }
        table.Close();
        original = tablebytes::ReadFile(path);
        before = Read(path);
    }

    // Deletes the record `uid` of a fresh copy of the table.
    bool DeleteUid(int uid)
    {
        TDSTable table;
        const bool done = table.Open(path) && table.Locate(0, uid) && table.Delete();
        table.Close();
        return done;
    }

    TempDir dir;
    std::string path;
    tablebytes::Bytes original;
    Records before;
};
} // namespace

// The first, a middle and the last record, killed at every write of the delete in turn.
TEST_F(TableCrashTest, ADeleteKilledAtAnyWriteLeavesTheRecordsBeforeOrAfter)
{
    for (int uid : {1, 3, 5})
    {
        SCOPED_TRACE(uid);
        Records after = before;
        after.erase(
            std::find(after.begin(), after.end(), std::to_string(uid) + ":record " + std::to_string(uid)));
        int killed = 0;
        for (int nth = 1;; ++nth)
        {
            SCOPED_TRACE(nth);
            tablebytes::WriteFile(path, original);
            const TChildEnd end = RunKilledAt(kFile, nth, [&] { return DeleteUid(uid); });
            ASSERT_NE(end, CHILD_FAILED);
            const Records now = Read(path);
            EXPECT_TRUE(now == before || now == after) << now.size() << " records";
            if (end == CHILD_FINISHED)
            {
                EXPECT_EQ(now, after);
                break;
            }
            ++killed;
        }
        EXPECT_GE(killed, 2); // the count and the cut at least
    }
}
