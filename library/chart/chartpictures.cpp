#include "library/chart/chartpictures.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Ramp
{
    unsigned long left, light, right; // 0xRRGGBB
};
const Ramp kRamps[] = {
    {0x67DE45, 0x77E84F, 0x28B41A},
    {0x25A3FE, 0x42ADFF, 0x0077DD},
    {0xFC7E4E, 0xFF8F59, 0xFC3907},
};

unsigned char Channel(unsigned long rgb, int shift)
{
    return static_cast<unsigned char>((rgb >> shift) & 0xFF);
}

unsigned char Mix(unsigned long a, unsigned long b, int shift, double f)
{
    return static_cast<unsigned char>(
        std::lround(Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * f));
}

// Mid tone at pixel 0, the lightest at 15 to 19, an even darkening to pixel 73.
wxImage MakeStrip(const Ramp& ramp)
{
    const int width = 74;
    wxImage image(width, 1);
    for (int x = 0; x < width; ++x)
    {
        unsigned long from = ramp.light, to = ramp.light;
        double f = 0;
        if (x < 15)
        {
            from = ramp.left;
            f = x / 15.0;
        }
        else if (x > 19)
        {
            to = ramp.right;
            f = (x - 19) / 54.0;
        }
        image.SetRGB(x, 0, Mix(from, to, 16, f), Mix(from, to, 8, f), Mix(from, to, 0, f));
    }
    return image;
}

// The grey level of the shaded ball of diameter `size` at the pixel centre (x + 0.5, y + 0.5): darker
// toward the lower right rim, lighter toward the upper left, with a soft highlight; at 300 pixels the
// highlight is centred near (107, 53).
int SphereLevel(int x, int y, int size)
{
    const double scale = size / 300.0, radius = size / 2.0;
    const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
    const double body = 34 - 30 * (dx + dy) / (2 * radius);
    const double hx = (x + 0.5) / scale - 107.5, hy = (y + 0.5) / scale - 53.5;
    const double glow = std::exp(-(hx * hx + hy * hy) / (2 * 28.0 * 28.0));
    return std::clamp(static_cast<int>(body + (184 - body) * glow), 0, 254);
}

wxImage MakeShading(int size)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), 255, 255, 255);
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x, ++alpha)
        {
            // The part of the pixel inside the ball, from its centre's distance to the rim.
            const double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
            const double inside = std::clamp(radius - d + 0.5, 0.0, 1.0);
            *alpha = static_cast<unsigned char>(SphereLevel(x, y, size) * inside);
        }
    }
    return image;
}

wxImage MakeSwatch()
{
    const int width = 34, height = 16;
    // Grey of each inner row 1 .. 14, from top to bottom.
    const int rows[14] = {0x67, 0x7D, 0xB4, 0x9F, 0x94, 0x8A, 0x81, 0x86, 0xA2, 0x70, 0x69, 0x64, 0x5F, 0x30};
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int g = 0;
            if (y > 0 && y < height - 1 && x > 0 && x < width - 1)
            {
                g = rows[y - 1];
                if (x == 1 || x == width - 2)
                    g = std::min(g, x == 1 ? 0x60 : 0x58) - (y == height - 2 ? 0 : 8);
            }
            g = std::max(g, 0);
            image.SetRGB(x, y, g, g, g);
        }
    }
    return image;
}
} // namespace

const wxImage& GetBarStrip(int series)
{
    static const wxImage strips[3] = {MakeStrip(kRamps[0]), MakeStrip(kRamps[1]), MakeStrip(kRamps[2])};
    return series >= 0 && series < 3 ? strips[series] : strips[0];
}

const wxImage& GetPieShading(int size)
{
    static wxImage shading; // the last size asked for: a chart redraws at one size mostly
    if (size < 1)
        size = 1;
    if (!shading.IsOk() || shading.GetWidth() != size)
        shading = MakeShading(size);
    return shading;
}

const wxImage& GetLegendSwatch()
{
    static const wxImage swatch = MakeSwatch();
    return swatch;
}

wxImage TintChartImage(const wxImage& grey, const wxColour& colour)
{
    wxImage image = grey.Copy();
    const bool ok = colour.IsOk();
    const unsigned char r = ok ? colour.Red() : 0, g = ok ? colour.Green() : 0, b = ok ? colour.Blue() : 0;
    unsigned char* data = image.GetData();
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count; ++i, data += 3)
    {
        const unsigned char level = data[0];
        data[0] = ChartBlend(r, level);
        data[1] = ChartBlend(g, level);
        data[2] = ChartBlend(b, level);
    }
    return image;
}
