// The UTF-8 check of text columns against a plain decoder: every sequence of up to four bytes drawn
// from the bytes where the rules change, alone and behind short and long texts.
#include "dbengine/dstable/dstable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Decodes character by character: the lead gives the length and the smallest code point, the result
// must reach that, avoid surrogates and stay below U+110000.
bool ReferenceValid(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;)
    {
        const unsigned b = p[i];
        size_t len = 0;
        unsigned long c = 0, least = 0;
        if (b < 0x80)
            len = 1, c = b;
        else if ((b & 0xE0) == 0xC0)
            len = 2, c = b & 0x1F, least = 0x80;
        else if ((b & 0xF0) == 0xE0)
            len = 3, c = b & 0x0F, least = 0x800;
        else if ((b & 0xF8) == 0xF0)
            len = 4, c = b & 0x07, least = 0x10000;
        else
            return false;
        if (n - i < len)
            return false;
        for (size_t k = 1; k < len; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            c = c << 6 | (p[i + k] & 0x3F);
        }
        if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
        i += len;
    }
    return true;
}

bool Checked(const std::string& text)
{
    return dstable::IsValidUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(ColumnTextTest, Utf8CheckAgreesWithAPlainDecoder)
{
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xD0, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    std::string cyrillic;
    for (int i = 0; i < 30; ++i)
        cyrillic += "\xD0\xBC\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE "; // "молоко "
    // Behind nothing, a short mixed text, and one past the short-text path.
    const std::string before[] = {"", "a \xD0\xB6 ", cyrillic};
    std::vector<std::string> sequences{""};
    for (int length = 1; length <= 4; ++length)
    {
        std::vector<std::string> longer;
        for (const std::string& s : sequences)
            if (s.size() == size_t(length - 1))
                for (unsigned char b : edges)
                    longer.push_back(s + char(b));
        sequences.insert(sequences.end(), longer.begin(), longer.end());
    }
    int mismatches = 0;
    for (const std::string& head : before)
    {
        for (const std::string& s : sequences)
        {
            if (!head.empty() && s.size() > 3)
                continue; // four-byte sequences behind the empty head only
            for (const std::string& text : {head + s, head + s + "z", head + s + "\xD1\x8F"})
            {
                if (Checked(text) != ReferenceValid(text) && ++mismatches <= 10)
                    ADD_FAILURE() << "head " << head.size() << " bytes, sequence of " << s.size()
                                  << " bytes, expected " << ReferenceValid(text);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The length of a column's text and its check, padding included (a non-zero byte after the NUL makes
// the whole column count).
TEST(ColumnTextTest, ColumnTextEndsAtTheFirstNulAndChecksTheRest)
{
    struct Case
    {
        std::string column;
        bool valid;
        size_t length;
    } const cases[] = {
        {std::string(2560, '\0'), true, 0},
        {"\xD0\x96" + std::string(2558, '\0'), true, 2},
        {std::string(2560, 'x'), true, 2560},
        {"ab" + std::string(2000, '\0') + "\xD0" + std::string(557, '\0'), false, 0},
        {"ab" + std::string(2000, '\0') + "\xD0\x96" + std::string(556, '\0'), true, 2},
        {"ab" + std::string(2557, '\0') + "\x01", true, 2},
        {std::string(300, 'x') + "\xD0" + std::string(259, '\0'), false, 0},
    };
    for (const Case& c : cases)
    {
        size_t length = 99;
        const bool valid = dstable::FindColumnText(reinterpret_cast<const unsigned char*>(c.column.data()),
                                                   c.column.size(), &length);
        EXPECT_EQ(valid, c.valid) << c.column.substr(0, 8);
        if (valid)
        {
            EXPECT_EQ(length, c.length) << c.column.substr(0, 8);
        }
    }
}

} // namespace
