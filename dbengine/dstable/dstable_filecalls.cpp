/*
 * Wraps the system calls that open, write, cut, sync, rename and remove files, and turns their
 * outcome into a simple result. After a success, the wrappers other than OpenRegularFile report
 * the call to an optional recorder; a creation is reported by a separate call to NoteCreated. The
 * atomic flag is looked at first, so paths are resolved only while recording, and Record then
 * takes the lock before using the recorder.
 */
#include "dbengine/dstable/dstable_filecalls.h"

#include <wx/filename.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace dstable
{

int OpenRegularFile(const wxString& path, int flags, bool* notPlain)
{
    bool ignored = false;
    bool& refused = notPlain ? *notPlain : ignored;
    refused = false;
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open from waiting on a FIFO. The mode 0600 matters only when flags include O_CREAT.
    const int fd = ::open(path.fn_str(), O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600);
    if (fd < 0)
    {
        // These errors mean a link, a folder opened for writing, or a FIFO without a reader.
        // Others, such as a missing file, leave the flag false.
        refused = errno == ELOOP || errno == EISDIR || errno == ENXIO;
        return -1;
    }
    struct stat st;
    // A folder or FIFO can still open for reading, so the type is checked on the descriptor, which
    // stays bound to the same file even if the path changes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        refused = true;
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace
{
std::mutex g_RecorderLock;
TFileCallRecorder g_Recorder;
std::atomic<bool> g_Recording{false}; // read without the lock on the hot path: set only by tests

// Writes all `count` bytes by put(bytes, left, done), a write or pwrite of its own; false on an error
// or a write that takes nothing.
template <class Put> bool PutAll(const void* data, size_t count, Put put)
{
    const char* p = static_cast<const char*>(data);
    // A write may take only part: if 60 of 100 bytes go out, the next round passes the remaining
    // 40 with done at 60. A count of 0 succeeds at once. After a false result, some bytes may
    // already be in the file.
    for (size_t done = 0; done < count;)
    {
        const ssize_t written = put(p + done, count - done, done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

// The path the system has for an open descriptor.
std::string PathOf(int fd)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

void Record(TFileCall::TKind kind, std::string path, int64_t offset = 0, const void* data = nullptr,
            size_t count = 0, std::string target = std::string())
{
    std::lock_guard<std::mutex> lock(g_RecorderLock);
    // The recorder may have been cleared between the caller's look at the flag and this lock, so
    // it is checked again.
    if (!g_Recorder)
        return;
    TFileCall call;
    call.kind = kind;
    call.path = std::move(path);
    call.target = std::move(target);
    call.offset = offset;
    if (data)
        call.data.assign(static_cast<const unsigned char*>(data),
                         static_cast<const unsigned char*>(data) + count);
    // The lock is held during this call and is not recursive: a recorder must not set another
    // recorder or use a wrapper that records.
    g_Recorder(call);
}

// The folder of `path` as the system names it, for a recorder.
std::string FolderPath(const wxString& path)
{
    const wxString folder = path.EndsWith("/") ? path.Left(path.length() - 1) : wxFileName(path).GetPath();
    char real[PATH_MAX];
    const wxCharBuffer name = folder.empty() ? wxCharBuffer(".") : folder.fn_str();
    return ::realpath(name, real) ? std::string(real) : std::string(name.data());
}
} // namespace

void SetFileCallRecorderForTesting(TFileCallRecorder recorder)
{
    std::lock_guard<std::mutex> lock(g_RecorderLock);
    g_Recorder = std::move(recorder);
    g_Recording = bool(g_Recorder);
}

bool WriteFully(int fd, int64_t pos, const void* data, size_t count)
{
    if (!PutAll(data, count,
                [&](const char* p, size_t left, size_t done)
                { return ::pwrite(fd, p, left, off_t(pos + int64_t(done))); }))
        return false;
    if (g_Recording)
        Record(TFileCall::WRITE, PathOf(fd), pos, data, count);
    return true;
}

bool WriteAll(int fd, const void* data, size_t count)
{
    // The position is taken before writing, because the write itself moves it.
    const off_t at = g_Recording ? ::lseek(fd, 0, SEEK_CUR) : 0;
    if (!PutAll(data, count, [&](const char* p, size_t left, size_t) { return ::write(fd, p, left); }))
        return false;
    if (g_Recording)
        Record(TFileCall::WRITE, PathOf(fd), int64_t(at), data, count);
    return true;
}

bool TruncateFile(int fd, int64_t length)
{
    if (::ftruncate(fd, off_t(length)) != 0)
        return false;
    if (g_Recording)
        Record(TFileCall::TRUNCATE, PathOf(fd), length);
    return true;
}

bool SyncFile(int fd)
{
    if (::fdatasync(fd) != 0) // the length too, as far as reading the data needs it
        return false;
    if (g_Recording)
        Record(TFileCall::SYNC, PathOf(fd));
    return true;
}

bool SyncFolderOf(const wxString& path)
{
    // A trailing slash marks the path as the folder itself; a bare file name has no folder part
    // and falls back to the current one.
    const wxString folder = path.EndsWith("/") ? path : wxFileName(path).GetPath();
    const int fd = ::open(folder.empty() ? "." : static_cast<const char*>(folder.fn_str()),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (synced && g_Recording)
        Record(TFileCall::SYNC_FOLDER, FolderPath(path));
    return synced;
}

void NoteCreated(int fd)
{
    if (g_Recording)
        Record(TFileCall::CREATE, PathOf(fd));
}

bool RenameFile(const char* from, const char* to)
{
    if (::rename(from, to) != 0)
        return false;
    if (g_Recording)
    {
        char real[PATH_MAX];
        // Only the new name exists by now, so it alone can be resolved. The old path is rebuilt
        // from the new folder and the old bare name: /d/a.tmp for a target /d/a.dat. That holds
        // for renames within one folder.
        const std::string target = ::realpath(to, real) ? std::string(real) : std::string(to);
        const std::string folder = target.substr(0, target.rfind('/') + 1);
        const char* slash = std::strrchr(from, '/');
        Record(TFileCall::RENAME, folder + (slash ? slash + 1 : from), 0, nullptr, 0, target);
    }
    return true;
}

bool RemoveFile(const char* path)
{
    std::string real;
    // The path must be resolved before unlink, while there is still a file to resolve.
    if (g_Recording)
    {
        char resolved[PATH_MAX];
        real = ::realpath(path, resolved) ? std::string(resolved) : std::string(path);
    }
    // A file that is already absent counts as removed, and is recorded as such too.
    if (::unlink(path) != 0 && errno != ENOENT)
        return false;
    if (g_Recording)
        Record(TFileCall::REMOVE, real);
    return true;
}

} // namespace dstable
