// The table engine: new files, values through a fresh object, navigation, delete rules and Locate.
#include "dbengine/dstable/dstable.h"
#include "tests/support/table_bytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

using tablebytes::Bytes;
using tablebytes::ReadFile;

namespace
{

// Turns UTF-8 bytes into the wxString the text calls take, so cases can be written and counted in
// bytes. Input that is not valid UTF-8 comes out empty, so a mistyped expected text would compare
// as an empty one.
wxString W(const std::string& utf8)
{
    return wxString::FromUTF8(utf8.c_str());
}

// The count is of pieces, not bytes: a two-byte letter repeated 96 times gives 192 bytes. Zero or
// a negative count gives an empty text.
std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The constructor reads the fields as local time; MakeFromTimezone then takes them as UTC. Without
// it the instants, and with them the edges of the date range, would shift with the time zone of
// the machine.
wxDateTime Utc(int year, wxDateTime::Month month, int day, int h, int m, int s)
{
    return wxDateTime(day, month, year, h, m, s).MakeFromTimezone(wxDateTime::UTC);
}

// A table of one column per type, made through the engine.
class DSTableTest : public testing::Test
{
protected:
    // The order of the AddField calls fixes the column numbers used throughout: 0 UID, 1 NAME, 2
    // RATE, 3 DATE, 4 SUM, 5 CODE, 6 ON. Index 7 serves as the first bad one, so an added column
    // also changes those checks and recordLength.
    void SetUp() override
    {
        path = dir.File("all.table");
        ASSERT_TRUE(table.Create(path));
        // Create leaves the table closed, and columns can be added only to an open one.
        ASSERT_TRUE(table.Open());
        ASSERT_TRUE(table.AddField("UID", FT_INT));
        ASSERT_TRUE(table.AddField("NAME", FT_TEXT, 48));
        ASSERT_TRUE(table.AddField("RATE", FT_DOUBLE));
        ASSERT_TRUE(table.AddField("DATE", FT_DATE));
        ASSERT_TRUE(table.AddField("SUM", FT_MONEY));
        ASSERT_TRUE(table.AddField("CODE", FT_BYTES, 3));
        ASSERT_TRUE(table.AddField("ON", FT_BOOL));
    }

    // Appends records whose UID is each of uids.
    void AppendUids(TDSTable& t, const std::vector<int>& uids)
    {
        for (int uid : uids)
        {
            // Append makes the new record current with every column zero, SetInt changes the
            // buffer, and Update writes it. A failed ASSERT returns from this helper only; the
            // calling test goes on with fewer records.
            ASSERT_TRUE(t.Append());
            ASSERT_TRUE(t.SetInt(0, uid));
            ASSERT_TRUE(t.Update());
        }
    }

    // Gives the UIDs in file order. It moves the current record and, unless the table is empty,
    // leaves it on the last one.
    std::vector<int> Uids(TDSTable& t)
    {
        std::vector<int> uids;
        // The count is checked first because First() also succeeds on an empty table; the loop
        // would then report whatever the buffer holds as a record.
        if (t.GetRecordCount() > 0 && t.First())
            do
                uids.push_back(t.GetInt(0));
            while (t.Next());
        return uids;
    }

    // Declared before the table, so it is destroyed after it: members go in reverse order.
    TempDir dir;
    std::string path;
    TDSTable table;
    // A text column takes four bytes per character, so NAME is 48 * 4 = 192 and the record 224
    // bytes. The delete and zap tests compute file lengths from this, so it must follow any change
    // of the columns.
    const size_t recordLength = 4 + 192 + 8 + 8 + 8 + 3 + 1; // the columns of SetUp
};

TEST(DSTableFile, NewFileIsTheEmptyHeaderAndPrivate)
{
    TempDir dir;
    const std::string path = dir.File("new/sub/a.table");
    // With no mask to hide extra bits, the modes checked below are exactly those the engine asked
    // for.
    const mode_t old = umask(0); // the program runs with umask 0
    TDSTable table;
    const bool created = table.Create(path);
    // Restored ahead of the first ASSERT, which may leave the test; the mask belongs to the whole
    // process and would stay 0 for later tests.
    umask(old);
    ASSERT_TRUE(created);
    EXPECT_FALSE(table.IsOpened());
    const Bytes expected = tablebytes::Header('d', 0, 0).Get();
    EXPECT_EQ(ReadFile(path), expected);
    // Pins the helper's header as well: 18 bytes with no column descriptor behind them.
    EXPECT_EQ(expected.size(), 18u);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Neither folder existed, so Create made both, and each must be closed to group and others.
    ASSERT_EQ(stat(dir.File("new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(dir.File("new/sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(DSTableFile, LifecycleRules)
{
    TempDir dir;
    TDSTable table;
    EXPECT_FALSE(table.Create());     // no name
    EXPECT_FALSE(table.Open());       // no name
    EXPECT_FALSE(table.RemoveFile()); // no name
    EXPECT_FALSE(table.IsTableFile(dir.File("missing.table")));
    EXPECT_FALSE(table.Open());
    EXPECT_FALSE(table.IsOpened());
    // Closing a closed table succeeds, however often it is done.
    EXPECT_TRUE(table.Close());
    EXPECT_TRUE(table.Close());

    ASSERT_TRUE(table.Create(dir.File("t.table")));
    EXPECT_TRUE(table.IsTableFile());
    ASSERT_TRUE(table.Open());
    EXPECT_FALSE(table.Append()); // a record needs a column
    // While the table is open, a second Open, a new name, Create and RemoveFile are all refused,
    // so the name and the open file cannot drift apart.
    EXPECT_FALSE(table.Open());
    EXPECT_FALSE(table.SetFileName(dir.File("other.table")));
    EXPECT_TRUE(table.IsTableFile(dir.File("other.table"))); // open: true, name unchanged
    EXPECT_EQ(table.GetFileName(), dir.File("t.table"));
    EXPECT_FALSE(table.Create());
    EXPECT_FALSE(table.RemoveFile());
    EXPECT_EQ(TDSTable::GetVersion(), "3.2.0");
    EXPECT_TRUE(table.Close());
    // The name outlives Close, so the file can be removed without naming it again. The second
    // removal below fails because the file is gone.
    EXPECT_TRUE(table.RemoveFile());
    EXPECT_FALSE(table.IsTableFile());
    EXPECT_FALSE(table.RemoveFile());
}

TEST(DSTableFile, ClosedTableGivesNoValues)
{
    TDSTable table;
    // A recognisable fill: the failed GetBytes at the end must leave the destination as it was.
    unsigned char bytes[4] = {9, 9, 9, 9};
    EXPECT_FALSE(table.First());
    EXPECT_FALSE(table.Next());
    EXPECT_FALSE(table.Prev());
    EXPECT_FALSE(table.Last());
    EXPECT_FALSE(table.Go(0));
    EXPECT_FALSE(table.Locate(0, 0));
    EXPECT_FALSE(table.Append());
    EXPECT_FALSE(table.Update());
    EXPECT_FALSE(table.Delete());
    EXPECT_FALSE(table.Zap());
    EXPECT_FALSE(table.AddField("X", FT_INT));
    // The cast makes the argument a short; a bare 0 is also a null pointer constant and could
    // match a string parameter.
    EXPECT_FALSE(table.DeleteField(short(0)));
    EXPECT_EQ(table.FindField("X"), -1);
    // Counts, types and sizes answer -1 here, so a closed table can be told from an empty one,
    // whose count is 0.
    EXPECT_EQ(table.GetFieldCount(), -1);
    EXPECT_EQ(table.GetRecordCount(), -1);
    EXPECT_EQ(table.GetFieldType(0), -1);
    EXPECT_EQ(table.GetFieldSize(0), -1);
    EXPECT_TRUE(table.GetFieldName(0).empty());
    EXPECT_EQ(table.GetInt(0), 0);
    EXPECT_FALSE(table.SetInt(0, 1));
    EXPECT_FALSE(table.GetDate(0).IsValid());
    EXPECT_TRUE(table.GetAsString(0).empty());
    EXPECT_FALSE(table.GetBytes(0, bytes, sizeof bytes));
    EXPECT_EQ(bytes[0], 9);
}

TEST_F(DSTableTest, EmptyTableNavigation)
{
    EXPECT_EQ(table.GetRecordCount(), 0);
    // First() is the one move that succeeds without records, while Last() and Go(0) fail. A loop
    // that starts with First() must therefore check the count before it reads.
    EXPECT_TRUE(table.First());
    EXPECT_FALSE(table.Next());
    EXPECT_FALSE(table.Prev());
    EXPECT_FALSE(table.Last());
    EXPECT_FALSE(table.Go(0));
    EXPECT_FALSE(table.Update());
    EXPECT_FALSE(table.Delete());
    EXPECT_FALSE(table.Locate(0, 0));
    EXPECT_TRUE(table.IsOpened());
    // The index is 0 although no record 0 exists, so it does not show whether there is a current
    // record.
    EXPECT_EQ(table.GetRecordIndex(), 0);
}

TEST_F(DSTableTest, ColumnsAreDescribed)
{
    EXPECT_EQ(table.GetFieldCount(), 7);
    EXPECT_EQ(table.FindField("NAME"), 1);
    EXPECT_EQ(table.FindField("Name"), -1); // case-sensitive
    EXPECT_FALSE(table.HasField("name"));
    EXPECT_EQ(table.GetFieldName(6), "ON");
    EXPECT_EQ(table.GetFieldType(1), FT_TEXT);
    // The size of a text column is given in characters, 48 here, not in its 192 bytes; the other
    // sizes below are bytes.
    EXPECT_EQ(table.GetFieldSize(1), 48);
    EXPECT_EQ(table.GetFieldSize(0), 4);
    EXPECT_EQ(table.GetFieldSize(5), 3);
    EXPECT_EQ(table.GetFieldType(7), -1); // bad index
    // 18 + 7 * 36 bytes of header and descriptors; the record is 4 + 192 + 8 + 8 + 8 + 3 + 1 = 224 bytes.
    ASSERT_TRUE(table.Append());
    // The appended record was never updated, yet after Close the file holds its full length.
    table.Close();
    EXPECT_EQ(ReadFile(path).size(), 18u + 7 * 36 + 224);
}

TEST_F(DSTableTest, AppendedRecordIsZero)
{
    ASSERT_TRUE(table.Append());
    EXPECT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetInt(0), 0);
    EXPECT_TRUE(table.GetAsString(1).empty());
    EXPECT_EQ(table.GetDouble(2), 0.0);
    ASSERT_TRUE(table.GetDate(3).IsValid()); // 0 seconds is a date; only -1 is none
    EXPECT_EQ(table.GetDate(3).GetValue(), 0);
    EXPECT_EQ(table.GetMoney(4), 0);
    EXPECT_FALSE(table.GetBool(6));
}

// The header counts an appended record only once it is written (or at Close): a crash between Append
// and Update leaves no counted all-zero record.
TEST_F(DSTableTest, AppendedRecordIsCountedInTheFileAtItsUpdate)
{
    // Reads the count from the last four of the 18 header bytes. It goes through the path and not
    // the table, so it sees only what has been written out.
    auto countInFile = [&] { return tablebytes::GetI32(ReadFile(path), 14); };
    AppendUids(table, {7});
    EXPECT_EQ(countInFile(), 1);
    ASSERT_TRUE(table.Append());
    // The object counts the new record at once, the header does not: 2 here against 1 in the file.
    EXPECT_EQ(table.GetRecordCount(), 2);
    EXPECT_EQ(countInFile(), 1);
    ASSERT_TRUE(table.SetInt(0, 8));
    ASSERT_TRUE(table.Update());
    EXPECT_EQ(countInFile(), 2);

    ASSERT_TRUE(table.Append()); // never updated: Close still counts it, as Append promised
    EXPECT_EQ(countInFile(), 2);
    table.Close();
    EXPECT_EQ(countInFile(), 3);
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(Uids(table), (std::vector<int>{7, 8, 0}));
}

// Texts written and read back through a fresh object.
TEST_F(DSTableTest, TextsRoundTrip)
{
    const std::string cyr = "\xD0\xB6"; // a two-byte letter
    struct Case
    {
        std::string written, expected;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {Repeat("x", 192), Repeat("x", 192)},                  // fills the column, no terminator
        {Repeat("x", 200), Repeat("x", 192)},                  // cut at the column
        {Repeat(cyr, 96), Repeat(cyr, 96)},                    // 96 two-byte letters are 192 bytes
        {Repeat(cyr, 97), Repeat(cyr, 96)},                    // cut behind a whole letter
        {"a" + Repeat(cyr, 96), "a" + Repeat(cyr, 95)},        // a letter would straddle the end: dropped
        {Repeat("x", 190) + "\xE2\x82\xAC", Repeat("x", 190)}, // three-byte euro sign does not fit
        {Repeat("x", 188) + "\xF0\x9F\x98\x80", Repeat("x", 188) + "\xF0\x9F\x98\x80"}, // four bytes fit
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(table.Append());
        ASSERT_TRUE(table.SetString(1, W(c.written)));
        ASSERT_TRUE(table.Update());
    }
    table.Close();
    // Values can come only from the file here, not from a buffer the first object still holds.
    TDSTable fresh;
    ASSERT_TRUE(fresh.Open(path));
    ASSERT_TRUE(fresh.First());
    for (const Case& c : cases)
    {
        EXPECT_EQ(fresh.GetAsString(1), W(c.expected)) << c.written;
        // Records lie in the order they were appended, so one step per case keeps the two in line.
        // The step after the last case fails, and its result is not needed.
        fresh.Next();
    }
}

TEST_F(DSTableTest, TextThatCannotBeEncodedOrDecodedIsEmpty)
{
    ASSERT_TRUE(table.Append());
    // SetString reports success although the text cannot be encoded, and the column then reads as
    // empty, not as the "ab" in front of the bad character.
    ASSERT_TRUE(table.SetString(1, wxString(L"ab") + wxUniChar(0xD800))); // a lone surrogate
    EXPECT_TRUE(table.GetAsString(1).empty());
    const unsigned char bad[] = {'a', 'b', 0xC3}; // cut sequence
    // SetBytes takes raw bytes without a UTF-8 check, which is how an invalid text gets into the
    // column; the check happens in GetAsString.
    ASSERT_TRUE(table.SetBytes(1, bad, sizeof bad));
    EXPECT_TRUE(table.GetAsString(1).empty());
    const unsigned char behindNul[] = {'a', 0, 0xFF}; // invalid bytes after the end still count
    ASSERT_TRUE(table.SetBytes(1, behindNul, sizeof behindNul));
    EXPECT_TRUE(table.GetAsString(1).empty());
    // Three bytes, so the terminator of the literal is stored too and fills the column.
    ASSERT_TRUE(table.SetBytes(5, "ab", 3)); // FT_BYTES reads as text too
    EXPECT_EQ(table.GetAsString(5), "ab");
}

TEST_F(DSTableTest, NumbersDatesAndFlagsRoundTrip)
{
    // This is second 2147483646, the last one a date column holds. One second more is 2147483647,
    // which the third case expects to be refused; at the other end 0 is held and -1 is not.
    const wxDateTime last = Utc(2038, wxDateTime::Jan, 19, 3, 14, 6);
    struct Case
    {
        int32_t uid;
        double rate;
        wxDateTime date;
        int64_t sum;
        bool on;
        bool hasDate;
        // Seconds since 1970 expected back, looked at only when hasDate is set.
        int64_t seconds;
    } cases[] = {
        {-7, 1.5, wxDateTime(wxLongLong(0)), -5, true, true, 0},
        {INT32_MAX, -2.25e300, last, INT64_MAX, false, true, 2147483646},
        {INT32_MIN, 0.0, last + wxTimeSpan::Second(), INT64_MIN, true, false, 0},
        {1, 3.0, Utc(1969, wxDateTime::Dec, 31, 23, 59, 59), 1, false, false, 0},
        {2, 3.0, Utc(2040, wxDateTime::Jun, 1, 0, 0, 0), 2, false, false, 0},
        {3, 3.0, wxDateTime(), 3, false, false, 0},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(table.Append());
        ASSERT_TRUE(table.SetInt(0, c.uid));
        ASSERT_TRUE(table.SetDouble(2, c.rate));
        // Succeeds even for a date out of range, which is stored as no date. A caller that must
        // know has to ask CanHoldDate beforehand.
        ASSERT_TRUE(table.SetDate(3, c.date));
        ASSERT_TRUE(table.SetMoney(4, c.sum));
        ASSERT_TRUE(table.SetBool(6, c.on));
        ASSERT_TRUE(table.Update());
    }
    table.Close();
    TDSTable fresh;
    ASSERT_TRUE(fresh.Open(path));
    ASSERT_TRUE(fresh.First());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(fresh.GetInt(0), c.uid);
        // Compared exactly: the value must come back unchanged, not merely close.
        EXPECT_EQ(fresh.GetDouble(2), c.rate);
        EXPECT_EQ(fresh.GetMoney(4), c.sum);
        EXPECT_EQ(fresh.GetBool(6), c.on);
        EXPECT_EQ(TDSTable::CanHoldDate(c.date), c.hasDate);
        const wxDateTime date = fresh.GetDate(3);
        ASSERT_EQ(date.IsValid(), c.hasDate);
        if (c.hasDate)
        {
            // GetValue counts milliseconds. The product is formed in 64 bits, since 2147483646 *
            // 1000 would not fit in 32.
            EXPECT_EQ(date.GetValue(), wxLongLong(c.seconds * 1000));
        }
        unsigned char raw[8];
        ASSERT_TRUE(fresh.GetBytes(3, raw, sizeof raw));
        if (!c.hasDate) // -1 widened to eight bytes
        {
            EXPECT_EQ(std::vector<unsigned char>(raw, raw + 8), std::vector<unsigned char>(8, 0xFF));
        }
        fresh.Next();
    }
}

TEST_F(DSTableTest, TextForms)
{
    ASSERT_TRUE(table.Append());
    table.SetInt(0, -7);
    table.SetDouble(2, 1.5);
    // Money is a whole number of hundredths, so -5 reads as "-0.05".
    table.SetMoney(4, -5);
    const unsigned char two = 2;
    // Written as a raw byte because SetBool takes only true or false and could not store a 2.
    ASSERT_TRUE(table.SetBytes(6, &two, 1)); // any byte but 0 is true
    EXPECT_TRUE(table.GetBool(6));
    EXPECT_EQ(table.GetAsString(0), "-7");
    EXPECT_EQ(table.GetAsString(2), "1.500000e+00");
    EXPECT_EQ(table.GetAsString(4), "-0.05");
    EXPECT_EQ(table.GetAsString(6), "true");
    table.SetBool(6, false);
    EXPECT_EQ(table.GetAsString(6), "false");
    const wxDateTime day = Utc(2021, wxDateTime::Mar, 4, 12, 0, 0);
    table.SetDate(3, day);
    // %x follows the locale, so the expected text is made with the same format instead of being
    // spelled out.
    EXPECT_EQ(table.GetAsString(3), day.Format("%x"));
    table.SetDate(3, wxDateTime());
    EXPECT_TRUE(table.GetAsString(3).empty());
}

TEST_F(DSTableTest, NoDateIsTheLowWordOnly)
{
    ASSERT_TRUE(table.Append());
    // As one 64-bit number this would be 4294967295; only the low four bytes decide, and all ones
    // there mean no date.
    const unsigned char lowOnly[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    ASSERT_TRUE(table.SetBytes(3, lowOnly, sizeof lowOnly));
    EXPECT_FALSE(table.GetDate(3).IsValid());
    // The reverse case: the low word is 10 and the high word is ignored, so the date is 10
    // seconds, or 10000 milliseconds.
    const unsigned char highSet[8] = {10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(table.SetBytes(3, highSet, sizeof highSet));
    EXPECT_EQ(table.GetDate(3).GetValue(), wxLongLong(10000));
}

TEST_F(DSTableTest, WrongTypeOrIndexLeavesTheBufferAlone)
{
    ASSERT_TRUE(table.Append());
    ASSERT_TRUE(table.SetInt(0, 42));
    EXPECT_FALSE(table.SetMoney(0, 1));
    EXPECT_FALSE(table.SetDouble(0, 1));
    EXPECT_FALSE(table.SetString(0, "x"));
    EXPECT_FALSE(table.SetDate(0, wxDateTime::Now()));
    EXPECT_FALSE(table.SetBool(0, true));
    EXPECT_FALSE(table.SetInt(-1, 1));
    EXPECT_FALSE(table.SetInt(7, 1));
    EXPECT_FALSE(table.SetBytes(7, "x", 1));
    // Getters of the wrong type give zero or false instead of reinterpreting the 42 that lies in
    // column 0.
    EXPECT_EQ(table.GetMoney(0), 0);
    EXPECT_EQ(table.GetInt(1), 0);
    EXPECT_FALSE(table.GetBool(0));
    EXPECT_EQ(table.GetInt(0), 42);
}

TEST_F(DSTableTest, BytesNeverOverrunTheirDestination)
{
    ASSERT_TRUE(table.Append());
    ASSERT_TRUE(table.SetBytes(1, "0123456789", 10)); // a 192-byte column
    // The two 0xAA bytes lie behind the four that are asked for and must survive the copy.
    unsigned char small[6] = {0, 0, 0, 0, 0xAA, 0xAA};
    ASSERT_TRUE(table.GetBytes(1, small, 4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(small), 4), "0123");
    EXPECT_EQ(small[4], 0xAA);
    unsigned char large[6];
    // Filled beforehand so that the zeros expected behind "abc" can only have been written by
    // GetBytes, which clears the part of the destination the column does not fill.
    std::memset(large, 0xAA, sizeof large);
    ASSERT_TRUE(table.SetBytes(5, "abcdef", 6)); // a 3-byte column takes 3
    ASSERT_TRUE(table.GetBytes(5, large, sizeof large));
    // The length is given because the literal contains NULs; without it the string would end after
    // "abc".
    EXPECT_EQ(std::string(reinterpret_cast<char*>(large), 6), std::string("abc\0\0\0", 6));
    // If the old bytes stayed, the column would read "zbc".
    ASSERT_TRUE(table.SetBytes(5, "z", 1)); // the rest of the column is zeroed
    EXPECT_EQ(table.GetAsString(5), "z");
}

TEST_F(DSTableTest, NavigationBounds)
{
    AppendUids(table, {10, 20, 30});
    EXPECT_TRUE(table.First());
    // A refused move keeps the current record: the Next() that follows lands on 20, one behind the
    // first. The same holds at the other end, where Prev() after a failed Next() gives 20 again.
    EXPECT_FALSE(table.Prev());
    EXPECT_TRUE(table.Next());
    EXPECT_EQ(table.GetInt(0), 20);
    EXPECT_TRUE(table.Last());
    EXPECT_EQ(table.GetRecordIndex(), 2);
    EXPECT_FALSE(table.Next());
    EXPECT_TRUE(table.IsOpened());
    EXPECT_TRUE(table.Prev());
    EXPECT_EQ(table.GetInt(0), 20);
    EXPECT_FALSE(table.Go(3));
    EXPECT_FALSE(table.Go(-1));
    EXPECT_TRUE(table.Go(0));
    EXPECT_EQ(table.GetInt(0), 10);
}

// Right after an open the first record needs no second read; once anything touched the buffer or the
// file, First() gives what the file holds. Each step follows a fresh open, on the file the steps before
// it left.
TEST_F(DSTableTest, FirstAfterAnOpenGivesWhatTheFileHolds)
{
    AppendUids(table, {10, 20, 30});
    struct Step
    {
        const char* what;
        // Runs between the open and First(), so it decides whether the record loaded by the open
        // may still be used.
        std::function<bool(TDSTable&)> step;
        int first;
        int count;
    };
    const Step steps[] = {
        {"nothing", [](TDSTable&) { return true; }, 10, 3},
        {"an edit not written", [](TDSTable& t) { return t.SetInt(0, 99); }, 10, 3},
        {"an edit written", [](TDSTable& t) { return t.SetInt(0, 77) && t.Update(); }, 77, 3},
        {"a move and back", [](TDSTable& t) { return t.Next() && t.Prev() && t.SetInt(0, 98); }, 77, 3},
        {"an append not yet written", [](TDSTable& t) { return t.Append(); }, 77, 4},
        {"the first deleted", [](TDSTable& t) { return t.Delete(); }, 0, 3}, // the zeroed append moved in
        {"every record deleted", [](TDSTable& t) { return t.Zap(); }, 0, 0},
    };
    // The order of the steps matters. The written 77 stays for the later steps, while the
    // unwritten 99 and 98 are lost at First(). The append makes four records, {77, 20, 30, 0};
    // deleting the first puts the last in its place and leaves {0, 20, 30}.
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        table.Close();
        ASSERT_TRUE(table.Open(path));
        ASSERT_TRUE(s.step(table));
        ASSERT_TRUE(table.First());
        EXPECT_EQ(table.GetRecordIndex(), 0);
        EXPECT_EQ(table.GetRecordCount(), s.count);
        EXPECT_EQ(table.GetInt(0), s.first);
    }
}

// Writes made during a scan must be seen by the scan and by a later reader.
TEST_F(DSTableTest, UpdatesDuringAScanStayCoherent)
{
    std::vector<int> uids;
    for (int i = 0; i < 3000; ++i)
        uids.push_back(i);
    AppendUids(table, uids);
    ASSERT_TRUE(table.First());
    do
    {
        ASSERT_TRUE(table.SetMoney(4, table.GetInt(0) * 2));
        ASSERT_TRUE(table.Update());
    } while (table.Next());
    // Changes a record the scan has already passed, with a value the scan never writes. Going to
    // 1499 and stepping forward then reaches it by a sequential read, which must not return the
    // older 3000.
    ASSERT_TRUE(table.Go(1500));
    ASSERT_TRUE(table.SetMoney(4, -1));
    ASSERT_TRUE(table.Update());
    ASSERT_TRUE(table.Go(1499));
    ASSERT_TRUE(table.Next()); // served from the read-ahead block
    EXPECT_EQ(table.GetMoney(4), -1);
    table.Close();
    TDSTable fresh;
    ASSERT_TRUE(fresh.Open(path));
    ASSERT_TRUE(fresh.First());
    int i = 0;
    do
        EXPECT_EQ(fresh.GetMoney(4), i == 1500 ? -1 : i * 2) << i;
    while (++i, fresh.Next());
    EXPECT_EQ(i, 3000);
}

TEST_F(DSTableTest, DeleteRules)
{
    struct Case
    {
        std::vector<int> before;
        int index;
        // Order is not kept: deleting index 0 of {0, 1, 2} moves the last record into the hole and
        // gives {2, 1}.
        std::vector<int> after;
        int current; // UID of the current record afterwards
    } cases[] = {
        {{0, 1, 2}, 1, {0, 2}, 2}, // the last takes the hole and becomes current
        {{0, 1, 2}, 2, {0, 1}, 1}, // deleting the last makes the previous one current
        {{0, 1, 2}, 0, {2, 1}, 2},
        {{7}, 0, {}, 7}, // the buffer keeps the removed record
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        // Zap removes the records but keeps the columns, so one table serves all cases.
        ASSERT_TRUE(table.Zap());
        AppendUids(table, c.before);
        const size_t length = ReadFile(path).size();
        // Needed because AppendUids leaves the last record current, and Delete removes the current
        // one.
        ASSERT_TRUE(table.Go(c.index));
        ASSERT_TRUE(table.Delete());
        // Checked before the reopen, as it concerns the buffer Delete leaves behind; the order in
        // the file is checked after it.
        EXPECT_EQ(table.GetInt(0), c.current);
        EXPECT_EQ(table.GetRecordCount(), int(c.after.size()));
        EXPECT_EQ(ReadFile(path).size(), length - recordLength); // the file ends behind its records
        table.Close();
        ASSERT_TRUE(table.Open(path));
        EXPECT_EQ(Uids(table), c.after);
    }
}

TEST_F(DSTableTest, ZapCutsTheFileToItsHeader)
{
    AppendUids(table, {1, 2, 3});
    const size_t length = ReadFile(path).size();
    ASSERT_TRUE(table.Zap());
    EXPECT_EQ(table.GetRecordCount(), 0);
    // What remains is the header and the column descriptors: only the 3 * 224 bytes of records go.
    EXPECT_EQ(ReadFile(path).size(), length - 3 * recordLength);
    // The table takes new records straight after Zap, without being reopened.
    AppendUids(table, {4});
    table.Close();
    ASSERT_TRUE(table.Open(path));
    EXPECT_EQ(Uids(table), std::vector<int>({4}));
}

TEST_F(DSTableTest, LocateSearchesFromTheCurrentRecord)
{
    AppendUids(table, {10, 20, 30, 20});
    ASSERT_TRUE(table.First());
    EXPECT_TRUE(table.Locate(0, 10)); // the current record itself
    EXPECT_EQ(table.GetRecordIndex(), 0);
    EXPECT_TRUE(table.Locate(0, 20));
    EXPECT_EQ(table.GetRecordIndex(), 1);
    // Locate looks at the current record first, so without this step it would find index 1 again.
    ASSERT_TRUE(table.Next());
    EXPECT_TRUE(table.Locate(0, 20));
    EXPECT_EQ(table.GetRecordIndex(), 3);
    ASSERT_TRUE(table.Go(2));
    EXPECT_FALSE(table.Locate(0, 10));    // behind the current record
    EXPECT_EQ(table.GetRecordIndex(), 3); // the scan ends on the last record
    EXPECT_TRUE(table.IsOpened());
    // A bad column number fails like a value that is not found; the result alone does not tell
    // them apart.
    EXPECT_FALSE(table.Locate(7, 10)); // bad column
    EXPECT_FALSE(table.Locate(-1, 10));
    ASSERT_TRUE(table.First());
    ASSERT_TRUE(table.SetInt(0, 99)); // the buffer, not the file, is the current record
    EXPECT_TRUE(table.Locate(0, 99));
    EXPECT_EQ(table.GetRecordIndex(), 0);
}

// More than one scan block (1 MiB) of records, with the key column in the middle.
TEST(DSTableLocate, LargeTable)
{
    TempDir dir;
    TDSTable table;
    ASSERT_TRUE(table.Create(dir.File("big.table")));
    ASSERT_TRUE(table.Open());
    // 640 characters take 2560 bytes, so a record is 2565 bytes and 1200 of them about 3 million.
    // UID starts at byte 2560 of its record.
    ASSERT_TRUE(table.AddField("TEXT", FT_TEXT, 640));
    ASSERT_TRUE(table.AddField("UID", FT_INT));
    ASSERT_TRUE(table.AddField("FLAG", FT_BOOL));
    const int count = 1200;
    for (int i = 0; i < count; ++i)
    {
        ASSERT_TRUE(table.Append());
        table.SetInt(1, 1000 + i);
        // Only record 700 gets the flag, so the search by FLAG has one right answer.
        table.SetBool(2, i == 700);
        ASSERT_TRUE(table.Update());
    }
    table.Close();
    ASSERT_TRUE(table.Open());
    // Starts from the first record, which the open made current, and has to pass every block to
    // reach the last one.
    EXPECT_TRUE(table.Locate(1, 1000 + count - 1));
    EXPECT_EQ(table.GetRecordIndex(), count - 1);
    ASSERT_TRUE(table.First());
    EXPECT_TRUE(table.Locate(1, 1001));
    EXPECT_EQ(table.GetRecordIndex(), 1);
    // UIDs start at 1000, so the scan runs to the end without a match and leaves the last record
    // current.
    EXPECT_FALSE(table.Locate(1, 5));
    EXPECT_EQ(table.GetRecordIndex(), count - 1);
    ASSERT_TRUE(table.First());
    // FLAG is the last byte of the record; comparing four bytes as for UID would reach into the
    // next record.
    EXPECT_TRUE(table.Locate(2, 1)); // a one-byte column compares its own byte
    EXPECT_EQ(table.GetRecordIndex(), 700);
    ASSERT_TRUE(table.Go(800));
    // UID 1700 is record 700, ahead of the current 800, and the search does not wrap round.
    EXPECT_FALSE(table.Locate(1, 1000 + 700));
}

} // namespace
