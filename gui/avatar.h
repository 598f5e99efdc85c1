// The users' pictures, kept as PNG in the AVATAR area of their records.
#pragma once

#include "dbengine/database.h"

#include <wx/bitmap.h>
#include <wx/image.h>

class wxInputStream;

// A picture in one of the formats the picture chooser offers (PNG, JPEG, GIF, BMP), told from its
// bytes; an invalid image for anything else.
wxImage DecodeAvatarPicture(wxInputStream& in);
// The user's picture, or the default picture "user_u" when the user has none or it does not decode.
wxImage GetUserAvatar(const TUser* user);
// Stores the picture as PNG in the user's AVATAR area (flag byte 2, then the PNG bytes); the caller then
// calls UpdateUser. False, AVATAR unchanged, for a null user, an image that does not encode, or a PNG
// larger than the area (10239 bytes): a picture is never stored cut short.
bool SetUserAvatar(TUser* user, const wxImage& image);
bool SetUserAvatar(TUser* user, const wxBitmap& bitmap);
