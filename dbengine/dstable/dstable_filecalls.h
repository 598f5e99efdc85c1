// The engine's calls that change what lies on the disk, in one place: every write, cut and sync of a
// table file or the journal, every new file, rename and removal of a folder entry, and every sync of a
// folder goes through these (the facade's side files too), so that a test can record them in order and
// build from the record each state a power cut may leave (tests/support/crash_states.h).
//
// A recorder sees each call after it succeeded, with the file's path (a descriptor's as the system
// names it) and, for a write, the bytes written. Off unless a test sets one; it is called on the
// writing thread, and the writers of one folder are one thread at a time.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dstable
{

// Opens `path` with `flags` (an access mode, O_CREAT...) when it is a regular file, never blocking on a
// FIFO nor following a link; -1 when it is absent (errno ENOENT) or anything else (`notPlain`, when
// given, true for a link, FIFO, device or folder).
int OpenRegularFile(const wxString& path, int flags, bool* notPlain = nullptr);

struct TFileCall
{
    enum TKind
    {
        WRITE,      // `data` at `offset` of `path`
        TRUNCATE,   // `path` cut or grown to `offset` bytes
        SYNC,       // `path` flushed to the disk (fsync)
        CREATE,     // a new empty file `path`
        RENAME,     // `path` renamed to `target`
        REMOVE,     // `path` unlinked
        SYNC_FOLDER // the folder `path` flushed to the disk
    };
    TKind kind = WRITE;
    std::string path;
    std::string target;
    int64_t offset = 0;
    std::vector<unsigned char> data;
};

using TFileCallRecorder = std::function<void(const TFileCall&)>;
// Sets the recorder (empty: none).
void SetFileCallRecorderForTesting(TFileCallRecorder recorder);

// Writes exactly count bytes at pos; false on any error or short write.
bool WriteFully(int fd, int64_t pos, const void* data, size_t count);
// Appends count bytes at the descriptor's position; false on any error or short write.
bool WriteAll(int fd, const void* data, size_t count);
// ftruncate; false when it fails.
bool TruncateFile(int fd, int64_t length);
// fdatasync (the data and the length); false when it fails.
bool SyncFile(int fd);
// fsyncs the folder that holds `path` (the folder itself when `path` ends with a separator); false
// when it cannot be opened or synced.
bool SyncFolderOf(const wxString& path);
// Tells the recorder of a file just created (open with O_CREAT that made it, mkstemp).
void NoteCreated(int fd);
// rename and unlink; false when they fail (an absent file to remove counts as removed).
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* path);

} // namespace dstable
