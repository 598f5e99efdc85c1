// The key index: a process-wide memory of int32 key columns of table files, so that Locate by UID does
// not read a whole large table each time it is opened again.
//
// An entry belongs to one file (device and inode) and is valid only while the file's stamp (size,
// modification and change times) and layout (data start, record length, record count) are those it
// recorded. The engine updates its entries on its own writes and records the new stamp afterwards;
// any other change of the file makes the entry stale, and a stale entry is dropped on its next use.
// A hit is always checked against the record read from the file, and a miss in an entry that was not
// built by the same call is checked by scanning the file, so a stale entry costs time, never a wrong
// record. Internal to the engine. Holds at most kMaxFiles entries (least recently used dropped).
//
// The list of entries may be used from several threads at once (tables of different files loading side
// by side); an entry itself belongs to the one table object that has its file open. An entry in use was
// used last, so while fewer than kMaxFiles tables are open at once the one dropped to make room is never
// one in use.
#pragma once

#include <cstdint>
#include <sys/stat.h>
#include <vector>

namespace dstable
{

// What identifies a file's state for the index.
struct TFileStamp
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified = 0; // nanoseconds
    int64_t changed = 0;  // nanoseconds
    bool operator==(const TFileStamp& other) const;
    // The stamp of the open descriptor fd; false when the system cannot tell.
    static bool Of(int fd, TFileStamp* stamp);
    // The stamp of a file's status.
    static TFileStamp From(const struct stat& st);
};

// The layout an entry was built for.
struct TRecordLayout
{
    int32_t dataStart = 0;
    int32_t recordLength = 0;
    int32_t recordCount = 0;
    bool operator==(const TRecordLayout& other) const;
};

class TKeyIndex
{
public:
    static const int kMaxFiles = 16;

    // The entry of the file (device, inode), open as fd, when it is still valid for layout; null
    // otherwise (a stale entry is dropped). Costs no system call when the file has no entry.
    static TKeyIndex* Find(int fd, uint64_t device, uint64_t inode, const TRecordLayout& layout);
    // A new empty entry for the file open as fd, replacing any other entry of that file; null when the
    // file cannot be stamped.
    static TKeyIndex* Make(int fd, const TRecordLayout& layout);
    // The same for a file whose stamp was taken before its keys were read: an entry that is stale by the
    // time it is made is dropped on its first use.
    static TKeyIndex* Make(const TFileStamp& stamp, const TRecordLayout& layout);
    // Drops the entry of the file (device, inode), if any.
    static void Forget(uint64_t device, uint64_t inode);
    // After a commit wrote the file open as fd: its entry, when it was valid for the file as `before`
    // stamped it (the engine kept it up to date through the commit's changes), gets the file's new
    // stamp; any other entry of the file is dropped.
    static void CarryOver(int fd, const TFileStamp& before);
    // Drops every entry (for tests).
    static void ForgetAll();

    // The keys of the column at offset / size, one per record; null when not indexed.
    std::vector<int32_t>* Keys(int32_t offset, int32_t size);
    // Indexes a column; keys holds one key per record.
    void AddKeys(int32_t offset, int32_t size, std::vector<int32_t> keys);

    // Changes made by the engine's own writes, each followed by Restamp.
    void SetRecord(int32_t index, const unsigned char* record);
    void AppendRecord(const unsigned char* record);
    void MoveLastTo(int32_t index); // the last record into index, one record less
    void RemoveLast();
    void Clear();
    // True when the entry is that of the file (device, inode).
    bool Belongs(uint64_t device, uint64_t inode) const;
    // Records the file's stamp after a write; an entry that cannot be stamped is dropped (and must not be
    // used afterwards).
    void Restamp(int fd);

private:
    struct TColumn
    {
        int32_t offset;
        int32_t size;
        std::vector<int32_t> keys;
    };

    TFileStamp m_Stamp;
    TRecordLayout m_Layout;
    std::vector<TColumn> m_Columns;
    uint64_t m_Used = 0; // for dropping the least recently used
};

} // namespace dstable
