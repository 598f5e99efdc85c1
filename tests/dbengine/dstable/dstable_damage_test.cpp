// Damaged headers, kept originals and paths that are not plain files: a table file is either opened with
// every record it holds, refused byte-identical, or rewritten only with its original kept beside it.
#include "dbengine/dstable/dstable.h"
#include "tests/support/table_bytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cmath>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using tablebytes::Bytes;
using tablebytes::ReadFile;
using tablebytes::WriteFile;

namespace
{
const size_t kVersionAt = 8, kFieldsAt = 10, kRecordsAt = 14;

void PutI32(Bytes& bytes, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = (unsigned char)(uint32_t(v) >> (8 * i));
}

struct Row
{
    int32_t uid;
    int64_t sum;
    std::string name;
};

class TableDamageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.File("money.table");
        TDSTable table;
        ASSERT_TRUE(table.Create(path));
        ASSERT_TRUE(table.Open());
        ASSERT_TRUE(table.AddField("UID", FT_INT));
        ASSERT_TRUE(table.AddField("SUM", FT_MONEY));
        ASSERT_TRUE(table.AddField("DAY", FT_DATE));
        ASSERT_TRUE(table.AddField("NAME", FT_TEXT, 4));
        for (const Row& row : rows)
        {
            ASSERT_TRUE(table.Append());
            table.SetInt(0, row.uid);
            table.SetMoney(1, row.sum);
            table.SetDate(2, wxDateTime(1, wxDateTime::Mar, 2024));
            table.SetString(3, wxString::FromUTF8(row.name.c_str()));
            ASSERT_TRUE(table.Update());
        }
        table.Close();
        TDSTable::TakeKeptOriginals();
        original = ReadFile(path);
        recordLength = 4 + 8 + 8 + 16;
        ASSERT_EQ(original.size(), 18 + 36 * 4 + rows.size() * recordLength);
    }

    std::vector<Row> Read(TDSTable& table) const
    {
        std::vector<Row> read;
        for (bool more = table.First() && table.GetRecordCount() > 0; more; more = table.Next())
            read.push_back(
                {table.GetInt(0), table.GetMoney(1), std::string(table.GetAsString(3).utf8_str())});
        return read;
    }

    TempDir dir;
    std::string path;
    Bytes original;
    size_t recordLength = 0;
    const std::vector<Row> rows = {{1, 12345, "one"}, {2, -500, "два"}, {3, 7, "tri"}};
};

bool operator==(const Row& a, const Row& b)
{
    return a.uid == b.uid && a.sum == b.sum && a.name == b.name;
}
} // namespace

// Every change of the header that does not add up to the file's length is refused, naming nothing
// rewritten; the states a cut-short add or delete leaves open with every whole record.
TEST_F(TableDamageTest, HeadersThatDoNotFitTheFileAreRefusedUntouched)
{
    struct Case
    {
        const char* what;
        std::function<void(Bytes&)> damage;
        bool opens;
    };
    const size_t L = recordLength;
    const Case cases[] = {
        {"version d read as c", [](Bytes& b) { b[kVersionAt] = 'c'; }, false},
        {"version d read as b", [](Bytes& b) { b[kVersionAt] = 'b'; }, false},
        {"one column less", [](Bytes& b) { PutI32(b, kFieldsAt, 3); }, false},
        {"one column more", [](Bytes& b) { PutI32(b, kFieldsAt, 5); }, false},
        {"two records less", [](Bytes& b) { PutI32(b, kRecordsAt, 1); }, false},
        {"one record more", [](Bytes& b) { PutI32(b, kRecordsAt, 4); }, false},
        {"a byte behind the records", [](Bytes& b) { b.push_back(0); }, false},
        {"the last byte cut off", [](Bytes& b) { b.pop_back(); }, false},
        {"half a record behind", [L](Bytes& b) { b.resize(b.size() + L / 2, 0); }, false},
        // What the engine itself leaves: the count one behind a record written whole, a zeroed record of an
        // add whose write never came, and the moved record of a delete cut short before the file was cut.
        {"one record less", [](Bytes& b) { PutI32(b, kRecordsAt, 2); }, true},
        {"a zeroed record behind", [L](Bytes& b) { b.resize(b.size() + L, 0); }, true},
        {"a copy of a record behind",
         [L](Bytes& b) { b.insert(b.end(), b.end() - long(2 * L), b.end() - long(L)); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes damaged = original;
        c.damage(damaged);
        ASSERT_TRUE(WriteFile(path, damaged));
        TDSTable table;
        EXPECT_EQ(table.Open(path), c.opens);
        if (c.opens)
        {
            EXPECT_EQ(Read(table), rows);
            table.Close();
            EXPECT_EQ(ReadFile(path), original); // counted again, or the extra record cut off
        }
        else
        {
            EXPECT_FALSE(table.IsOpened());
            EXPECT_EQ(ReadFile(path), damaged);
        }
        EXPECT_TRUE(TDSTable::TakeKeptOriginals().IsEmpty());
    }
}

// Deleting shortens the file to its records, so that the exact length check holds after any delete.
TEST_F(TableDamageTest, DeletesAndZapLeaveTheFileExactlyAsLongAsItsRecords)
{
    TDSTable table;
    ASSERT_TRUE(table.Open(path));
    ASSERT_TRUE(table.Go(0));
    ASSERT_TRUE(table.Delete()); // the last record moves into the hole
    EXPECT_EQ(ReadFile(path).size(), original.size() - recordLength);
    ASSERT_TRUE(table.Last());
    ASSERT_TRUE(table.Delete());
    EXPECT_EQ(ReadFile(path).size(), original.size() - 2 * recordLength);
    table.Close();
    ASSERT_TRUE(table.Open(path));
    EXPECT_EQ(Read(table), std::vector<Row>{rows[2]});
    ASSERT_TRUE(table.Zap());
    table.Close();
    EXPECT_EQ(ReadFile(path).size(), 18 + 36 * 4u);
    EXPECT_TRUE(table.Open(path));
}

// An old version is upgraded only when every amount and date reads as a real number, and the old file is
// kept beside the table (named in the list the program shows) before the new one replaces it.
TEST_F(TableDamageTest, UpgradesKeepTheOriginalAndRefuseValuesThatAreNoNumbers)
{
    struct Case
    {
        const char* what;
        double amount;
        bool upgrades;
    };
    const Case cases[] = {{"a plain amount", 12.34, true},
                          {"zero", 0.0, true},
                          {"an integer's bytes read as a double", 6.1e-321, false},
                          {"not a number", std::nan(""), false},
                          {"infinite", INFINITY, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tablebytes::Writer w = tablebytes::Header('c', 2, 1);
        tablebytes::Descriptor(w, FT_INT, 4, 0, "UID");
        tablebytes::Descriptor(w, FT_MONEY, 8, 4, "SUM");
        w.I32(1).F64(c.amount);
        const std::string file = dir.File(std::string("c") + std::to_string(&c - cases) + ".table");
        ASSERT_TRUE(WriteFile(file, w.Get()));
        TDSTable table;
        EXPECT_EQ(table.Open(file), c.upgrades);
        const wxArrayString kept = TDSTable::TakeKeptOriginals();
        if (!c.upgrades)
        {
            EXPECT_EQ(ReadFile(file), w.Get());
            EXPECT_TRUE(kept.IsEmpty());
            EXPECT_FALSE(wxFileExists(wxString::FromUTF8((file + ".before-upgrade").c_str())));
            continue;
        }
        EXPECT_EQ(table.GetMoney(1), int64_t(std::llround(c.amount * 100)));
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0], wxString::FromUTF8((file + ".before-upgrade").c_str()));
        EXPECT_EQ(ReadFile(file + ".before-upgrade"), w.Get());
    }
}

// A column change rewrites a table that holds records only with the original kept; an empty table has
// nothing to keep.
TEST_F(TableDamageTest, AColumnChangeKeepsTheOriginalOfATableWithRecords)
{
    TDSTable table;
    ASSERT_TRUE(table.Open(path));
    ASSERT_TRUE(table.AddField("MORE", FT_INT));
    ASSERT_TRUE(table.DeleteField("MORE")); // the first original is the one kept
    table.Close();
    const wxArrayString kept = TDSTable::TakeKeptOriginals();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], wxString::FromUTF8((path + ".before-columns").c_str()));
    EXPECT_EQ(ReadFile(path + ".before-columns"), original);

    const std::string empty = dir.File("empty.table");
    ASSERT_TRUE(table.Create(empty));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.AddField("UID", FT_INT));
    table.Close();
    EXPECT_TRUE(TDSTable::TakeKeptOriginals().IsEmpty());
}

// A table path that is a symbolic link (dangling or not), a folder or a pipe is neither followed nor
// replaced: Create and Open refuse it, and nothing is made outside the folder.
TEST_F(TableDamageTest, PathsThatAreNoPlainFilesAreRefused)
{
    const std::string outside = dir.File("outside.table");
    struct Case
    {
        const char* what;
        std::function<bool(const std::string&)> make;
    };
    const Case cases[] = {
        {"a dangling link", [&](const std::string& p) { return symlink(outside.c_str(), p.c_str()) == 0; }},
        {"a link to a table", [&](const std::string& p) { return symlink(path.c_str(), p.c_str()) == 0; }},
        {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }},
        {"a pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string at = dir.File("odd" + std::to_string(n++) + ".table");
        ASSERT_TRUE(c.make(at));
        TDSTable table;
        EXPECT_FALSE(table.Open(at));
        EXPECT_FALSE(table.Create(at));
        EXPECT_FALSE(table.IsOpened());
        struct stat st;
        EXPECT_NE(lstat(outside.c_str(), &st), 0);
    }
    EXPECT_EQ(ReadFile(path), original);
}
