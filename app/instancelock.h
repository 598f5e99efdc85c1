// The lock that keeps a second copy of the program off a resources folder: an exclusive flock on the
// file ".lock" inside the folder's resolved path, so that every path to the folder (a symbolic link
// included) meets the same lock. The kernel releases it when the process ends, however it ends; the
// descriptor is not inherited by programs started from this one.
#pragma once

#include <wx/string.h>

enum InstanceLockResult
{
    INSTANCE_LOCKED,     // the lock is ours
    INSTANCE_HELD,       // another process holds it
    INSTANCE_UNAVAILABLE // it cannot be taken (the folder cannot be resolved or the file not made)
};

class CInstanceLock
{
public:
    CInstanceLock() = default;
    ~CInstanceLock() { Release(); }
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock of `folder` without waiting. Already holding one: INSTANCE_LOCKED.
    InstanceLockResult Acquire(const wxString& folder);
    bool IsLocked() const { return m_fd >= 0; }
    // Gives the lock up; harmless when not held.
    void Release();

private:
    int m_fd = -1;
};
