#include "gui/bitmaps.h"

#include "core/folders.h"

#include <wx/filename.h>
#include <wx/log.h>

wxImage LoadImage(const wxString& name)
{
    wxLogNull quiet; // a broken file shows no error box
    const wxFileName file(GetBitmapsDir() + name + ".png");
    wxImage image;
    if (file.IsFileReadable() && image.LoadFile(file.GetFullPath(), wxBITMAP_TYPE_ANY))
        return image;
    return wxImage();
}

wxBitmap LoadBitmap(const wxString& name)
{
    const wxImage image = LoadImage(name);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

void TintImage(wxImage& image, const wxColour& colour)
{
    if (!image.IsOk() || !colour.IsOk())
        return;
    const unsigned channel[3] = {colour.Red(), colour.Green(), colour.Blue()};
    unsigned char* data = image.GetData();
    const size_t pixels = size_t(image.GetWidth()) * size_t(image.GetHeight());
    for (size_t i = 0; i < pixels * 3; ++i)
    {
        const unsigned c = channel[i % 3];
        data[i] = static_cast<unsigned char>(c + (255 - c) * data[i] / 255);
    }
}

wxBitmap TintBitmap(const wxBitmap& bitmap, const wxColour& colour)
{
    if (!bitmap.IsOk())
        return wxBitmap();
    wxImage image = bitmap.ConvertToImage();
    TintImage(image, colour);
    return wxBitmap(image);
}

wxColour GetAlternateRowColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return colour;
    auto shift = [](unsigned char value)
    { return static_cast<unsigned char>(value >= 128 ? value - 8 : value + 8); };
    return wxColour(shift(colour.Red()), shift(colour.Green()), shift(colour.Blue()), wxALPHA_OPAQUE);
}
