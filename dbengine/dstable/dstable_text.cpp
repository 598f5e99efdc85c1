#include "dbengine/dstable/dstable_text.h"

#include <cstdint>
#include <cstring>

namespace dstable
{

namespace
{

// Code page 1251, bytes 0x80 to 0xBF; 0 marks the one byte without a character (0x98).
// Bytes 0xC0 to 0xFF are U+0410 to U+044F, the bytes below 0x80 are ASCII.
const unsigned short kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// UTF-8 form of a scalar value into out (4 bytes); its length, 0 for a surrogate or a value past U+10FFFF.
size_t EncodeChar(unsigned long c, unsigned char* out)
{
    if (c < 0x80)
    {
        out[0] = (unsigned char)c;
        return 1;
    }
    if (c < 0x800)
    {
        out[0] = (unsigned char)(0xC0 | (c >> 6));
        out[1] = (unsigned char)(0x80 | (c & 0x3F));
        return 2;
    }
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0;
    if (c < 0x10000)
    {
        out[0] = (unsigned char)(0xE0 | (c >> 12));
        out[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
        out[2] = (unsigned char)(0x80 | (c & 0x3F));
        return 3;
    }
    if (c > 0x10FFFF)
        return 0;
    out[0] = (unsigned char)(0xF0 | (c >> 18));
    out[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
    out[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
    out[3] = (unsigned char)(0x80 | (c & 0x3F));
    return 4;
}

bool IsTail(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

bool IsValidUtf8(const unsigned char* p, size_t n)
{
    size_t i = 0;
    while (i < n)
    {
        // Eight ASCII bytes (NUL padding included) at a time.
        uint64_t word;
        if (n - i >= sizeof word &&
            (std::memcpy(&word, p + i, sizeof word), (word & 0x8080808080808080ull) == 0))
        {
            i += sizeof word;
            continue;
        }
        const unsigned char b = p[i];
        if (b < 0x80)
        {
            ++i;
            continue;
        }
        // Two-byte letters (Cyrillic among them) are the common case.
        if (b >= 0xC2 && b <= 0xDF && n - i >= 2 && IsTail(p[i + 1]))
        {
            i += 2;
            continue;
        }
        size_t len;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF)
            len = 2;
        else if (b >= 0xE0 && b <= 0xEF)
        {
            len = 3;
            if (b == 0xE0)
                lo = 0xA0; // overlong
            else if (b == 0xED)
                hi = 0x9F; // surrogates
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            len = 4;
            if (b == 0xF0)
                lo = 0x90; // overlong
            else if (b == 0xF4)
                hi = 0x8F; // past U+10FFFF
        }
        else
            return false;
        if (n - i < len || p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (size_t k = 2; k < len; ++k)
            if (!IsTail(p[i + k]))
                return false;
        i += len;
    }
    return true;
}

// True when the n bytes are all 0.
static bool IsPadding(const unsigned char* p, size_t n)
{
    static const unsigned char kZeros[256] = {};
    for (; n >= sizeof kZeros; p += sizeof kZeros, n -= sizeof kZeros)
        if (std::memcmp(p, kZeros, sizeof kZeros) != 0)
            return false;
    return std::memcmp(p, kZeros, n) == 0;
}

// No multi-byte sequence holds a NUL byte, so the column is valid exactly when the text before the first
// NUL and the rest from it are.
bool FindColumnText(const unsigned char* p, size_t n, size_t* length)
{
    const void* nul = std::memchr(p, 0, n);
    const size_t len = nul ? size_t(static_cast<const unsigned char*>(nul) - p) : n;
    if (!IsValidUtf8(p, len))
        return false;
    if (len < n && !IsPadding(p + len, n - len) && !IsValidUtf8(p + len, n - len))
        return false;
    *length = len;
    return true;
}

wxString DecodeColumnText(const unsigned char* p, size_t n)
{
    size_t len = 0;
    if (!FindColumnText(p, n, &len))
        return wxString();
    if (sizeof(wchar_t) != 4)
        return wxString::FromUTF8Unchecked(reinterpret_cast<const char*>(p), len);
    // The bytes are known to be valid: decode them directly.
    std::wstring text;
    text.reserve(len);
    for (size_t i = 0; i < len;)
    {
        const unsigned char b = p[i];
        unsigned long c;
        if (b < 0x80)
            c = b, i += 1;
        else if (b < 0xE0)
            c = (b & 0x1Ful) << 6 | (p[i + 1] & 0x3F), i += 2;
        else if (b < 0xF0)
            c = (b & 0x0Ful) << 12 | (p[i + 1] & 0x3Ful) << 6 | (p[i + 2] & 0x3F), i += 3;
        else
            c = (b & 0x07ul) << 18 | (p[i + 1] & 0x3Ful) << 12 | (p[i + 2] & 0x3Ful) << 6 | (p[i + 3] & 0x3F),
            i += 4;
        text.push_back(wchar_t(c));
    }
    return wxString(text);
}

size_t EncodeColumnText(const wxString& text, unsigned char* out, size_t capacity)
{
    size_t used = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        unsigned char one[4];
        const size_t len = EncodeChar((unsigned long)(*it).GetValue(), one);
        if (len == 0)
        {
            std::memset(out, 0, used);
            return 0;
        }
        if (used + len > capacity)
            break;
        std::memcpy(out + used, one, len);
        used += len;
    }
    return used;
}

bool Cp1251ToUtf8(const unsigned char* p, size_t n, std::string* out)
{
    std::string text;
    for (size_t i = 0; i < n && p[i] != 0; ++i)
    {
        unsigned long c = p[i];
        if (c >= 0xC0)
            c = 0x0410 + (c - 0xC0);
        else if (c >= 0x80)
            c = kCp1251High[c - 0x80];
        if (c == 0)
            return false;
        unsigned char one[4];
        text.append(reinterpret_cast<const char*>(one), EncodeChar(c, one));
    }
    out->append(text);
    return true;
}

} // namespace dstable
