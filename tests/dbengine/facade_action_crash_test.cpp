// The actions on a due payment (execute, execute a postponed copy, cancelled execute, postpone,
// postpone a copy, skip, skip a copy) killed at every write to every file they write, in turn: the
// next open shows every table as it was before the action or as it is after it, compared record by
// record; never a payment recorded while its event is still due, nor a copy without its parent's move.
#include "tests/dbengine/due_actions.h"
#include "tests/support/kill_at.h"

using namespace due_actions;

namespace
{
const char* const kWrittenFiles[] = {"tables.journal", "event.table", "operation.table"};
}

using ActionCrashTest = DueActionTest;

TEST_F(ActionCrashTest, AKillAtAnyWriteLeavesTheActionUndoneOrDone)
{
    for (const TAction& action : kActions)
    {
        SCOPED_TRACE(action.what);
        Restore();
        const TableDump before = AtNextStart();
        Restore();
        ASSERT_TRUE(OpenDatabase());
        ASSERT_TRUE(action.run(m_Event, m_Copy));
        CloseDatabase();
        const TableDump after = DumpTables(GetDatabaseDir());
        ASSERT_NE(before, after);
        int killed = 0;
        for (const char* file : kWrittenFiles)
        {
            for (int nth = 1;; ++nth)
            {
                SCOPED_TRACE(testing::Message() << file << " write " << nth);
                Restore();
                const TChildEnd end = RunKilledAt(
                    file, nth, [&] { return action.run(m_Event, m_Copy); }, [] { return OpenDatabase(); });
                ASSERT_NE(end, CHILD_FAILED);
                const TableDump now = AtNextStart();
                EXPECT_TRUE(now == before || now == after) << Differences(now, before, after);
                if (end == CHILD_FINISHED)
                {
                    EXPECT_EQ(now, after);
                    break;
                }
                ++killed;
            }
        }
        EXPECT_GE(killed, 1);
    }
}
