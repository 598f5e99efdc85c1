// Byte-level helpers shared by the table engine's files: little-endian numbers, the magic and the size
// rules of the column types. Internal to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dstable
{

const unsigned char kMagic[8] = {'D', 'S', 'T', 'A', 'B', 'L', 'E', 0};
const int kVersionOffset = 8;
const int kFieldCountOffset = 10;
const int kRecordCountOffset = 14;

inline uint32_t GetU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int16_t GetI16(const unsigned char* p)
{
    return int16_t(uint16_t(p[0] | p[1] << 8));
}
inline int32_t GetI32(const unsigned char* p)
{
    return int32_t(GetU32(p));
}
inline int64_t GetI64(const unsigned char* p)
{
    return int64_t(uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32);
}
inline double GetDouble(const unsigned char* p)
{
    uint64_t bits = uint64_t(GetI64(p));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutU32(unsigned char* p, uint32_t v)
{
    p[0] = (unsigned char)(v);
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}
inline void PutI16(unsigned char* p, int16_t v)
{
    p[0] = (unsigned char)(uint16_t(v));
    p[1] = (unsigned char)(uint16_t(v) >> 8);
}
inline void PutI32(unsigned char* p, int32_t v)
{
    PutU32(p, uint32_t(v));
}
inline void PutI64(unsigned char* p, int64_t v)
{
    PutU32(p, uint32_t(uint64_t(v)));
    PutU32(p + 4, uint32_t(uint64_t(v) >> 32));
}
inline void PutDouble(unsigned char* p, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutI64(p, int64_t(bits));
}

// The byte size a column of this type must have, 0 for the types of declared size (text, bytes and
// unknown codes).
int FixedSize(int type);

// True for the type codes FT_TEXT to FT_BOOL.
bool IsKnownType(int type);

// True when a descriptor's type is known and its size acceptable for it: positive, exact for the fixed
// types, and for FT_TEXT a multiple of 4 when textInBytes (versions c and d) or any width otherwise
// (versions a and b). A column of any other type code makes the header damaged.
bool IsValidFieldSize(int type, int64_t size, bool textInBytes);

// The key Locate compares: the column's first four bytes as int32, or its own bytes zero-extended when it
// is shorter.
inline int32_t ColumnKey(const unsigned char* p, int32_t size)
{
    if (size >= 4)
        return GetI32(p);
    uint32_t v = 0;
    for (int32_t i = 0; i < size; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return int32_t(v);
}

} // namespace dstable
