/*
 * Reads a range of a table file through a block buffer, and replaces a whole file by way of a
 * temporary one beside it. The reader uses positioned reads, so the descriptor's own offset is
 * neither used nor moved. The writer is driven by Open, then Write as often as needed, then
 * Commit; a failed flush sets m_Failed, which makes later writes and the commit fail until Open
 * succeeds again.
 */
#include "dbengine/dstable/dstable_stream.h"

#include "dbengine/dstable/dstable_writeturn.h"

#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dstable
{

namespace
{

const size_t kBlockBytes = 1 << 20;

} // namespace

bool ReadFully(int fd, int64_t pos, void* data, size_t count)
{
    char* p = static_cast<char*>(data);
    while (count > 0)
    {
        const ssize_t got = ::pread(fd, p, count, off_t(pos));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file, a failure here because bytes are still owed.
        if (got <= 0)
            return false;
        p += got;
        pos += got;
        count -= size_t(got);
    }
    return true;
}

TTableReader::TTableReader(int fd, int64_t pos, int64_t length) : m_Fd(fd), m_Pos(pos), m_Left(length) {}

bool TTableReader::Read(void* dest, size_t count)
{
    unsigned char* out = static_cast<unsigned char*>(dest);
    while (count > 0)
    {
        if (m_Used == m_Block.size())
        {
            if (m_Left <= 0)
                return false;
            // A request larger than kBlockBytes widens the block, but not past what is left: with
            // 300 bytes left, a request for 400 loads and copies 300, then fails on the next turn.
            const size_t want = size_t(std::min<int64_t>(m_Left, int64_t(std::max(kBlockBytes, count))));
            m_Block.resize(want);
            if (!ReadFully(m_Fd, m_Pos, m_Block.data(), want))
                return false;
            m_Pos += int64_t(want);
            m_Left -= int64_t(want);
            m_Used = 0;
        }
        const size_t take = std::min(count, m_Block.size() - m_Used);
        std::memcpy(out, m_Block.data() + m_Used, take);
        m_Used += take;
        out += take;
        count -= take;
    }
    return true;
}

TTableWriter::TTableWriter(const wxString& target) : m_Target(target) {}

TTableWriter::~TTableWriter()
{
    Discard();
}

bool TTableWriter::Open()
{
    Discard();
    if (!MayWrite())
        return false;
    const wxCharBuffer target = m_Target.fn_str();
    if (!target.data() || !*target.data())
        return false;
    // The temporary name extends the target's own path, so both lie in one folder and the rename
    // stays within it.
    const std::string pattern = std::string(target.data()) + ".rewrite-XXXXXX";
    m_TempPath.assign(pattern.begin(), pattern.end());
    m_TempPath.push_back('\0');
    m_Fd = ::mkostemp(m_TempPath.data(), O_CLOEXEC); // mode 0600
    if (m_Fd < 0)
    {
        m_TempPath.clear();
        return false;
    }
    NoteCreated(m_Fd);
    struct stat st;
    if (::stat(target.data(), &st) == 0 && ::fchmod(m_Fd, st.st_mode & 0777) != 0)
    {
        Discard();
        return false;
    }
    m_Failed = false;
    m_Buffer.clear();
    m_Buffer.reserve(kBlockBytes);
    return true;
}

bool TTableWriter::Write(const void* data, size_t count)
{
    if (m_Fd < 0 || m_Failed)
        return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (count > 0)
    {
        // Never 0: a full buffer is flushed at once below, and a failed flush bars further writes.
        const size_t take = std::min(count, kBlockBytes - m_Buffer.size());
        m_Buffer.insert(m_Buffer.end(), p, p + take);
        p += take;
        count -= take;
        if (m_Buffer.size() == kBlockBytes && !Flush())
            return false;
    }
    return true;
}

bool TTableWriter::Flush()
{
    if (!WriteAll(m_Fd, m_Buffer.data(), m_Buffer.size()))
    {
        m_Failed = true;
        return false;
    }
    m_Buffer.clear();
    return true;
}

bool TTableWriter::Commit()
{
    // The data is synced before the rename, so that a crash cannot leave the target's name on
    // contents that never reached the disk.
    if (m_Fd < 0 || m_Failed || !Flush() || !SyncFile(m_Fd))
    {
        Discard();
        return false;
    }
    const int fd = m_Fd;
    // Cleared before close, so that Discard cannot close the same number again after it may have
    // been given to another file.
    m_Fd = -1;
    if (::close(fd) != 0 || !RenameFile(m_TempPath.data(), m_Target.fn_str()))
    {
        Discard();
        return false;
    }
    // With no path left, the destructor's Discard has nothing to remove.
    m_TempPath.clear();
    SyncFolderOf(m_Target); // the rename itself made durable; a folder that cannot be synced costs only that
    return true;
}

void TTableWriter::Discard()
{
    if (m_Fd >= 0)
    {
        ::close(m_Fd);
        m_Fd = -1;
    }
    // Checked apart from the descriptor, because a commit that fails at the close or rename has a
    // path but no descriptor.
    if (!m_TempPath.empty())
    {
        RemoveFile(m_TempPath.data());
        m_TempPath.clear();
    }
    m_Buffer.clear();
}

} // namespace dstable
