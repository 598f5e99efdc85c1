// Writing a whole file the user saves (a report, a schedule, a chart picture), or one of the program's
// own (the settings), so that a failure never leaves a damaged file in place of the old one.
//
// The target: the path followed through its symbolic links (relative ones against the link's folder)
// to the file they name, so a save onto a link replaces the link's target and the link stays; a loop
// of links is refused. A target that exists without write permission (no write bit, or not writable
// by this process) or is a folder is refused and left alone; a device or pipe, which cannot be
// replaced, is written into as it stands.
//
// Order of writes: the bytes go into a new temporary file in the target's folder ("<name>.XXXXXX"),
// private at first. It is written, flushed to the disk (fsync), read back and compared with the bytes
// meant, then given the rights of the file it replaces or, for a new file, 0600 (FILE_PRIVATE) or those
// any program gives a document (FILE_DOCUMENT: 0666 under the umask the process started with, whatever
// start-up narrowed it to for the program's own files), and closed. Only then is it renamed over the
// target, which replaces the old file in one step (the old file is never removed first), and the
// folder is flushed (a failure there is not reported: the new file is in place). A failure at any
// step, the rename included, leaves the target as it was and removes the temporary file; a crash may
// leave the temporary file beside it. Nothing is logged: callers report a failure in their own words.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>

// Who may read a new file: a document the user saves, or a file private to the program's user.
enum FileAccess
{
    FILE_DOCUMENT,
    FILE_PRIVATE,
};

// REQUIRES: `path` names a file in an existing folder. Replaces the file with `size` bytes at `data`.
// False when the target is refused or any step fails.
bool ReplaceFileBytes(const wxString& path, const void* data, size_t size, FileAccess access = FILE_DOCUMENT);
// ReplaceFileBytes of `text` as UTF-8 without a byte-order mark.
bool ReplaceTextFile(const wxString& path, const wxString& text, FileAccess access = FILE_DOCUMENT);

// Test seam: while set, the write step of both fails as a full disk does.
void SetTextFileWriteFailureForTesting(bool fail);

// The steps of ReplaceFileBytes, in their order (a device or pipe has only the write).
enum TextFileStep
{
    TEXT_FILE_CREATE, // the temporary file made
    TEXT_FILE_WRITE,  // the bytes written into it
    TEXT_FILE_SYNC,   // flushed to the disk and read back
    TEXT_FILE_RIGHTS, // given the target's rights
    TEXT_FILE_RENAME, // renamed over the target
    TEXT_FILE_STEPS
};
// Test seam: called with the step and the path asked for before each step; false makes the step fail
// as a full disk or a refused call does. An empty function removes it.
using TextFileStepHook = std::function<bool(TextFileStep step, const wxString& path)>;
void SetTextFileStepHookForTesting(TextFileStepHook hook);
