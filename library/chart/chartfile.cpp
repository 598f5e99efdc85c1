/*
 * Picks an image type from a file name and saves a picture in that type, touching the target only
 * after the encoded bytes have been decoded again in memory.
 */
#include "library/chart/chartfile.h"

#include "core/textfile.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

wxBitmapType ChartImageType(const wxString& path)
{
    const wxString ext = wxFileName(path).GetExt().Lower();
    if (ext.empty())
        return wxBITMAP_TYPE_INVALID;
    wxImageHandler* handler = wxImage::FindHandler(ext, wxBITMAP_TYPE_ANY);
    return handler ? handler->GetType() : wxBITMAP_TYPE_INVALID;
}

bool WriteChartImage(const wxImage& image, const wxString& path, wxBitmapType type, ChartImageWriter writer)
{
    wxLogNull quiet;
    if (!image.IsOk() || type == wxBITMAP_TYPE_INVALID || writer == nullptr)
        return false;
    wxMemoryOutputStream encoded;
    if (!writer(image, encoded, type) || !encoded.IsOk())
        return false;
    const size_t size = encoded.GetLength();
    // Points into the buffer owned by encoded, which must therefore outlive both the decoding
    // check and the final write.
    const void* data = encoded.GetOutputStreamBuffer()->GetBufferStart();
    wxMemoryInputStream in(data, size);
    // A writer can report success and still produce unreadable data, so the result is decoded and
    // its size compared.
    wxImage check;
    if (!check.LoadFile(in, type) || check.GetSize() != image.GetSize())
        return false;
    return ReplaceFileBytes(path, data, size);
}
