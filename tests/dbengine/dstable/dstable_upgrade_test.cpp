// Files of versions a, b and c, built from their byte layouts, open as version d with converted values.
#include "dbengine/dstable/dstable.h"
#include "tests/support/table_bytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using tablebytes::Bytes;
using tablebytes::ReadFile;
using tablebytes::Writer;

namespace
{

const std::string kPrivet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2"; // "Привет" in code page 1251
const std::string kPrivetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

// One old record: UID, NAME (code page 1251), DATE (day serial), SUM (units), ON.
struct OldRecord
{
    // UID and ON come back unchanged in meaning, so the test compares them with this struct rather
    // than with NewRecord.
    int32_t uid;
    std::string name;
    double date;
    double sum;
    // One byte where a non-zero value reads back as true; the third record stores 2 to cover that.
    unsigned char on;
};

// Expected version d values of the same record.
struct NewRecord
{
    // UTF-8 text. Byte 0x98 has no character in code page 1251, and the third record expects the
    // whole name to come back empty, not just cut at that byte.
    std::string name;
    // Signed seconds from 1970-01-01 UTC, which is day serial 25569: 25569.5 gives 0.5 * 86400 =
    // 43200, and 25568 gives -86400. Day 0 would be -2209161600, below INT32_MIN, so INT32_MIN
    // itself is expected.
    int64_t dateBytes; // the eight bytes of the date column
    // Whole hundredths, with halves rounded away from zero: 12.34 becomes 1234, -0.005 becomes -1
    // and 1e-4 becomes 0.
    int64_t sum;
};

const OldRecord kOld[] = {
    {1, kPrivet1251, 25569.5, 12.34, 1},
    {2, "", 25568.0, -0.005, 0},
    {3, "bad\x98", 1e12, 1e-4, 2},
    {4, std::string(32, '\xC6'), 0.0, -12.34, 0}, // 32 letters "Ж", no terminator; day 0 is out of range
    {5, "\xB9 1", -1e12, 0.005, 1},               // "№ 1"
};
// Matched to kOld by index, so a record added to one array needs its counterpart at the same place
// in the other.
const NewRecord kNew[] = {
    {kPrivetUtf8, 43200, 1234},
    {"", -86400, -1},
    {"", int64_t(INT32_MIN), 0}, // out of range date
    {[]
     {
         std::string s;
         // Each letter takes two bytes in UTF-8, so the full 32-character name needs 64 of the 128
         // bytes in the new column.
         for (int i = 0; i < 32; ++i)
             s += "\xD0\x96";
         return s;
     }(),
     int64_t(INT32_MIN), -1234},
    {"\xE2\x84\x96 1", int64_t(INT32_MIN), 1},
};

// The five columns in the old sizes: text W = 32.
void OldDescriptors(Writer& w, char version)
{
    const bool a = version == 'a';
    const int16_t types[] = {FT_INT, FT_TEXT, FT_DATE, FT_MONEY, FT_BOOL};
    const int32_t sizes[] = {4, 32, 8, 8, 1};
    const char* names[] = {"UID", "NAME", "DATE", "SUM", "ON"};
    for (int i = 0; i < 5; ++i)
    {
        // Version a descriptors have a 16-bit size and carry no offset. Version b ones do, and the
        // 999 given there is deliberately wrong: the upgrade has to work out the offsets from the
        // sizes.
        if (a)
            tablebytes::DescriptorA(w, types[i], int16_t(sizes[i]), names[i], int16_t(i + 5));
        else
            tablebytes::Descriptor(w, types[i], sizes[i], 999, names[i], int16_t(i + 5));
    }
}

void OldRecords(Writer& w)
{
    // Fields follow the order and sizes of OldDescriptors without padding, 4 + 32 + 8 + 8 + 1 = 53
    // bytes a record; change both together.
    for (const OldRecord& r : kOld)
        w.I32(r.uid).Text(r.name, 32).F64(r.date).F64(r.sum).U8(r.on);
}

Bytes OldFile(char version)
{
    const int n = int(sizeof kOld / sizeof kOld[0]);
    Writer w = version == 'a' ? tablebytes::HeaderA(5, n) : tablebytes::Header(version, 5, n);
    OldDescriptors(w, version);
    OldRecords(w);
    w.Zeros(13); // bytes behind the last record are ignored
    return w.Get();
}

class DSTableUpgrade : public testing::TestWithParam<char>
{
protected:
    TempDir dir;
};

TEST_P(DSTableUpgrade, OpensAsVersionDWithConvertedValues)
{
    const std::string path = dir.File("old.table");
    ASSERT_TRUE(tablebytes::WriteFile(path, OldFile(GetParam())));
    TDSTable table;
    ASSERT_TRUE(table.Open(path));
    EXPECT_EQ(ReadFile(path)[8], 'd');
    // Text grows from 32 to 128 bytes, four per character, so a record takes 149 bytes and the
    // file 18 + 180 + 745 = 943. The 13 trailing bytes of the old file are not carried over.
    EXPECT_EQ(std::filesystem::file_size(path), 18u + 5 * 36 + 5 * (4 + 128 + 8 + 8 + 1));
    ASSERT_EQ(table.GetFieldCount(), 5);
    EXPECT_EQ(table.GetFieldName(3), "SUM");
    EXPECT_EQ(table.GetFieldType(1), FT_TEXT);
    // The size is reported in characters, hence 32 although the column occupies 128 bytes on disk.
    EXPECT_EQ(table.GetFieldSize(1), 32);
    ASSERT_EQ(table.GetRecordCount(), 5);
    ASSERT_TRUE(table.First());
    for (size_t i = 0; i < 5; ++i, table.Next())
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.GetInt(0), kOld[i].uid);
        EXPECT_EQ(table.GetAsString(1), wxString::FromUTF8(kNew[i].name.c_str()));
        int64_t date = 0;
        // Read as raw bytes so that the out of range value can be compared exactly.
        ASSERT_TRUE(table.GetBytes(2, &date, sizeof date));
        EXPECT_EQ(date, kNew[i].dateBytes);
        EXPECT_EQ(table.GetMoney(3), kNew[i].sum);
        EXPECT_EQ(table.GetBool(4), kOld[i].on != 0);
    }
    ASSERT_TRUE(table.Go(0));
    EXPECT_EQ(table.GetDate(2).GetValue(), wxLongLong(43200000)); // 1970-01-01 12:00 UTC
    table.Close();
    // The reserved field travels; the descriptors carry the running offsets of the new sizes.
    const Bytes bytes = ReadFile(path);
    // Start of the fourth descriptor, SUM. Its reserved field was written as 3 + 5 = 8, and its
    // offset, 140, still fits in the single byte checked.
    const size_t sum = 18 + 3 * 36;
    EXPECT_EQ(bytes[sum + 2], 8);
    EXPECT_EQ(bytes[sum + 8], 4 + 128 + 8);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u); // the table and its kept original, no temporary file
}

// Version c has its own test below, with real offsets in its descriptors.
INSTANTIATE_TEST_SUITE_P(Versions, DSTableUpgrade, testing::Values('a', 'b'));

TEST(DSTableUpgradeB, SmallFileBecomesExactBytes)
{
    TempDir dir;
    const std::string path = dir.File("b.table");
    Writer old = tablebytes::Header('b', 3, 1);
    tablebytes::Descriptor(old, FT_TEXT, 2, 77, "T", 3);
    tablebytes::Descriptor(old, FT_DATE, 8, 77, "D");
    tablebytes::Descriptor(old, FT_MONEY, 8, 77, "M");
    // The text fills both bytes with no terminator; converted, it is three bytes, zero-padded to
    // the new width of 8.
    old.Text("A\xC6", 2).F64(25570.0).F64(1.5);
    ASSERT_TRUE(tablebytes::WriteFile(path, old.Get()));
    TDSTable table;
    ASSERT_TRUE(table.Open(path));
    table.Close();
    Writer expected = tablebytes::Header('d', 3, 1);
    // The stale offsets of 77 are replaced by running ones, 0, 8 and 16, while the reserved 3 is
    // kept.
    tablebytes::Descriptor(expected, FT_TEXT, 8, 0, "T", 3);
    tablebytes::Descriptor(expected, FT_DATE, 8, 8, "D");
    tablebytes::Descriptor(expected, FT_MONEY, 8, 16, "M");
    expected.Text("A\xD0\x96", 8).I64(86400).I64(150);
    EXPECT_EQ(ReadFile(path), expected.Get());
}

TEST(DSTableUpgradeC, MoneyAtTheDescriptorOffsetsRoundsHalfUp)
{
    const double amounts[] = {12.34, 0.004, 0.005, -0.005, 1e-4, -12.34, 0.0, 1234567.89};
    const int64_t hundredths[] = {1234, 0, 1, -1, 0, -1234, 0, 123456789};
    const int n = int(sizeof amounts / sizeof amounts[0]);
    TempDir dir;
    const std::string path = dir.File("c.table");
    Writer w = tablebytes::Header('c', 3, n);
    tablebytes::Descriptor(w, FT_MONEY, 8, 0, "SUM");
    tablebytes::Descriptor(w, FT_TEXT, 4, 8, "T");
    tablebytes::Descriptor(w, FT_DOUBLE, 8, 12, "RATE");
    // RATE repeats the amount of SUM, which shows that conversion depends on the column type and
    // not on the value.
    for (int i = 0; i < n; ++i)
        w.F64(amounts[i]).Text("ab", 4).F64(amounts[i]);
    ASSERT_TRUE(tablebytes::WriteFile(path, w.Get()));
    TDSTable table;
    ASSERT_TRUE(table.Open(path));
    ASSERT_TRUE(table.First());
    for (int i = 0; i < n; ++i, table.Next())
    {
        EXPECT_EQ(table.GetMoney(0), hundredths[i]) << amounts[i];
        EXPECT_EQ(table.GetDouble(2), amounts[i]); // other doubles are not touched
        EXPECT_EQ(table.GetAsString(1), "ab");
    }
}

} // namespace
