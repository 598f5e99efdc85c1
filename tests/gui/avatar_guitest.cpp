// The user's picture in the AVATAR area.
#include "gui/avatar.h"
#include "tests/support/facade_fixture.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstring>
#include <random>

namespace
{
wxImage Noise(int width, int height)
{
    wxImage image(width, height);
    std::mt19937 random(7);
    unsigned char* data = image.GetData();
    for (int i = 0; i < width * height * 3; ++i)
        data[i] = static_cast<unsigned char>(random());
    return image;
}
} // namespace

TEST_F(FacadeTest, APictureRoundTripsThroughTheFile)
{
    TUser* user = GetUser(0);
    ASSERT_NE(user, nullptr);
    wxImage picture(48, 48);
    picture.SetRGB(wxRect(0, 0, 48, 48), 10, 200, 30);
    ASSERT_TRUE(SetUserAvatar(user, picture));
    EXPECT_EQ(user->AVATAR[0], 2);
    ASSERT_TRUE(UpdateUser(user));

    ASSERT_TRUE(OpenDatabase());
    const wxImage back = GetUserAvatar(GetUser(0));
    ASSERT_TRUE(back.IsOk());
    EXPECT_EQ(back.GetWidth(), 48);
    EXPECT_EQ(back.GetRed(20, 20), 10);
    EXPECT_EQ(back.GetGreen(20, 20), 200);

    ASSERT_TRUE(SetUserAvatar(GetUser(0), wxBitmap(picture)));
}

// A picture whose PNG form does not fit the area is refused, and the stored one stays whole.
TEST_F(FacadeTest, APictureTooLargeForTheAreaIsRefused)
{
    TUser* user = GetUser(0);
    ASSERT_TRUE(SetUserAvatar(user, wxImage(16, 16)));
    unsigned char before[USER_AVATAR_SIZE];
    std::memcpy(before, user->AVATAR, sizeof(before));

    EXPECT_FALSE(SetUserAvatar(user, Noise(100, 100)));
    EXPECT_EQ(std::memcmp(before, user->AVATAR, sizeof(before)), 0);
    EXPECT_FALSE(SetUserAvatar(user, wxImage()));
    EXPECT_FALSE(SetUserAvatar(nullptr, wxImage(4, 4)));
    EXPECT_FALSE(SetUserAvatar(user, wxBitmap()));
}

TEST_F(FacadeTest, WithoutAPictureTheDefaultIsShown)
{
    TUser* user = GetUser(0);
    ASSERT_EQ(user->AVATAR[0], 0);
    // The default picture comes from the bitmaps folder, which this test folder does not have: an
    // empty image, and no message box.
    EXPECT_FALSE(GetUserAvatar(user).IsOk());
    user->AVATAR[0] = 2; // flagged, but the bytes are no picture
    EXPECT_FALSE(GetUserAvatar(user).IsOk());
}

// The stored bytes decode only as one of the formats the picture chooser offers; any other format the
// toolkit knows (some cost seconds and hundreds of megabytes per decode) gives the default picture.
TEST_F(FacadeTest, OnlyTheChoosersFormatsDecodeFromTheArea)
{
    const struct
    {
        wxBitmapType type;
        bool decodes;
    } cases[] = {{wxBITMAP_TYPE_PNG, true},  {wxBITMAP_TYPE_JPEG, true}, {wxBITMAP_TYPE_GIF, true},
                 {wxBITMAP_TYPE_BMP, true},  {wxBITMAP_TYPE_PNM, false}, {wxBITMAP_TYPE_XPM, false},
                 {wxBITMAP_TYPE_TGA, false}, {wxBITMAP_TYPE_ICO, false}, {wxBITMAP_TYPE_CUR, false},
                 {wxBITMAP_TYPE_PCX, false}, {wxBITMAP_TYPE_TIFF, false}};
    // One pixel as GIF: the toolkit's GIF writer wants a palette.
    const unsigned char gif[] = {'G', 'I', 'F', '8',  '9',  'a',  1,    0,    1,    0,    0x80, 0,
                                 0,   0,   0,   0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0,    0,    0,    0,
                                 1,   0,   1,   0,    0,    2,    2,    0x44, 0x01, 0x00, 0x3B};
    TUser* user = GetUser(0);
    wxImage picture(8, 8);
    picture.SetRGB(wxRect(0, 0, 8, 8), 0, 0, 255);
    for (const auto& c : cases)
    {
        wxMemoryOutputStream out;
        if (c.type == wxBITMAP_TYPE_GIF)
            out.Write(gif, sizeof(gif));
        else
            ASSERT_TRUE(picture.SaveFile(out, c.type)) << c.type;
        const size_t size = static_cast<size_t>(out.GetSize());
        ASSERT_LT(size, sizeof(user->AVATAR)) << c.type;
        std::memset(user->AVATAR, 0, sizeof(user->AVATAR));
        user->AVATAR[0] = 2;
        out.CopyTo(user->AVATAR + 1, size);
        const wxImage back = GetUserAvatar(user);
        EXPECT_EQ(back.IsOk(), c.decodes) << c.type;
        if (c.decodes && back.IsOk())
        {
            EXPECT_EQ(back.GetWidth(), c.type == wxBITMAP_TYPE_GIF ? 1 : 8) << c.type;
        }
    }
}
