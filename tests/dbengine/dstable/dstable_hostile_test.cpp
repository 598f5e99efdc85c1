// Damaged and hostile table files: each fails to open, leaves the table closed and the file unchanged.
#include "dbengine/dstable/dstable.h"
#include "tests/support/table_bytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using tablebytes::Bytes;
using tablebytes::Writer;

namespace
{

// A version d-like file (any version letter) with one column and its records of zeros.
Bytes OneColumn(char version, int16_t type, int32_t size, int32_t declaredRecords, int32_t storedBytes)
{
    // The record count and the stored bytes are passed apart, so the header can promise more than
    // the file holds: 3 records of 4 bytes need 12, and 8 stored bytes fall short.
    Writer w = tablebytes::Header(version, 1, declaredRecords);
    tablebytes::Descriptor(w, type, size, 0, "X");
    w.Zeros(size_t(storedBytes));
    return w.Get();
}

// The length must lie below the size of bytes, since resize would pad a shorter array with zeros
// instead of cutting it.
Bytes Truncated(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

// Works on its own copy, so one valid file can serve many cases. The copy overwrites and never
// grows the array: at plus the size of with must stay within bytes.
Bytes Patched(Bytes bytes, size_t at, const Bytes& with)
{
    std::copy(with.begin(), with.end(), bytes.begin() + long(at));
    return bytes;
}

Bytes Le32(int32_t v)
{
    return Writer().I32(v).Get();
}

// A version c file whose money column sits at offset moneyAt and holds amount.
Bytes VersionC(int32_t moneyAt, double amount)
{
    // A record takes 4 + 8 = 12 bytes, so only moneyAt 4 fits behind the UID. At 8 the money would
    // end at byte 16, and INT32_MAX - 4 plus the 8 bytes no longer fits an int32.
    Writer w = tablebytes::Header('c', 2, 1);
    tablebytes::Descriptor(w, FT_INT, 4, 0, "UID");
    tablebytes::Descriptor(w, FT_MONEY, 8, moneyAt, "SUM");
    w.I32(1).F64(amount);
    return w.Get();
}

// A version a file with one column of the given int16 size and one record of size bytes.
Bytes VersionA(int16_t type, int16_t size, int32_t records, size_t storedBytes)
{
    Writer w = tablebytes::HeaderA(1, records);
    tablebytes::DescriptorA(w, type, size, "X");
    w.Zeros(storedBytes);
    return w.Get();
}

// One-byte columns keep the record short, 32768 bytes for 32768 columns and far below the 1 << 20
// cap, so the column count alone decides whether the file opens.
Bytes ManyColumns(int32_t count)
{
    Writer w = tablebytes::Header('d', count, 0);
    for (int32_t i = 0; i < count; ++i)
        tablebytes::Descriptor(w, FT_BOOL, 1, 0, "B");
    return w.Get();
}

// The two sizes add up to 2^31, one more than an int32 holds, so a sum kept in 32 bits would turn
// negative and slip under an upper limit.
Bytes TwoHugeColumns()
{
    Writer w = tablebytes::Header('d', 2, 0);
    tablebytes::Descriptor(w, FT_BYTES, 1 << 30, 0, "A");
    tablebytes::Descriptor(w, FT_BYTES, 1 << 30, 0, "B");
    return w.Get();
}

struct Hostile
{
    const char* name;
    Bytes bytes;
};

std::vector<Hostile> HostileFiles()
{
    // The base of the patched and cut cases: an 18-byte header, a 36-byte descriptor and two
    // 4-byte records, 62 bytes. LimitsThemselvesOpen opens the same bytes, so a refusal here comes
    // from the damage.
    const Bytes valid = OneColumn('d', FT_INT, 4, 2, 8);
    const double inf = std::numeric_limits<double>::infinity();
    // The patches rely on the header's layout: the magic fills the first 8 bytes, the NUL behind
    // the version letter is byte 9, F starts at 10, N at 14 and the descriptors at 18. With F
    // patched to 2 the descriptors would need 90 bytes of the 62. Without columns a record takes
    // no bytes, so no file length can contradict N, and those counts have to be refused for
    // themselves.
    return {
        {"empty file", {}},
        {"seven bytes", Bytes(valid.begin(), valid.begin() + 7)},
        {"header cut", Truncated(valid, 14)},
        {"descriptor cut", Truncated(valid, 18 + 20)},
        {"wrong magic", Patched(valid, 6, {'F'})},
        {"version e", OneColumn('e', FT_INT, 4, 2, 8)},
        {"version without NUL", Patched(valid, 9, {'x'})},
        {"negative F", Patched(valid, 10, Le32(-1))},
        {"huge F", Patched(valid, 10, Le32(INT32_MAX))},
        {"F past the end", Patched(valid, 10, Le32(2))},
        {"F beyond int16 indexes", ManyColumns(32768)},
        {"negative N", Patched(valid, 14, Le32(-1))},
        {"records without columns", tablebytes::Header('d', 0, INT32_MAX).Get()},
        {"version a records without columns", tablebytes::HeaderA(0, INT32_MAX).Get()},
        {"version b records without columns", tablebytes::Header('b', 0, 5).Get()},
        {"N past the end", OneColumn('d', FT_INT, 4, 3, 8)},
        {"huge N", OneColumn('d', FT_INT, 4, INT32_MAX, 8)},
        {"size -4", OneColumn('d', FT_BYTES, -4, 0, 0)},
        {"size 0", OneColumn('d', FT_BYTES, 0, 1, 0)},
        {"size 2^31-1", OneColumn('d', FT_BYTES, INT32_MAX, 0, 0)},
        {"size over the record cap", OneColumn('d', FT_BYTES, (1 << 20) + 1, 0, 0)},
        {"record length summed past the cap", TwoHugeColumns()},
        {"1-byte INT", OneColumn('d', FT_INT, 1, 1, 1)},
        {"4-byte DOUBLE", OneColumn('d', FT_DOUBLE, 4, 1, 4)},
        {"4-byte DATE", OneColumn('d', FT_DATE, 4, 1, 4)},
        {"16-byte MONEY", OneColumn('d', FT_MONEY, 16, 1, 16)},
        {"2-byte BOOL", OneColumn('d', FT_BOOL, 2, 1, 2)},
        {"6-byte TEXT", OneColumn('d', FT_TEXT, 6, 1, 6)},
        {"unknown type 7", OneColumn('d', 7, 4, 1, 4)},
        {"unknown type -1", OneColumn('d', -1, 8, 1, 8)},
        {"version b unknown type 9", OneColumn('b', 9, 4, 1, 4)},
        {"version c unknown type 200", OneColumn('c', 200, 8, 1, 8)},
        {"version a unknown type 7", VersionA(7, 4, 1, 4)},
        {"version b N past the end", OneColumn('b', FT_TEXT, 6, 2, 6)},
        {"version b size 0", OneColumn('b', FT_TEXT, 0, 0, 0)},
        {"version b negative size", OneColumn('b', FT_INT, -4, 0, 0)},
        {"version c 6-byte TEXT", OneColumn('c', FT_TEXT, 6, 1, 6)},
        {"version c money offset past the record", VersionC(8, 1.0)},
        {"version c negative money offset", VersionC(-4, 1.0)},
        {"version c money offset far out", VersionC(INT32_MAX - 4, 1.0)},
        {"version c NaN money", VersionC(4, std::numeric_limits<double>::quiet_NaN())},
        {"version c infinite money", VersionC(4, -inf)},
        {"version c money too large", VersionC(4, 1e300)},
        {"version a shorter than its header", Truncated(VersionA(FT_INT, 4, 0, 0), 200)},
        {"version a negative size", VersionA(FT_TEXT, -4, 0, 0)},
        {"version a N past the end", VersionA(FT_TEXT, 10, 2, 10)},
        {"version a 2-byte INT", VersionA(FT_INT, 2, 1, 2)},
    };
}

TEST(DSTableHostile, EachFailsCleanly)
{
    TempDir dir;
    const std::string path = dir.File("h.table");
    for (const Hostile& h : HostileFiles())
    {
        SCOPED_TRACE(h.name);
        // An assertion, because after a failed write the checks below would judge the previous
        // case's file.
        ASSERT_TRUE(tablebytes::WriteFile(path, h.bytes));
        // A new table for each file, so nothing left by one failed open can influence the next.
        TDSTable table;
        EXPECT_FALSE(table.Open(path));
        EXPECT_FALSE(table.IsOpened());
        EXPECT_EQ(table.GetFieldCount(), -1);
        EXPECT_FALSE(table.First());
        // Compares the whole content, which catches a repair or truncation that Open might have
        // made before it gave up.
        EXPECT_EQ(tablebytes::ReadFile(path), h.bytes);
        // The directory holds only h.table, so a count above 1 means that a failed open left
        // another file beside it.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1u);
    }
}

TEST(DSTableHostile, ShortFilesAreNoTableFiles)
{
    TempDir dir;
    const std::string path = dir.File("s.table");
    const Bytes magic = tablebytes::Header('d', 0, 0).Get();
    // One byte short of the magic; the next write completes it, and those 8 bytes are enough for
    // IsTableFile although no F or N follows.
    ASSERT_TRUE(tablebytes::WriteFile(path, Bytes(magic.begin(), magic.begin() + 7)));
    TDSTable table;
    EXPECT_FALSE(table.IsTableFile(path));
    ASSERT_TRUE(tablebytes::WriteFile(path, Bytes(magic.begin(), magic.begin() + 8)));
    EXPECT_TRUE(table.IsTableFile(path));
    EXPECT_FALSE(table.Open()); // the magic alone is no table
}

// The limits themselves still open.
TEST(DSTableHostile, LimitsThemselvesOpen)
{
    TempDir dir;
    const std::string path = dir.File("l.table");
    // Counterparts of refused files: one byte more than 1 << 20, a third declared record or a
    // 32768th column fails above. Negative zero is a finite amount and passes where NaN and
    // infinity do not.
    const std::vector<Bytes> files = {
        OneColumn('d', FT_BYTES, 1 << 20, 0, 0), // a record of exactly the cap
        OneColumn('d', FT_INT, 4, 2, 8),         // two records, the file ending behind them
        ManyColumns(32767),
        VersionC(4, -0.0),
    };
    for (const Bytes& bytes : files)
    {
        ASSERT_TRUE(tablebytes::WriteFile(path, bytes));
        TDSTable table;
        // These files carry no names, so the size tells which one failed: 54, 62, 1179630 or 102
        // bytes, in list order.
        EXPECT_TRUE(table.Open(path)) << bytes.size();
    }
}

} // namespace
