/*
 * Remembers key columns per file in one shared list and hands out pointers into it. Find returns
 * an entry only if a fresh stamp of the descriptor and the caller's layout both match; Make puts a
 * new one in place of the file's old entry. After its own write the caller updates the keys and
 * then calls Restamp, or CarryOver after a commit, since otherwise the next Find drops the entry.
 * The mutex covers the list, the clock and the stamps, but not the key changes, which run
 * unlocked.
 */
#include "dbengine/dstable/dstable_keyindex.h"

#include "dbengine/dstable/dstable_format.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <sys/stat.h>

namespace dstable
{

namespace
{

// A list, so that entries keep their addresses while others come and go.
std::list<TKeyIndex>& Entries()
{
    static std::list<TKeyIndex> entries;
    return entries;
}

uint64_t g_Clock = 0;

// Guards the list and the clock: tables of different files load on several threads at once.
std::mutex g_EntriesMutex;

// The caller must hold g_EntriesMutex, which is not recursive. Pointers to the removed entry
// become invalid.
void ForgetLocked(uint64_t device, uint64_t inode)
{
    Entries().remove_if([&](const TKeyIndex& e) { return e.Belongs(device, inode); });
}

} // namespace

// The change time also catches a write after which the modification time was set back.
bool TFileStamp::operator==(const TFileStamp& o) const
{
    return device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
           changed == o.changed;
}

bool TFileStamp::Of(int fd, TFileStamp* stamp)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    *stamp = From(st);
    return true;
}

TFileStamp TFileStamp::From(const struct stat& st)
{
    TFileStamp stamp;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = int64_t(st.st_size);
    stamp.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

bool TRecordLayout::operator==(const TRecordLayout& o) const
{
    return dataStart == o.dataStart && recordLength == o.recordLength && recordCount == o.recordCount;
}

TKeyIndex* TKeyIndex::Find(int fd, uint64_t device, uint64_t inode, const TRecordLayout& layout)
{
    const std::lock_guard<std::mutex> lock(g_EntriesMutex);
    std::list<TKeyIndex>& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        if (it->m_Stamp.device != device || it->m_Stamp.inode != inode)
            continue;
        TFileStamp now;
        if (TFileStamp::Of(fd, &now) && it->m_Stamp == now && it->m_Layout == layout)
        {
            it->m_Used = ++g_Clock;
            return &*it;
        }
        // Make leaves at most one entry per file, so the search can end here.
        entries.erase(it);
        return nullptr;
    }
    return nullptr;
}

TKeyIndex* TKeyIndex::Make(int fd, const TRecordLayout& layout)
{
    TFileStamp now;
    if (!TFileStamp::Of(fd, &now))
        return nullptr;
    return Make(now, layout);
}

TKeyIndex* TKeyIndex::Make(const TFileStamp& now, const TRecordLayout& layout)
{
    const std::lock_guard<std::mutex> lock(g_EntriesMutex);
    // Dropping the file's own entry first means that replacing it does not push out another file's
    // when the list is full.
    ForgetLocked(now.device, now.inode);
    std::list<TKeyIndex>& entries = Entries();
    // With 16 entries last used at clock 3 to 18, the one at 3 goes and the new entry gets 19.
    if (entries.size() >= size_t(kMaxFiles))
        entries.erase(std::min_element(entries.begin(), entries.end(),
                                       [](const TKeyIndex& a, const TKeyIndex& b)
                                       { return a.m_Used < b.m_Used; }));
    entries.emplace_back();
    TKeyIndex& entry = entries.back();
    entry.m_Stamp = now;
    entry.m_Layout = layout;
    entry.m_Used = ++g_Clock;
    return &entry;
}

void TKeyIndex::Forget(uint64_t device, uint64_t inode)
{
    const std::lock_guard<std::mutex> lock(g_EntriesMutex);
    ForgetLocked(device, inode);
}

void TKeyIndex::CarryOver(int fd, const TFileStamp& before)
{
    TFileStamp now;
    const bool stamped = TFileStamp::Of(fd, &now);
    const std::lock_guard<std::mutex> lock(g_EntriesMutex);
    // The entry must match the stamp from before the commit exactly, and fd must still be the same
    // file; if either fails, the keys cannot be vouched for and the entry is dropped below.
    for (TKeyIndex& entry : Entries())
        if (entry.Belongs(before.device, before.inode) && entry.m_Stamp == before && stamped &&
            now.device == before.device && now.inode == before.inode)
        {
            entry.m_Stamp = now;
            return;
        }
    ForgetLocked(before.device, before.inode);
}

void TKeyIndex::ForgetAll()
{
    const std::lock_guard<std::mutex> lock(g_EntriesMutex);
    Entries().clear();
}

bool TKeyIndex::Belongs(uint64_t device, uint64_t inode) const
{
    return m_Stamp.device == device && m_Stamp.inode == inode;
}

std::vector<int32_t>* TKeyIndex::Keys(int32_t offset, int32_t size)
{
    for (TColumn& column : m_Columns)
        if (column.offset == offset && column.size == size)
            return &column.keys;
    return nullptr;
}

// A column already indexed has its keys replaced in place. Adding a new one may move the others in
// memory, so a pointer from Keys must not be held across this call.
void TKeyIndex::AddKeys(int32_t offset, int32_t size, std::vector<int32_t> keys)
{
    if (std::vector<int32_t>* existing = Keys(offset, size))
        existing->swap(keys);
    else
        m_Columns.push_back(TColumn{offset, size, std::move(keys)});
}

void TKeyIndex::SetRecord(int32_t index, const unsigned char* record)
{
    // The index is not checked: it must be below the record count, and the record must reach to
    // the end of each indexed column.
    for (TColumn& column : m_Columns)
        column.keys[size_t(index)] = ColumnKey(record + column.offset, column.size);
}

void TKeyIndex::AppendRecord(const unsigned char* record)
{
    for (TColumn& column : m_Columns)
        column.keys.push_back(ColumnKey(record + column.offset, column.size));
    // The count is part of the layout Find compares, so it must move together with the keys.
    ++m_Layout.recordCount;
}

// Needs at least one record. With keys 5, 8, 9 and index 0 the result is 9, 8; when index is the
// last record itself, it is simply removed.
void TKeyIndex::MoveLastTo(int32_t index)
{
    for (TColumn& column : m_Columns)
    {
        column.keys[size_t(index)] = column.keys.back();
        column.keys.pop_back();
    }
    --m_Layout.recordCount;
}

void TKeyIndex::RemoveLast()
{
    for (TColumn& column : m_Columns)
        column.keys.pop_back();
    --m_Layout.recordCount;
}

void TKeyIndex::Clear()
{
    // The columns themselves stay, so records appended later are indexed again.
    for (TColumn& column : m_Columns)
        column.keys.clear();
    m_Layout.recordCount = 0;
}

void TKeyIndex::Restamp(int fd)
{
    TFileStamp now;
    const bool stamped = TFileStamp::Of(fd, &now);
    const std::lock_guard<std::mutex> lock(g_EntriesMutex); // Find compares every entry's stamp
    if (stamped)
    {
        m_Stamp = now;
        return;
    }
    // This destroys the object the method runs on, so nothing of it may be touched afterwards;
    // device and inode are passed by value.
    ForgetLocked(m_Stamp.device, m_Stamp.inode);
}

} // namespace dstable
