// Adding and dropping columns: layout of the rewritten file, values kept, and failures that leave the
// file as it was.
#include "dbengine/dstable/dstable.h"
#include "tests/support/table_bytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

using tablebytes::Bytes;
using tablebytes::ReadFile;

namespace
{

// Runs a table through column changes and checks it both through the engine and as raw bytes on
// disk. A shared fixture builds a small table with known values in each record, and the tests then
// add or drop columns, close the table and compare the file's size or bytes with figures worked
// out by hand. The layout behind those figures is an 18-byte header, 36 bytes per column
// descriptor, then the records back to back. Tests close the table before reading its bytes and
// open it again before the next change.
size_t FilesIn(const std::string& folder)
{
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        n += entry.is_regular_file() ? 1 : 0;
    return n;
}

// Three records over four columns of different types.
class DSTableColumns : public testing::Test
{
protected:
    // The columns are added while the table is still empty, so these rewrites carry no records and
    // leave no kept original for the later file counts to trip over. A record is 45 bytes: UID at
    // 0, NAME at 4 (8 characters of 4 bytes), SUM at 36 and ON at 44.
    void SetUp() override
    {
        path = dir.File("c.table");
        ASSERT_TRUE(table.Create(path));
        ASSERT_TRUE(table.Open());
        ASSERT_TRUE(table.AddField("UID", FT_INT));
        ASSERT_TRUE(table.AddField("NAME", FT_TEXT, 8));
        ASSERT_TRUE(table.AddField("SUM", FT_MONEY));
        ASSERT_TRUE(table.AddField("ON", FT_BOOL));
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(table.Append());
            table.SetInt(0, 100 + i);
            table.SetString(1, wxString::Format("name%d", i));
            // Gives -1, -1001 and -2001: negative, distinct and never zero, so a value read from a
            // wrong offset does not pass for the right one.
            table.SetMoney(2, -1000 * i - 1);
            table.SetBool(3, i % 2 == 1);
            ASSERT_TRUE(table.Update());
        }
    }

    // Each column's text form in every record, by column name.
    std::vector<std::string> Column(const wxString& name)
    {
        std::vector<std::string> values;
        const int index = table.FindField(name);
        // A column that is not there gives an empty list, not a failure. The walk moves the
        // table's current record, so a test must position it again before reading single values.
        if (index < 0 || !table.First())
            return values;
        do
            values.push_back(table.GetAsString(short(index)).ToStdString());
        while (table.Next());
        return values;
    }

    TempDir dir;
    std::string path;
    TDSTable table;
};

TEST_F(DSTableColumns, AddedColumnIsLastAndZeroInOldRecords)
{
    const std::vector<std::string> names = Column("NAME");
    ASSERT_TRUE(table.AddField("NOTE", FT_TEXT, 48));
    EXPECT_TRUE(table.IsOpened());
    // Column() left the table on its last record; index 0 shows that the rewrite puts it back on
    // the first.
    EXPECT_EQ(table.GetRecordIndex(), 0);
    EXPECT_EQ(table.FindField("NOTE"), 4);
    EXPECT_EQ(Column("NAME"), names);
    EXPECT_EQ(Column("NOTE"), std::vector<std::string>(3, ""));
    ASSERT_TRUE(table.AddField("WHEN", FT_DATE));
    ASSERT_TRUE(table.Last());
    ASSERT_TRUE(table.GetDate(5).IsValid()); // zero seconds: a date, not "none"
    EXPECT_EQ(table.GetDate(5).GetValue(), 0);
    // Record length 4 + 32 + 8 + 1, then + 192 for the text and 8 for the date.
    table.Close();
    EXPECT_EQ(ReadFile(path).size(), 18u + 6 * 36 + 3 * (45 + 192 + 8));
}

// The size argument counts only for text, at 4 bytes a character (48 gives 192), and for raw
// bytes, taken as it is. The other types keep their fixed width whatever is passed, so FT_INT with
// 64 still takes 4 bytes.
TEST_F(DSTableColumns, SizesByType)
{
    struct Case
    {
        int type, size, bytes;
    } cases[] = {
        {FT_INT, 64, 4},  {FT_DOUBLE, 64, 8},       {FT_DATE, 1, 8},    {FT_MONEY, 0, 8},
        {FT_BOOL, 64, 1}, {FT_BYTES, 10240, 10240}, {FT_TEXT, 48, 192},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        table.Close();
        const size_t before = ReadFile(path).size();
        ASSERT_TRUE(table.Open(path));
        // The columns pile up in one table, so each needs a name of its own: a name already
        // present is refused.
        ASSERT_TRUE(table.AddField(wxString::Format("X%d", n++), c.type, c.size));
        table.Close();
        // One more descriptor and the column's width in each of the three records: for FT_INT, 36
        // + 3 * 4 = 48 bytes more.
        EXPECT_EQ(ReadFile(path).size(), before + 36 + 3 * size_t(c.bytes)) << c.type;
        ASSERT_TRUE(table.Open(path));
    }
}

TEST_F(DSTableColumns, AddToEmptyTableWritesOnlyTheDescriptors)
{
    TDSTable empty;
    const std::string emptyPath = dir.File("e.table");
    ASSERT_TRUE(empty.Create(emptyPath));
    ASSERT_TRUE(empty.Open());
    ASSERT_TRUE(empty.AddField("UID", FT_INT));
    ASSERT_TRUE(empty.AddField("NAME", FT_TEXT, 2));
    empty.Close();
    tablebytes::Writer expected = tablebytes::Header('d', 2, 0);
    tablebytes::Descriptor(expected, FT_INT, 4, 0, "UID");
    tablebytes::Descriptor(expected, FT_TEXT, 8, 0, "NAME"); // a new column's offset is written 0
    EXPECT_EQ(ReadFile(emptyPath), expected.Get());
}

TEST_F(DSTableColumns, RefusedAdditionsLeaveTheFileUntouched)
{
    table.Close();
    const Bytes before = ReadFile(path);
    ASSERT_TRUE(table.Open(path));
    EXPECT_FALSE(table.AddField("UID", FT_INT)); // exists
    EXPECT_FALSE(table.AddField("X", 7));        // unknown type
    EXPECT_FALSE(table.AddField("X", FT_TEXT, 0));
    EXPECT_FALSE(table.AddField("X", FT_BYTES, -4));
    // At 4 bytes a character this is 2^31 bytes, one more than a signed 32-bit length can hold.
    EXPECT_FALSE(table.AddField("X", FT_TEXT, 1 << 29));     // record too long
    EXPECT_FALSE(table.AddField(wxString('N', 25), FT_INT)); // name longer than 24 bytes
    // A refused argument leaves the table open, unlike a rewrite that fails midway, which closes
    // it.
    EXPECT_TRUE(table.IsOpened());
    table.Close();
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(DSTableColumns, NameOfTwentyFourBytesHasNoTerminator)
{
    const wxString name('N', 24);
    ASSERT_TRUE(table.AddField(name, FT_INT));
    table.Close();
    const Bytes bytes = ReadFile(path);
    // The fifth descriptor starts at 18 + 4 * 36 = 162, and its name follows three 4-byte numbers,
    // filling bytes 174 to 197.
    EXPECT_EQ(std::string(bytes.begin() + 18 + 4 * 36 + 12, bytes.begin() + 18 + 5 * 36),
              std::string(24, 'N'));
    ASSERT_TRUE(table.Open(path));
    EXPECT_EQ(table.GetFieldName(4), name);
    EXPECT_EQ(table.FindField(name), 4);
}

TEST_F(DSTableColumns, DropKeepsEveryOtherValue)
{
    const std::vector<wxString> names = {"UID", "NAME", "SUM", "ON"};
    std::vector<std::vector<std::string>> values;
    for (const wxString& name : names)
        values.push_back(Column(name));
    table.Close();
    const Bytes original = ReadFile(path);
    for (size_t k = 0; k < names.size(); ++k)
    {
        SCOPED_TRACE(names[k].ToStdString());
        // Each drop starts from the same four columns; the file is replaced only while the table
        // is closed.
        tablebytes::WriteFile(path, original);
        ASSERT_TRUE(table.Open(path));
        ASSERT_TRUE(table.DeleteField(short(k)));
        EXPECT_EQ(table.GetFieldCount(), 3);
        EXPECT_EQ(table.GetRecordCount(), 3);
        EXPECT_FALSE(table.HasField(names[k]));
        for (size_t j = 0; j < names.size(); ++j)
        {
            if (j != k)
            {
                EXPECT_EQ(Column(names[j]), values[j]) << names[j];
            }
        }
        table.Close();
    }
    ASSERT_TRUE(table.Open(path));
    EXPECT_FALSE(table.DeleteField("ABSENT"));
    // The last pass dropped ON, so three columns remain and index 3 is the first one past the end.
    EXPECT_FALSE(table.DeleteField(short(3)));
    EXPECT_FALSE(table.DeleteField(short(-1)));
}

TEST_F(DSTableColumns, DropWritesKeptOffsetsUnchanged)
{
    ASSERT_TRUE(table.DeleteField("NAME"));
    table.Close();
    const Bytes bytes = ReadFile(path);
    // Descriptor of SUM, now second: its offset field still says 36, as held before the drop.
    const size_t sum = 18 + 36 + 8;
    EXPECT_EQ(bytes[sum], 36);
    ASSERT_TRUE(table.Open(path));
    table.Last();
    // Record 2 holds -1000 * 2 - 1. The record is now only 13 bytes long, so following the stored
    // offset 36 would read outside it.
    EXPECT_EQ(table.GetMoney(1), -2001); // read at the recomputed offset 4
}

TEST_F(DSTableColumns, FailedRewriteLeavesTheFileByteIdentical)
{
    // A name so long that the temporary file's name beside it cannot exist.
    const std::string longPath = dir.File(std::string(250, 'L'));
    table.Close();
    std::filesystem::copy_file(path, longPath);
    const Bytes before = ReadFile(longPath);
    TDSTable t;
    ASSERT_TRUE(t.Open(longPath));
    EXPECT_FALSE(t.AddField("NEW", FT_INT));
    // The failed rewrite closes the table, so it has to be opened again before the drop is tried.
    EXPECT_FALSE(t.IsOpened());
    EXPECT_EQ(ReadFile(longPath), before);
    ASSERT_TRUE(t.Open(longPath));
    EXPECT_FALSE(t.DeleteField("UID"));
    EXPECT_FALSE(t.IsOpened());
    EXPECT_EQ(ReadFile(longPath), before);
    // The two are the fixture's table and its long-named copy.
    EXPECT_EQ(FilesIn(dir.Path()), 2u); // no temporary file left behind
}

TEST_F(DSTableColumns, RewriteKeepsThePrivateModeAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(table.AddField("MORE", FT_INT));
    table.Close();
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Beside the table only its original, kept because the table holds records.
    EXPECT_EQ(FilesIn(dir.Path()), 2u);
    EXPECT_EQ(stat((path + ".before-columns").c_str(), &st), 0);
}

} // namespace
