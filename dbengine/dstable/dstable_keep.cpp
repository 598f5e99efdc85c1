/*
 * Saves a table file under a free name beside it, by hard link or else by copying, and remembers
 * both the new name and the path it came from. Only a success is recorded, so a failed call can be
 * repeated. Taking the list also clears the paths, after which the same path can be kept anew. One
 * mutex is held through each call, copying included.
 */
#include "dbengine/dstable/dstable_keep.h"

#include "dbengine/dstable/dstable_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dstable
{

namespace
{

wxArrayString& KeptList()
{
    static wxArrayString kept;
    return kept;
}

// Guards both lists: tables may load on several threads at once.
std::mutex g_KeptMutex;

std::set<wxString>& KeptPaths()
{
    static std::set<wxString> paths;
    return paths;
}

// Copies from into a new file to (created exclusively, mode 0600), flushed to disk.
bool CopyFile(const char* from, const char* to)
{
    const int in = ::open(from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    // When the name already exists this fails and returns before the unlink below, so a file made
    // by someone else stays.
    const int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
    {
        ::close(in);
        return false;
    }
    std::vector<char> block(1 << 20);
    bool ok = true;
    for (int64_t pos = 0; ok;)
    {
        const ssize_t got = ::pread(in, block.data(), block.size(), off_t(pos));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        ok = WriteFully(out, pos, block.data(), size_t(got));
        pos += got;
    }
    // The call stands before ok so that the flush, and then the close, run even after a failed
    // copy.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok)
        ::unlink(to);
    return ok;
}

} // namespace

bool KeepOriginal(const wxString& path, const wxString& tag)
{
    const std::lock_guard<std::mutex> lock(g_KeptMutex);
    if (KeptPaths().count(path) != 0)
        return true;
    const wxString base = path + "." + tag;
    for (int n = 1; n < 100; ++n)
    {
        const wxString kept = n == 1 ? base : base + wxString::Format("-%d", n);
        struct stat st;
        if (::lstat(kept.fn_str(), &st) == 0)
            continue;
        // A link shares the inode with path, so it preserves the old content only if path is then
        // replaced by a new file, not written in place.
        const bool done = ::link(path.fn_str(), kept.fn_str()) == 0 || CopyFile(path.fn_str(), kept.fn_str());
        if (done)
        {
            KeptList().Add(kept);
            KeptPaths().insert(path);
        }
        return done;
    }
    return false;
}

wxArrayString TakeKeptOriginals()
{
    const std::lock_guard<std::mutex> lock(g_KeptMutex);
    wxArrayString kept;
    kept.swap(KeptList());
    KeptPaths().clear();
    return kept;
}

} // namespace dstable
