// Builds table files byte by byte in the layouts of versions a, b, c and d, for the engine's tests and
// the fuzz corpus. Header-only; all numbers little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tablebytes
{

using Bytes = std::vector<unsigned char>;

// Appends little-endian numbers and raw bytes.
class Writer
{
public:
    Writer& I16(int16_t v) { return Le(uint64_t(uint16_t(v)), 2); }
    Writer& I32(int32_t v) { return Le(uint64_t(uint32_t(v)), 4); }
    Writer& I64(int64_t v) { return Le(uint64_t(v), 8); }
    Writer& F64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return Le(bits, 8);
    }
    Writer& U8(unsigned char v)
    {
        m_Bytes.push_back(v);
        return *this;
    }
    // The bytes of text, NUL-padded or cut to width bytes.
    Writer& Text(const std::string& text, size_t width)
    {
        for (size_t i = 0; i < width; ++i)
            m_Bytes.push_back(i < text.size() ? (unsigned char)text[i] : 0);
        return *this;
    }
    Writer& Zeros(size_t n) { return Text(std::string(), n); }
    Writer& Raw(const Bytes& bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const Bytes& Get() const { return m_Bytes; }

private:
    Writer& Le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_Bytes.push_back((unsigned char)(v >> (8 * i)));
        return *this;
    }
    Bytes m_Bytes;
};

// Header of versions b, c and d: magic, version letter and NUL, F, N (18 bytes).
inline Writer Header(char version, int32_t fields, int32_t records)
{
    Writer w;
    w.Text("DSTABLE", 8).U8((unsigned char)version).U8(0).I32(fields).I32(records);
    return w;
}

// Header of version a: magic, "a", 238 unread bytes (filled with 0xEE), F at 248, N at 252.
inline Writer HeaderA(int32_t fields, int32_t records)
{
    Writer w;
    w.Text("DSTABLE", 8).U8('a').U8(0);
    for (int i = 0; i < 238; ++i)
        w.U8(0xEE);
    w.I32(fields).I32(records);
    return w;
}

// A 36-byte descriptor of versions b, c and d.
inline void Descriptor(Writer& w, int16_t type, int32_t size, int32_t offset, const std::string& name,
                       int16_t reserved = 0)
{
    w.I16(type).I16(reserved).I32(size).I32(offset).Text(name, 24);
}

// A 32-byte descriptor of version a.
inline void DescriptorA(Writer& w, int16_t type, int16_t size, const std::string& name, int16_t reserved = 0)
{
    w.I16(type).I16(reserved).I16(size).I16(0x7777).Text(name, 24);
}

inline bool WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The little-endian int32 at `offset`; 0 when the bytes end before it.
inline int32_t GetI32(const Bytes& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(bytes[offset + size_t(i)]);
    return int32_t(v);
}

} // namespace tablebytes
