// The next date of a scheduled event, one-time days in several time zones, and DeleteEvent.
#include "tests/support/facade_fixture.h"

#include "core/moneyutils.h"

namespace
{
// Builds scheduled events in memory, runs CalcEventNextDate on them and checks the NEXT it leaves,
// where an invalid date means that the event is finished. The answers depend on the current time
// and the local time zone, so the fixtures and tests pin these where they matter. A second group
// checks that the day of a one-time event survives being stored as a serial in several zones. The
// last two tests go through an open database, where DeleteEvent must also clear the link in the
// operations, or fail and leave both as they were.
TEvent Schedule(char period, std::initializer_list<int32_t> mask, const wxDateTime& last,
                char condition = COND_NONE)
{
    TEvent event;
    event.PERIOD = period;
    int i = 0;
    for (int32_t value : mask)
        event.MASK[i++] = value;
    event.CONDITION = condition;
    event.LAST = last;
    // NEXT has to start as a valid date: CalcEventNextDate leaves an event whose NEXT is invalid
    // as it is.
    event.NEXT = last;
    return event;
}

wxDateTime NextOf(TEvent event)
{
    EXPECT_TRUE(CalcEventNextDate(&event));
    return event.NEXT;
}

// Weekly bits run down from Monday at 64; 124 is 64 + 32 + 16 + 8 + 4, Monday to Friday, and the
// two lowest bits are the weekend.
const int32_t kMonday = 64;
const int32_t kWeekend = 3;
const int32_t kWorkdays = 124;
} // namespace

class EventDateTest : public testing::Test
{
protected:
    void SetUp() override { SetNowForTesting(Local(2025, 3, 1, 10)); }
    void TearDown() override { ResetNowForTesting(); }

    // A member is built before SetUp runs, so the dates made there and in the tests are already
    // Berlin time.
    ScopedTimeZone m_Zone{"Europe/Berlin"};
};

// The next day lies strictly after LAST: Monday 10 March gives the 17th. Bit n - 1 stands for day
// n of a month, and a yearly rule has one MASK slot for each month, so {0, 1 << 28} is 29
// February. A month or year without the day is passed over: 31 January leads to 31 March, and 1
// March 2025 to 29 February 2028.
TEST_F(EventDateTest, RepeatingRulesFindTheNextDay)
{
    struct Case
    {
        const char* what;
        TEvent event;
        wxDateTime next;
    };
    // 2025-03-07 is a Friday, 2025-03-10 a Monday, 2025-03-08 a Saturday.
    const Case cases[] = {
        {"Monday from Friday", Schedule(PERIOD_WEEK, {kMonday}, Local(2025, 3, 7)), Local(2025, 3, 10)},
        {"Monday from Monday", Schedule(PERIOD_WEEK, {kMonday}, Local(2025, 3, 10)), Local(2025, 3, 17)},
        {"weekend from Saturday", Schedule(PERIOD_WEEK, {kWeekend}, Local(2025, 3, 8)), Local(2025, 3, 9)},
        {"workdays from Friday", Schedule(PERIOD_WEEK, {kWorkdays}, Local(2025, 3, 7)), Local(2025, 3, 10)},
        {"day 31 from 31 January", Schedule(PERIOD_MONTH, {1 << 30}, Local(2025, 1, 31)), Local(2025, 3, 31)},
        {"day 31 from 31 August", Schedule(PERIOD_MONTH, {1 << 30}, Local(2025, 8, 31)), Local(2025, 10, 31)},
        {"days 1 and 15", Schedule(PERIOD_MONTH, {1 | (1 << 14)}, Local(2025, 3, 1)), Local(2025, 3, 15)},
        {"29 February", Schedule(PERIOD_YEAR, {0, 1 << 28}, Local(2025, 3, 1)), Local(2028, 2, 29)},
        {"5 December", Schedule(PERIOD_YEAR, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 << 4}, Local(2025, 3, 1)),
         Local(2025, 12, 5)},
        {"every 3 days", Schedule(PERIOD_DAY, {3}, Local(2025, 3, 1)), Local(2025, 3, 4)},
        {"unknown letter keeps LAST", Schedule('X', {3}, Local(2025, 3, 1, 8)), Local(2025, 3, 1, 8)},
        {"time of day kept", Schedule(PERIOD_WEEK, {kMonday}, Local(2025, 3, 7, 13, 45)),
         Local(2025, 3, 10, 13, 45)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NextOf(c.event).Format(L"%Y-%m-%d %H:%M"), c.next.Format(L"%Y-%m-%d %H:%M"));
    }
}

TEST_F(EventDateTest, CalendarDaysKeepTheTimeOfDayAcrossDaylightSaving)
{
    // Berlin moves to summer time on 2024-03-31 and back on 2024-10-27.
    const wxDateTime spring = NextOf(Schedule(PERIOD_DAY, {1}, Local(2024, 3, 30, 12)));
    EXPECT_EQ(spring, Local(2024, 3, 31, 12));
    // The step is one calendar day, not 24 hours: noon to noon is 23 hours here, and adding 24
    // would give 13:00.
    EXPECT_EQ((spring - Local(2024, 3, 30, 12)).GetHours(), 23);
    const wxDateTime autumn = NextOf(Schedule(PERIOD_WEEK, {kMonday}, Local(2024, 10, 25, 0)));
    EXPECT_EQ(autumn, Local(2024, 10, 28, 0));
    EXPECT_EQ((autumn - Local(2024, 10, 25, 0)).GetHours(), 73);
    // A time of day that the spring change skips does not drift into the following days.
    EXPECT_EQ(NextOf(Schedule(PERIOD_MONTH, {1 << 0}, Local(2024, 3, 30, 2, 30))).GetHour(), 2);
}

// A next day the table files cannot hold (after 2038-01-19 03:14:06 UTC) ends the event, and the day
// that ended it can be told; an event that ends otherwise, or goes on, has none to tell.
TEST_F(EventDateTest, ANextDayTheFilesCannotHoldEndsTheEvent)
{
    // The day after LAST is beyond the limit here too, but the used-up count ends the event, so no
    // day may be reported.
    TEvent counted = Schedule(PERIOD_DAY, {1}, Local(2038, 1, 19), COND_COUNT);
    counted.COND0 = 0;
    struct Case
    {
        const char* what;
        TEvent event;
        wxDateTime next, beyond;
    };
    // Midnight of 19 January 2038 in Berlin is still 23:00 UTC on the 18th and fits; the 20th does
    // not. The leap day case goes from 2096 to 2104 because 2100 is not a leap year.
    const Case cases[] = {
        {"the last day stands", Schedule(PERIOD_DAY, {1}, Local(2038, 1, 18)), Local(2038, 1, 19),
         wxDateTime()},
        {"the day after it ends", Schedule(PERIOD_DAY, {1}, Local(2038, 1, 19)), wxDateTime(),
         Local(2038, 1, 20)},
        {"29 February past 2100", Schedule(PERIOD_YEAR, {0, 1 << 28}, Local(2096, 3, 1)), wxDateTime(),
         Local(2104, 2, 29)},
        {"weekly into 2038", Schedule(PERIOD_WEEK, {kMonday}, Local(2038, 1, 18)), wxDateTime(),
         Local(2038, 1, 25)},
        {"a used-up count", counted, wxDateTime(), wxDateTime()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TEvent event = c.event;
        ASSERT_TRUE(CalcEventNextDate(&event));
        EXPECT_EQ(event.NEXT.IsValid(), c.next.IsValid());
        if (c.next.IsValid())
        {
            EXPECT_EQ(event.NEXT, c.next);
        }
        const wxDateTime beyond = GetEventDateBeyondLimit(event);
        EXPECT_EQ(beyond.IsValid(), c.beyond.IsValid());
        if (c.beyond.IsValid())
        {
            EXPECT_EQ(beyond, c.beyond);
        }
    }
}

TEST_F(EventDateTest, RulesThatNameNoComingDayFinishTheEvent)
{
    const wxDateTime last = Local(2025, 3, 1);
    // These rules have to end the search instead of letting it run on: empty masks, bits that name
    // no real day, daily steps that do not go forward, and one so long that it passes the last
    // date the files can hold.
    const TEvent never[] = {
        Schedule(PERIOD_WEEK, {0}, last),
        Schedule(PERIOD_WEEK, {0x80}, last), // bits above Monday only
        Schedule(PERIOD_MONTH, {0}, last),
        Schedule(PERIOD_MONTH, {static_cast<int32_t>(0x80000000u)}, last), // day 32
        Schedule(PERIOD_YEAR, {0, (1 << 29) | (1 << 30)}, last),           // 30 and 31 February
        Schedule(PERIOD_YEAR, {0, 0, 0, 1 << 30}, last),                   // 31 April
        Schedule(PERIOD_YEAR, {static_cast<int32_t>(0x80000000u)}, last),  // day 32 of January
        Schedule(PERIOD_DAY, {0}, last),
        Schedule(PERIOD_DAY, {-5}, last),
        Schedule(PERIOD_DAY, {0x7FFFFFFF}, last),
    };
    for (const TEvent& event : never)
    {
        SCOPED_TRACE(event.PERIOD);
        TEvent copy = event;
        ASSERT_TRUE(CalcEventNextDate(&copy));
        EXPECT_FALSE(copy.NEXT.IsValid());
        // Finished stays finished, LAST untouched.
        ASSERT_TRUE(CalcEventNextDate(&copy));
        EXPECT_FALSE(copy.NEXT.IsValid());
        EXPECT_EQ(copy.LAST, last);
    }
}

TEST_F(EventDateTest, ConditionsDecideWhetherNextStands)
{
    const wxDateTime last = Local(2025, 3, 1);
    // COND0 is the number of times left: none ends the event, one still lets the next day stand.
    TEvent count = Schedule(PERIOD_DAY, {1}, last, COND_COUNT);
    count.COND0 = 0;
    EXPECT_FALSE(NextOf(count).IsValid());
    count.COND0 = 1;
    EXPECT_EQ(NextOf(count), Local(2025, 3, 2));

    TEvent sum = Schedule(PERIOD_DAY, {1}, last, COND_SUM);
    for (double remaining : {0.0, -10.0})
    {
        sum.COND3 = remaining;
        EXPECT_FALSE(NextOf(sum).IsValid());
    }
    // A remainder below one is still enough; zero or less ends the event.
    sum.COND3 = 0.5;
    EXPECT_TRUE(NextOf(sum).IsValid());
    // False means there was no event to work on; a finished event returns true with NEXT invalid.
    EXPECT_FALSE(CalcEventNextDate(nullptr));
}

TEST_F(EventDateTest, DateWindowMovesLastToItsStartOrToday)
{
    // LAST starts far behind the window. Before the window opens it is moved to the day before
    // COND1, so that a daily step lands on the first day, 10 March; inside the window it is moved
    // to today at 00:00. On 20 March the step gives the 21st, past COND2, so NEXT is cleared
    // although LAST has moved.
    TEvent window = Schedule(PERIOD_DAY, {1}, Local(2025, 1, 1), COND_DATES);
    window.COND1 = Local(2025, 3, 10);
    window.COND2 = Local(2025, 3, 20);
    struct Case
    {
        wxDateTime today, last, next;
    };
    const Case cases[] = {
        {Local(2025, 3, 1, 9), Local(2025, 3, 9), Local(2025, 3, 10)},
        {Local(2025, 3, 15, 9), Local(2025, 3, 15), Local(2025, 3, 16)},
        {Local(2025, 3, 19, 9), Local(2025, 3, 19), Local(2025, 3, 20)}, // the last day counts
        {Local(2025, 3, 20, 9), Local(2025, 3, 20), wxDateTime()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.today.FormatISODate());
        SetNowForTesting(c.today);
        TEvent event = window;
        ASSERT_TRUE(CalcEventNextDate(&event));
        EXPECT_EQ(event.LAST, c.last);
        EXPECT_EQ(event.NEXT.IsValid(), c.next.IsValid());
        if (c.next.IsValid())
        {
            EXPECT_EQ(event.NEXT, c.next);
        }
    }
}

// With a valid NEXT this window would move LAST to 9 March, as in the test above; the unchanged 1
// February shows that a finished event is not touched by it.
TEST_F(EventDateTest, AFinishedEventIsLeftAlone)
{
    TEvent event = Schedule(PERIOD_DAY, {1}, Local(2025, 2, 1), COND_DATES);
    event.NEXT = wxDateTime();
    event.COND1 = Local(2025, 3, 10);
    ASSERT_TRUE(CalcEventNextDate(&event));
    EXPECT_FALSE(event.NEXT.IsValid());
    EXPECT_EQ(event.LAST, Local(2025, 2, 1));
}

class OneTimeEventTest : public testing::Test
{
protected:
    void TearDown() override { ResetNowForTesting(); }
};

// The editor's flow for a one-time event: the chosen day is stored with EventDateToDay, LAST and NEXT are
// today 00:00, and the event is due (NEXT before tomorrow 00:00) on the chosen day and not the day before.
TEST_F(OneTimeEventTest, DueOnTheChosenDayInEveryZone)
{
    for (const char* zone : {"UTC", "Europe/London", "Europe/Moscow", "America/New_York", "Asia/Tokyo"})
    {
        SCOPED_TRACE(zone);
        // Set before the dates are made, so that they are midnights of this zone. One of them, 26
        // October 2025, has 25 hours in London, where the clocks go back.
        ScopedTimeZone guard(zone);
        for (const wxDateTime& chosen : {Local(2025, 1, 15), Local(2025, 6, 20), Local(2025, 10, 26)})
        {
            const int32_t serial = EventDateToDay(chosen);
            EXPECT_EQ(EventDayToDate(serial), chosen);
            for (int offset : {-1, 0, 1})
            {
                const wxDateTime today = chosen + wxDateSpan::Days(offset);
                SetNowForTesting(today + wxTimeSpan::Hours(10));
                TEvent event = Schedule(PERIOD_ONCE, {serial}, today);
                ASSERT_TRUE(CalcEventNextDate(&event));
                // On the day after the chosen one nothing is left to come. On the day itself NEXT
                // stands although it equals LAST, unlike a repeating rule, which looks past LAST.
                if (offset > 0)
                {
                    EXPECT_FALSE(event.NEXT.IsValid());
                    continue;
                }
                ASSERT_TRUE(event.NEXT.IsValid());
                EXPECT_EQ(event.NEXT.Format(L"%Y-%m-%d"), chosen.Format(L"%Y-%m-%d"));
                const bool due = event.NEXT.IsEarlierThan(today + wxDateSpan::Day());
                EXPECT_EQ(due, offset == 0);
            }
        }
    }
}

// Files written by the former rule (shown as DayToDateTime(serial + 1)) east and west of Greenwich read
// back as the same local day; only at UTC+0 did that rule show the next day.
TEST_F(OneTimeEventTest, StoredSerialsReadBackAsBeforeOutsideGreenwich)
{
    for (const char* zone : {"Europe/Moscow", "America/New_York", "Europe/Berlin", "Asia/Tokyo"})
    {
        SCOPED_TRACE(zone);
        ScopedTimeZone guard(zone);
        for (int32_t serial = 45658; serial < 45658 + 400; ++serial)
        {
            const wxDateTime former = DayToDateTime(serial + 1);
            EXPECT_EQ(EventDayToDate(serial).Format(L"%Y-%m-%d"), former.Format(L"%Y-%m-%d")) << serial;
            EXPECT_EQ(EventDayToDate(serial).GetHour(), 0);
        }
    }
    ScopedTimeZone utc("UTC");
    EXPECT_EQ(EventDayToDate(EventDateToDay(Local(2025, 6, 20))), Local(2025, 6, 20));
}

TEST_F(FacadeTest, DeleteEventDetachesItsOperations)
{
    TEvent* event = NewEvent();
    ASSERT_NE(event, nullptr);
    const int uid = event->UID;
    const TOperation* first = AddOperation(OPER_INCOME, Local(2025, 3, 1), 0, 0, 100, 100);
    const TOperation* second = AddOperation(OPER_INCOME, Local(2025, 3, 2), 0, 0, 100, 100);
    const TOperation* other = AddOperation(OPER_INCOME, Local(2025, 3, 3), 0, 0, 100, 100);
    const int firstUid = first->UID, secondUid = second->UID, otherUid = other->UID;
    for (int opUid : {firstUid, secondUid, otherUid})
    {
        TOperation* op = FindOperation(opUid);
        // The third operation names another event's UID and must keep it.
        op->EVENT = opUid == otherUid ? uid + 1 : uid;
        ASSERT_TRUE(UpdateOperation(op));
    }

    ASSERT_TRUE(DeleteEvent(event));
    EXPECT_EQ(FindEvent(uid), nullptr);
    // Reading the files again shows that the cleared links were written, not just changed in
    // memory.
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(GetOperationCount(), 3);
    EXPECT_EQ(FindOperation(firstUid)->EVENT, 0);
    EXPECT_EQ(FindOperation(secondUid)->EVENT, 0);
    EXPECT_EQ(FindOperation(otherUid)->EVENT, uid + 1);
    EXPECT_EQ(FindEvent(uid), nullptr);
}

TEST_F(FacadeTest, DeleteEventReportsAnOperationThatCannotBeWritten)
{
    TEvent* event = NewEvent();
    ASSERT_NE(event, nullptr);
    TOperation* op = AddOperation(OPER_INCOME, Local(2025, 3, 1), 0, 0, 100, 100);
    op->EVENT = event->UID;
    ASSERT_TRUE(UpdateOperation(op));
    // Ten bytes of junk replace the table, so the facade can no longer write the operation; its
    // records in memory remain.
    ASSERT_TRUE(WriteBytes(DbPath("operation.table"), FileBytes(10, 'x')));

    EXPECT_FALSE(DeleteEvent(event));
    // The event must outlive the failure: removing it would leave the operation with a UID that
    // names nothing.
    EXPECT_EQ(FindEvent(event->UID), event); // kept
    EXPECT_EQ(op->EVENT, event->UID);
    EXPECT_FALSE(DeleteEvent(nullptr));
}
