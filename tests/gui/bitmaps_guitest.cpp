/*
 * Checks loading pictures by name from the bitmaps folder, and the recolouring helpers for tints
 * and alternate row shades. The loading tests share a fixture that points the resources folder at
 * a temporary one and swaps in a counting log target, so that a silent failure can be shown as a
 * count of zero. The colour tests need no files: they build images one pixel high, run the helper
 * and read the pixels back.
 */
#include "gui/bitmaps.h"

#include "core/folders.h"
#include "tests/support/tempdir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/log.h>

namespace
{
// Counts every log message, to show that nothing reaches the user.
class CountingLog : public wxLog
{
public:
    int count = 0;

protected:
    // Overrides the hook that receives whole records, before any text is formatted, and does not
    // call the base class, so messages are counted but not displayed.
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
};

// A resources folder with a bitmaps folder holding one good and one broken PNG.
class BitmapFiles : public testing::Test
{
protected:
    // The log target is swapped last, so that messages caused by preparing the files are not
    // counted.
    void SetUp() override
    {
        SetResourcesDirForTesting(wxString::FromUTF8(m_dir.Path()));
        std::filesystem::create_directories(m_dir.File("bitmaps"));
        wxImage image(5, 3);
        image.SetRGB(0, 0, 10, 20, 30);
        ASSERT_TRUE(
            image.SaveFile(wxString::FromUTF8(m_dir.File("bitmaps/tool_add.png")), wxBITMAP_TYPE_PNG));
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(m_dir.File("bitmaps/broken.png")) << "not a picture";
        m_old = wxLog::SetActiveTarget(&m_log);
    }
    // The old target must be back before m_log is destroyed with the fixture, or wxWidgets would
    // go on logging through a dead object.
    void TearDown() override
    {
        wxLog::SetActiveTarget(m_old);
        SetResourcesDirForTesting(wxString());
    }

    TempDir m_dir;
    CountingLog m_log;
    wxLog* m_old = nullptr;
};

// Builds an image one row high with the colours from left to right; their alpha is dropped.
wxImage Pixels(std::initializer_list<wxColour> colours)
{
    wxImage image(static_cast<int>(colours.size()), 1);
    int x = 0;
    for (const wxColour& c : colours)
        image.SetRGB(x++, 0, c.Red(), c.Green(), c.Blue());
    return image;
}

// Reads row 0 and yields an opaque colour, whatever alpha the image has.
wxColour PixelAt(const wxImage& image, int x)
{
    return wxColour(image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0));
}
} // namespace

TEST_F(BitmapFiles, LoadsByNameFromTheBitmapsFolder)
{
    const wxBitmap bitmap = LoadBitmap("tool_add");
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 5);
    EXPECT_EQ(bitmap.GetHeight(), 3);
    const wxImage image = LoadImage("tool_add");
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(PixelAt(image, 0), wxColour(10, 20, 30));
}

TEST_F(BitmapFiles, MissingOrBrokenFileGivesEmptyBitmapSilently)
{
    // Covers names with no file behind them and a file whose contents are not a PNG.
    for (const char* name : {"no_such_bitmap", "broken", "bitmaps"})
    {
        EXPECT_FALSE(LoadBitmap(name).IsOk()) << name;
        EXPECT_FALSE(LoadImage(name).IsOk()) << name;
    }
    EXPECT_EQ(m_log.count, 0);
}

// An image list's entry: the file rescaled to the square, or a square nothing of which shows.
TEST_F(BitmapFiles, AtSizeGivesTheSquareRescaledOrFullyTransparent)
{
    const wxImage scaled = LoadBitmapAtSize("tool_add", 16).ConvertToImage();
    ASSERT_TRUE(scaled.IsOk());
    EXPECT_EQ(scaled.GetSize(), wxSize(16, 16));
    for (const char* name : {"no_such_bitmap", "broken"})
    {
        SCOPED_TRACE(name);
        // Unlike LoadBitmap, a failed load must still give a valid bitmap here, because the
        // entries of an image list share one size.
        const wxImage blank = LoadBitmapAtSize(name, 24).ConvertToImage();
        ASSERT_TRUE(blank.IsOk());
        EXPECT_EQ(blank.GetSize(), wxSize(24, 24));
        for (int y = 0; y < 24; ++y)
        {
            // A fatal assertion stops at the first visible pixel instead of reporting up to 24 *
            // 24 = 576 of them.
            for (int x = 0; x < 24; ++x)
                ASSERT_TRUE(blank.IsTransparent(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(m_log.count, 0);
}

// Each channel becomes tint + (255 - tint) * value / 255. Black therefore turns into the tint and
// white stays white; a black tint changes nothing, and a white one makes every pixel white.
TEST(TintImage, EdgeColours)
{
    const wxColour black(0, 0, 0), white(255, 255, 255), grey(100, 150, 200);

    wxImage unchanged = Pixels({black, white, grey});
    TintImage(unchanged, black);
    EXPECT_EQ(PixelAt(unchanged, 0), black);
    EXPECT_EQ(PixelAt(unchanged, 1), white);
    EXPECT_EQ(PixelAt(unchanged, 2), grey);

    wxImage whitened = Pixels({black, white, grey});
    TintImage(whitened, white);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(PixelAt(whitened, x), white) << x;

    wxImage coloured = Pixels({black, white, wxColour(128, 128, 128)});
    TintImage(coloured, wxColour(200, 100, 0));
    EXPECT_EQ(PixelAt(coloured, 0), wxColour(200, 100, 0));
    EXPECT_EQ(PixelAt(coloured, 1), white);
    // 200 + 55 * 128 / 255 = 227.6, 100 + 155 * 128 / 255 = 177.8, 0 + 255 * 128 / 255 = 128: truncated.
    EXPECT_EQ(PixelAt(coloured, 2), wxColour(227, 177, 128));
}

TEST(TintImage, WhiteStaysWhiteForEveryChannelValue)
{
    for (int c = 0; c < 256; ++c)
    {
        wxImage image = Pixels({wxColour(255, 255, 255)});
        // The channels get different tints, so rounding is tried at many values. The sum must come
        // to exactly 255, since a result of 254 would spoil white backgrounds.
        TintImage(image, wxColour(c, 255 - c, c / 2));
        ASSERT_EQ(PixelAt(image, 0), wxColour(255, 255, 255)) << "channel " << c;
    }
}

TEST(TintImage, KeepsAlphaAndIgnoresInvalidInput)
{
    wxImage image = Pixels({wxColour(0, 0, 0), wxColour(0, 0, 0)});
    // Adds the alpha channel that the per-pixel calls below require; both pixels then get a value
    // of their own.
    image.SetAlpha();
    image.SetAlpha(0, 0, 0);
    image.SetAlpha(1, 0, 77);
    TintImage(image, wxColour(50, 60, 70));
    EXPECT_EQ(image.GetAlpha(0, 0), 0);
    EXPECT_EQ(image.GetAlpha(1, 0), 77);
    EXPECT_EQ(PixelAt(image, 1), wxColour(50, 60, 70));

    wxImage invalid;
    TintImage(invalid, wxColour(1, 2, 3));
    EXPECT_FALSE(invalid.IsOk());
    TintImage(image, wxColour()); // no assertion, no change
    EXPECT_EQ(PixelAt(image, 1), wxColour(50, 60, 70));
}

TEST(TintBitmap, TintsACopy)
{
    const wxBitmap source(Pixels({wxColour(0, 0, 0), wxColour(255, 255, 255)}));
    const wxBitmap tinted = TintBitmap(source, wxColour(200, 100, 0));
    ASSERT_TRUE(tinted.IsOk());
    const wxImage image = tinted.ConvertToImage();
    EXPECT_EQ(PixelAt(image, 0), wxColour(200, 100, 0));
    EXPECT_EQ(PixelAt(image, 1), wxColour(255, 255, 255));
    // Bitmaps share their data by reference, so the source is checked for still being black.
    EXPECT_EQ(PixelAt(source.ConvertToImage(), 0), wxColour(0, 0, 0));

    EXPECT_FALSE(TintBitmap(wxBitmap(), wxColour(1, 2, 3)).IsOk());
}

// Channels from 128 up lose 8 and those below gain 8, so no value can leave the range 0 to 255.
// The second case sits on the boundary: 128 gives 120, while 127 gives 135.
TEST(AlternateRowColour, MovesEachChannelTowardTheMiddle)
{
    const struct
    {
        wxColour in, out;
    } cases[] = {
        {wxColour(255, 255, 255), wxColour(247, 247, 247)},
        {wxColour(0, 128, 127), wxColour(8, 120, 135)},
        {wxColour(0, 0, 0), wxColour(8, 8, 8)},
        {wxColour(10, 20, 30, 0), wxColour(18, 28, 38)}, // alpha becomes opaque
    };
    for (const auto& c : cases)
    {
        const wxColour shade = GetAlternateRowColour(c.in);
        EXPECT_EQ(shade, c.out) << c.in.GetAsString().utf8_string();
        EXPECT_EQ(shade.Alpha(), wxALPHA_OPAQUE);
    }
    // An invalid colour must stay invalid rather than turn into a shade.
    EXPECT_FALSE(GetAlternateRowColour(wxColour()).IsOk());
}
