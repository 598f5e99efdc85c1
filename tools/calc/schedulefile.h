// Saving a calculator's schedule as an HTML file, as every file the user saves is (core/textfile.h):
// a failure never leaves a damaged file in place of the old one, a link keeps pointing at the saved
// file, a device or pipe is written into as it stands.
#pragma once

#include <wx/string.h>

// Writes `html` as UTF-8 without a byte-order mark to `path`. False when any step fails; a regular
// file at `path` is then left as it was and no temporary file remains.
bool SaveScheduleFile(const wxString& path, const wxString& html);
