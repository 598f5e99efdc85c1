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
    return static_cast<unsigned char>(std::lround(Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * f));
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

wxImage MakeSphere()
{
    const int size = 300;
    const double centre = (size - 1) / 2.0, radius = size / 2.0;
    wxImage image(size, size);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const double dx = x - centre, dy = y - centre;
            if (dx * dx + dy * dy > radius * radius)
            {
                image.SetRGB(x, y, 255, 255, 255);
                continue;
            }
            // Darker toward the lower right rim, lighter toward the upper left.
            const double body = 34 - 30 * (dx + dy) / (2 * radius);
            const double hx = x - 107, hy = y - 53;
            const double glow = std::exp(-(hx * hx + hy * hy) / (2 * 28.0 * 28.0));
            const int g = std::clamp(static_cast<int>(body + (184 - body) * glow), 0, 254);
            image.SetRGB(x, y, g, g, g);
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

const wxImage& GetPieSphere()
{
    static const wxImage sphere = MakeSphere();
    return sphere;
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
