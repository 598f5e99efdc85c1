// The operations table: the bytes of a new file and of one record (read without the engine), UIDs and
// defaults of new operations, older layouts (REMARK, NOTE, OWNER, no EVENT) and deletion order.
#include "core/clock.h"
#include "dbengine/tables/operationtable.h"
#include "tests/dbengine/tables/tablefixture.h"

#include <cstring>
#include <vector>

namespace
{

// Drives the operations table through New, Update, Delete and Load, then checks the outcome from
// another side: the raw bytes of the file, the engine's own TDSTable, or a second COperationTable
// loaded from the same file. A record from New lives in memory only until Update writes it, so the
// tests can tell what the table holds from what the file holds. Load replaces the records in
// memory, so record pointers taken before it must not be used after it.
class OperationTableTest : public TableTest
{
protected:
    void TearDown() override
    {
        // The pinned time outlives the table that used it, so it is reset here. GoogleTest runs
        // TearDown even when a failed ASSERT has ended the test early, so a later test does not
        // start in March 2024.
        ResetNowForTesting();
        TableTest::TearDown();
    }
};

// Little-endian reads from raw file bytes.
int64_t Le(const tablebytes::Bytes& bytes, size_t at, int size)
{
    // Bytes are gathered from the highest address down, so the first byte in the file ends up
    // lowest. F9 FF FF FF with size 4 gives 0xFFFFFFF9; bit 31 is set, so the upper 32 bits are
    // filled with ones and the result is -7.
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | bytes.at(at + i);
    // An eight-byte value already fills v, and shifting a 64-bit value by 64 is undefined, so the
    // size test has to come first.
    if (size < 8 && (v >> (8 * size - 1)) != 0)
        v |= ~uint64_t(0) << (8 * size); // sign
    return static_cast<int64_t>(v);
}

std::string Chars(const tablebytes::Bytes& bytes, size_t at, size_t size)
{
    // The whole field is taken first and then cut at its first NUL. A field with no NUL is
    // returned in full, since find gives npos and substr then takes everything.
    std::string text(bytes.begin() + at, bytes.begin() + at + size);
    return text.substr(0, text.find('\0'));
}

TEST_F(OperationTableTest, FileHeaderAndARecordReadAsRawBytes)
{
    COperationTable table;
    ASSERT_TRUE(table.Load());
    tablebytes::Bytes bytes = Bytes(L"operation.table");
    // 342 is the 18-byte file header plus nine column descriptors of 36 bytes each; a new file
    // holds no records yet.
    ASSERT_EQ(bytes.size(), 342u);
    EXPECT_EQ(std::memcmp(bytes.data(), "DSTABLE\0d\0", 10), 0);
    EXPECT_EQ(Le(bytes, 10, 4), 9);
    EXPECT_EQ(Le(bytes, 14, 4), 0);
    struct Column
    {
        const char* name;
        int type;
        int size;
    } const columns[] = {{"UID", FT_INT, 4},      {"TYPE", FT_INT, 4},         {"DATE", FT_DATE, 8},
                         {"SOURCE", FT_INT, 4},   {"DEST", FT_INT, 4},         {"SRCSUM", FT_MONEY, 8},
                         {"DSTSUM", FT_MONEY, 8}, {"COMMENTS", FT_TEXT, 2560}, {"EVENT", FT_INT, 4}};
    for (size_t i = 0; i < 9; ++i)
    {
        // EVENT, at index 8, has its descriptor at 18 + 36 * 8 = 306, which ends exactly at 342,
        // where the records begin. Inside a descriptor the type is at 0, the size at 4 and the
        // 24-byte name at 12.
        const size_t at = 18 + 36 * i;
        EXPECT_EQ(Le(bytes, at, 2), columns[i].type) << columns[i].name;
        EXPECT_EQ(Le(bytes, at + 4, 4), columns[i].size) << columns[i].name;
        EXPECT_EQ(Chars(bytes, at + 12, 24), columns[i].name);
    }

    // A time well past midnight shows that the default DATE keeps the day and drops 15:30:12.
    SetNowForTesting(wxDateTime(10, wxDateTime::Mar, 2024, 15, 30, 12));
    TOperation* op = table.New();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->UID, 0);
    EXPECT_EQ(op->DATE, wxDateTime(10, wxDateTime::Mar, 2024));
    EXPECT_EQ(op->TYPE, OPER_TRANSFER);
    EXPECT_EQ(op->SOURCE, 0);
    EXPECT_EQ(op->DEST, 0);
    EXPECT_EQ(op->SRCSUM, 0);
    EXPECT_FALSE(op->Visible);
    op->TYPE = OPER_EXPENSE;
    op->SOURCE = 3;
    // Negative values in a 4-byte and an 8-byte column check that the sign survives at both
    // widths.
    op->DEST = -7;
    op->SRCSUM = 12345;
    op->DSTSUM = -5;
    op->COMMENTS = L"Кошелёк";
    op->EVENT = 9;
    ASSERT_TRUE(table.Update(op));
    TOperation* next = table.New();
    ASSERT_NE(next, nullptr);
    // UIDs count up from 0, so 0 is a valid UID and cannot stand for "no operation".
    ASSERT_EQ(next->UID, 1);
    // A new operation reaches the file whole, at its first update.
    EXPECT_EQ(Le(Bytes(L"operation.table"), 14, 4), 1);
    ASSERT_TRUE(table.Update(next));

    bytes = Bytes(L"operation.table");
    // Only a lower bound: two records of 2604 bytes after the header need 342 + 5208 = 5550 bytes.
    // 2604 is the sum of the nine column sizes above.
    ASSERT_GE(bytes.size(), 342u + 2 * 2604u);
    EXPECT_EQ(Le(bytes, 14, 4), 2);
    const size_t r = 342;
    // Each offset is the sum of the sizes before it: UID 0, TYPE 4, DATE 8, SOURCE 16, DEST 20,
    // SRCSUM 24, DSTSUM 32, COMMENTS 40, EVENT 2600. There is no padding between columns.
    EXPECT_EQ(Le(bytes, r + 0, 4), 0);
    EXPECT_EQ(Le(bytes, r + 4, 4), -1);
    // DATE is stored as whole seconds since 1970, for local midnight of that day.
    EXPECT_EQ(Le(bytes, r + 8, 8), wxDateTime(10, wxDateTime::Mar, 2024).GetTicks());
    EXPECT_EQ(Le(bytes, r + 16, 4), 3);
    EXPECT_EQ(Le(bytes, r + 20, 4), -7);
    EXPECT_EQ(Le(bytes, r + 24, 8), 12345);
    EXPECT_EQ(Le(bytes, r + 32, 8), -5);
    // The seven letters take 14 bytes in UTF-8.
    EXPECT_EQ(Chars(bytes, r + 40, 2560), "\xD0\x9A\xD0\xBE\xD1\x88\xD0\xB5\xD0\xBB\xD1\x91\xD0\xBA");
    EXPECT_EQ(Le(bytes, r + 2600, 4), 9);
    EXPECT_EQ(Le(bytes, r + 2604, 4), 1); // the next record's UID
}

TEST_F(OperationTableTest, OlderCommentColumnsAreCarriedIntoComments)
{
    // When both REMARK and NOTE are present, as in the second case, the text of NOTE is the one
    // expected. OWNER has no successor and its value is dropped.
    struct Case
    {
        std::vector<OldColumn> extra;
        const wchar_t* expected;
    } const cases[] = {
        {{{L"REMARK", FT_TEXT, 64}}, L"remark 1"},
        {{{L"OWNER", FT_INT, 0}, {L"REMARK", FT_TEXT, 64}, {L"NOTE", FT_TEXT, 64}}, L"note 1"},
        {{{L"NOTE", FT_INT, 0}}, L"1"}, // any type gives its text form
    };
    for (const Case& c : cases)
    {
        std::vector<OldColumn> columns = {{L"UID", FT_INT, 0},
                                          {L"TYPE", FT_INT, 0},
                                          {L"DATE", FT_DATE, 0},
                                          {L"SOURCE", FT_INT, 0},
                                          {L"DEST", FT_INT, 0}};
        // The extra columns go in after UID and TYPE, which shifts DATE, SOURCE and DEST. The load
        // therefore has to find columns by name and not by position.
        columns.insert(columns.begin() + 2, c.extra.begin(), c.extra.end());
        WriteOldTable(DbPath(L"operation.table"), columns, 2,
                      [](TDSTable& t, int row)
                      {
                          // Every case runs the same writes, though its file has only some of
                          // these columns. NOTE is written twice because it is text in one case
                          // and a number in another; the expected "note 1" also requires the
                          // SetInt that follows to leave a text column alone.
                          t.SetInt(Col(t, L"UID"), row);
                          t.SetInt(Col(t, L"SOURCE"), 40 + row);
                          t.SetString(Col(t, L"REMARK"), wxString::Format(L"remark %d", row));
                          t.SetString(Col(t, L"NOTE"), wxString::Format(L"note %d", row));
                          t.SetInt(Col(t, L"NOTE"), row);
                          t.SetInt(Col(t, L"OWNER"), 5);
                      });
        COperationTable table;
        ASSERT_TRUE(table.Load());
        // The file itself is rewritten in the current layout and order, with the old columns gone
        // and the missing ones added.
        EXPECT_EQ(ColumnsOf(DbPath(L"operation.table")),
                  (std::vector<wxString>{L"UID", L"TYPE", L"DATE", L"SOURCE", L"DEST", L"SRCSUM", L"DSTSUM",
                                         L"COMMENTS", L"EVENT"}));
        ASSERT_EQ(table.GetCount(), 2);
        // Row 1 is checked because the values of row 0 could be mistaken for defaults; here SOURCE
        // is 40 + 1 = 41.
        const TOperation* op = table.Find(1);
        EXPECT_EQ(op->COMMENTS, c.expected);
        EXPECT_EQ(op->SOURCE, 41);
        EXPECT_EQ(op->EVENT, 0);
        EXPECT_EQ(op->SRCSUM, 0);
    }
}

TEST_F(OperationTableTest, DeletingInTheMiddleKeepsEveryOtherOperation)
{
    COperationTable table;
    ASSERT_TRUE(table.Load());
    for (int i = 0; i < 4; ++i)
    {
        TOperation* op = table.New();
        ASSERT_NE(op, nullptr);
        op->COMMENTS = wxString::Format(L"op %d", i);
        ASSERT_TRUE(table.Update(op));
    }
    // Delete takes a UID or a record pointer; the cast makes it plain that 1 is a UID. Deleting
    // the same UID again has to report failure.
    ASSERT_TRUE(table.Delete(static_cast<int32_t>(1)));
    EXPECT_FALSE(table.Delete(static_cast<int32_t>(1)));

    // A second table reads the file afresh, so the checks cover what was written and not what the
    // first table still holds in memory.
    COperationTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    ASSERT_EQ(reloaded.GetCount(), 3);
    const int32_t uids[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(reloaded.GetItem(i)->UID, uids[i]);
        EXPECT_EQ(reloaded.GetItem(i)->COMMENTS, wxString::Format(L"op %d", uids[i]));
    }
    // The gap left by UID 1 is not filled. A UID taken from the record count would be 3 here and
    // would clash with an existing operation.
    EXPECT_EQ(reloaded.New()->UID, 4);
}

TEST_F(OperationTableTest, ANewOperationNeverUpdatedLeavesTheFileAlone)
{
    COperationTable table;
    ASSERT_TRUE(table.Load());
    TOperation* kept = table.New();
    ASSERT_TRUE(table.Update(kept));
    const tablebytes::Bytes before = Bytes(L"operation.table");

    TOperation* dropped = table.New();
    ASSERT_NE(dropped, nullptr);
    // The new record counts in memory at once, while the file still holds only the first one.
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(Bytes(L"operation.table"), before);
    // Deleting a record the file does not hold must still succeed, and without a write.
    ASSERT_TRUE(table.Delete(dropped));
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(Bytes(L"operation.table"), before);

    table.New(); // given up without an update: gone after a reload
    COperationTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    ASSERT_EQ(reloaded.GetCount(), 1);
    EXPECT_EQ(reloaded.GetItem(0)->UID, kept->UID);
}

// Comments are kept as their stored bytes at load and decoded on first use: every kind of stored
// column reads back as the engine reads it, and the text search works on the stored form.
TEST_F(OperationTableTest, LoadedCommentsReadBackAsTheEngineReadsThem)
{
    const std::string full(1280, 'x');
    std::string cyrillicFull;
    for (int i = 0; i < 1280; ++i)
        cyrillicFull += "\xD0\xB6"; // 2560 bytes, no terminator
    // Strings with a NUL inside are built with an explicit length; from a plain literal
    // std::string would stop at the first NUL and the bytes after it would be lost.
    struct Case
    {
        std::string stored; // the column's bytes, NUL-padded to 2560
        std::string text;   // UTF-8 of the text read back
    } const cases[] = {
        {"", ""},
        {"Bread, milk", "Bread, milk"},
        {"\xD0\xA5\xD0\xBB\xD0\xB5\xD0\xB1 \xD0\xB8 \xD0\x9C\xD0\x9E\xD0\x9B\xD0\x9E\xD0\x9A\xD0\x9E",
         "\xD0\xA5\xD0\xBB\xD0\xB5\xD0\xB1 \xD0\xB8 \xD0\x9C\xD0\x9E\xD0\x9B\xD0\x9E\xD0\x9A\xD0\x9E"},
        {cyrillicFull, cyrillicFull},
        {full + full, full + full},
        {"\xFF\xFEok", ""},                    // not UTF-8: refused
        {std::string("abc\0xyz", 7), "abc"},   // valid bytes after the NUL: the text ends there
        {std::string("abc\0\xC3", 5), ""},     // invalid bytes after the NUL: refused as a whole
        {std::string(2559, 'a') + "\xD0", ""}, // a sequence cut by the end of the column
    };
    const int count = int(sizeof cases / sizeof cases[0]);
    {
        // Makes one blank record per case in the current layout. UIDs follow the file order, so
        // record i, UID i and cases[i] belong together throughout the test.
        COperationTable table;
        ASSERT_TRUE(table.Load());
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(table.Update(table.New()));
    }
    std::vector<wxString> engineTexts;
    {
        // The bytes go in through the engine because several cases are not valid text and could
        // not be set through COMMENTS.
        TDSTable raw;
        ASSERT_TRUE(raw.Open(DbPath(L"operation.table")));
        const short comments = Col(raw, L"COMMENTS");
        for (int i = 0; i < count; ++i)
        {
            ASSERT_TRUE(raw.Go(i));
            ASSERT_TRUE(raw.SetBytes(comments, cases[i].stored.data(), cases[i].stored.size()));
            ASSERT_TRUE(raw.Update());
            engineTexts.push_back(raw.GetAsString(comments));
        }
    }

    COperationTable table;
    ASSERT_TRUE(table.Load());
    ASSERT_EQ(table.GetCount(), count);
    // Searched before any comment is decoded: only the one holding the word, whatever its case.
    table.GetFilter().Set(wxDateTime(), FILTER_ALL, 0, 0,
                          wxString::FromUTF8("\xD0\xBC\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE"));
    // The word searched for is in lower case and case 2 stores it in capitals, so ignoring case
    // has to work for two-byte letters too, not only for ASCII.
    table.ApplyFilter();
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(table.GetItem(unsigned(i))->Visible, i == 2) << "case " << i;
    for (int i = 0; i < count; ++i)
    {
        // Two checks: against the text written out by hand, and against the engine's own reading
        // of the same bytes.
        const TOperation* op = table.GetItem(unsigned(i));
        EXPECT_EQ(op->COMMENTS.Get(), wxString::FromUTF8(cases[i].text.c_str())) << "case " << i;
        EXPECT_EQ(op->COMMENTS.Get(), engineTexts[size_t(i)]) << "case " << i;
    }
    // A copy owns its text; a comment set anew is written as it stands.
    TOperation copy = *table.GetItem(1);
    TOperation* changed = table.GetItem(3);
    // The old comment filled all 2560 bytes and the new one needs 10. If the rest were not cut off
    // by a NUL, old letters would follow the new word.
    changed->COMMENTS = L"Новый";
    ASSERT_TRUE(table.Update(changed));
    // This frees the records that changed and the source of copy belonged to, so from here on they
    // are fetched again with GetItem.
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(copy.COMMENTS.Get(), L"Bread, milk");
    EXPECT_EQ(table.GetItem(3)->COMMENTS.Get(), L"Новый");
    EXPECT_EQ(table.GetItem(1)->COMMENTS.Get(), L"Bread, milk");
}

// A load puts its records in one block; records added or deleted afterwards leave every other record
// where it was, with its contents, and a second load frees both kinds.
TEST_F(OperationTableTest, RecordsKeepTheirPlaceAcrossAddsAndDeletesAfterALoad)
{
    const int loaded = 40;
    {
        COperationTable writer;
        ASSERT_TRUE(writer.Load());
        for (int i = 0; i < loaded; ++i)
        {
            TOperation* op = writer.New();
            ASSERT_NE(op, nullptr);
            // Loaded records carry 100 to 139 and added ones 1000 to 1199. The ranges do not meet,
            // so a record that landed in another's place shows at once.
            op->SRCSUM = 100 + i;
            op->COMMENTS = wxString::Format(L"Покупка %d", i);
            ASSERT_TRUE(writer.Update(op));
        }
    }
    COperationTable table;
    ASSERT_TRUE(table.Load());
    ASSERT_EQ(table.GetCount(), loaded);
    std::vector<TOperation*> places;
    for (int i = 0; i < loaded; ++i)
        places.push_back(table.GetItem(unsigned(i)));
    for (int i = 1; i < loaded; ++i)
        EXPECT_EQ(places[size_t(i)], places[0] + i) << "not in one block at " << i;

    std::vector<TOperation*> added;
    for (int i = 0; i < 200; ++i) // enough to move the array several times
    {
        TOperation* op = table.New();
        ASSERT_NE(op, nullptr);
        op->SRCSUM = 1000 + i;
        ASSERT_TRUE(table.Update(op));
        added.push_back(op);
    }
    // One deletion of each kind: a record from the loaded block, by UID, and one added later, by
    // pointer. added[3] has UID 43.
    ASSERT_TRUE(table.Delete(static_cast<int32_t>(5)));
    ASSERT_TRUE(table.Delete(added[3]));
    for (int i = 0; i < loaded; ++i)
    {
        // places[5] points at a deleted record and must not be read; added[3] is skipped below for
        // the same reason.
        if (i == 5)
            continue;
        EXPECT_EQ(table.Find(i), places[size_t(i)]) << i;
        EXPECT_EQ(places[size_t(i)]->SRCSUM, 100 + i) << i;
        EXPECT_EQ(places[size_t(i)]->COMMENTS.Get(), wxString::Format(L"Покупка %d", i)) << i;
    }
    for (int i = 0; i < 200; ++i)
    {
        if (i != 3)
        {
            EXPECT_EQ(table.Find(loaded + i), added[size_t(i)]) << i;
        }
    }

    ASSERT_TRUE(table.Load());
    // 40 + 200 - 2 = 238 records are left. The last one added has UID 239 and SRCSUM 1199.
    EXPECT_EQ(table.GetCount(), loaded + 200 - 2);
    EXPECT_EQ(table.Find(loaded + 199)->SRCSUM, 1000 + 199);
}

} // namespace
