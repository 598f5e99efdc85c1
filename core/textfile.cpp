#include "core/textfile.h"

#include "core/startumask.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool g_FailWrites = false;
TextFileStepHook g_StepHook;

const int kMaxLinks = 40; // as the kernel allows in one path
const size_t kChunk = 64 * 1024;

std::string Native(const wxString& path)
{
    const wxCharBuffer name = path.fn_str();
    return name.data() ? std::string(name.data()) : std::string();
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// `path` followed through its links; empty for a loop.
std::string FollowLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinks; ++hop)
    {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), PATH_MAX);
        if (length <= 0)
            return std::string();
        const std::string next(target.data(), static_cast<size_t>(length));
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    return std::string();
}

// The test seams: true when `step` of the write to `path` is to fail.
bool Refused(TextFileStep step, const wxString& path)
{
    const bool hooked = g_StepHook && !g_StepHook(step, path);
    return hooked || (step == TEXT_FILE_WRITE && g_FailWrites);
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size < kChunk ? size : kChunk);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The file at `fd` holds exactly the `size` bytes at `data`.
bool ReadsBackAs(int fd, const char* data, size_t size)
{
    std::vector<char> buffer(kChunk);
    off_t at = 0;
    for (;;)
    {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return static_cast<size_t>(at) == size;
        if (static_cast<size_t>(at) + static_cast<size_t>(got) > size ||
            std::memcmp(buffer.data(), data + at, static_cast<size_t>(got)) != 0)
            return false;
        at += got;
    }
}

// A new private file "<target>.XXXXXX" opened for reading and writing; -1 when none can be made.
int CreateTemporary(const std::string& target, std::string* name)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string candidate = target + ".";
        for (int i = 0; i < 6; ++i)
            candidate += kLetters[pick(random)];
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The temporary file gets the rights of the file it replaces, or those a new file gets under the
// user's umask.
bool TakeRights(int fd, const struct stat* old, FileAccess access)
{
    const mode_t fresh = access == FILE_PRIVATE ? 0600 : 0666 & ~GetStartUmask();
    return ::fchmod(fd, old ? old->st_mode & 07777 : fresh) == 0;
}

// One replacement: the path asked for (the test seams are told it), the file it names, and the bytes.
struct Replacement
{
    const wxString& path;
    const std::string& target;
    const char* bytes;
    size_t size;
};

// A device or pipe cannot be replaced: the bytes go into it as it stands.
bool WriteInPlace(const Replacement& job)
{
    const int fd = ::open(job.target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, job.bytes, job.size);
    return ::close(fd) == 0 && written;
}

bool Writable(const std::string& path, const struct stat& info)
{
    return (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Makes a finished rename last through a power cut; the file is already in place when this fails.
void SyncFolder(const std::string& target)
{
    const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The new temporary file `fd` gets the bytes, is flushed to the disk and read back, then gets its
// rights (those of the file it replaces, `old`, or a new file's). False at the first step that fails.
bool FillTemporary(int fd, const Replacement& job, const struct stat* old, FileAccess access)
{
    if (Refused(TEXT_FILE_WRITE, job.path) || !WriteAll(fd, job.bytes, job.size))
        return false;
    if (Refused(TEXT_FILE_SYNC, job.path) || ::fsync(fd) != 0 || !ReadsBackAs(fd, job.bytes, job.size))
        return false;
    return !Refused(TEXT_FILE_RIGHTS, job.path) && TakeRights(fd, old, access);
}

// A temporary file beside the target, filled and closed, is renamed over it; on any failure the
// temporary is removed and the target left as it was.
bool ReplaceThroughTemporary(const Replacement& job, const struct stat* old, FileAccess access)
{
    std::string temp;
    const int fd = Refused(TEXT_FILE_CREATE, job.path) ? -1 : CreateTemporary(job.target, &temp);
    if (fd < 0)
        return false;
    bool ok = FillTemporary(fd, job, old, access);
    ok = ::close(fd) == 0 && ok;
    ok = ok && !Refused(TEXT_FILE_RENAME, job.path) && ::rename(temp.c_str(), job.target.c_str()) == 0;
    if (!ok)
    {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(job.target);
    return true;
}
} // namespace

void SetTextFileWriteFailureForTesting(bool fail)
{
    g_FailWrites = fail;
}

void SetTextFileStepHookForTesting(TextFileStepHook hook)
{
    g_StepHook = std::move(hook);
}

bool ReplaceFileBytes(const wxString& path, const void* data, size_t size, FileAccess access)
{
    const std::string target = FollowLinks(Native(path));
    if (target.empty())
        return false;
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (S_ISDIR(old.st_mode) || !Writable(target, old)))
        return false;
    const Replacement job = {path, target, static_cast<const char*>(data), size};
    if (exists && !S_ISREG(old.st_mode))
        return !Refused(TEXT_FILE_WRITE, path) && WriteInPlace(job);
    return ReplaceThroughTemporary(job, exists ? &old : nullptr, access);
}

bool ReplaceTextFile(const wxString& path, const wxString& text, FileAccess access)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return ReplaceFileBytes(path, utf8.data(), utf8.length(), access);
}
