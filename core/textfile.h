// Writing a whole text file so that a failure never leaves a damaged file in place of the old one.
//
// Order of writes: the text goes into a new temporary file in the target's folder ("<name>.XXXXXX"),
// which is flushed and closed and given the access rights of the file it replaces (or those a new file
// gets under the process umask); only then is it renamed over the target, which replaces the old file
// in one step. A failure before the rename leaves the target as it was and removes the temporary file;
// a crash may leave the temporary file beside it. The text is written as UTF-8 without a byte-order
// mark; nothing is logged (callers report a failure in their own words).
#pragma once

#include <wx/string.h>

// REQUIRES: `path` names a file in an existing folder. False when any step fails.
bool ReplaceTextFile(const wxString& path, const wxString& text);
// Writes `text` into the file at `path` as it stands: for a device or pipe, which cannot be replaced.
bool WriteTextInPlace(const wxString& path, const wxString& text);

// Test seam: while set, the write step of both fails as a full disk does.
void SetTextFileWriteFailureForTesting(bool fail);
