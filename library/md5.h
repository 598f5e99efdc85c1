// The MD5 message digest of RFC 1321, and GetMD5Hash, the form in which the users table keeps
// passwords: the digest of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
//
// An MD5 object collects bytes with update() and is closed with finalize(); only then can its
// digest be read. Misuse (updating or finalizing twice, reading before finalize) writes one line to
// the standard error stream and leaves the object unchanged. Every result is returned by value.
// One object serves one caller at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>
#include <wx/string.h>

class MD5
{
public:
    // A fresh digest: nothing collected, not finalized.
    MD5();
    // Digest the whole stream (as update(stream)) and finalize.
    explicit MD5(std::istream& stream);
    explicit MD5(std::ifstream& stream);
    // Digest the whole file (as update(file), which closes it) and finalize.
    explicit MD5(FILE* file);

    // Appends `length` bytes; every full 64-byte block is transformed as it fills.
    void update(const unsigned char* input, unsigned int length);
    // Appends the stream's bytes, read in blocks of 1024 until the stream is no longer good.
    void update(std::istream& stream);
    void update(std::ifstream& stream);
    // Appends the file's bytes, read in blocks of 1024 until a read gives nothing, and then closes
    // `file`: the object takes the handle over, also when it was already finalized.
    void update(FILE* file);
    // Pads the message, appends its bit length and fixes the digest.
    void finalize();

    // The 16 digest bytes; empty before finalize().
    std::vector<unsigned char> raw_digest() const;
    // The digest as 32 upper-case hexadecimal digits, two per byte in byte order; empty before
    // finalize().
    std::string hex_digest() const;

private:
    void transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint32_t m_count[2]; // message length in bits, low word first
    unsigned char m_buffer[64];
    unsigned char m_digest[16];
    bool m_finalized;
};

// Writes the hex digest (nothing before finalize(), after the misuse message).
std::ostream& operator<<(std::ostream& stream, const MD5& digest);

// The digest of the UTF-8 bytes of `text` as 32 upper-case hexadecimal digits. A text that cannot
// be converted to UTF-8 counts as the empty text.
wxString GetMD5Hash(const wxString& text);
