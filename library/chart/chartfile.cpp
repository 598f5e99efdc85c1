#include "library/chart/chartfile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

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
    const wxFileName target(path);
    const wxString temp = wxFileName::CreateTempFileName(target.GetPathWithSep() + ".chart");
    if (temp.empty())
        return false;
    bool ok = writer(image, temp, type);
    if (ok)
    {
        wxImage check;
        ok = check.LoadFile(temp, type) && check.GetWidth() == image.GetWidth() &&
             check.GetHeight() == image.GetHeight();
    }
    // The temporary file is private to its owner; the picture is for anyone to read.
    ok = ok && wxFileName(temp).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_GROUP_READ |
                                               wxPOSIX_OTHERS_READ);
    ok = ok && wxRenameFile(temp, path, true);
    if (!ok)
        wxRemoveFile(temp);
    return ok;
}
