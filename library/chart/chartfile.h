// Writing a chart picture without ever leaving a half-written file under the chosen name.
#pragma once

#include <wx/image.h>
#include <wx/stream.h>
#include <wx/string.h>

// The image type for the extension of `path` (lower-cased) among the registered handlers;
// wxBITMAP_TYPE_INVALID when there is none.
wxBitmapType ChartImageType(const wxString& path);

// Encodes `image` as `type` in memory through `writer` and checks that the picture decodes at the
// image's size; only then is `path` replaced by it, as every file the user saves is (core/textfile.h:
// a temporary file beside the target, read back and compared, renamed over it; links followed, the
// user's umask for a new file). False, with `path` as it was and no temporary file left, when any step
// fails. Logs nothing.
using ChartImageWriter = bool (*)(const wxImage& image, wxOutputStream& out, wxBitmapType type);
bool WriteChartImage(const wxImage& image, const wxString& path, wxBitmapType type, ChartImageWriter writer);
