// The pictures of the chart, made in code on first use: the three bar ramps (74 x 1), the shading of
// the pie's ball and the legend's swatch (34 x 16, grey). And the blend that tints a grey picture
// with a colour.
#pragma once

#include <wx/colour.h>
#include <wx/image.h>

enum
{
    BAR_STRIP_GREEN = 0, // first series
    BAR_STRIP_BLUE = 1,  // second series
    BAR_STRIP_RED = 2    // difference
};

// A horizontal ramp that gives a bar the look of a lit cylinder. Any other series gives the green one.
const wxImage& GetBarStrip(int series);
// The shading of the pie's ball, `size` x `size` pixels (at least 1): white whose alpha is the grey
// level of a dark ball touching the four edges, lighter toward the upper left with a highlight there,
// times the part of each pixel inside the ball (a smooth rim; 0 in the corners). Laid over a slice
// of colour c it gives ChartBlend(c, level). Valid until the next call with another size.
const wxImage& GetPieShading(int size);
// A small glossy grey bar with a black one-pixel border (the border takes the tint's full colour).
const wxImage& GetLegendSwatch();

// The channel c of a colour over the grey level g: c + (255 - c) * g / 255, truncated. Black grey
// levels give the colour, white ones stay white.
inline unsigned char ChartBlend(unsigned char c, unsigned char g)
{
    return static_cast<unsigned char>(c + (255 - c) * g / 255);
}
// A copy of a grey picture (its red channel) tinted with `colour`; an invalid colour counts as black.
wxImage TintChartImage(const wxImage& grey, const wxColour& colour);
