// The image of one table file inside a transaction: the file as it is on the disk, and over it the
// engine's writes and cuts since the transaction began, kept in memory until the commit puts them on
// the disk. Every read of the engine inside the transaction goes through the image, so it sees its own
// changes; nothing of them touches the file before the commit. Internal to the engine.
#pragma once

#include "dbengine/dstable/dstable_keyindex.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace dstable
{

// The changes of one file as the journal holds them: the length cut to first (`keep`: the bytes of the
// file at and after it are gone), then the writes, then the final length. Applying them to the file in
// any state between the one before and the one after gives the one after.
struct TFileChanges
{
    wxString name; // bare file name in the journal's folder
    int64_t keep = 0;
    int64_t length = 0;
    std::map<int64_t, std::vector<unsigned char>> writes; // disjoint and not touching, by offset
};

class TFileImage
{
public:
    // The file open as fd (the image keeps its own descriptor) with its stamp; `name` is its bare name.
    TFileImage(int fd, const wxString& name, const TFileStamp& stamp);
    ~TFileImage();
    TFileImage(const TFileImage&) = delete;
    TFileImage& operator=(const TFileImage&) = delete;

    bool IsOpen() const { return m_Fd >= 0; }
    bool Is(uint64_t device, uint64_t inode) const;
    // The length the engine sees.
    int64_t Length() const { return m_Changes.length; }
    // Reads count bytes at pos as the engine sees them; false when they pass the end or the file
    // cannot be read. Safe on several threads at once while nothing writes.
    bool Read(int64_t pos, void* data, size_t count) const;
    void Write(int64_t pos, const void* data, size_t count);
    void Truncate(int64_t length);
    bool Changed() const { return m_Changed; }
    const TFileChanges& Changes() const { return m_Changes; }
    const TFileStamp& StampBefore() const { return m_Stamp; }
    int Descriptor() const { return m_Fd; }

private:
    int m_Fd = -1;
    TFileStamp m_Stamp;       // the file's when the image was made
    int64_t m_BaseLength = 0; // the file's length then
    TFileChanges m_Changes;
    bool m_Changed = false;
};

// The image of the file (device, inode) in the transaction open on this thread; null when there is
// none (no transaction, or the file has not been written in it).
TFileImage* ActiveImage(uint64_t device, uint64_t inode);
// The image a write to the file open as fd at `path` (its identity as `opened` stamped it) goes into,
// made now when it is the file's first write in the transaction. Null with `direct` true when no transaction
// takes the write (none open, or the thread has a write turn): the caller writes to the file. Null with
// `direct` false when the file lies outside the transaction's folder or cannot be stamped: the write fails.
TFileImage* ImageForWrite(int fd, const wxString& path, const TFileStamp& opened, bool* direct);

// Applies the changes to the file open as fd: the cut, the writes, the final length, then a sync
// unless `sync` is false (the caller syncs). Each step passes the write seam (dstable_faults.h) under
// `path`. False at the first step that fails.
bool ApplyChanges(int fd, const wxString& path, const TFileChanges& changes, bool sync = true);

} // namespace dstable
