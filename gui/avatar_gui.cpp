// The user's picture in the AVATAR area: a flag byte (2 when a PNG image follows) and the PNG bytes.
#include "gui/avatar.h"

#include "gui/bitmaps.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>

namespace
{
const unsigned char kHasPicture = 2;
// Byte 0 holds the flag, the PNG gets the rest.
const size_t kPictureBytes = USER_AVATAR_SIZE - 1;
// The formats the picture chooser offers; the toolkit's other readers are never asked.
const wxBitmapType kPictureTypes[] = {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF,
                                      wxBITMAP_TYPE_BMP};
} // namespace

wxImage DecodeAvatarPicture(wxInputStream& in)
{
    wxLogNull quiet;
    wxImage picture;
    for (const wxBitmapType type : kPictureTypes)
    {
        // CanRead tests the signature and puts the stream back, so each handler starts at the same
        // place.
        wxImageHandler* handler = wxImage::FindHandler(type);
        if (handler == nullptr || !handler->CanRead(in))
            continue;
        if (picture.LoadFile(in, type) && picture.IsOk())
            return picture;
        // The signature matched but the data did not load: the stream has already been consumed,
        // so the other formats are not tried.
        break;
    }
    return wxImage();
}

wxImage GetUserAvatar(const TUser* user)
{
    if (user != nullptr && user->AVATAR[0] != 0)
    {
        // The PNG's length is not stored, so the stream spans the whole area; the decoder stops at
        // the image's end and ignores the zeros behind it.
        wxMemoryInputStream in(user->AVATAR + 1, kPictureBytes);
        const wxImage picture = DecodeAvatarPicture(in);
        if (picture.IsOk())
            return picture;
    }
    return LoadImage(L"user_u");
}

bool SetUserAvatar(TUser* user, const wxImage& image)
{
    if (user == nullptr || !image.IsOk())
        return false;
    wxLogNull quiet;
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG))
        return false;
    const size_t size = static_cast<size_t>(out.GetSize());
    if (size == 0 || size > kPictureBytes)
        return false;
    // Built aside and zero-filled: a failed copy leaves AVATAR alone, and a shorter PNG leaves no
    // bytes of a longer one behind.
    unsigned char area[USER_AVATAR_SIZE] = {};
    area[0] = kHasPicture;
    if (out.CopyTo(area + 1, size) != size)
        return false;
    std::memcpy(user->AVATAR, area, sizeof(area));
    return true;
}

bool SetUserAvatar(TUser* user, const wxBitmap& bitmap)
{
    return bitmap.IsOk() && SetUserAvatar(user, bitmap.ConvertToImage());
}
