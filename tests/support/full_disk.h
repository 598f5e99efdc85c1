// A full disk for the writes of one scope: no file this process writes grows past `bytes` (the
// kernel's file-size limit; a write past it fails as on a full disk, its signal ignored). Files that
// are only read, or written below the limit, are not affected.
#pragma once

#include <csignal>
#include <sys/resource.h>

class FullDiskAfter
{
public:
    explicit FullDiskAfter(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDiskAfter()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FullDiskAfter(const FullDiskAfter&) = delete;
    FullDiskAfter& operator=(const FullDiskAfter&) = delete;

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = SIG_DFL;
};
