// The contrast of a text colour against its background, by the relative luminance of sRGB colours
// (as the web's accessibility guidelines define both), and the adjustment that keeps a chosen text
// colour readable on a background it was not chosen for (a dark theme's list, say).
#pragma once

// An opaque sRGB colour, 0 .. 255 per channel.
struct TRgb
{
    unsigned char r = 0, g = 0, b = 0;
};

inline bool operator==(const TRgb& a, const TRgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The contrast a text needs to be read easily: 4.5 to 1.
const double kReadableContrast = 4.5;

// 0 (black) .. 1 (white).
double RelativeLuminance(const TRgb& colour);
// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 (equal) .. 21 (black on white), in either order.
double ContrastRatio(const TRgb& a, const TRgb& b);

// `text` itself when it reaches kReadableContrast against `background`; otherwise the first of the
// mixtures from `text` toward `toward` (the theme's text colour) that reaches it, so the colour keeps
// as much of its hue as it can. When `toward` does not reach it either, the mixture goes toward black
// or white, whichever stands further from the background; the result always reaches the contrast.
TRgb ReadableTextColour(const TRgb& text, const TRgb& background, const TRgb& toward);
