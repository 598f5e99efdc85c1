/*
 * Holds a table file's pending writes and cuts in memory over its unchanged bytes, and replays
 * them on a descriptor when asked. Write and Truncate edit only the change record; Read builds its
 * answer from the kept part of the file, then zeros, then the pending writes. This relies on keep
 * never rising and on the writes staying sorted, disjoint and within the length.
 */
#include "dbengine/dstable/dstable_image.h"

#include "dbengine/dstable/dstable_faults.h"
#include "dbengine/dstable/dstable_filecalls.h"
#include "dbengine/dstable/dstable_stream.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dstable
{

// A failed duplicate leaves m_Fd negative, which IsOpen reports. Keep and length both start at the
// stamped size, so an image without changes reads as the file itself.
TFileImage::TFileImage(int fd, const wxString& name, const TFileStamp& stamp)
    : m_Fd(::fcntl(fd, F_DUPFD_CLOEXEC, 0)), m_Stamp(stamp), m_BaseLength(stamp.size)
{
    m_Changes.name = name;
    m_Changes.keep = stamp.size;
    m_Changes.length = stamp.size;
}

TFileImage::~TFileImage()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool TFileImage::Is(uint64_t device, uint64_t inode) const
{
    return m_Stamp.device == device && m_Stamp.inode == inode;
}

bool TFileImage::Read(int64_t pos, void* data, size_t count) const
{
    if (pos < 0 || pos + int64_t(count) > m_Changes.length)
        return false;
    unsigned char* out = static_cast<unsigned char*>(data);
    const int64_t end = pos + int64_t(count);
    // The file's own bytes as far as they are kept, zeros behind them.
    const int64_t base = std::max(pos, std::min(end, std::min(m_Changes.keep, m_BaseLength)));
    // With keep 40, reading 30 bytes at 20 gives base 40: 20 bytes come from the file and the last
    // 10 start as zeros.
    if (base > pos && !ReadFully(m_Fd, pos, out, size_t(base - pos)))
        return false;
    std::memset(out + (base - pos), 0, size_t(end - base));
    // The write before the first one past pos may still reach into the range; if it ends earlier,
    // from is not below to and it is skipped.
    auto at = m_Changes.writes.upper_bound(pos);
    if (at != m_Changes.writes.begin())
        --at;
    for (; at != m_Changes.writes.end() && at->first < end; ++at)
    {
        const int64_t from = std::max(pos, at->first);
        const int64_t to = std::min(end, at->first + int64_t(at->second.size()));
        if (from < to)
            std::memcpy(out + (from - pos), at->second.data() + (from - at->first), size_t(to - from));
    }
    return true;
}

void TFileImage::Write(int64_t pos, const void* data, size_t count)
{
    m_Changed = true;
    auto& writes = m_Changes.writes;
    int64_t start = pos;
    int64_t end = pos + int64_t(count);
    // The writes this one overlaps or touches merge into one.
    auto first = writes.upper_bound(start);
    if (first != writes.begin())
    {
        auto before = std::prev(first);
        if (before->first + int64_t(before->second.size()) >= start)
            first = before;
    }
    auto last = first;
    // End is exclusive, so a write starting exactly there touches this one and joins it.
    while (last != writes.end() && last->first <= end)
        ++last;
    if (first != last)
    {
        start = std::min(start, first->first);
        const auto tail = std::prev(last);
        end = std::max(end, tail->first + int64_t(tail->second.size()));
    }
    std::vector<unsigned char> merged(size_t(end - start));
    for (auto at = first; at != last; ++at)
        std::memcpy(merged.data() + (at->first - start), at->second.data(), at->second.size());
    // The new bytes go in last, so they win over older ones at the same offsets.
    std::memcpy(merged.data() + (pos - start), data, count);
    writes.erase(first, last);
    writes.emplace(start, std::move(merged));
    m_Changes.length = std::max(m_Changes.length, pos + int64_t(count));
}

void TFileImage::Truncate(int64_t length)
{
    m_Changed = true;
    auto& writes = m_Changes.writes;
    if (length < m_Changes.length)
    {
        for (auto at = writes.lower_bound(length); at != writes.end();)
            at = writes.erase(at);
        if (!writes.empty())
        {
            auto& tail = *writes.rbegin();
            if (tail.first + int64_t(tail.second.size()) > length)
                tail.second.resize(size_t(length - tail.first));
        }
        // Growing again must not bring cut bytes back: a 100-byte file cut to 40 and grown to 80
        // keeps 40, and bytes 40 to 79 read as zeros.
        m_Changes.keep = std::min(m_Changes.keep, length);
    }
    m_Changes.length = length;
}

bool ApplyChanges(int fd, const wxString& path, const TFileChanges& changes, bool sync)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    // The cut must precede the writes, or it would remove those that lie past keep.
    if (changes.keep < int64_t(st.st_size) && !(PassTableWrite(path) && TruncateFile(fd, changes.keep)))
        return false;
    for (const auto& [offset, bytes] : changes.writes)
        if (!(PassTableWrite(path) && WriteFully(fd, offset, bytes.data(), bytes.size())))
            return false;
    // The writes may have lengthened the file, so its size is taken afresh before the final length
    // is set.
    if (::fstat(fd, &st) != 0)
        return false;
    if (int64_t(st.st_size) != changes.length && !(PassTableWrite(path) && TruncateFile(fd, changes.length)))
        return false;
    return !sync || SyncFile(fd);
}

} // namespace dstable
