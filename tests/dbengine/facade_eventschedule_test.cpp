// A due scheduled event executed, skipped or postponed through the facade, with writes that fail
// half-way; the postponement dates, the due search and the masks that name no day.
#include "dbengine/dstable/dstable.h"
#include "dbengine/eventschedule.h"
#include "dbengine/tables/tablebase.h"
#include "tests/support/facade_fixture.h"

namespace
{
// Bit 0 of a weekly mask is Sunday and bit 6, value 64, is Monday. The mask cases below refuse
// 128, the first bit past the seven days.
const int32_t kMonday = 64;

// Today in these tests: Wednesday 18 March 2026, 10:00.
wxDateTime Now()
{
    return Local(2026, 3, 18, 10);
}

// Midnight of the day that Now() falls on. Preset operations carry this date without a time, so
// the tests compare dates with it and not with Now().
wxDateTime Today()
{
    return Local(2026, 3, 18);
}

// Renumbers the event's row in event.table behind the table's back, so that the next write of that
// record finds no row and fails while every other record still writes.
void HideFromFile(int uid)
{
    // A second table object works on the file alone. The records the facade has already loaded
    // keep their old UID, so FindEvent still finds the event while its write no longer finds a
    // row.
    TDSTable table;
    ASSERT_TRUE(table.Open(GetDatabaseDir() + "event.table"));
    const short column = static_cast<short>(table.FindField("UID"));
    ASSERT_TRUE(table.Locate(column, uid));
    // The large offset keeps the new number apart from the small UIDs of the test's other records,
    // so no other event is hit by mistake.
    ASSERT_TRUE(table.SetInt(column, 100000 + uid));
    ASSERT_TRUE(table.Update());
    ASSERT_TRUE(table.Close());
}
} // namespace

// Each test starts from an open database with one cash account, one expense category and a fixed
// clock. Events are made with AddEvent and then mostly addressed by UID, because a commit may
// change or remove the record behind a pointer.
class EventScheduleTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        // The expected dates below are literal, so the clock has to be fixed before any event is
        // made. On a real clock "due" and "next Monday" would shift from day to day.
        SetNowForTesting(Now());
        m_Cash = AddAccount(L"Кошелёк")->UID;
        m_Food = AddBill(L"Еда", BILL_EXPENSE)->UID;
    }

    // A weekly expense on Mondays of `summ`, saved as the editor saves it (next due 23 March 2026).
    TEvent* AddEvent(const wxString& name, int64_t summ, char condition = COND_NONE, int32_t count = 0,
                     double total = 0, char period = PERIOD_WEEK, int32_t mask = kMonday)
    {
        TEvent* event = NewEvent();
        EXPECT_NE(event, nullptr);
        if (!event)
            return nullptr;
        event->NAME = name;
        event->TYPE = OPER_EXPENSE;
        event->SOURCE = m_Cash;
        event->DEST = m_Food;
        event->SUMM = summ;
        event->PERIOD = period;
        // Weekly, monthly and one-time events use element 0 only. A yearly event has one element
        // per month.
        event->MASK[0] = mask;
        event->CONDITION = condition;
        event->COND0 = count;
        event->COND3 = total;
        // The search for the next day starts from these dates. From Wednesday 18 March the Monday
        // mask leads to 23 March, the first due date most tests count from.
        event->LAST = event->NEXT = Today();
        EXPECT_TRUE(CalcEventNextDate(event));
        EXPECT_TRUE(UpdateEvent(event));
        return event;
    }

    // Executes the event with the preset operation, its amount changed to `paid` when given.
    bool Execute(int uid, int64_t paid = -1)
    {
        // The preset is built from the event as it stands now, so a repeated call sees the date
        // and condition left by the previous execution.
        TOperation* op = NewEventOperation(*FindEvent(uid));
        EXPECT_NE(op, nullptr);
        if (paid >= 0)
            op->SRCSUM = op->DSTSUM = paid;
        // Saving the operation is expected to succeed even in the tests with a broken event row.
        // The failure must come from the commit, whose result is returned for the caller to judge.
        EXPECT_TRUE(UpdateOperation(op));
        return CommitEventExecution(uid, op);
    }

    int m_Cash = 0;
    int m_Food = 0;
};

TEST(PostponeDateTest, StepsKeepTheDayOrTakeTheMonthsLastDay)
{
    // Berlin moves its clock forward on 29 March 2026, inside the ten-day case. Adding 240 hours
    // to 20 March 10:30 would give 11:30 on the 30th, while calendar days keep 10:30.
    ScopedTimeZone zone("Europe/Berlin");
    struct Case
    {
        const char* what;
        wxDateTime from;
        int count;
        TPostponeUnit unit;
        wxDateTime to;
    };
    // Months carry into years: November 2026 plus 25 months is December 2028. A day the target
    // month lacks becomes its last day, so 31 January gives 28 February, or 29 in a leap year, and
    // does not run over into March.
    const Case cases[] = {
        {"3 months", Local(2026, 11, 15), 3, TPostponeUnit::Months, Local(2027, 2, 15)},
        {"25 months", Local(2026, 11, 15), 25, TPostponeUnit::Months, Local(2028, 12, 15)},
        {"12 months", Local(2026, 1, 10), 12, TPostponeUnit::Months, Local(2027, 1, 10)},
        {"31 January + 1 month", Local(2027, 1, 31), 1, TPostponeUnit::Months, Local(2027, 2, 28)},
        {"31 January + 1 month, leap", Local(2028, 1, 31), 1, TPostponeUnit::Months, Local(2028, 2, 29)},
        {"31 March + 1 month", Local(2026, 3, 31), 1, TPostponeUnit::Months, Local(2026, 4, 30)},
        {"29 February + 1 year", Local(2028, 2, 29), 1, TPostponeUnit::Years, Local(2029, 2, 28)},
        {"29 February + 4 years", Local(2028, 2, 29), 4, TPostponeUnit::Years, Local(2032, 2, 29)},
        {"2 weeks", Local(2026, 3, 18), 2, TPostponeUnit::Weeks, Local(2026, 4, 1)},
        {"days across the clock change", Local(2026, 3, 20, 10, 30), 10, TPostponeUnit::Days,
         Local(2026, 3, 30, 10, 30)},
        {"months keep the time", Local(2026, 10, 20, 23, 15), 1, TPostponeUnit::Months,
         Local(2026, 11, 20, 23, 15)},
        {"no date", wxDateTime(), 1, TPostponeUnit::Days, wxDateTime()},
        {"negative count", Local(2026, 3, 18), -1, TPostponeUnit::Days, wxDateTime()},
        {"unknown unit", Local(2026, 3, 18), 1, static_cast<TPostponeUnit>(4), wxDateTime()},
    };
    for (const Case& c : cases)
    {
        const wxDateTime got = PostponeDate(c.from, c.count, c.unit);
        // An invalid date is the expected answer to a missing start, a negative count or an
        // unknown unit. Validity is therefore checked by itself, and the dates are compared only
        // when both exist.
        EXPECT_EQ(got.IsValid(), c.to.IsValid()) << c.what;
        if (got.IsValid() && c.to.IsValid())
        {
            EXPECT_EQ(got, c.to) << c.what << ": " << got.FormatISOCombined().c_str();
        }
    }
}

TEST(EventMaskTest, OnlyMasksThatNameAComingDayPass)
{
    struct Case
    {
        const char* what;
        char period;
        int month;
        int32_t mask;
        bool names;
    };
    // For months and years, day d is bit d - 1, so 1 << 30 is day 31. The month index counts from
    // 0, which makes 1 February and 3 April. 29 February passes because leap years have it, while
    // 30 February never comes. A one-time event passes even with an empty mask.
    const Case cases[] = {
        {"no weekday", PERIOD_WEEK, 0, 0, false},
        {"a bit beyond Monday", PERIOD_WEEK, 0, 128, false},
        {"Sunday", PERIOD_WEEK, 0, 1, true},
        {"no day of the month", PERIOD_MONTH, 0, 0, false},
        {"day 31", PERIOD_MONTH, 0, 1 << 30, true},
        {"30 and 31 February", PERIOD_YEAR, 1, (1 << 29) | (1 << 30), false},
        {"29 February", PERIOD_YEAR, 1, 1 << 28, true},
        {"31 April", PERIOD_YEAR, 3, 1 << 30, false},
        {"31 November", PERIOD_YEAR, 10, 1 << 30, false},
        {"31 December", PERIOD_YEAR, 11, 1 << 30, true},
        {"one-time", PERIOD_ONCE, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        int32_t mask[12] = {};
        mask[c.month] = c.mask;
        EXPECT_EQ(EventMaskNamesADay(c.period, mask), c.names) << c.what;
    }
}

TEST_F(EventScheduleTest, DueSearchOffersWhatFallsBeforeTomorrow)
{
    struct Case
    {
        const char* what;
        wxDateTime next;
        bool due;
    };
    // The limit is exclusive: 23:59 today is due and 00:00 tomorrow is not. An invalid date marks
    // a finished event, which must not be taken for a very old one.
    const Case cases[] = {
        {"finished", wxDateTime(), false},
        {"today 23:59", Local(2026, 3, 18, 23, 59), true},
        {"tomorrow 00:00", Local(2026, 3, 19), false},
        {"a year ago", Local(2025, 3, 18), true},
        {"next week", Local(2026, 3, 25), false},
    };
    std::vector<int> expected;
    for (const Case& c : cases)
    {
        TEvent* event = NewEvent();
        ASSERT_NE(event, nullptr);
        event->NEXT = c.next;
        ASSERT_TRUE(UpdateEvent(event));
        // A new event goes to the end of the list, so its index is the count less one. The due
        // cases land at indexes 1 and 3.
        if (c.due)
            expected.push_back(GetEventCount() - 1);
    }
    EXPECT_EQ(GetDueLimit(), Local(2026, 3, 19));
    std::vector<int> found;
    // The search returns the first due index at or after its start and a negative number when none
    // is left. Resuming at i + 1 visits each due event once.
    for (int i = FindDueEvent(0, GetDueLimit()); i >= 0; i = FindDueEvent(i + 1, GetDueLimit()))
        found.push_back(i);
    EXPECT_EQ(found, expected);
}

TEST_F(EventScheduleTest, ExecutionRecordsTheOperationAndLowersTheCondition)
{
    const int uid = AddEvent(L"Обеды", 6000)->UID;
    TOperation* op = NewEventOperation(*FindEvent(uid));
    ASSERT_NE(op, nullptr);
    // The preset date is today and not the event's due date, which is still 23 March here.
    EXPECT_EQ(op->DATE, Today());
    EXPECT_EQ(op->TYPE, OPER_EXPENSE);
    EXPECT_EQ(op->SOURCE, m_Cash);
    EXPECT_EQ(op->DEST, m_Food);
    EXPECT_EQ(op->SRCSUM, 6000);
    EXPECT_EQ(op->DSTSUM, 6000);
    EXPECT_EQ(op->COMMENTS, L"Обеды");
    EXPECT_EQ(op->EVENT, uid);
    op->DATE = Local(2026, 3, 24); // a Tuesday, chosen in the editor
    ASSERT_TRUE(UpdateOperation(op));
    ASSERT_TRUE(CommitEventExecution(uid, op));
    EXPECT_EQ(FindEvent(uid)->LAST, Local(2026, 3, 24));
    // The next date is counted from the day actually paid. After Tuesday 24 March the following
    // Monday is the 30th.
    EXPECT_EQ(FindEvent(uid)->NEXT, Local(2026, 3, 30));

    // A count of one ends with its execution; a sum ends once it is used up.
    const int counted = AddEvent(L"Один раз по счёту", 100, COND_COUNT, 1)->UID;
    ASSERT_TRUE(Execute(counted));
    EXPECT_EQ(FindEvent(counted)->COND0, 0);
    EXPECT_FALSE(FindEvent(counted)->NEXT.IsValid());

    const int summed = AddEvent(L"До суммы", 6000, COND_SUM, 0, 10000)->UID;
    ASSERT_TRUE(Execute(summed));
    // 10000 - 6000 leaves 4000, which is still positive, so the event goes on although the rest no
    // longer covers a full payment.
    EXPECT_DOUBLE_EQ(FindEvent(summed)->COND3, 4000);
    EXPECT_TRUE(FindEvent(summed)->NEXT.IsValid());
    ASSERT_TRUE(Execute(summed));
    // The last payment may overshoot: 4000 - 6000 is stored as -2000, not cut to zero, and a rest
    // at or below zero ends the event.
    EXPECT_DOUBLE_EQ(FindEvent(summed)->COND3, -2000);
    EXPECT_FALSE(FindEvent(summed)->NEXT.IsValid());
    EXPECT_EQ(GetOperationCount(), 4u);
}

TEST_F(EventScheduleTest, AnOccurrenceWithNoLaterDayFinishesTheEvent)
{
    struct Case
    {
        const char* what;
        char period;
        int32_t mask;
        bool execute;
        wxDateTime paidOn;
    };
    // For a one-time event the mask element holds a day number instead of day bits.
    const int32_t today = EventDateToDay(Today());
    // Paid on 17 March, a one-time event for the 18th still has its day ahead. Looking for the
    // next date after the payment would offer it again, so executing it must finish it in any
    // case. Skipping an unknown period must finish it too, or it would stay due.
    const Case cases[] = {
        {"one-time executed", PERIOD_ONCE, today, true, Today()},
        {"one-time executed a day early", PERIOD_ONCE, today, true, Local(2026, 3, 17)},
        {"one-time skipped", PERIOD_ONCE, today, false, wxDateTime()},
        {"unknown period skipped", 'X', 0, false, wxDateTime()},
    };
    for (const Case& c : cases)
    {
        TEvent* event = AddEvent(c.what, 100, COND_NONE, 0, 0, c.period, c.mask);
        ASSERT_TRUE(IsEventDue(*event, GetDueLimit())) << c.what;
        const int uid = event->UID;
        if (c.execute)
        {
            TOperation* op = NewEventOperation(*event);
            op->DATE = c.paidOn;
            ASSERT_TRUE(UpdateOperation(op));
            ASSERT_TRUE(CommitEventExecution(uid, op)) << c.what;
        }
        else
            ASSERT_TRUE(SkipEvent(uid)) << c.what;
        EXPECT_FALSE(FindEvent(uid)->NEXT.IsValid()) << c.what;
    }
}

TEST_F(EventScheduleTest, ExecutingAPostponedCopyPaysTheParentOnce)
{
    const int parent = AddEvent(L"Долг", 5000, COND_COUNT, 2)->UID;
    const wxDateTime parentNext = FindEvent(parent)->NEXT;
    ASSERT_TRUE(PostponeEvent(parent, 2, TPostponeUnit::Weeks));
    ASSERT_EQ(GetEventCount(), 2);
    // Taken by value, because the second postponement changes the stored record and the commit
    // deletes it, while later checks still need the old fields.
    const TEvent copy = *GetEvent(1);
    EXPECT_EQ(copy.NAME, wxString(L"Долг") + GetPostponedSuffix());
    // In a postponed copy STATUS holds the UID of its parent. This link lets the commit find whose
    // condition to lower.
    EXPECT_EQ(copy.STATUS, parent);
    EXPECT_EQ(copy.NEXT, parentNext + wxDateSpan::Days(14));
    EXPECT_EQ(copy.SUMM, 5000);
    // The parent moves past the postponed occurrence as if it had been handled: 23 March becomes
    // LAST and 30 March becomes NEXT. The copy alone carries the old occurrence, now due on 6
    // April.
    EXPECT_EQ(FindEvent(parent)->LAST, parentNext);
    EXPECT_EQ(FindEvent(parent)->NEXT, Local(2026, 3, 30));
    EXPECT_EQ(FindEvent(parent)->COND0, 2); // a postponement consumes nothing

    // Postponed again: only its date moves, under its one suffix.
    ASSERT_TRUE(PostponeEvent(copy.UID, 3, TPostponeUnit::Days));
    EXPECT_EQ(GetEventCount(), 2);
    EXPECT_EQ(FindEvent(copy.UID)->NEXT, copy.NEXT + wxDateSpan::Days(3));
    EXPECT_EQ(FindEvent(copy.UID)->NAME, copy.NAME);

    TOperation* op = NewEventOperation(*FindEvent(copy.UID));
    ASSERT_NE(op, nullptr);
    // The operation is booked under the parent, since the copy disappears with the commit and its
    // UID would then lead nowhere.
    EXPECT_EQ(op->EVENT, parent);
    ASSERT_TRUE(UpdateOperation(op));
    ASSERT_TRUE(CommitEventExecution(copy.UID, op));
    EXPECT_EQ(FindEvent(copy.UID), nullptr);
    EXPECT_EQ(FindEvent(parent)->COND0, 1);
    EXPECT_EQ(FindEvent(parent)->NEXT, Local(2026, 3, 30)); // its own schedule stays

    // The parent's last execution through a copy ends the parent as well.
    ASSERT_TRUE(PostponeEvent(parent, 1, TPostponeUnit::Days));
    // The new copy is the last record of the list. The parent has one execution left at this
    // point, so paying this copy takes its count from 1 to 0.
    const int second = GetEvent(GetEventCount() - 1)->UID;
    ASSERT_TRUE(Execute(second));
    EXPECT_EQ(FindEvent(parent)->COND0, 0);
    EXPECT_FALSE(FindEvent(parent)->NEXT.IsValid());
    EXPECT_EQ(GetEventCount(), 1);
}

TEST_F(EventScheduleTest, SkipsAndCancelledExecutionsConsumeNothing)
{
    const int uid = AddEvent(L"Кредит", 7000, COND_SUM, 0, 21000)->UID;
    const wxDateTime next = FindEvent(uid)->NEXT;

    TOperation* op = NewEventOperation(*FindEvent(uid));
    ASSERT_NE(op, nullptr);
    // The operation is dropped unsaved, but the occurrence counts as dealt with: 23 March becomes
    // LAST and the date moves on a week, just as for a skip.
    ASSERT_TRUE(AbandonEventExecution(uid, op));
    EXPECT_EQ(GetOperationCount(), 0u);
    EXPECT_EQ(FindEvent(uid)->LAST, next);
    EXPECT_EQ(FindEvent(uid)->NEXT, next + wxDateSpan::Week());
    EXPECT_DOUBLE_EQ(FindEvent(uid)->COND3, 21000);

    ASSERT_TRUE(SkipEvent(uid));
    EXPECT_EQ(FindEvent(uid)->NEXT, next + wxDateSpan::Weeks(2));
    EXPECT_DOUBLE_EQ(FindEvent(uid)->COND3, 21000);

    // A copy skipped or abandoned goes; its parent stays as it is.
    for (bool abandon : {false, true})
    {
        ASSERT_TRUE(PostponeEvent(uid, 1, TPostponeUnit::Months));
        // Read after the postponement, which itself moves the parent's date. Only then does the
        // comparison show that removing the copy changes nothing more.
        const TEvent parent = *FindEvent(uid);
        const int copy = GetEvent(GetEventCount() - 1)->UID;
        if (abandon)
            ASSERT_TRUE(AbandonEventExecution(copy, NewEventOperation(*FindEvent(copy))));
        else
            ASSERT_TRUE(SkipEvent(copy));
        EXPECT_EQ(FindEvent(copy), nullptr);
        EXPECT_EQ(FindEvent(uid)->NEXT, parent.NEXT);
        EXPECT_DOUBLE_EQ(FindEvent(uid)->COND3, 21000);
    }
    EXPECT_EQ(GetEventCount(), 1);
    EXPECT_EQ(GetOperationCount(), 0u);
}

TEST_F(EventScheduleTest, AmountsFollowTheAccountSidesCurrency)
{
    TMoney* dollar = NewMoney();
    ASSERT_NE(dollar, nullptr);
    // One dollar is worth 30 / 1 units of the base currency. An income of 10000 cents is thus
    // 10000 * 30 = 300000 on the base side, and a transfer of 60000 out of the cash account brings
    // in 60000 / 30 = 2000 cents.
    dollar->EXCHA = 30;
    dollar->EXCHB = 1;
    ASSERT_TRUE(UpdateMoney(dollar));
    const int dollars = AddAccount(L"Доллары", 0, dollar->UID)->UID;
    const int salary = AddBill(L"Зарплата", BILL_INCOME)->UID;

    TEvent* income = AddEvent(L"Зарплата", 10000, COND_SUM, 0, 15000);
    income->TYPE = OPER_INCOME;
    income->SOURCE = salary;
    income->DEST = dollars;
    ASSERT_TRUE(UpdateEvent(income));
    // The event's account is the side that decides the currency of SUMM: the destination for an
    // income, the source for a transfer.
    EXPECT_EQ(GetEventAccount(*income)->UID, dollars);

    TOperation* op = NewEventOperation(*income);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->DSTSUM, 10000);  // 100 dollars into the account
    EXPECT_EQ(op->SRCSUM, 300000); // worth 3000 in the base currency
    ASSERT_TRUE(UpdateOperation(op));
    ASSERT_TRUE(CommitEventExecution(income->UID, op));
    // 15000 - 10000 = 5000. Lowering by the base amount of 300000 would have ended the event with
    // its first payment.
    EXPECT_DOUBLE_EQ(FindEvent(income->UID)->COND3, 5000); // lowered in dollars

    TEvent* transfer = AddEvent(L"В доллары", 60000);
    transfer->TYPE = OPER_TRANSFER;
    transfer->DEST = dollars;
    ASSERT_TRUE(UpdateEvent(transfer));
    op = NewEventOperation(*transfer);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->SRCSUM, 60000);
    EXPECT_EQ(op->DSTSUM, 2000);
    EXPECT_EQ(GetEventAccount(*transfer)->UID, m_Cash);
    (void)DeleteOperation(op); // only tidies the journal's memory, the file never held it
}

TEST_F(EventScheduleTest, AFailedWriteLeavesNoHalfMadeRecord)
{
    const int uid = AddEvent(L"Аренда", 3000, COND_COUNT, 5)->UID;
    const TEvent before = *FindEvent(uid);
    // Checks the loaded records after each refused call. Comparing with one snapshot taken at the
    // start also catches a change left behind by an earlier step.
    auto expectUnchanged = [&](const char* what)
    {
        const TEvent* now = FindEvent(uid);
        ASSERT_NE(now, nullptr) << what;
        EXPECT_EQ(now->LAST, before.LAST) << what;
        EXPECT_EQ(now->NEXT, before.NEXT) << what;
        EXPECT_EQ(now->COND0, before.COND0) << what;
        EXPECT_EQ(GetEventCount(), 1) << what;
        EXPECT_EQ(GetOperationCount(), 0u) << what;
    };

    // A postponement appends the copy, so one failing append stops it there, and the event must
    // not have moved on without a copy to hold its occurrence.
    SetAppendWriteFailuresForTesting(1); // the copy cannot be made
    EXPECT_FALSE(PostponeEvent(uid, 1, TPostponeUnit::Days));
    SetAppendWriteFailuresForTesting(0);
    expectUnchanged("copy refused");

    HideFromFile(uid); // from here on the event itself cannot be written
    // Now the copy can be appended but the event's own update fails. The copy has to be taken
    // back, otherwise the same occurrence would be due twice.
    EXPECT_FALSE(PostponeEvent(uid, 1, TPostponeUnit::Days));
    expectUnchanged("postponed event refused");
    // Taken after the failed postponement, so only the three refusals that follow have to leave
    // the file byte for byte the same.
    const FileBytes events = ReadBytes(DbPath("event.table"));

    // The operation is already saved when the event's write fails, so the commit has to remove it
    // again. An operation count of zero shows that it did.
    EXPECT_FALSE(Execute(uid));
    expectUnchanged("execution refused");
    EXPECT_FALSE(SkipEvent(uid));
    expectUnchanged("skip refused");
    EXPECT_FALSE(AbandonEventExecution(uid, NewEventOperation(*FindEvent(uid))));
    expectUnchanged("cancelled execution refused");
    EXPECT_EQ(ReadBytes(DbPath("event.table")), events);
    CloseDatabase();
    // Loading again shows what the files hold, not just memory. The event is only counted here,
    // because its row now carries the other UID.
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(GetOperationCount(), 0u);
    EXPECT_EQ(GetEventCount(), 1);
}

TEST_F(EventScheduleTest, ACopyWhoseParentCannotBeWrittenStays)
{
    const int parent = AddEvent(L"Аренда", 3000, COND_COUNT, 5)->UID;
    ASSERT_TRUE(PostponeEvent(parent, 1, TPostponeUnit::Days));
    const int copy = GetEvent(1)->UID;
    HideFromFile(parent);

    // The copy's own row can still be written, only the parent's cannot. The commit must not
    // delete the copy first, or the payment would be lost while the parent's count stayed at 5.
    EXPECT_FALSE(Execute(copy));
    ASSERT_NE(FindEvent(copy), nullptr);
    EXPECT_EQ(FindEvent(parent)->COND0, 5);
    EXPECT_EQ(GetOperationCount(), 0u);
}
