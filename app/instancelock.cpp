/*
 * Takes a non-blocking flock and keeps its descriptor in m_fd, where -1 means no lock; closing the
 * descriptor gives the lock up.
 */
#include "app/instancelock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

InstanceLockResult CInstanceLock::Acquire(const wxString& folder)
{
    if (m_fd >= 0)
        return INSTANCE_LOCKED;
    const wxScopedCharBuffer path = folder.fn_str();
    char resolved[PATH_MAX];
    if (!path.data() || !::realpath(path.data(), resolved))
        return INSTANCE_UNAVAILABLE;
    const std::string lockFile = std::string(resolved) + "/.lock";
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return INSTANCE_UNAVAILABLE;
    int rc;
    // A signal may interrupt flock, so EINTR is retried; a lock held elsewhere ends the loop at
    // once.
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
    {
        // Read before close, which may change errno itself.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? INSTANCE_HELD : INSTANCE_UNAVAILABLE;
    }
    m_fd = fd;
    return INSTANCE_LOCKED;
}

void CInstanceLock::Release()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
}
