// Entries that are not a regular file, made where a file is expected: a pipe, a folder and a bound
// UNIX socket. A read or a write of a pipe with nobody at its other end waits for ever.
#pragma once

#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

inline bool MakeFifo(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

inline bool MakeFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0700) == 0;
}

// The socket stays in the folder after its descriptor is closed.
inline bool MakeSocket(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

struct NonFileEntry
{
    const char* label;
    bool (*make)(const std::string& path);
    mode_t type; // S_IFIFO, ...: what stat reports for it
};

const NonFileEntry kNonFileEntries[] = {
    {"pipe", MakeFifo, S_IFIFO},
    {"folder", MakeFolder, S_IFDIR},
    {"socket", MakeSocket, S_IFSOCK},
};

// The type of what `path` names, links followed; 0 when nothing is there.
inline mode_t EntryType(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}
