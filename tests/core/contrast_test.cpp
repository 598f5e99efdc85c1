#include "core/contrast.h"

#include <gtest/gtest.h>

namespace
{
const TRgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255};
// Adwaita's dark list background and text, and its light ones.
const TRgb kDarkBase{0x2d, 0x2d, 0x2d}, kDarkView{0x35, 0x35, 0x35}, kDarkText{0xee, 0xee, 0xec};
const TRgb kLightText{0x2e, 0x34, 0x36};

std::string Text(const TRgb& c)
{
    char text[8];
    snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

bool Between(unsigned char value, unsigned char a, unsigned char b)
{
    return (a <= value && value <= b) || (b <= value && value <= a);
}

TEST(ContrastRatio, MatchesTheGuidelinesFigures)
{
    const struct
    {
        TRgb a, b;
        double ratio;
    } cases[] = {
        {kBlack, kWhite, 21.0},
        {kWhite, kBlack, 21.0},
        {kRed, kRed, 1.0},
        {{0x76, 0x76, 0x76}, kWhite, 4.54}, // the lightest grey that passes on white
        {{0x77, 0x77, 0x77}, kWhite, 4.48}, // and the first that fails
        {kRed, kWhite, 4.00},
        {kBlack, kDarkView, 1.71}, // an expense row of the journal on a dark theme
        {kBlue, kDarkView, 1.43},  // a transfer row
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << Text(c.a) << " on " << Text(c.b);
}

TEST(ReadableTextColour, KeepsReadableColoursAndMendsTheOthersTowardTheThemesText)
{
    const struct
    {
        TRgb text, background, toward;
        bool kept; // the text is readable as it is
    } cases[] = {
        {kBlack, kWhite, kLightText, true},
        {kBlue, kWhite, kLightText, true},
        {kRed, kWhite, kLightText, false}, // 4.0: a light theme's red income too
        {kBlack, kDarkView, kDarkText, false},
        {kBlue, kDarkView, kDarkText, false},
        {kRed, kDarkView, kDarkText, false},
        {kRed, kDarkBase, kDarkText, false},
        {kDarkText, kDarkView, kDarkText, true},
        {kBlack, kBlack, kDarkText, false}, // nothing left of the colour: the theme's text
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Text(c.text) + " on " + Text(c.background));
        const TRgb got = ReadableTextColour(c.text, c.background, c.toward);
        EXPECT_GE(ContrastRatio(got, c.background), kReadableContrast) << Text(got);
        EXPECT_EQ(got == c.text, c.kept) << Text(got);
        // On the way from the colour to the theme's text: a mended colour keeps its hue.
        EXPECT_TRUE(Between(got.r, c.text.r, c.toward.r) && Between(got.g, c.text.g, c.toward.g) &&
                    Between(got.b, c.text.b, c.toward.b))
            << Text(got);
    }
    // The red and the blue stay red and blue.
    const TRgb red = ReadableTextColour(kRed, kDarkView, kDarkText);
    EXPECT_GT(red.r, red.g + 40);
    const TRgb blue = ReadableTextColour(kBlue, kDarkView, kDarkText);
    EXPECT_GT(blue.b, blue.r + 40);
}

// A theme whose own text would not be readable either: the colour goes toward black or white, whichever
// stands further from the background, and always ends readable.
TEST(ReadableTextColour, ReachesTheContrastOnEveryBackground)
{
    for (int level = 0; level <= 255; level += 5)
    {
        const TRgb background{static_cast<unsigned char>(level), static_cast<unsigned char>(level),
                              static_cast<unsigned char>(level)};
        for (const TRgb& text : {kBlack, kWhite, kRed, kBlue, background})
        {
            const TRgb got = ReadableTextColour(text, background, background);
            EXPECT_GE(ContrastRatio(got, background), kReadableContrast)
                << Text(text) << " on " << Text(background) << ": " << Text(got);
        }
    }
}
} // namespace
