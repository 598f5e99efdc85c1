/*
 * Computes MD5 digests incrementally. The update() overloads for streams and files read blocks and
 * pass them to the byte version, which counts the bits, fills m_buffer and hands full 64-byte
 * blocks to transform(); that folds them into m_state. finalize() sends the padding and the length
 * through the same path, then copies the state to m_digest, from which the readers take their
 * result. The constructors that take an input run the whole sequence, while GetMD5Hash does so for
 * a string.
 */
#include "library/md5.h"

#include <cstring>
#include <iostream>

namespace
{
// Per-round shift amounts (RFC 1321, 3.4).
const unsigned kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// T[i] = floor(2^32 * |sin(i + 1)|).
const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

const char kNotFinalized[] = "finalized the digest!";

// n must lie between 1 and 31, since a shift by 32 is undefined; the table kShift holds 4 to 23.
uint32_t RotateLeft(uint32_t x, unsigned n)
{
    return (x << n) | (x >> (32 - n));
}

// Assembling the word byte by byte gives the same result on any host byte order. The casts come
// before the shifts so that a high top byte does not overflow a signed int.
uint32_t LoadLittleEndian(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void StoreLittleEndian(uint32_t value, unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

void Complain(const char* text)
{
    std::cerr << text << std::endl;
}
} // namespace

MD5::MD5() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_count{0, 0}, m_finalized(false)
{
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
}

MD5::MD5(std::istream& stream) : MD5()
{
    update(stream);
    finalize();
}

MD5::MD5(std::ifstream& stream) : MD5()
{
    update(stream);
    finalize();
}

MD5::MD5(FILE* file) : MD5()
{
    update(file);
    finalize();
}

void MD5::update(const unsigned char* input, unsigned int length)
{
    if (m_finalized)
    {
        Complain("MD5::update:  Can't update a finalized digest!");
        return;
    }
    if (length == 0)
        return;
    // The bit count divided by 8, modulo 64, is the fill of the buffer: after 70 bytes the count
    // is 560 and used is 6.
    unsigned used = (m_count[0] >> 3) & 0x3F;
    // Adding in 64 bits carries from the low word into the high one.
    const uint64_t bits = ((uint64_t(m_count[1]) << 32) | m_count[0]) + (uint64_t(length) << 3);
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);

    unsigned done = 0;
    const unsigned room = 64 - used;
    // With used = 6 and length = 200, 58 bytes complete the buffer, two blocks are transformed
    // straight from the input, and the last 14 bytes wait in the buffer.
    if (length >= room)
    {
        std::memcpy(m_buffer + used, input, room);
        transform(m_buffer);
        for (done = room; done + 64 <= length; done += 64)
            transform(input + done);
        used = 0;
    }
    std::memcpy(m_buffer + used, input + done, length - done);
}

void MD5::update(std::istream& stream)
{
    unsigned char block[1024];
    while (stream.good())
    {
        // The last read may be short and ends the loop; gcount() tells how many bytes of the block
        // are valid.
        stream.read(reinterpret_cast<char*>(block), sizeof block);
        update(block, static_cast<unsigned>(stream.gcount()));
    }
}

void MD5::update(std::ifstream& stream)
{
    // The cast selects the istream overload; without it this function would call itself forever.
    update(static_cast<std::istream&>(stream));
}

void MD5::update(FILE* file)
{
    if (!file)
        return;
    unsigned char block[1024];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        update(block, static_cast<unsigned>(got));
    std::fclose(file);
}

void MD5::finalize()
{
    if (m_finalized)
    {
        Complain("MD5::finalize:  Already finalized this digest!");
        return;
    }
    // The length is saved first because the padding passes through update(), which raises m_count.
    unsigned char length[8];
    StoreLittleEndian(m_count[0], length);
    StoreLittleEndian(m_count[1], length + 4);

    // A 0x80 byte, then zeros up to 56 bytes modulo 64, then the length before padding.
    static const unsigned char padding[64] = {0x80};
    // Pads by 1 to 64 bytes: used = 3 takes 53 to reach 56, while used = 60 takes 60 to reach 120,
    // because the length no longer fits in that block. The 8 length bytes then complete a block,
    // so nothing is left waiting.
    const unsigned used = (m_count[0] >> 3) & 0x3F;
    update(padding, used < 56 ? 56 - used : 120 - used);
    update(length, 8);

    for (int i = 0; i < 4; ++i)
        StoreLittleEndian(m_state[i], m_digest + 4 * i);
    std::memset(m_buffer, 0, sizeof m_buffer);
    // Set only now, since update() rejects data once the flag is up and would drop the padding.
    m_finalized = true;
}

std::vector<unsigned char> MD5::raw_digest() const
{
    if (!m_finalized)
    {
        std::cerr << "MD5::raw_digest:  Can't get digest if you haven't " << kNotFinalized << std::endl;
        return {};
    }
    return std::vector<unsigned char>(m_digest, m_digest + sizeof m_digest);
}

std::string MD5::hex_digest() const
{
    if (!m_finalized)
    {
        std::cerr << "MD5::hex_digest:  Can't get digest if you haven't " << kNotFinalized << std::endl;
        return {};
    }
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * sizeof m_digest);
    for (unsigned char byte : m_digest)
    {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// Mixes one block into m_state. Each group of 16 steps has its own function f and its own order k
// of reading the words; step 16, for example, reads word (5 * 16 + 1) % 16 = 1.
void MD5::transform(const unsigned char block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLittleEndian(block + 4 * i);

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (unsigned i = 0; i < 64; ++i)
    {
        uint32_t f;
        unsigned k;
        switch (i / 16)
        {
            case 0:
                f = (b & c) | (~b & d);
                k = i;
                break;
            case 1:
                f = (b & d) | (c & ~d);
                k = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                k = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                k = (7 * i) % 16;
                break;
        }
        // The sum wraps modulo 2^32, as the algorithm requires; unsigned arithmetic guarantees it.
        const uint32_t rotated = RotateLeft(a + f + x[k] + kSine[i], kShift[i]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // The result is added to the previous state, not stored over it, which chains the blocks
    // together.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

std::ostream& operator<<(std::ostream& stream, const MD5& digest)
{
    return stream << digest.hex_digest();
}

wxString GetMD5Hash(const wxString& text)
{
    // The named buffer keeps the bytes alive while update() reads them. The length passed on
    // counts UTF-8 bytes, not characters.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    MD5 digest;
    digest.update(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<unsigned>(utf8.length()));
    digest.finalize();
    return wxString::FromAscii(digest.hex_digest().c_str());
}
