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

// One unaligned 8-byte word.
inline uint64_t Word(const unsigned char* p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The UTF-8 checker's states; each is premultiplied by 256 to index the transition table directly.
enum : uint16_t
{
    kAccept = 0,        // between characters
    kReject = 1 * 256,  // not UTF-8; stays so
    kTail1 = 2 * 256,   // one continuation byte to come
    kTail2 = 3 * 256,   // two
    kTail3 = 4 * 256,   // three
    kAfterE0 = 5 * 256, // second byte A0-BF (no overlong form), then one more
    kAfterED = 6 * 256, // second byte 80-9F (no surrogate), then one more
    kAfterF0 = 7 * 256, // second byte 90-BF (no overlong form), then two more
    kAfterF4 = 8 * 256, // second byte 80-8F (nothing past U+10FFFF), then two more
};
const int kStates = 9;

// The next state for every state and byte: one load per byte and no branch on the byte, so text that
// mixes Cyrillic letters with ASCII costs no mispredicted jumps.
struct TUtf8Table
{
    uint16_t next[kStates * 256];

    TUtf8Table()
    {
        for (uint16_t& n : next)
            n = kReject;
        for (int b = 0; b < 256; ++b)
        {
            uint16_t lead = kReject;
            if (b < 0x80)
                lead = kAccept;
            else if (b >= 0xC2 && b <= 0xDF)
                lead = kTail1;
            else if (b == 0xE0)
                lead = kAfterE0;
            else if (b == 0xED)
                lead = kAfterED;
            else if (b >= 0xE1 && b <= 0xEF)
                lead = kTail2;
            else if (b == 0xF0)
                lead = kAfterF0;
            else if (b >= 0xF1 && b <= 0xF3)
                lead = kTail3;
            else if (b == 0xF4)
                lead = kAfterF4;
            next[kAccept + b] = lead;
            if ((b & 0xC0) != 0x80)
                continue; // not a continuation byte: rejected after any lead
            next[kTail1 + b] = kAccept;
            next[kTail2 + b] = kTail1;
            next[kTail3 + b] = kTail2;
            next[kAfterE0 + b] = b >= 0xA0 ? kTail1 : kReject;
            next[kAfterED + b] = b <= 0x9F ? kTail1 : kReject;
            next[kAfterF0 + b] = b >= 0x90 ? kTail2 : kReject;
            next[kAfterF4 + b] = b <= 0x8F ? kTail2 : kReject;
        }
    }
};

const TUtf8Table kUtf8;

// Text of ASCII and two-byte characters only (Cyrillic among them), checked with no chain from byte to
// byte: a continuation byte exactly behind each lead. 1 valid, 0 not, -1 when a longer character's lead
// needs the full check.
int CheckShortCharacters(const unsigned char* p, size_t n)
{
    unsigned bad = 0;
    unsigned longer = 0;
    unsigned afterLead = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned b = p[i];
        const unsigned tail = (b & 0xC0) == 0x80;
        bad |= (tail ^ afterLead) | (b == 0xC0) | (b == 0xC1);
        longer |= b >= 0xE0;
        afterLead = (b >= 0xC2) & (b <= 0xDF);
    }
    if (longer != 0)
        return -1;
    return (bad | afterLead) == 0 ? 1 : 0;
}

} // namespace

bool IsValidUtf8(const unsigned char* p, size_t n)
{
    if (n <= 256) // a comment as users write one
    {
        const int quick = CheckShortCharacters(p, n);
        if (quick >= 0)
            return quick == 1;
    }
    unsigned state = kAccept;
    size_t i = 0;
    while (i < n)
    {
        // Eight ASCII bytes (NUL padding included) at a time between characters.
        if (state == kAccept && n - i >= 8 && (Word(p + i) & 0x8080808080808080ull) == 0)
        {
            i += 8;
            continue;
        }
        state = kUtf8.next[state + p[i]];
        ++i;
        if (state == kReject)
            return false;
    }
    return state == kAccept;
}

// True when the n bytes are all 0. Words are OR-ed 64 bytes at a time, which reads the bytes once where
// a comparison with a block of zeros reads twice as much.
static bool IsPadding(const unsigned char* p, size_t n)
{
    for (; n >= 64; p += 64, n -= 64)
    {
        const uint64_t any = (Word(p) | Word(p + 8)) | (Word(p + 16) | Word(p + 24)) |
                             (Word(p + 32) | Word(p + 40)) | (Word(p + 48) | Word(p + 56));
        if (any != 0)
            return false;
    }
    for (; n >= 8; p += 8, n -= 8)
        if (Word(p) != 0)
            return false;
    for (; n > 0; ++p, --n)
        if (*p != 0)
            return false;
    return true;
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
        text.push_back(wchar_t(NextValidUtf8(p, i)));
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
