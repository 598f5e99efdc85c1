/*
 * Reads picture files by name and recolours pictures for the interface. LoadImage does the reading
 * for both bitmap loaders, which differ in what a failed read gives. Tinting works on the bytes of
 * an image, so TintBitmap converts its bitmap to one and back.
 */
#include "gui/bitmaps.h"

#include "core/folders.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cstring>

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

wxBitmap LoadBitmapAtSize(const wxString& name, int size)
{
    wxImage image = LoadImage(name);
    if (!image.IsOk())
    {
        image.Create(size, size);
        // InitAlpha makes the new image opaque; zeroing the alpha bytes then makes it transparent.
        image.InitAlpha();
        std::memset(image.GetAlpha(), 0, size_t(size) * size_t(size));
    }
    else if (image.GetWidth() != size || image.GetHeight() != size)
        image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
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
        // Multiplying before dividing keeps the precision: c = 200 and a value of 100 give 200 +
        // 5500 / 255 = 221.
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
    // Splitting at 128 keeps the result within a byte: 255 gives 247, 0 gives 8, 127 gives 135 and
    // 128 gives 120.
    auto shift = [](unsigned char value)
    { return static_cast<unsigned char>(value >= 128 ? value - 8 : value + 8); };
    return wxColour(shift(colour.Red()), shift(colour.Green()), shift(colour.Blue()), wxALPHA_OPAQUE);
}
