/*
 * Measures two colours' contrast and searches for a readable mixture. ReadableTextColour first
 * settles a target, then tries Mix from step 0, the text itself, toward it. Each try goes through
 * ContrastRatio, which takes luminance from channels that Linear has decoded.
 */
#include "core/contrast.h"

#include <cmath>

namespace
{
// Steps of the mixture from a text colour to its target.
const int kMixSteps = 64;

double Linear(unsigned char channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

TRgb Mix(const TRgb& from, const TRgb& to, int step)
{
    // The difference may be negative; 0 to 255 at step 32 gives 127.5, rounded to 128.
    auto channel = [step](unsigned char a, unsigned char b)
    { return static_cast<unsigned char>(std::lround(a + (b - a) * double(step) / kMixSteps)); };
    return TRgb{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}
} // namespace

double RelativeLuminance(const TRgb& colour)
{
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(const TRgb& a, const TRgb& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

TRgb ReadableTextColour(const TRgb& text, const TRgb& background, const TRgb& toward)
{
    const TRgb black{0, 0, 0}, white{255, 255, 255};
    // The two ratios multiply to 21, so the larger is at least 4.58 and this fallback always
    // suffices.
    const TRgb extreme = ContrastRatio(black, background) > ContrastRatio(white, background) ? black : white;
    const TRgb target = ContrastRatio(toward, background) >= kReadableContrast ? toward : extreme;
    for (int step = 0; step < kMixSteps; ++step)
    {
        const TRgb mixed = Mix(text, target, step);
        if (ContrastRatio(mixed, background) >= kReadableContrast)
            return mixed;
    }
    return target;
}
