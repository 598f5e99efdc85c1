// The operations' load in parallel slices: on randomised files of sizes around the slice edges, with
// comments of every shape, the journal is the one a read in order gives (records, date order, comments,
// the key index of the first change), and the file is left as it was.
#include "dbengine/dstable/dstable_parallel.h"
#include "dbengine/tables/operationtable.h"
#include "tests/dbengine/tables/tablefixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

namespace
{

const int kCommentBytes = 2560;

// One operation as a read in order through the engine's getters gives it.
struct Row
{
    int32_t uid, type, source, dest, event;
    int64_t srcsum, dstsum, moment;
    std::wstring comment;
    bool operator==(const Row& o) const
    {
        return uid == o.uid && type == o.type && source == o.source && dest == o.dest && event == o.event &&
               srcsum == o.srcsum && dstsum == o.dstsum && moment == o.moment && comment == o.comment;
    }
};

Row RowOf(const TOperation& op)
{
    return Row{op.UID,
               op.TYPE,
               op.SOURCE,
               op.DEST,
               op.EVENT,
               op.SRCSUM,
               op.DSTSUM,
               OperationMoment(op),
               op.COMMENTS.Get().ToStdWstring()};
}

// The comment column's bytes in each of the shapes a file may hold.
std::vector<unsigned char> CommentShape(std::mt19937& random)
{
    std::vector<unsigned char> bytes(kCommentBytes, 0);
    auto put = [&](const std::string& text)
    { std::copy(text.begin(), text.begin() + std::min(text.size(), bytes.size()), bytes.begin()); };
    switch (random() % 9)
    {
        case 0: // none
            break;
        case 1:
            put("rent for " + std::to_string(random() % 1000));
            break;
        case 2:
            // Cyrillic, euro
            put("\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB4\xD1\x83\xD0\xBA\xD1\x82\xD1\x8B \xE2\x82\xAC 12");
            break;
        case 3: // fills the column, no terminator
            put(std::string(kCommentBytes, 'x'));
            break;
        case 4: // full of two-byte letters
        {
            std::string text;
            while (text.size() < kCommentBytes)
                text += "\xD1\x8F";
            put(text);
            break;
        }
        case 5: // not UTF-8: reads empty
            put("bad \xFF\xFE byte");
            break;
        case 6: // a text, then bytes after its NUL that are not padding
            put("kept");
            bytes[100] = 0xC3;
            break;
        case 7: // cut inside a letter at the end of the column
            put(std::string(kCommentBytes - 1, 'a') + "\xD0");
            break;
        default: // a four-byte letter among ASCII
            put("emoji \xF0\x9F\x98\x80 end");
            break;
    }
    return bytes;
}

class SlicedLoadTest : public TableTest
{
protected:
    void TearDown() override
    {
        dstable::SetWorkerCountForTesting(0);
        dstable::SetSliceMinimumForTesting(0);
        SetRecordReadFailureForTesting(0);
        TDSTable::TakeKeptOriginals();
        TableTest::TearDown();
    }

    // A journal file of `count` random operations (UIDs in file order or shuffled, dates some missing).
    void WriteJournal(int count, unsigned seed)
    {
        if (wxFileExists(DbPath(L"operation.table")))
        {
            ASSERT_TRUE(wxRemoveFile(DbPath(L"operation.table")));
        }
        {
            COperationTable empty; // the current columns
            ASSERT_TRUE(empty.Load());
        }
        std::mt19937 random(seed);
        TDSTable table;
        ASSERT_TRUE(table.Open(DbPath(L"operation.table")));
        const short uid = short(table.FindField(L"UID")), type = short(table.FindField(L"TYPE")),
                    date = short(table.FindField(L"DATE")), source = short(table.FindField(L"SOURCE")),
                    dest = short(table.FindField(L"DEST")), srcsum = short(table.FindField(L"SRCSUM")),
                    dstsum = short(table.FindField(L"DSTSUM")),
                    comments = short(table.FindField(L"COMMENTS")), event = short(table.FindField(L"EVENT"));
        std::vector<int32_t> uids(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            uids[size_t(i)] = i;
        if (seed % 2 == 0)
            std::shuffle(uids.begin(), uids.end(), random);
        for (int i = 0; i < count; ++i)
        {
            ASSERT_TRUE(table.Append());
            table.SetInt(uid, uids[size_t(i)]);
            table.SetInt(type, int32_t(random() % 7) - 3);
            if (random() % 10 != 0)
                table.SetDate(date, wxDateTime(time_t(946684800 + random() % 700000000)));
            else
                table.SetDate(date, wxDateTime());
            table.SetInt(source, int32_t(random() % 60));
            table.SetInt(dest, int32_t(random() % 60));
            table.SetMoney(srcsum, int64_t(random()) - 1000000);
            table.SetMoney(dstsum, int64_t(random() % 100000));
            const std::vector<unsigned char> comment = CommentShape(random);
            table.SetBytes(comments, comment.data(), comment.size());
            table.SetInt(event, int32_t(random() % 3));
            ASSERT_TRUE(table.Update());
        }
        table.Close();
    }

    // What a read in order through the engine gives, in UID order as the table keeps it.
    std::vector<Row> ReadInOrder()
    {
        std::vector<Row> rows;
        TDSTable table;
        EXPECT_TRUE(table.Open(DbPath(L"operation.table")));
        const int count = table.GetRecordCount();
        for (int i = 0; i < count; ++i)
        {
            EXPECT_TRUE(i == 0 ? table.First() : table.Next());
            const wxDateTime date = table.GetDate(short(table.FindField(L"DATE")));
            rows.push_back(Row{
                table.GetInt(short(table.FindField(L"UID"))), table.GetInt(short(table.FindField(L"TYPE"))),
                table.GetInt(short(table.FindField(L"SOURCE"))),
                table.GetInt(short(table.FindField(L"DEST"))), table.GetInt(short(table.FindField(L"EVENT"))),
                table.GetMoney(short(table.FindField(L"SRCSUM"))),
                table.GetMoney(short(table.FindField(L"DSTSUM"))),
                date.IsValid() ? date.GetValue().GetValue() : INT64_MIN,
                table.GetAsString(short(table.FindField(L"COMMENTS"))).ToStdWstring()});
        }
        table.Close();
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.uid < b.uid; });
        return rows;
    }
};

std::vector<Row> Rows(const COperationTable& journal)
{
    std::vector<Row> rows;
    for (int i = 0; i < journal.GetCount(); ++i)
        rows.push_back(RowOf(*journal.GetItem(unsigned(i))));
    return rows;
}

// The journal in date order, as the filter over every period lists it.
std::vector<Row> ByDate(COperationTable& journal)
{
    journal.GetFilter().Set(wxDateTime::Now(), FILTER_ALL, 0, 0, wxString());
    journal.ApplyFilter();
    std::vector<Row> rows;
    for (const TOperation* op : journal.GetShown())
        rows.push_back(RowOf(*op));
    return rows;
}

TEST_F(SlicedLoadTest, SlicesGiveTheJournalOfAReadInOrder)
{
    const int kMinimum = 5;
    dstable::SetSliceMinimumForTesting(kMinimum);
    // None, one, and sizes around the edges of one to four slices of five.
    const int sizes[] = {0, 1, 4, 5, 6, 9, 10, 11, 14, 15, 16, 19, 20, 21, 97, 1000};
    unsigned seed = 1;
    TDSTable::TakeKeptOriginals(); // of earlier tests
    for (int count : sizes)
    {
        for (int round = 0; round < 2; ++round, ++seed)
        {
            SCOPED_TRACE(testing::Message() << count << " records, seed " << seed);
            WriteJournal(count, seed);
            const tablebytes::Bytes before = Bytes(L"operation.table");
            const std::vector<Row> expected = ReadInOrder();

            dstable::SetWorkerCountForTesting(1);
            COperationTable serial;
            ASSERT_TRUE(serial.Load());
            dstable::SetWorkerCountForTesting(4);
            COperationTable sliced;
            ASSERT_TRUE(sliced.Load());

            EXPECT_EQ(Rows(serial), expected);
            EXPECT_EQ(Rows(sliced), expected);
            EXPECT_EQ(ByDate(sliced), ByDate(serial));
            EXPECT_EQ(Bytes(L"operation.table"), before);
            EXPECT_TRUE(TDSTable::TakeKeptOriginals().empty());
        }
    }
}

// The keys gathered by the slices serve the first change: it finds its record, the right one.
TEST_F(SlicedLoadTest, TheFirstChangeAfterASlicedLoadWritesItsRecord)
{
    dstable::SetSliceMinimumForTesting(3);
    dstable::SetWorkerCountForTesting(4);
    WriteJournal(50, 3); // UIDs in order: 0 .. 49
    {
        COperationTable journal;
        ASSERT_TRUE(journal.Load());
        TOperation* op = journal.Find(37);
        ASSERT_NE(op, nullptr);
        op->COMMENTS = wxString(L"changed");
        op->SRCSUM = 4242;
        ASSERT_TRUE(journal.Update(op));
    }
    COperationTable again;
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.GetCount(), 50);
    EXPECT_EQ(again.Find(37)->SRCSUM, 4242);
    EXPECT_EQ(again.Find(37)->COMMENTS.Get(), L"changed");
    EXPECT_EQ(Rows(again), ReadInOrder());
}

// A read that fails in one slice fails the load: nothing kept, the file closed and as it was.
TEST_F(SlicedLoadTest, AFailedReadInOneSliceFailsTheLoad)
{
    dstable::SetSliceMinimumForTesting(10);
    dstable::SetWorkerCountForTesting(4);
    WriteJournal(400, 5);
    const tablebytes::Bytes before = Bytes(L"operation.table");
    for (int failing : {1, 2, 3})
    {
        SCOPED_TRACE(failing);
        SetRecordReadFailureForTesting(failing);
        COperationTable journal;
        EXPECT_FALSE(journal.Load());
        EXPECT_EQ(journal.GetCount(), 0);
        SetRecordReadFailureForTesting(0);
        EXPECT_EQ(Bytes(L"operation.table"), before);
        ASSERT_TRUE(journal.Load());
        EXPECT_EQ(Rows(journal), ReadInOrder());
    }
}

// The largest memory an allocator arena of a thread other than the main one holds from the system, as the
// allocator reports it.
size_t LargestArenaOutsideTheMain()
{
    char* text = nullptr;
    size_t length = 0;
    FILE* report = open_memstream(&text, &length);
    if (report == nullptr || malloc_info(0, report) != 0)
        return 0;
    std::fclose(report);
    const std::string xml(text, length);
    std::free(text);
    size_t largest = 0;
    // Each arena is a <heap nr="N"> element; the main arena is number 0.
    const std::string heapTag = "<heap nr=\"", currentTag = "<system type=\"current\" size=\"";
    for (size_t heap = xml.find(heapTag); heap != std::string::npos; heap = xml.find(heapTag, heap + 1))
    {
        const size_t current = xml.find(currentTag, heap);
        if (std::stoi(xml.substr(heap + heapTag.size())) != 0 && current != std::string::npos)
            largest = std::max<size_t>(largest, std::stoull(xml.substr(current + currentTag.size())));
    }
    return largest;
}

// The blocks a load on several threads reads into go back to the system: a start kept one block per
// thread in the allocator's free lists for the rest of the run.
TEST_F(SlicedLoadTest, TheReadBlocksOfTheSlicesAreGivenBack)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocator keeps books of its own";
#endif
    dstable::SetWorkerCountForTesting(8);
    dstable::SetSliceMinimumForTesting(100);
    WriteJournal(4000, 7); // 500 records in each slice: several blocks of 256 KiB
    {
        // No comments: the load then allocates nothing on its threads but the blocks.
        TDSTable table;
        ASSERT_TRUE(table.Open(DbPath(L"operation.table")));
        const short comments = short(table.FindField(L"COMMENTS"));
        for (int i = 0; i < table.GetRecordCount(); ++i)
        {
            ASSERT_TRUE(i == 0 ? table.First() : table.Next());
            ASSERT_TRUE(table.SetString(comments, wxString()) && table.Update());
        }
    }
    COperationTable journal;
    for (int i = 0; i < 3; ++i) // the allocator's thresholds settle on the first loads
        ASSERT_TRUE(journal.Load());
    // Before, the arena of each thread kept a block of 256 KiB.
    EXPECT_LT(LargestArenaOutsideTheMain(), size_t(256 * 1024));
}

} // namespace
