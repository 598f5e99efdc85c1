// File access of the table engine: whole reads and writes at an offset, a block reader for streaming a
// table's records, and the temporary file through which whole-file rewrites replace a table file.
// Internal to the engine; POSIX descriptors, nothing logged.
#pragma once

#include "dbengine/dstable/dstable_filecalls.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dstable
{

// Reads exactly count bytes at pos; false on any error or short read. (Writes: dstable_filecalls.h.)
bool ReadFully(int fd, int64_t pos, void* data, size_t count);

// Streams length bytes of fd from pos in large blocks. The descriptor stays the caller's.
class TTableReader
{
public:
    TTableReader(int fd, int64_t pos, int64_t length);
    // The next count bytes; false when they are not all there or the read fails.
    bool Read(void* dest, size_t count);

private:
    int m_Fd;
    int64_t m_Pos;  // file position of the block's end
    int64_t m_Left; // bytes not yet read into the block
    std::vector<unsigned char> m_Block;
    size_t m_Used = 0;
};

// A new file in the folder of target, written in large blocks, that replaces target only by Commit.
// The new file gets target's permission bits, or 0600 when target does not exist. Destroying an
// uncommitted writer removes its file, so target stays as it was.
class TTableWriter
{
public:
    explicit TTableWriter(const wxString& target);
    ~TTableWriter();
    TTableWriter(const TTableWriter&) = delete;
    TTableWriter& operator=(const TTableWriter&) = delete;

    // Creates the temporary file; false when that fails.
    bool Open();
    // Appends count bytes; false on a failed write (the writer is then useless: Discard follows).
    bool Write(const void* data, size_t count);
    // Writes what is buffered, flushes it to disk, and renames the file over target. False, with target
    // untouched and the temporary file removed, when any step before the rename fails.
    bool Commit();
    // Removes the temporary file; harmless when there is none.
    void Discard();

private:
    bool Flush();

    wxString m_Target;
    std::vector<char> m_TempPath; // NUL-terminated, as mkstemp wants it
    int m_Fd = -1;
    bool m_Failed = false;
    std::vector<unsigned char> m_Buffer;
};

} // namespace dstable
