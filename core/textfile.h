// Writing a whole file the user saves (a report, a schedule, a chart picture) so that a failure never
// leaves a damaged file in place of the old one.
//
// The target: the path followed through its symbolic links (relative ones against the link's folder)
// to the file they name, so a save onto a link replaces the link's target and the link stays; a loop
// of links is refused. A target that exists without write permission (no write bit, or not writable
// by this process) or is a folder is refused and left alone; a device or pipe, which cannot be
// replaced, is written into as it stands.
//
// Order of writes: the bytes go into a new temporary file in the target's folder ("<name>.XXXXXX"),
// private at first, then given the rights of the file it replaces or, for a new file, those any
// program gives a document: 0666 under the user's umask (the one the process started with, whatever
// start-up narrowed it to for the program's own files). It is written, flushed to disk, read back and
// compared with the bytes meant, and closed; only then is it renamed over the target, which replaces
// the old file in one step. A failure before the rename leaves the target as it was and removes the
// temporary file; a crash may leave the temporary file beside it. Nothing is logged (callers report a
// failure in their own words).
#pragma once

#include <wx/string.h>

#include <cstddef>

// REQUIRES: `path` names a file in an existing folder. Replaces the file with `size` bytes at `data`.
// False when any step fails.
bool ReplaceFileBytes(const wxString& path, const void* data, size_t size);
// ReplaceFileBytes of `text` as UTF-8 without a byte-order mark.
bool ReplaceTextFile(const wxString& path, const wxString& text);

// Test seam: while set, the write step of both fails as a full disk does.
void SetTextFileWriteFailureForTesting(bool fail);
