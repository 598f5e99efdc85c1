// Writing a whole text file so that a failure never leaves a damaged file in place of the old one.
//
// Order of writes: the text goes into a new temporary file in the target's folder ("<name>.XXXXXX"),
// which is flushed to the disk (fsync) and closed and given the access rights of the file it replaces
// (or those a new file gets under the process umask); only then is it renamed over the target, which
// replaces the old file in one step (the old file is never removed first). A failure before the rename
// leaves the target as it was and removes the temporary file; a crash may leave the temporary file
// beside the untouched target. The text is written as UTF-8 without a byte-order mark; nothing is
// logged (callers report a failure in their own words).
#pragma once

#include <wx/string.h>

#include <functional>

// REQUIRES: `path` names a file in an existing folder. False when any step fails.
bool ReplaceTextFile(const wxString& path, const wxString& text);
// Writes `text` into the file at `path` as it stands: for a device or pipe, which cannot be replaced.
bool WriteTextInPlace(const wxString& path, const wxString& text);

// Test seam: while set, the write step of both fails as a full disk does.
void SetTextFileWriteFailureForTesting(bool fail);

// The steps of ReplaceTextFile, in their order (WriteTextInPlace has only the write).
enum TextFileStep
{
    TEXT_FILE_CREATE, // the temporary file made
    TEXT_FILE_WRITE,  // the text written into it
    TEXT_FILE_SYNC,   // flushed to the disk and closed
    TEXT_FILE_RIGHTS, // given the target's rights
    TEXT_FILE_RENAME, // renamed over the target
    TEXT_FILE_STEPS
};
// Test seam: called with the step and the target's path before each step; false makes the step fail
// as a full disk or a refused call does. An empty function removes it.
using TextFileStepHook = std::function<bool(TextFileStep step, const wxString& path)>;
void SetTextFileStepHookForTesting(TextFileStepHook hook);
