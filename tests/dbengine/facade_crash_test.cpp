// A child process adds operations through the facade and is killed with SIGKILL at several points; after
// each kill the database opens and holds every operation whose add had returned, with its values, and
// no record that is damaged or zero.
#include "tests/support/facade_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <set>

namespace
{
const int kTotal = 1000;

// The values an add gives operation `uid`.
void Fill(TOperation& op)
{
    op.TYPE = OPER_EXPENSE;
    op.DATE = Local(2024, 1, 1) + wxTimeSpan::Minutes(op.UID);
    op.SOURCE = 1 + op.UID % 3;
    op.DEST = 2;
    op.SRCSUM = op.UID * 100LL + 7;
    op.DSTSUM = op.UID * 100LL + 8;
    op.COMMENTS = wxString::Format(L"операция %d", op.UID);
    op.EVENT = op.UID % 5;
}

bool HasItsValues(const TOperation& op)
{
    TOperation expected;
    expected.UID = op.UID;
    Fill(expected);
    return op.TYPE == expected.TYPE && op.DATE == expected.DATE && op.SOURCE == expected.SOURCE &&
           op.DEST == expected.DEST && op.SRCSUM == expected.SRCSUM && op.DSTSUM == expected.DSTSUM &&
           op.COMMENTS == expected.COMMENTS && op.EVENT == expected.EVENT;
}

// What NewOperation wrote before the add's update: a transfer of 0, dated at 00:00 of a day.
bool IsFreshRecord(const TOperation& op)
{
    return op.TYPE == OPER_TRANSFER && op.SOURCE == 0 && op.DEST == 0 && op.SRCSUM == 0 && op.DSTSUM == 0 &&
           op.COMMENTS.empty() && op.EVENT == 0 && op.DATE.IsValid() && op.DATE.GetHour() == 0 &&
           op.DATE.GetYear() >= 2020;
}

// The child: adds operations until the journal holds kTotal, reporting each UID once its add returned.
[[noreturn]] void AddUntilFull(int reportFd)
{
    if (!OpenDatabase())
        _exit(2);
    while (GetOperationCount() < kTotal)
    {
        TOperation* op = NewOperation();
        if (op == nullptr)
            _exit(3);
        Fill(*op);
        if (!UpdateOperation(op))
            _exit(4);
        const int32_t uid = op->UID;
        if (write(reportFd, &uid, sizeof(uid)) != static_cast<ssize_t>(sizeof(uid)))
            _exit(5);
    }
    CloseDatabase();
    _exit(0);
}

// Runs one child; kills it after `killAfter` reports (never when killAfter is 0) and a short random
// pause. Adds the reported UIDs to `reported`; false when the child failed on its own.
bool RunChild(int killAfter, std::mt19937& random, std::set<int32_t>& reported)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        AddUntilFull(fds[1]);
    }
    close(fds[1]);
    int count = 0;
    int32_t uid = 0;
    while (read(fds[0], &uid, sizeof(uid)) == static_cast<ssize_t>(sizeof(uid)))
    {
        reported.insert(uid);
        if (++count == killAfter)
        {
            usleep(std::uniform_int_distribution<int>(0, 3000)(random));
            kill(child, SIGKILL);
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return killAfter > 0 ? (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                         : (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
} // namespace

class CrashTest : public DatabaseTest
{
protected:
    CrashTest() : DatabaseTest(kOpenLater) {}
};

TEST_F(CrashTest, KilledAddsLoseNothingThatReturned)
{
    std::mt19937 random(20250510);
    std::set<int32_t> reported;
    int unreported = 0;
    for (int killAfter : {1, 25, 90, 140, 60, 200, 110, 0})
    {
        SCOPED_TRACE(killAfter);
        ASSERT_TRUE(RunChild(killAfter, random, reported));
        ASSERT_TRUE(OpenDatabase());
        for (int32_t uid : reported)
        {
            const TOperation* op = FindOperation(uid);
            ASSERT_NE(op, nullptr) << uid;
            EXPECT_TRUE(HasItsValues(*op)) << uid;
        }
        int fresh = 0;
        for (int i = 0; i < GetOperationCount(); ++i)
        {
            const TOperation* op = GetOperation(i);
            if (i > 0)
            {
                ASSERT_LT(GetOperation(i - 1)->UID, op->UID) << "a UID twice";
            }
            if (reported.count(op->UID) != 0 || HasItsValues(*op))
                continue;
            EXPECT_TRUE(IsFreshRecord(*op))
                << "damaged record " << op->UID << ": type " << op->TYPE << ", source " << op->SOURCE
                << ", dest " << op->DEST << ", sums " << op->SRCSUM << "/" << op->DSTSUM << ", date "
                << op->DATE.FormatISOCombined().utf8_str().data() << ", comment "
                << op->COMMENTS.Get().utf8_str().data() << ", event " << op->EVENT;
            ++fresh;
        }
        EXPECT_LE(fresh, unreported + 1);
        unreported = fresh;
        CloseDatabase();
    }
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(GetOperationCount(), kTotal);
}
