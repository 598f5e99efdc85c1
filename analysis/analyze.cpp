/*
 * Builds one chart from the open journal. Analyze turns the date and period code into a TPeriod,
 * then takes one of two paths. The time kinds cut the period into buckets, let one analysis fill
 * Value1 and Value2, and copy the buckets into chart items. The share kinds first write totals
 * into the article records themselves, then read back the children of one group, so each run
 * overwrites the totals of the run before. Balances and debts start from opening amounts and carry
 * changes forward from bucket to bucket, while income and expense stay in the bucket where they
 * happened.
 */
#include "analysis/analyze.h"

#include "core/clock.h"
#include "core/days.h"
#include "dbengine/database.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <unordered_map>

namespace
{
// The translated prefix of a title with a name, and the title without one.
struct TTitle
{
    const wchar_t* group;  // uid < 0
    const wchar_t* record; // uid > 0
    const wchar_t* all;    // uid == 0
};
// Indexed by kind, so the rows must keep the order of the ANALYZE_ constants 0 to 4. Income and
// expense repeat the group wording for a single article because TitleName names that article's
// group instead.
const TTitle kTitles[] = {
    {wxTRANSLATE(L"Анализ остатков в группе"), wxTRANSLATE(L"Анализ остатков на счёте"),
     wxTRANSLATE(L"Анализ остатков на счетах")},
    {wxTRANSLATE(L"Анализ оборотов в группе"), wxTRANSLATE(L"Анализ оборотов по статье"),
     wxTRANSLATE(L"Анализ оборотов")},
    {wxTRANSLATE(L"Анализ долгов в группе"), wxTRANSLATE(L"Анализ долгов по статье"),
     wxTRANSLATE(L"Анализ долгов")},
    {wxTRANSLATE(L"Анализ доходов в группе"), wxTRANSLATE(L"Анализ доходов в группе"),
     wxTRANSLATE(L"Анализ доходов")},
    {wxTRANSLATE(L"Анализ расходов в группе"), wxTRANSLATE(L"Анализ расходов в группе"),
     wxTRANSLATE(L"Анализ расходов")},
};

wxString Named(const wchar_t* prefix, const wxString& name)
{
    // The table holds untranslated text that is only marked for translation, so the lookup happens
    // here, in the language current at the call.
    return wxGetTranslation(prefix) + L" «" + name + L"»";
}

// The name a title shows for `uid`; false when there is no record to name (the title then reads as for
// everything).
bool TitleName(int kind, int uid, wxString& name)
{
    if (kind == ANALYZE_BALANCE)
    {
        const TAccount* account = FindAccount(uid);
        if (account)
            name = account->NAME;
        return account != nullptr;
    }
    const TBill* bill = FindBill(uid);
    // A share chart for a single article shows the children of its group, so the title takes the
    // group's name. If that group can't be found, the title falls back to the one without a name.
    if (bill && uid > 0 && (kind == ANALYZE_INCOME || kind == ANALYZE_EXPENSE))
        bill = FindBill(bill->GROUP);
    if (bill)
        name = bill->NAME;
    return bill != nullptr;
}

wxString Title(int kind, int uid)
{
    const TTitle& title = kTitles[kind];
    wxString name;
    if (uid == 0 || !TitleName(kind, uid, name))
        return wxGetTranslation(title.all);
    return Named(uid < 0 ? title.group : title.record, name);
}

struct TPeriod
{
    wxDateTime start, end;
    wxString text;
    bool empty = true; // the journal holds no dated operation
};

// The days of the earliest and the latest dated operation, in one pass; invalid for an empty journal.
void JournalDays(wxDateTime& first, wxDateTime& last)
{
    // Pointers into the journal avoid copying a date for each new extreme; the strict comparisons
    // keep the first of several equal dates.
    const TOperation* earliest = nullptr;
    const TOperation* latest = nullptr;
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation* op = GetOperation(i);
        if (!op || !op->DATE.IsValid())
            continue;
        if (!earliest || op->DATE < earliest->DATE)
            earliest = op;
        if (!latest || op->DATE > latest->DATE)
            latest = op;
    }
    // ResetTime changes the object it is called on, so it works on a copy and the operation keeps
    // its time of day.
    first = earliest ? wxDateTime(earliest->DATE).ResetTime() : wxDateTime();
    last = latest ? wxDateTime(latest->DATE).ResetTime() : wxDateTime();
}

TPeriod MakePeriod(const wxDateTime& date, int period)
{
    TPeriod p;
    p.start = DayStart(date.IsValid() ? date : GetNow());
    // Taken before the switch moves start back, so the period still ends on the analysis day.
    p.end = DayEnd(p.start);
    wxDateTime first, last;
    JournalDays(first, last);
    p.empty = !first.IsValid() || !last.IsValid();
    switch (period)
    {
        case ANALYZE_PERIOD_ALL:
            p.text = _(L"за весь период");
            if (!p.empty)
            {
                // The extra day lets a daily balance or debt chart open with the amounts held
                // before the first operation: if that falls on the 10th, the bucket of the 9th
                // ends at midnight and holds opening amounts alone.
                p.start = first - wxDateSpan::Day();
                p.end = DayEnd(last); // the last day's operations belong to the period
            }
            break;
        case ANALYZE_PERIOD_YEAR:
            p.text = _(L"за последний год");
            p.start -= wxDateSpan::Days(365);
            break;
        case ANALYZE_PERIOD_MONTH:
            p.text = _(L"за последний месяц");
            p.start -= wxDateSpan::Days(30);
            break;
        case ANALYZE_PERIOD_WEEK:
            // Six days back plus the analysis day make seven: the 10th gives the 4th to the 10th.
            // The text is formatted after this step because it prints the moved start.
            p.start -= wxDateSpan::Days(6);
            p.text = wxString::Format(_(L"за неделю с %s по %s"), FormatDay(p.start), FormatDay(p.end));
            break;
        default:
            break;
    }
    // Spares the chart a run of buckets from before the journal began. The week's text is already
    // made and keeps its full seven days: with a first operation on the 8th it still says from the
    // 4th, while start becomes the 7th.
    if (!p.empty && p.start < first)
        p.start = first - wxDateSpan::Day();
    return p;
}

// Milliseconds since the epoch as a plain integer, so the loops compare numbers instead of date
// objects. The date must be valid; the loops over operations check that first.
int64_t Millis(const wxDateTime& date)
{
    return date.GetValue().GetValue();
}

// The ends of the buckets, for the searches by date.
std::vector<int64_t> BucketEnds(const std::vector<TAitem>& buckets)
{
    // The ends come out ascending because each bucket starts where the one before it ended; the
    // binary search relies on this order.
    std::vector<int64_t> ends;
    ends.reserve(buckets.size());
    for (const TAitem& bucket : buckets)
        ends.push_back(Millis(bucket.End));
    return ends;
}

// The first bucket whose End is later than `when`: the first that a change at `when` reaches.
size_t FirstBucketAfter(const std::vector<int64_t>& ends, int64_t when)
{
    // A change exactly on an end belongs to the next bucket. With ends 100, 200 and 300, a time of
    // 99 gives 0, 100 gives 1, and 300 gives 3, which is the bucket count and no valid index.
    return static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), when) - ends.begin());
}

// Adds each change to every bucket from its first one on: a difference array summed once.
class TRunningTotals
{
public:
    // The one extra slot takes changes later than the last bucket, for which FirstBucketAfter
    // returns the bucket count. ApplyTo never reads it, so they drop out of the chart.
    explicit TRunningTotals(size_t buckets) : m_Diff1(buckets + 1), m_Diff2(buckets + 1) {}
    void Add(size_t from, double v1, double v2)
    {
        m_Diff1[from] += v1;
        m_Diff2[from] += v2;
    }
    // Adds to what the buckets already hold, so opening amounts may be set first. For three
    // buckets at 100, Add(1, 50, 0) and Add(2, -20, 0) give 100, 150 and 130 in Value1.
    void ApplyTo(std::vector<TAitem>& buckets) const
    {
        double run1 = 0, run2 = 0;
        for (size_t i = 0; i < buckets.size(); ++i)
        {
            run1 += m_Diff1[i];
            run2 += m_Diff2[i];
            buckets[i].Value1 += run1;
            buckets[i].Value2 += run2;
        }
    }

private:
    std::vector<double> m_Diff1, m_Diff2;
};

// Membership and rate of every account, looked up once.
struct TAccountInfo
{
    bool inGroup = false;
    double rate = 1;
};

// One pass over the accounts replaces a group test and a currency search for each operation. An
// account whose currency isn't found counts at rate 1.
std::unordered_map<int32_t, TAccountInfo> AccountInfo(int uid)
{
    std::unordered_map<int32_t, TAccountInfo> info;
    for (int i = 0; i < GetAccountCount(); ++i)
    {
        const TAccount* account = GetAccount(i);
        if (!account)
            continue;
        const TMoney* money = FindMoney(account->MONEY);
        info[account->UID] = {IsAccountInGroup(account, uid), money ? money->Rate : 1.0};
    }
    return info;
}

std::unordered_map<int32_t, bool> BillMembership(int uid)
{
    std::unordered_map<int32_t, bool> member;
    for (int i = 0; i < GetBillCount(); ++i)
    {
        if (const TBill* bill = GetBill(i))
            member[bill->UID] = IsBillInGroup(bill, uid);
    }
    return member;
}

// The article test: a transfer passes; otherwise the operation's article must exist and lie in `uid`.
bool PassesArticle(const TOperation& op, const std::unordered_map<int32_t, bool>& member)
{
    // A transfer has no article to test. Letting it through adds nothing to the debts, whose
    // switch has no case for it.
    if (op.TYPE == OPER_TRANSFER)
        return true;
    // The sign of TYPE tells which side is the article: SOURCE when money comes in, DEST when it
    // goes out.
    const auto it = member.find(op.TYPE > 0 ? op.SOURCE : op.DEST);
    return it != member.end() && it->second;
}

// Callers have already tested the sign of the type. With the debts flag, any type of that sign
// counts; without it, just the plain income or expense kind.
bool Counts(int type, int flags, int plainKind)
{
    return (flags & ANALYZE_WITH_DEBTS) != 0 || type == plainKind;
}

// The account side of `accountUid` converted to the base currency, when the account lies in the group.
double ConvertedSide(const std::unordered_map<int32_t, TAccountInfo>& info, int32_t accountUid,
                     int64_t amount)
{
    const auto it = info.find(accountUid);
    // Zero stands for both an unknown account and one outside the group, so a transfer across the
    // group's border changes the balance by its inner side only. An amount of 10000 at rate 1.5
    // gives 15000.
    return it != info.end() && it->second.inGroup ? static_cast<double>(amount) * it->second.rate : 0.0;
}

void AnalyzeBalance(std::vector<TAitem>& buckets, int uid)
{
    const auto info = AccountInfo(uid);
    double opening = 0;
    for (int i = 0; i < GetAccountCount(); ++i)
    {
        const TAccount* account = GetAccount(i);
        if (account)
            opening += ConvertedSide(info, account->UID, account->CREDIT);
    }
    // The opening sum goes into each bucket, not just the first, because ApplyTo adds only the
    // changes.
    for (TAitem& bucket : buckets)
        bucket.Value1 = opening;
    const std::vector<int64_t> ends = BucketEnds(buckets);
    TRunningTotals totals(buckets.size());
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation* op = GetOperation(i);
        // There is no test against the period: operations before the first bucket land in bucket 0
        // and so form part of the balance the chart starts with.
        if (!op || !op->DATE.IsValid())
            continue;
        double delta = 0;
        // A positive type adds to DEST, a negative one takes from SOURCE, and zero does both.
        // Moving 10000 between two group accounts of equal rate gives a delta of 0.
        if (op->TYPE >= 0)
            delta += ConvertedSide(info, op->DEST, op->DSTSUM);
        if (op->TYPE <= 0)
            delta -= ConvertedSide(info, op->SOURCE, op->SRCSUM);
        // Skips changes that are zero or mere rounding residue of the rate conversion; amounts are
        // in hundredths, so the threshold is far below the smallest unit.
        if (delta > 0.005 || delta < -0.005)
            totals.Add(FirstBucketAfter(ends, Millis(op->DATE)), delta, 0);
    }
    totals.ApplyTo(buckets);
    // Clamping waits until the sums are complete, so a dip doesn't distort later buckets: an
    // opening 100, then -150, then +80 shows 0 and 30, not 80.
    for (TAitem& bucket : buckets)
        bucket.Value1 = std::max(bucket.Value1, 0.0); // the chart never shows a negative balance
}

void AnalyzeIncomeExpense(std::vector<TAitem>& buckets, const TPeriod& period, int flags, int uid)
{
    const auto member = BillMembership(uid);
    const std::vector<int64_t> ends = BucketEnds(buckets);
    // Must come before front(), which is undefined on an empty vector.
    if (buckets.empty())
        return;
    const int64_t first = Millis(buckets.front().Start), from = Millis(period.start), to = Millis(period.end);
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation* op = GetOperation(i);
        if (!op || !op->DATE.IsValid() || !PassesArticle(*op, member))
            continue;
        const int64_t when = Millis(op->DATE);
        // Both period ends are inclusive. The test against the first bucket's start is needed
        // because the search would put an earlier operation into bucket 0.
        if (when < from || when > to || when < first)
            continue;
        const size_t b = FirstBucketAfter(ends, when);
        if (b == buckets.size())
            continue;
        // Income is read from SRCSUM and expense from DSTSUM, the article side of each, so no rate
        // is applied. Both are stored as they come, without a sign change.
        if (op->TYPE > 0 && Counts(op->TYPE, flags, OPER_INCOME))
            buckets[b].Value1 += static_cast<double>(op->SRCSUM);
        else if (op->TYPE < 0 && Counts(op->TYPE, flags, OPER_EXPENSE))
            buckets[b].Value2 += static_cast<double>(op->DSTSUM);
    }
}

// Debts move on the article side of an operation, which is in the base currency whatever the account's.
void AnalyzeDebts(std::vector<TAitem>& buckets, int uid)
{
    double owedToUs = 0, weOwe = 0;
    for (int i = 0; i < GetBillCount(); ++i)
    {
        const TBill* bill = GetBill(i);
        // Opening debts come only from articles that carry the BILL_CREDIT bit and lie in the
        // group.
        if (bill && (bill->TYPE & BILL_CREDIT) && IsBillInGroup(bill, uid))
        {
            owedToUs += static_cast<double>(bill->DEBET);
            weOwe += static_cast<double>(bill->CREDIT);
        }
    }
    for (TAitem& bucket : buckets)
    {
        bucket.Value1 = owedToUs;
        bucket.Value2 = weOwe;
    }
    const auto member = BillMembership(uid);
    const std::vector<int64_t> ends = BucketEnds(buckets);
    TRunningTotals totals(buckets.size());
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation* op = GetOperation(i);
        if (!op || !op->DATE.IsValid() || !PassesArticle(*op, member))
            continue;
        // As with the balance, operations from before the period still count, through bucket 0,
        // since a debt carries on until it is repaid.
        const size_t b = FirstBucketAfter(ends, Millis(op->DATE));
        const double src = static_cast<double>(op->SRCSUM), dst = static_cast<double>(op->DSTSUM);
        switch (op->TYPE)
        {
            // Value1 is what others owe us and Value2 what we owe, each kept as its own running
            // sum. Lending 50000 and getting 20000 back in the next bucket shows 50000, then
            // 30000.
            case OPER_LEND:
                totals.Add(b, dst, 0);
                break;
            case OPER_LEND_RETURN:
                totals.Add(b, -src, 0);
                break;
            case OPER_BORROW:
                totals.Add(b, 0, src);
                break;
            case OPER_BORROW_REPAY:
                totals.Add(b, 0, -dst);
                break;
            default:
                break;
        }
    }
    totals.ApplyTo(buckets);
}

// Holds the result at the limit instead of wrapping. Only two numbers of the same sign can
// overflow, so the sign of b alone tells which limit: INT64_MAX plus 1 stays INT64_MAX.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

// Period income and expense of every article in DebetTotal and CreditTotal, each group holding the sums
// of everything beneath it.
void SumShares(const TPeriod& period, int flags)
{
    // The totals live in the shared article records, so those left by an earlier run must be
    // cleared before anything is added.
    for (int i = 0; i < GetBillCount(); ++i)
    {
        if (TBill* bill = GetBill(i))
            bill->DebetTotal = bill->CreditTotal = 0;
    }
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation* op = GetOperation(i);
        if (!op || !op->DATE.IsValid() || op->DATE < period.start || op->DATE > period.end)
            continue;
        if (op->TYPE < 0 && Counts(op->TYPE, flags, OPER_EXPENSE))
        {
            if (TBill* bill = FindBill(op->DEST))
                bill->CreditTotal = SaturatingAdd(bill->CreditTotal, op->DSTSUM);
        }
        else if (op->TYPE > 0 && Counts(op->TYPE, flags, OPER_INCOME))
        {
            if (TBill* bill = FindBill(op->SOURCE))
                bill->DebetTotal = SaturatingAdd(bill->DebetTotal, op->SRCSUM);
        }
    }
    // The walk up stops at the root, at a missing parent, and after as many steps as there are rows
    // (a cycle in a damaged file).
    const int count = GetBillCount();
    for (int i = 0; i < count; ++i)
    {
        const TBill* bill = GetBill(i);
        // Only articles, with a positive UID, start a walk. Groups are filled by these walks, and
        // starting from them too would count their articles twice.
        if (!bill || bill->UID <= 0 || (bill->DebetTotal == 0 && bill->CreditTotal == 0))
            continue;
        int32_t parent = bill->GROUP;
        for (int steps = 0; steps <= count; ++steps)
        {
            TBill* up = FindBill(parent);
            // An article that is its own parent would add its total to itself, so the walk ends
            // there.
            if (!up || up == bill)
                break;
            up->DebetTotal = SaturatingAdd(up->DebetTotal, bill->DebetTotal);
            up->CreditTotal = SaturatingAdd(up->CreditTotal, bill->CreditTotal);
            // The root gets its share before the walk stops. An article with 300 in group -2 under
            // the root adds 300 to -2 and 300 to 0.
            if (up->UID == 0)
                break;
            parent = up->GROUP;
        }
    }
}

void AnalyzeShares(TAnalysis& result, const TPeriod& period, int kind, int flags, int uid)
{
    SumShares(period, flags);
    int group = uid;
    // One article alone would make a pie of a single slice, so the chart shows its group's
    // children instead; an unknown article falls back to group 0.
    if (uid > 0)
    {
        const TBill* bill = FindBill(uid);
        group = bill ? bill->GROUP : 0;
    }
    // Fills the list that GetBillGroupCount and GetBillGroupItem read, so it must run before the
    // loop.
    BuildBillGroup(group);
    for (int i = 0; i < GetBillGroupCount(); ++i)
    {
        const TBill* child = GetBillGroupItem(i);
        if (!child)
            continue;
        const int64_t total = kind == ANALYZE_INCOME ? child->DebetTotal : child->CreditTotal;
        // Children with nothing in the period get neither a slice nor a legend entry.
        if (total <= 0)
            continue;
        TAnalysisItem item;
        item.Label = child->NAME;
        item.Value1 = static_cast<double>(total);
        item.HasColour = true;
        item.Colour = child->COLOR;
        result.Items.push_back(item);
    }
}

int ChartTypeOf(int kind, int flags)
{
    switch (kind)
    {
        case ANALYZE_BALANCE:
            return ANALYSIS_ONE_SERIES;
        case ANALYZE_INCOME_EXPENSE:
            return (flags & ANALYZE_HIGHLIGHT_PROFIT) ? ANALYSIS_TWO_SERIES_DIFF : ANALYSIS_TWO_SERIES;
        case ANALYZE_DEBTS:
            return ANALYSIS_TWO_SERIES;
        default:
            return ANALYSIS_PIE;
    }
}
} // namespace

namespace
{
// Day and week buckets step in milliseconds and read the local calendar back with localtime_r: thousands
// of them through the toolkit's calendar arithmetic (mktime, which rereads the time zone every call)
// would spend most of the analysis there. A step that lands off midnight (a daylight-saving change)
// is moved back or on to the nearest midnight.
std::tm LocalTm(int64_t millis)
{
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

// Expects a time a little off midnight. When clocks go forward, 24 hours after midnight is 01:00,
// and one hour is taken off; when they go back, it is 23:00, and 86400000 - 82800000 adds the
// missing hour.
int64_t NearestMidnight(int64_t millis)
{
    const std::tm tm = LocalTm(millis);
    const int64_t sinceMidnight = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * int64_t(1000);
    if (sinceMidnight == 0)
        return millis;
    return tm.tm_hour >= 12 ? millis + 86400000 - sinceMidnight : millis - sinceMidnight;
}

// "%d %m %Y" of a calendar day, written digit by digit (formatting thousands of labels through the
// toolkit's Format takes longer than the rest of an analysis).
wxString DayLabel(const std::tm& tm)
{
    wchar_t text[16];
    int at = 0;
    auto two = [&](int v)
    {
        // Writes the last two digits of v, so a year takes two calls: for 2024, year / 100 writes
        // 20 and the year itself writes 24.
        text[at++] = static_cast<wchar_t>(L'0' + v / 10 % 10);
        text[at++] = static_cast<wchar_t>(L'0' + v % 10);
    };
    two(tm.tm_mday);
    text[at++] = L' ';
    two(tm.tm_mon + 1);
    text[at++] = L' ';
    const int year = tm.tm_year + 1900;
    // Four digits are all the writer can produce, so other years go through Format.
    if (year < 0 || year > 9999)
        return wxString::Format("%02d %02d %d", tm.tm_mday, tm.tm_mon + 1, year);
    two(year / 100);
    two(year);
    return wxString(text, static_cast<size_t>(at));
}

void AppendDayBuckets(std::vector<TAitem>& buckets, const wxDateTime& start, const wxDateTime& end, int days)
{
    int64_t cursor = Millis(start);
    const int64_t last = Millis(end);
    do
    {
        const std::tm tm = LocalTm(cursor);
        TAitem bucket;
        bucket.Start = wxDateTime(wxLongLong(cursor));
        bucket.Label = DayLabel(tm);
        // The corrected midnight is both this bucket's End and the next one's Start, which leaves
        // no gaps and stops clock changes from adding up. The 64-bit factor keeps the product out
        // of int arithmetic.
        cursor = NearestMidnight(cursor + days * int64_t(86400000));
        bucket.End = wxDateTime(wxLongLong(cursor));
        buckets.push_back(bucket);
    } while (cursor < last);
}
} // namespace

std::vector<TAitem> MakeBuckets(wxDateTime start, const wxDateTime& end, int interval)
{
    std::vector<TAitem> buckets;
    if (!start.IsValid() || !end.IsValid() || interval < ANALYZE_INTERVAL_YEAR ||
        interval > ANALYZE_INTERVAL_DAY)
        return buckets;
    if (interval == ANALYZE_INTERVAL_DAY || interval == ANALYZE_INTERVAL_WEEK)
    {
        // A start on a Thursday moves back three days to Monday, so the first bucket can begin
        // before the period.
        if (interval == ANALYZE_INTERVAL_WEEK)
            start.SetToWeekDayInSameWeek(wxDateTime::Mon, wxDateTime::Monday_First);
        AppendDayBuckets(buckets, start, end, interval == ANALYZE_INTERVAL_WEEK ? 7 : 1);
        return buckets;
    }
    wxDateSpan step = wxDateSpan::Year();
    const char* format = "%Y";
    // Month before day: January has 31 days, so whatever day start holds is valid there until it
    // becomes 1.
    if (interval == ANALYZE_INTERVAL_YEAR)
        start.SetMonth(wxDateTime::Jan).SetDay(1);
    else
    {
        // Stepping from day 1 keeps the months regular, since each month has a first day, while a
        // step from the 31st would meet months without one.
        start.SetDay(1);
        step = wxDateSpan::Month();
        format = "%b %Y";
    }
    wxDateTime cursor = start;
    // The body runs before the test, so there is at least one bucket. A start of 15 March and an
    // end of 10 May give March, April and May, the last one reaching beyond the end.
    do
    {
        TAitem bucket;
        bucket.Start = cursor;
        bucket.End = cursor + step;
        bucket.Label = cursor.Format(format);
        cursor = bucket.End;
        buckets.push_back(bucket);
    } while (cursor < end);
    return buckets;
}

TAnalysis Analyze(int kind, const wxDateTime& date, int period, int interval, int flags, int uid)
{
    TAnalysis result;
    // Guards the index into kTitles as well: an unknown kind returns a blank result without even a
    // title.
    if (kind < ANALYZE_BALANCE || kind > ANALYZE_EXPENSE)
        return result;
    const TPeriod p = MakePeriod(date, period);
    result.Title = Title(kind, uid) + "\n" + p.text;
    result.ChartType = ChartTypeOf(kind, flags);
    result.SetsPercent = kind == ANALYZE_INCOME || kind == ANALYZE_EXPENSE;
    result.ShowPercent = (flags & ANALYZE_SHOW_PERCENT) != 0;
    result.ShowAverage = (flags & ANALYZE_SHOW_AVERAGE) != 0;
    result.ShowTrend = (flags & ANALYZE_SHOW_TREND) != 0;
    // Comes after the title and switches are set, so an empty journal still gives a labelled
    // chart.
    if (p.empty)
        return result;
    if (result.SetsPercent)
    {
        AnalyzeShares(result, p, kind, flags, uid);
        return result;
    }
    // An invalid interval yields no buckets. The balance and debt analyses cope, because their
    // running totals still have the spare slot 0 to write to.
    std::vector<TAitem> buckets = MakeBuckets(p.start, p.end, interval);
    if (kind == ANALYZE_BALANCE)
        AnalyzeBalance(buckets, uid);
    else if (kind == ANALYZE_INCOME_EXPENSE)
    {
        // The first bucket may begin before the period (moved to its year, month or week): the period
        // test uses the moved start.
        TPeriod moved = p;
        if (!buckets.empty())
            moved.start = buckets.front().Start;
        AnalyzeIncomeExpense(buckets, moved, flags, uid);
    }
    else
        AnalyzeDebts(buckets, uid);
    // Items keep bucket order, oldest first. For the balance Value2 stays 0, and HasColour stays
    // false for the time kinds.
    for (const TAitem& bucket : buckets)
    {
        TAnalysisItem item;
        item.Label = bucket.Label;
        item.Value1 = bucket.Value1;
        item.Value2 = bucket.Value2;
        result.Items.push_back(item);
    }
    return result;
}
