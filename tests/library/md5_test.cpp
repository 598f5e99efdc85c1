/*
 * Checks the MD5 class and GetMD5Hash against fixed digests, through each way of feeding them:
 * bytes, text, streams and a C file. An object built empty takes any number of update calls, then
 * one finalize, and only then gives its digest as text or raw bytes. An object built from a stream
 * or file reads the whole input and can be asked at once. Calls out of that order write a message
 * to std::cerr, which the last test captures.
 */
#include "library/md5.h"

#include "tests/support/tempdir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
// Reference digests computed with Python's hashlib.
struct DigestCase
{
    const char* label;
    std::string message;
    const char* digest;
};

// MD5 works on blocks of 64 bytes and appends a marker byte and an 8-byte length. 55 bytes still
// fit one block with them (55 + 1 + 8 = 64), while 56 need a second; 63 to 65 cross the block edge
// itself.
const DigestCase kDigests[] = {
    {"empty", "", "D41D8CD98F00B204E9800998ECF8427E"},
    {"abc", "abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"55 bytes", std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
    {"56 bytes", std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
    {"63 bytes", std::string(63, 'a'), "B06521F39153D618550606BE297466D5"},
    {"64 bytes", std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
    {"65 bytes", std::string(65, 'a'), "C743A45E0D2E6A95CB859ADAE0248435"},
    {"1,000,000 bytes", std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
};

// Digests in one update call; the other tests use it as the yardstick for the remaining ways in.
std::string DigestOf(const std::string& message)
{
    MD5 md5;
    md5.update(reinterpret_cast<const unsigned char*>(message.data()), static_cast<unsigned>(message.size()));
    md5.finalize();
    return md5.hex_digest();
}

// Captures what is written to std::cerr while it lives.
class CerrCapture
{
public:
    // Points std::cerr at the own buffer and keeps the previous one, which rdbuf returns.
    CerrCapture() : m_old(std::cerr.rdbuf(m_text.rdbuf())) {}
    // Runs before the members are destroyed, so std::cerr does not keep a pointer to a buffer that
    // is gone.
    ~CerrCapture() { std::cerr.rdbuf(m_old); }
    std::string Text() const { return m_text.str(); }

private:
    // Must stay declared before m_old: members are initialized in this order, and the initializer
    // of m_old already uses this stream's buffer.
    std::ostringstream m_text;
    std::streambuf* m_old;
};
} // namespace

TEST(MD5, KnownDigestsAcrossBlockBoundaries)
{
    for (const DigestCase& c : kDigests)
    {
        EXPECT_EQ(DigestOf(c.message), c.digest) << c.label;
        EXPECT_EQ(GetMD5Hash(wxString::FromUTF8(c.message)), wxString(c.digest)) << c.label;
    }
}

TEST(MD5, PiecewiseUpdatesEqualOneUpdate)
{
    std::string message;
    // The bytes step by 7 modulo 256, so each byte value occurs and neighbouring blocks differ; a
    // block that is lost, repeated or swapped changes the digest.
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>(i * 7);
    const std::string whole = DigestOf(message);
    // 63 and 65 shift the block edge by one byte with each piece, 64 meets it exactly, and 200
    // covers three whole blocks and 8 bytes more.
    for (unsigned piece : {1u, 3u, 55u, 63u, 64u, 65u, 200u})
    {
        MD5 md5;
        for (size_t at = 0; at < message.size(); at += piece)
        {
            // The last piece may be shorter: 1000 bytes in pieces of 63 end with one of 55.
            const unsigned n = static_cast<unsigned>(std::min<size_t>(piece, message.size() - at));
            md5.update(reinterpret_cast<const unsigned char*>(message.data() + at), n);
        }
        md5.finalize();
        EXPECT_EQ(md5.hex_digest(), whole) << "pieces of " << piece;
    }
}

TEST(MD5, HashOfTextUsesUtf8Bytes)
{
    // "пароль": six letters, twelve UTF-8 bytes.
    EXPECT_EQ(GetMD5Hash(L"пароль"), "E242F36F4F95F12966DA8FA2EFD59992");
    EXPECT_EQ(DigestOf("\xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c"),
              "E242F36F4F95F12966DA8FA2EFD59992");
    EXPECT_EQ(GetMD5Hash(wxString()), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(MD5, StreamAndFileFormsDigestWholeInput)
{
    const std::string message(3000, 'q'); // crosses several 1024-byte reads
    const std::string expected = DigestOf(message);

    std::istringstream stream(message);
    EXPECT_EQ(MD5(stream).hex_digest(), expected);

    TempDir dir;
    const std::string path = dir.File("data.bin");
    {
        // The braces close the file, so its bytes are written out before it is read back.
        std::ofstream out(path, std::ios::binary);
        out << message;
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(MD5(in).hex_digest(), expected);

    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(MD5(file).hex_digest(), expected); // the object closes the file

    std::ostringstream printed;
    // The first stream stands at its end after being digested, so printing needs a new one.
    std::istringstream again(message);
    printed << MD5(again);
    EXPECT_EQ(printed.str(), expected);
}

TEST(MD5, RawDigestMatchesHexDigest)
{
    MD5 md5;
    md5.update(reinterpret_cast<const unsigned char*>("abc"), 3);
    md5.finalize();
    const std::vector<unsigned char> raw = md5.raw_digest();
    ASSERT_EQ(raw.size(), 16u);
    // First and last byte of the digest of "abc" in the table above, 90...72.
    EXPECT_EQ(raw.front(), 0x90);
    EXPECT_EQ(raw.back(), 0x72);
}

TEST(MD5, MisuseIsReportedAndChangesNothing)
{
    MD5 fresh;
    {
        CerrCapture err;
        EXPECT_EQ(fresh.hex_digest(), "");
        EXPECT_TRUE(fresh.raw_digest().empty());
        EXPECT_EQ(err.Text(), "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
                              "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n");
    }

    MD5 done;
    done.update(reinterpret_cast<const unsigned char*>("abc"), 3);
    done.finalize();
    CerrCapture err;
    // The object is already finalized, so the digest at the end must still be that of "abc" alone.
    done.update(reinterpret_cast<const unsigned char*>("more"), 4);
    done.finalize();
    EXPECT_EQ(err.Text(), "MD5::update:  Can't update a finalized digest!\n"
                          "MD5::finalize:  Already finalized this digest!\n");
    EXPECT_EQ(done.hex_digest(), "900150983CD24FB0D6963F7D28E17F72");
}
