// The journal filter: period windows, account and article conditions over nested groups, the text
// search, and the filter as the operations table applies it.
#include "core/clock.h"
#include "dbengine/tables/accounttable.h"
#include "dbengine/tables/billtable.h"
#include "dbengine/tables/filter.h"
#include "dbengine/tables/operationtable.h"
#include "tests/dbengine/tables/tablefixture.h"

#include <algorithm>
#include <random>

namespace
{

// The milliseconds are there for the ends of the windows, 23:59:59.999. With the defaults the
// result is midnight.
wxDateTime Day(int day, wxDateTime::Month month, int year, int h = 0, int m = 0, int s = 0, int ms = 0)
{
    return wxDateTime(day, month, year, h, m, s, ms);
}

// The fixed date keeps the operation valid but decides nothing: the tests either replace it or
// filter with FILTER_ALL.
TOperation Op(int type, int32_t source, int32_t dest, const wxString& comments = wxString())
{
    TOperation op;
    op.TYPE = type;
    op.SOURCE = source;
    op.DEST = dest;
    op.COMMENTS = comments;
    op.DATE = Day(1, wxDateTime::Jan, 2024);
    return op;
}

// The cases pin the edges. February 2024 ends on the 29th, and weeks run from Monday to Sunday:
// Sunday 10 March belongs to the week of 4 March, and 1 January 2025 to the one that starts on 30
// December 2024. The period 7 has no constant here and gives the single day.
TEST(FilterPeriodTest, WindowsRunFromTheFirstMillisecondToTheLast)
{
    using M = wxDateTime::Month;
    struct Case
    {
        wxDateTime date;
        int period;
        wxDateTime from;
        wxDateTime to;
    } const cases[] = {
        {Day(15, M::Feb, 2024, 13, 45), FILTER_MONTH, Day(1, M::Feb, 2024),
         Day(29, M::Feb, 2024, 23, 59, 59, 999)},
        {Day(10, M::Mar, 2024), FILTER_WEEK, Day(4, M::Mar, 2024), Day(10, M::Mar, 2024, 23, 59, 59, 999)},
        {Day(4, M::Mar, 2024, 8), FILTER_WEEK, Day(4, M::Mar, 2024), Day(10, M::Mar, 2024, 23, 59, 59, 999)},
        {Day(1, M::Jan, 2025), FILTER_WEEK, Day(30, M::Dec, 2024), Day(5, M::Jan, 2025, 23, 59, 59, 999)},
        {Day(19, M::Jul, 2025, 6), FILTER_YEAR, Day(1, M::Jan, 2025), Day(31, M::Dec, 2025, 23, 59, 59, 999)},
        {Day(19, M::Jul, 2025, 6), 7, Day(19, M::Jul, 2025), Day(19, M::Jul, 2025, 23, 59, 59, 999)},
    };
    for (const Case& c : cases)
    {
        CFilter filter;
        ASSERT_TRUE(filter.Set(c.date, c.period, 0, 0, wxString()));
        EXPECT_EQ(filter.From, c.from) << c.date.FormatISOCombined() << " period " << c.period;
        EXPECT_EQ(filter.To, c.to) << c.date.FormatISOCombined() << " period " << c.period;
        // The date is kept as it was passed, time of day included. Only From and To are moved to
        // the edges of the period.
        EXPECT_EQ(filter.Date, c.date);
    }
}

TEST(FilterPeriodTest, BoundsAreInclusiveToTheMillisecond)
{
    CFilter filter;
    // The window is 1 February 00:00:00.000 to 29 February 23:59:59.999, so To plus one
    // millisecond is the same moment as the 1 March of the fifth case.
    filter.Set(Day(15, wxDateTime::Feb, 2024), FILTER_MONTH, 0, 0, wxString());
    TOperation op = Op(OPER_INCOME, 1, 1);
    const wxTimeSpan ms = wxTimeSpan::Milliseconds(1);
    struct Case
    {
        wxDateTime date;
        bool in;
    } const cases[] = {
        {filter.From, true},
        {filter.To, true},
        {filter.From - ms, false},
        {filter.To + ms, false},
        {Day(1, wxDateTime::Mar, 2024), false},
        {wxDateTime(), false},
    };
    for (const Case& c : cases)
    {
        op.DATE = c.date;
        EXPECT_EQ(filter.Match(op), c.in) << (c.date.IsValid() ? c.date.FormatISOCombined() : "no date");
    }
    // Without a period every operation passes the date test, one without a date too.
    filter.Set(Day(15, wxDateTime::Feb, 2024), FILTER_ALL, 0, 0, wxString());
    // `op` still carries the invalid date of the last case above, which is what this line is
    // about. A case added after it would change what is tested here.
    EXPECT_TRUE(filter.Match(op));
    // An invalid filter date gives no window.
    filter.Set(wxDateTime(), FILTER_MONTH, 0, 0, wxString());
    op.DATE = Day(1, wxDateTime::Mar, 2024);
    EXPECT_FALSE(filter.Match(op));
}

TEST(FilterTextTest, SearchIgnoresCaseOfCyrillicAndLatinLetters)
{
    // Folding changes the case of letters and nothing more: е and ё stay different letters, so
    // "кошелек" does not find "кошелёк". An empty search text is no condition at all and lets any
    // comment pass.
    struct Case
    {
        const wchar_t* text;
        const wchar_t* comments;
        bool in;
    } const cases[] = {
        {L"кошелёк", L"Купил КОШЕЛЁК вчера", true},
        {L"КОШЕЛЁК", L"новый кошелёк", true},
        {L"Ёлка", L"ЁЛКА", true},
        {L"abc", L"xxABCxx", true},
        {L"кошелек", L"кошелёк", false},
        {L"nope", L"something", false},
        {L"", L"anything", true},
        {L"a", L"", false},
    };
    CFilter filter;
    for (const Case& c : cases)
    {
        filter.Set(wxDateTime(), FILTER_ALL, 0, 0, c.text);
        EXPECT_EQ(filter.Match(Op(OPER_EXPENSE, 1, 2, c.comments)), c.in) << c.text << " in " << c.comments;
    }
    // Accented Latin letters are folded as well, while the comma, the spaces and the digit pass
    // through unchanged.
    EXPECT_EQ(CFilter::Fold(L"ёлка, Élan 5"), L"ЁЛКА, ÉLAN 5");
}

// The tree is outer > inner > deep for accounts, with other beside it, and expenses > food for
// articles, with salary beside it. The tables are declared before the filter, so they are
// destroyed after it and outlive the pointers it was given.
class FilterGroupTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ASSERT_TRUE(accounts.Load());
        ASSERT_TRUE(bills.Load());
        // Built from the top down, since each Add needs the UID of the group it goes into. The
        // last argument tells a group from a plain account or article.
        outer = accounts.Add(0, L"outer", true)->UID;
        inner = accounts.Add(outer, L"inner", true)->UID;
        deep = accounts.Add(inner, L"deep", false)->UID;
        other = accounts.Add(0, L"other", false)->UID;
        expenses = bills.Add(0, L"expenses", 0, true)->UID;
        food = bills.Add(expenses, L"food", BILL_EXPENSE, false)->UID;
        salary = bills.Add(0, L"salary", BILL_INCOME, false)->UID;
        filter.SetGroupTables(&accounts, &bills);
    }

    void Set(int32_t account, int32_t bill)
    {
        // No period and no text, so the outcome of Match rests on the two UIDs alone. A zero for
        // either one switches that condition off.
        filter.Set(wxDateTime(), FILTER_ALL, account, bill, wxString());
    }

    CAccountTable accounts;
    CBillTable bills;
    CFilter filter;
    int32_t outer = 0, inner = 0, deep = 0, other = 0, expenses = 0, food = 0, salary = 0;
};

TEST_F(FilterGroupTest, AccountConditionTestsTheAccountSidesOfEachKind)
{
    // Expense and lend are tested by SOURCE, income and borrow by DEST, a transfer by both. `deep`
    // lies two levels below `outer`, so a match needs the whole chain of groups to be climbed and
    // not just the direct parent.
    struct Case
    {
        int32_t account;
        TOperation op;
        bool in;
    } const cases[] = {
        {outer, Op(OPER_EXPENSE, deep, food), true},   // source account in a subgroup
        {outer, Op(OPER_INCOME, salary, deep), true},  // destination account
        {outer, Op(OPER_INCOME, deep, other), false},  // income: the source is an article
        {outer, Op(OPER_EXPENSE, other, deep), false}, // expense: the destination is an article
        {outer, Op(OPER_TRANSFER, other, deep), true}, // a transfer on either side
        {outer, Op(OPER_TRANSFER, deep, other), true},
        {outer, Op(OPER_TRANSFER, other, other), false},
        {inner, Op(OPER_LEND, deep, food), true},
        {deep, Op(OPER_BORROW, food, deep), true},
        {other, Op(OPER_BORROW, food, deep), false},
        {-50, Op(OPER_TRANSFER, deep, deep), false}, // a group that does not exist
        {outer, Op(OPER_TRANSFER, 999, 999), false}, // accounts that do not exist
    };
    for (const Case& c : cases)
    {
        Set(c.account, 0);
        EXPECT_EQ(filter.Match(c.op), c.in)
            << "account " << c.account << ", kind " << c.op.TYPE << " " << c.op.SOURCE << " -> " << c.op.DEST;
    }
}

TEST_F(FilterGroupTest, ArticleConditionNeverMatchesATransfer)
{
    // The transfers carry the UID of `food` on both sides. Accounts and articles are numbered in
    // separate tables, so a transfer's account can share its number with an article, and comparing
    // bare numbers would give a false match.
    struct Case
    {
        int32_t bill;
        TOperation op;
        bool in;
    } const cases[] = {
        {expenses, Op(OPER_EXPENSE, deep, food), true}, {food, Op(OPER_LEND, deep, food), true},
        {salary, Op(OPER_INCOME, salary, deep), true},  {expenses, Op(OPER_INCOME, salary, deep), false},
        {food, Op(OPER_TRANSFER, food, food), false},   {expenses, Op(OPER_TRANSFER, food, food), false},
    };
    for (const Case& c : cases)
    {
        Set(0, c.bill);
        EXPECT_EQ(filter.Match(c.op), c.in)
            << "bill " << c.bill << ", kind " << c.op.TYPE << " " << c.op.SOURCE << " -> " << c.op.DEST;
    }
    // Both conditions together.
    Set(outer, expenses);
    EXPECT_TRUE(filter.Match(Op(OPER_EXPENSE, deep, food)));
    // The article fits and the account does not: the conditions are joined by "and".
    EXPECT_FALSE(filter.Match(Op(OPER_EXPENSE, other, food)));
    // Without tables an account or article condition matches nothing.
    CFilter bare;
    // SetGroupTables was not called on this filter, so it cannot look up `deep`. The answer is no
    // match, even though the UID equals the operation's source.
    bare.Set(wxDateTime(), FILTER_ALL, deep, 0, wxString());
    EXPECT_FALSE(bare.Match(Op(OPER_EXPENSE, deep, food)));
}

TEST_F(FilterGroupTest, ACycleOfGroupLinksEnds)
{
    TAccount* a = accounts.Add(0, L"ring a", true);
    TAccount* b = accounts.Add(a->UID, L"ring b", true);
    const int32_t member = accounts.Add(b->UID, L"member", false)->UID;
    // The ring can be closed only now, because b did not exist when a was added. From here the
    // groups above `member` are b, a, b, a and so on, without ever reaching the top level.
    a->GROUP = b->UID;
    ASSERT_TRUE(accounts.Update(a));
    Set(outer, 0);
    // `outer` is not in the ring, so a climb that waits for either a match or the top level would
    // never return.
    EXPECT_FALSE(filter.Match(Op(OPER_EXPENSE, member, food)));
    Set(a->UID, 0);
    // A ring must not spoil a match that lies on the way: member leads to b, and b to a.
    EXPECT_TRUE(filter.Match(Op(OPER_EXPENSE, member, food)));
}

TEST_F(FilterGroupTest, TheTableMarksVisibleOperationsOfTheCurrentMonth)
{
    // Must come before the table is constructed, as its filter takes the current month at that
    // point.
    SetNowForTesting(Day(10, wxDateTime::Mar, 2024, 12));
    COperationTable table;
    ASSERT_TRUE(table.Load());
    table.SetGroupTables(&accounts, &bills);
    const wxDateTime dates[] = {Day(1, wxDateTime::Mar, 2024), Day(29, wxDateTime::Feb, 2024, 23, 59, 59),
                                Day(31, wxDateTime::Mar, 2024, 23, 59, 59)};
    for (const wxDateTime& date : dates)
    {
        TOperation* op = table.New();
        ASSERT_NE(op, nullptr);
        // No Update follows, so ApplyFilter has to judge the fields as they stand in memory.
        op->DATE = date;
        op->TYPE = OPER_EXPENSE;
        op->SOURCE = deep;
        op->DEST = food;
    }
    // Reset before the filter is applied: March 2024 was fixed at construction and must not follow
    // the clock afterwards.
    ResetNowForTesting();
    table.ApplyFilter(); // the filter made by the constructor: the month of "now"
    EXPECT_TRUE(table.GetItem(0)->Visible);
    EXPECT_FALSE(table.GetItem(1)->Visible);
    EXPECT_TRUE(table.GetItem(2)->Visible);

    table.GetFilter().Set(Day(10, wxDateTime::Mar, 2024), FILTER_ALL, other, 0, wxString());
    table.ApplyFilter();
    // The operation spends from `deep`, which does not lie under `other`.
    EXPECT_FALSE(table.GetItem(0)->Visible);
    table.GetFilter().Set(Day(10, wxDateTime::Mar, 2024), FILTER_ALL, outer, expenses, wxString());
    table.ApplyFilter();
    // This is the February operation hidden above; FILTER_ALL lifts the period, and both groups
    // contain its sides.
    EXPECT_TRUE(table.GetItem(1)->Visible);
    // A new operation starts hidden even when no period limits the filter. It can be shown by the
    // next ApplyFilter.
    EXPECT_FALSE(table.New()->Visible);
}

// The table looks only at the operations of the filter's period; after any sequence of adds, edits
// (dates moved included) and deletes it marks exactly what a full pass of Match marks, and lists the
// shown operations in date order, equal moments by UID.
TEST_F(FilterGroupTest, ThePeriodLookupMarksWhatAFullPassMarks)
{
    COperationTable table;
    ASSERT_TRUE(table.Load());
    table.SetGroupTables(&accounts, &bills);
    // The fixed seed makes a failing step repeatable with the same standard library; the
    // distribution below may draw other numbers with another one.
    std::mt19937 random(7);
    // Gives 0 to n - 1 and needs n of at least 1. The draws from GetCount keep to that, as they
    // are made only with five or more operations in the table.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const wxDateTime start = Day(1, wxDateTime::Jan, 2024);
    auto someDay = [&]
    {
        // About one date in fifteen is invalid. The others fall on full hours over some 400 days,
        // so they cross into 2025, and half of them get 999 milliseconds to come close to the end
        // of a window.
        return pick(15) == 0
                   ? wxDateTime()
                   : start + wxTimeSpan::Hours(pick(24 * 400)) + wxTimeSpan::Milliseconds(pick(2) * 999);
    };
    const wchar_t* const words[] = {L"", L"Хлеб", L"молоко и хлеб", L"MILK"};
    auto fill = [&](TOperation& op)
    {
        // The article goes where the kind expects it: in SOURCE above 0, in DEST below 0, and
        // nowhere for 0, which has accounts on both sides.
        op.TYPE = pick(3) - 1;
        op.SOURCE = op.TYPE > 0 ? food : (pick(2) ? deep : other);
        op.DEST = op.TYPE < 0 ? food : (pick(2) ? deep : other);
        op.DATE = someDay();
        op.COMMENTS = words[pick(4)];
    };
    for (int step = 0; step < 300; ++step)
    {
        // Below five operations the step is an add. Otherwise three draws in six add, two edit and
        // one deletes, so the table grows by about one operation in three steps.
        const int action = table.GetCount() < 5 ? 0 : pick(6);
        if (action <= 2)
        {
            TOperation* op = table.New();
            ASSERT_NE(op, nullptr);
            fill(*op);
            if (pick(4) != 0) // now and then one is left unwritten, as an editor holds it
            {
                ASSERT_TRUE(table.Update(op));
            }
        }
        else if (action <= 4)
        {
            // The number drawn is a position in the table, not a UID. An operation left unwritten
            // earlier can be picked too, and gets its first Update here.
            TOperation* op = table.GetItem(unsigned(pick(table.GetCount())));
            fill(*op);
            ASSERT_TRUE(table.Update(op));
        }
        else
            ASSERT_TRUE(table.Delete(unsigned(pick(table.GetCount()))));
        const int32_t account = pick(3) == 0 ? outer : 0;
        // The filter's own date may be invalid as well, so windows that do not exist are compared
        // along with real ones.
        table.GetFilter().Set(someDay(), pick(5), account, 0, pick(3) == 0 ? L"хлеб" : L"");
        table.ApplyFilter();
        std::vector<TOperation*> expected;
        for (int i = 0; i < table.GetCount(); ++i)
        {
            TOperation* op = table.GetItem(unsigned(i));
            // Match on every operation is the slow reference answer. It does not depend on the
            // order by date that the lookup relies on.
            const bool match = table.GetFilter().Match(*op);
            ASSERT_EQ(op->Visible, match) << "step " << step << " UID " << op->UID;
            if (match)
                expected.push_back(op);
        }
        // The sort has to be stable: equal moments then keep the table's order, which is what the
        // shown list promises.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const TOperation* a, const TOperation* b)
                         { return OperationMoment(*a) < OperationMoment(*b); });
        // Pointers are compared, so the list must hold the table's own operations in the same
        // order, not equal copies.
        ASSERT_EQ(table.GetShown(), expected) << "step " << step;
        if (step == 150)
        {
            // Done after the comparison, since pointers taken before Load are not used again. The
            // remaining 149 steps run on an order rebuilt from the file.
            ASSERT_TRUE(table.Load()); // unwritten ones are gone; the order is built again
        }
    }
}

// An operation whose date moves is found under its new date, also when no other lies between.
TEST_F(FilterGroupTest, AnOperationMovedToAnotherMonthIsFoundThere)
{
    COperationTable table;
    ASSERT_TRUE(table.Load());
    TOperation* early = table.New();
    TOperation* moved = table.New();
    ASSERT_TRUE(early && moved);
    early->DATE = Day(10, wxDateTime::Jan, 2024);
    moved->DATE = Day(5, wxDateTime::Mar, 2024);
    ASSERT_TRUE(table.Update(early));
    ASSERT_TRUE(table.Update(moved));
    struct Case
    {
        wxDateTime date; // the new date of `moved`
        wxDateTime::Month shownIn;
    } const cases[] = {{Day(20, wxDateTime::Feb, 2024), wxDateTime::Feb},
                       {Day(1, wxDateTime::Jan, 2024), wxDateTime::Jan},
                       {Day(30, wxDateTime::Apr, 2024), wxDateTime::Apr}};
    // With `early` on 10 January, the move to 20 February leaves the order of the two as it was, 1
    // January puts `moved` first, and 30 April puts it last again. An index that reacted only to a
    // changed order would miss the first move.
    for (const Case& c : cases)
    {
        moved->DATE = c.date;
        ASSERT_TRUE(table.Update(moved));
        // All four months are tried, so an operation still listed under its former month fails as
        // well as one missing from the new month.
        for (wxDateTime::Month month : {wxDateTime::Jan, wxDateTime::Feb, wxDateTime::Mar, wxDateTime::Apr})
        {
            table.GetFilter().Set(Day(15, month, 2024), FILTER_MONTH, 0, 0, wxString());
            table.ApplyFilter();
            EXPECT_EQ(moved->Visible, month == c.shownIn)
                << c.date.FormatISODate() << " month " << int(month);
        }
    }
}

} // namespace
