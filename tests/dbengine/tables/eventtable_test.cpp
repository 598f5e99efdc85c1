// The events table: its schema, UIDs and unique names of new events, a full record round trip, and
// older layouts (STATUS -1, an OWNER column before others).
#include "dbengine/tables/eventtable.h"
#include "tests/dbengine/tables/tablefixture.h"

namespace
{

using EventTableTest = TableTest;

// The reload in the second half reads the file back without any Update having been called, so New
// itself has to write the record it makes. The dates of such a record must come back invalid
// rather than as some default day.
TEST_F(EventTableTest, NewEventsCountFromOneWithUniqueNamesAndNoDates)
{
    CEventTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(Bytes(L"event.table").size(), 594u);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Find(0), nullptr);

    TEvent* first = table.New();
    TEvent* second = table.New();
    ASSERT_TRUE(first && second);
    // Read after the second New on purpose: a pointer handed out by New has to stay usable while
    // the table grows.
    EXPECT_EQ(first->UID, 1);
    EXPECT_EQ(first->NAME, L"Новое событие");
    EXPECT_EQ(second->UID, 2);
    EXPECT_EQ(second->NAME, L"Новое событие 1");

    CEventTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    const TEvent* stored = reloaded.Find(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->COND1.IsValid());
    EXPECT_FALSE(stored->COND2.IsValid());
    EXPECT_FALSE(stored->LAST.IsValid());
    EXPECT_FALSE(stored->NEXT.IsValid());
    EXPECT_EQ(stored->PERIOD, 0);
    EXPECT_EQ(stored->CONDITION, 0);
    EXPECT_EQ(stored->STATUS, 0);
    EXPECT_EQ(stored->MASK[11], 0);
}

TEST_F(EventTableTest, EveryFieldRoundTrips)
{
    CEventTable table;
    ASSERT_TRUE(table.Load());
    TEvent* event = table.New();
    ASSERT_NE(event, nullptr);
    event->NAME = L"Квартплата";
    event->TYPE = -1;
    event->SOURCE = 3;
    event->DEST = 17;
    event->SUMM = -250075;
    event->PERIOD = PERIOD_YEAR;
    // The mask mixes both ends of the 32-bit range, negative numbers, zero and 0x01020304, whose
    // four bytes all differ, so a lost sign or a swapped byte would show.
    const int32_t mask[12] = {1, -1, INT32_MIN, INT32_MAX, 0x01020304, 64, 0, 7, 8, 9, 10, 0x7FFF0000};
    std::copy(mask, mask + 12, event->MASK);
    event->CONDITION = COND_SUM;
    event->COND0 = 4;
    event->COND1 = wxDateTime(1, wxDateTime::Feb, 2024);
    // A time of day is given here, unlike in the other dates, so a column that kept just the day
    // would fail the comparison below.
    event->COND2 = wxDateTime(31, wxDateTime::Dec, 2030, 12, 0, 5);
    event->COND3 = 150.75;
    event->LAST = wxDateTime(3, wxDateTime::May, 2024);
    event->NEXT = wxDateTime();
    event->STATUS = 2;
    ASSERT_TRUE(table.Update(event));

    // A second table reads the record from disk. `event` still belongs to the first one, so the
    // comparisons below never look at the same memory twice.
    CEventTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    const TEvent* stored = reloaded.Find(event->UID);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->NAME, L"Квартплата");
    EXPECT_EQ(stored->TYPE, -1);
    EXPECT_EQ(stored->SOURCE, 3);
    EXPECT_EQ(stored->DEST, 17);
    EXPECT_EQ(stored->SUMM, -250075);
    // Compared with the letter and not with PERIOD_YEAR: the number is part of the file format,
    // and a changed constant would misread existing files.
    EXPECT_EQ(stored->PERIOD, 'Y');
    EXPECT_TRUE(std::equal(mask, mask + 12, stored->MASK));
    EXPECT_EQ(stored->CONDITION, 'S');
    EXPECT_EQ(stored->COND0, 4);
    EXPECT_EQ(stored->COND1, event->COND1);
    EXPECT_EQ(stored->COND2, event->COND2);
    EXPECT_EQ(stored->COND3, 150.0); // hundredths cut toward zero
    EXPECT_EQ(stored->LAST, event->LAST);
    EXPECT_FALSE(stored->NEXT.IsValid());
    EXPECT_EQ(stored->STATUS, 2);
}

TEST_F(EventTableTest, OlderLayoutLosesOwnerAndStatusMinusOne)
{
    // Rows 0 and 2 hold -1 and row 1 holds 5, so the UIDs 1, 2 and 3 must end with 0, 5 and 0: the
    // mending touches -1 alone.
    const int32_t status[] = {-1, 5, -1};
    // OWNER stands before NAME, so dropping it shifts every later column. Values carried over by
    // position instead of by name would land in the wrong fields.
    WriteOldTable(DbPath(L"event.table"),
                  {{L"UID", FT_INT, 0},
                   {L"OWNER", FT_INT, 0},
                   {L"NAME", FT_TEXT, 64},
                   {L"SUMM", FT_MONEY, 0},
                   {L"STATUS", FT_INT, 0}},
                  3,
                  [&](TDSTable& t, int row)
                  {
                      t.SetInt(Col(t, L"UID"), row + 1);
                      t.SetInt(Col(t, L"OWNER"), 99);
                      t.SetString(Col(t, L"NAME"), wxString::Format(L"event %d", row + 1));
                      t.SetMoney(Col(t, L"SUMM"), 1000 * (row + 1));
                      t.SetInt(Col(t, L"STATUS"), status[row]);
                  });
    CEventTable table;
    ASSERT_TRUE(table.Load());
    const std::vector<wxString> columns = ColumnsOf(DbPath(L"event.table"));
    EXPECT_EQ(columns.size(), 16u);
    EXPECT_EQ(std::count(columns.begin(), columns.end(), L"OWNER"), 0);
    for (int uid = 1; uid <= 3; ++uid)
    {
        const TEvent* event = table.Find(uid);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->NAME, wxString::Format(L"event %d", uid));
        EXPECT_EQ(event->SUMM, 1000 * uid);
        EXPECT_EQ(event->STATUS, uid == 2 ? 5 : 0);
    }
    // The file holds the mended STATUS too.
    TDSTable file;
    // The file is opened directly because another CEventTable could mend -1 while loading and hide
    // what is on disk. `table` is still alive, so the change must have been written by Load and
    // not at destruction.
    ASSERT_TRUE(file.Open(DbPath(L"event.table")));
    const short column = Col(file, L"STATUS");
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(file.Go(i));
        EXPECT_NE(file.GetInt(column), -1);
    }
}

} // namespace
