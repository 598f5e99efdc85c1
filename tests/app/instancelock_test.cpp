// The instance lock: held by another process it refuses, whatever path leads to the folder, and it is
// free again once that process is gone.
#include "app/instancelock.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A process that tries to take the lock of `folder` and, when it got it, holds it until it is killed.
// Its pid; `locked` tells whether it got the lock.
pid_t LockInChild(const std::string& folder, bool* locked)
{
    *locked = false;
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0)
    {
        CInstanceLock lock;
        const bool ok = lock.Acquire(wxString::FromUTF8(folder.c_str())) == INSTANCE_LOCKED;
        const char result = ok ? '1' : '0';
        (void)!write(ready[1], &result, 1);
        if (!ok)
            _exit(0);
        for (;;)
            pause();
    }
    close(ready[1]);
    char result = '0';
    *locked = read(ready[0], &result, 1) == 1 && result == '1';
    close(ready[0]);
    return child;
}

void Stop(pid_t child)
{
    if (child <= 0)
        return;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}
} // namespace

TEST(InstanceLock, AnotherProcessHoldingItRefusesEveryPathToTheFolder)
{
    TempDir dir;
    const std::string real = dir.File("resources"), linked = dir.File("other");
    ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(linked.c_str(), 0700), 0);
    ASSERT_EQ(symlink(real.c_str(), (linked + "/resources").c_str()), 0);

    bool locked = false;
    const pid_t holder = LockInChild(real, &locked);
    ASSERT_TRUE(locked);
    for (const std::string& path : {real, real + "/", linked + "/resources", linked + "/../resources"})
    {
        SCOPED_TRACE(path);
        CInstanceLock lock;
        EXPECT_EQ(lock.Acquire(wxString::FromUTF8(path.c_str())), INSTANCE_HELD);
        EXPECT_FALSE(lock.IsLocked());
    }
    Stop(holder); // the kernel releases the lock of a process that dies
    CInstanceLock lock;
    EXPECT_EQ(lock.Acquire(wxString::FromUTF8((linked + "/resources").c_str())), INSTANCE_LOCKED);
    EXPECT_TRUE(lock.IsLocked());
    const pid_t second = LockInChild(real, &locked);
    EXPECT_FALSE(locked); // and now ours keeps the other out
    Stop(second);
}

TEST(InstanceLock, AFolderThatCannotBeLockedIsReportedAsSuch)
{
    TempDir dir;
    const std::string file = dir.File("plain");
    ASSERT_EQ(close(creat(file.c_str(), 0600)), 0);
    const std::string lockedOut = dir.File("readonly");
    ASSERT_EQ(mkdir(lockedOut.c_str(), 0500), 0);
    for (const std::string& path : {dir.File("missing"), file})
    {
        SCOPED_TRACE(path);
        CInstanceLock lock;
        EXPECT_EQ(lock.Acquire(wxString::FromUTF8(path.c_str())), INSTANCE_UNAVAILABLE);
    }
    if (geteuid() != 0) // root writes anywhere
    {
        CInstanceLock lock;
        EXPECT_EQ(lock.Acquire(wxString::FromUTF8(lockedOut.c_str())), INSTANCE_UNAVAILABLE);
    }
}
