// Writing a chart picture without ever leaving a half-written file under the chosen name.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

// The image type for the extension of `path` (lower-cased) among the registered handlers;
// wxBITMAP_TYPE_INVALID when there is none.
wxBitmapType ChartImageType(const wxString& path);

// Writes `image` as `type` to a temporary file in the folder of `path` through `writer`, reads it back,
// and renames it over `path` only when it decodes at the image's size. False, with `path` as it was and
// no temporary file left, when any step fails. Logs nothing.
using ChartImageWriter = bool (*)(const wxImage& image, const wxString& path, wxBitmapType type);
bool WriteChartImage(const wxImage& image, const wxString& path, wxBitmapType type, ChartImageWriter writer);
