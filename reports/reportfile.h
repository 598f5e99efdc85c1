// Saving a report as an HTML file, so that a failure never leaves a damaged or half-written file
// (core/textfile.h; its test seam makes the write fail).
//
// Order of writes: the text goes into a new temporary file in the target's folder; the temporary file is
// flushed to disk and closed; only when all of that succeeded is it renamed over the target, which
// replaces the old file in one step. A crash or a failure before the rename leaves the old file as it was
// (a crash may leave the temporary file "<name>.XXXXXX" beside it); after the rename the new one is whole.
#pragma once

#include <wx/string.h>

// REQUIRES: `path` names a file in an existing folder.
// Writes `html` as UTF-8 without a byte-order mark to `path`, replacing an existing file (whose access
// rights the new one takes). False, with `path` untouched and no temporary file left, when any step fails.
bool SaveReportFile(const wxString& path, const wxString& html);
