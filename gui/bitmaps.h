// Bitmaps of the interface, tinting and list row shading.
//
// A bitmap named "tool_add" is the file GetBitmapsDir() + "tool_add.png". A missing or unreadable
// file gives an empty (not valid) bitmap or image, silently. The image handlers must be
// registered (start-up registers them all).
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

// The bitmap `name` from the bitmaps folder, at the screen depth; not valid when unreadable.
wxBitmap LoadBitmap(const wxString& name);
// The same as an image.
wxImage LoadImage(const wxString& name);
// The bitmap `name` as a `size` x `size` square (an image list's entry): rescaled when its file has
// another size, fully transparent when the file is unreadable. REQUIRES: size > 0.
wxBitmap LoadBitmapAtSize(const wxString& name, int size);

// Tints `image` in place: each channel v of every pixel becomes c + (255 - c) * v / 255 (truncated),
// c being the colour's channel. Black pixels take the colour, white ones stay white; alpha is kept.
// An invalid image or colour is left alone.
void TintImage(wxImage& image, const wxColour& colour);
// A tinted copy of `bitmap` at the screen depth; an invalid bitmap gives an invalid one, an invalid
// colour an untinted copy.
wxBitmap TintBitmap(const wxBitmap& bitmap, const wxColour& colour);

// The shade for every second row of a list with background `colour`: each of red, green and blue
// moves 8 toward the middle (128 and above lose 8, below gain 8); alpha 255. An invalid colour is
// returned as it is.
wxColour GetAlternateRowColour(const wxColour& colour);
