// Saving a calculator's schedule as an HTML file, so that a failure never leaves a damaged file in
// place of the old one.
//
// Order of writes: a new file or an existing regular file gets the text through a temporary file in
// the target's folder, flushed and closed, then renamed over the target in one step (it takes the old
// file's access rights). Anything else already at the path (a device, a pipe) cannot be replaced and
// is written in place (core/textfile.h; its test seam makes the write fail).
#pragma once

#include <wx/string.h>

// Writes `html` as UTF-8 without a byte-order mark to `path`. False when any step fails; a regular
// file at `path` is then left as it was and no temporary file remains.
bool SaveScheduleFile(const wxString& path, const wxString& html);
