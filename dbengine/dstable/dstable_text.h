// Text coding of table columns: strict UTF-8 for version "d" text, code page 1251 for versions "a" and
// "b". Internal to the engine and the tables.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace dstable
{

// True when the n bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF). NUL bytes are valid.
bool IsValidUtf8(const unsigned char* p, size_t n);

// The code point that starts at p[i] in bytes already known to be valid UTF-8; moves i past it.
inline unsigned long NextValidUtf8(const unsigned char* p, size_t& i)
{
    const unsigned char b = p[i];
    if (b < 0x80)
        return i += 1, b;
    if (b < 0xE0)
        return i += 2, (b & 0x1Ful) << 6 | (p[i - 1] & 0x3F);
    if (b < 0xF0)
        return i += 3, (b & 0x0Ful) << 12 | (p[i - 2] & 0x3Ful) << 6 | (p[i - 1] & 0x3F);
    return i += 4,
           (b & 0x07ul) << 18 | (p[i - 3] & 0x3Ful) << 12 | (p[i - 2] & 0x3Ful) << 6 | (p[i - 1] & 0x3F);
}

// A column's text without decoding it: true when all n bytes are valid UTF-8, with *length the number of
// bytes before the first NUL (n when there is none). Only those bytes are checked as UTF-8 when the rest
// is NUL padding, as it is in a column the engine wrote.
bool FindColumnText(const unsigned char* p, size_t n, size_t* length);

// A column's text: all n bytes must be valid UTF-8 (else the empty text); the text ends at the first NUL.
wxString DecodeColumnText(const unsigned char* p, size_t n);

// Writes the UTF-8 form of text into out (capacity bytes), cut behind the last whole character that
// fits, and returns the number of bytes written. A character that is not a Unicode scalar value makes
// the whole text empty (0). Nothing is written past capacity; the rest of out is left alone.
size_t EncodeColumnText(const wxString& text, unsigned char* out, size_t capacity);

// Decodes code page 1251 bytes up to the first NUL (or n) and appends their UTF-8 form to out; false
// (out unchanged) when a byte has no character in the code page.
bool Cp1251ToUtf8(const unsigned char* p, size_t n, std::string* out);

} // namespace dstable
