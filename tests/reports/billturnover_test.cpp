// The article turnover report: the period sums it leaves in the article records, its rows and the skip rule.
#include "reports/billturnover.h"

#include "tests/reports/report_fixture.h"

namespace
{
using Lines = std::vector<std::string>;

// Checks the article report at two levels: SumBillTurnover, which leaves income in DebetTotal and
// expense in CreditTotal of the article records, and ReportBillTurnover, which turns a period into
// rows. Sums climb from an article through its groups to the root, which is the record with UID 0.
// The expand level and the skip rule decide only which rows are shown. Tests that need a quiet
// background use 2023, where the fixture has no operations.
const Lines kHeader = {"Статья|Приход|Расход"};

Lines WithHeader(const Lines& rows)
{
    Lines all = kHeader;
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}
} // namespace

using BillTurnoverTest = ReportTest;

TEST_F(BillTurnoverTest, SumsOfAMonthStayInTheRecords)
{
    SumBillTurnover(Local(2024, 3, 1), EndOfDay(2024, 3, 31));
    struct Case
    {
        int uid;
        int64_t income, expense;
    };
    // The root's income is 150000 + 200 + 30000 = 180200 and its expense 4250 + 500 + 10000 =
    // 14750, the 1802.00 and 147.50 of the report rows. The 4250 of the food group is groceries
    // 3050 plus cafe 1200.
    const Case cases[] = {
        {0, 150000 + 200 + 30000, 4250 + 500 + 10000}, // the root: everything but transfers
        {salary, 150000, 0},                           // February's salary is outside
        {groceries, 0, 3050},
        {FindBill(groceries)->GROUP, 0, 4250}, // Еда
        {transport, 0, 0},                     // April
        {ivan, 200, 500},                      // the return is income, the lending expense
        {vtb, 30000, 10000},                   // opening CREDIT plays no part
    };
    for (const Case& c : cases)
    {
        const TBill* bill = FindBill(c.uid);
        ASSERT_NE(bill, nullptr) << c.uid;
        EXPECT_EQ(bill->DebetTotal, c.income) << c.uid;
        EXPECT_EQ(bill->CreditTotal, c.expense) << c.uid;
    }
}

TEST_F(BillTurnoverTest, BothEndsOfThePeriodAreIncluded)
{
    struct Case
    {
        wxDateTime from, to;
        int64_t groceries;
    };
    // The purchase is stored at exactly midnight of 6 March, so moving either bound past it by one
    // millisecond drops it. Unlike the account turnover, an operation at the very moment of `to`
    // counts here.
    const Case cases[] = {
        {Local(2024, 3, 6), Local(2024, 3, 6), 3050}, // a single moment, the budget page's form
        {Local(2024, 3, 1), Local(2024, 3, 6), 3050},
        {Local(2024, 3, 6), Local(2024, 3, 31), 3050},
        {Local(2024, 3, 6) + wxTimeSpan::Milliseconds(1), Local(2024, 3, 31), 0},
        {Local(2024, 3, 1), Local(2024, 3, 6) - wxTimeSpan::Milliseconds(1), 0},
        {wxDateTime(), wxDateTime(), 0}, // an empty journal's "all": no bounds, nothing counts
    };
    for (const Case& c : cases)
    {
        // Each call has to start the totals afresh: the loop goes from 3050 to 0 on the same
        // record.
        SumBillTurnover(c.from, c.to);
        EXPECT_EQ(FindBill(groceries)->CreditTotal, c.groceries);
    }
}

TEST_F(BillTurnoverTest, RowsSkipArticlesAndGroupsWithoutTurnover)
{
    const wxString html =
        ReportBillTurnover(Local(2024, 3, 1), EndOfDay(2024, 3, 31), L"за март 2024 года", -1);
    // Transport and clothes have no turnover in March and get no row. On each level the groups
    // come before the articles.
    EXPECT_EQ(ReportLines(html), WithHeader({
                                     "*Все статьи|1802.00|147.50",
                                     "*  Доходы|1500.00|0.00",
                                     "    Зарплата|1500.00|0.00",
                                     "*  Расходы|0.00|42.50",
                                     "*    Еда|0.00|42.50",
                                     "      Кафе|0.00|12.00",
                                     "      Продукты|0.00|30.50",
                                     "  Банк ВТБ|300.00|100.00",
                                     "  Иван|2.00|5.00",
                                 }));
    EXPECT_NE(html.Find(L"<font size='+2'>Обороты по статьям<br>за март 2024 года</font><br><br>"),
              wxNOT_FOUND);
}

TEST_F(BillTurnoverTest, ExpandLevelsHideRowsButNotTheirSums)
{
    const wxDateTime from = Local(2024, 3, 1), to = EndOfDay(2024, 3, 31);
    EXPECT_EQ(ReportLines(ReportBillTurnover(from, to, wxString(), 0)),
              WithHeader({"*Все статьи|1802.00|147.50", "*  Доходы|1500.00|0.00", "*  Расходы|0.00|42.50",
                          "  Банк ВТБ|300.00|100.00", "  Иван|2.00|5.00"}));
    // Level 1 opens one step below the top: the food group appears with its full 42.50, while the
    // cafe and the groceries stay hidden.
    EXPECT_EQ(ReportLines(ReportBillTurnover(from, to, wxString(), 1)),
              WithHeader({"*Все статьи|1802.00|147.50", "*  Доходы|1500.00|0.00", "    Зарплата|1500.00|0.00",
                          "*  Расходы|0.00|42.50", "*    Еда|0.00|42.50", "  Банк ВТБ|300.00|100.00",
                          "  Иван|2.00|5.00"}));
}

TEST_F(BillTurnoverTest, AQuietPeriodLeavesTheRootRowAlone)
{
    // The skip rule does not touch the root, so even an empty period gives one row.
    EXPECT_EQ(ReportLines(ReportBillTurnover(Local(2023, 1, 1), EndOfDay(2023, 12, 31), wxString(), -1)),
              WithHeader({"*Все статьи|0.00|0.00"}));
}

TEST_F(BillTurnoverTest, AGroupWhoseSumsCancelOutIsPassedOver)
{
    const int group = AddBill(L"Возвраты", 0, 0, true)->UID;
    const int refund = AddBill(L"Возврат", BILL_INCOME, group)->UID;
    const int fee = AddBill(L"Комиссия", BILL_INCOME, group)->UID;
    // 700 and -700 add up to 0 in the group, and the rows below it go with it: neither article is
    // listed, although each has turnover of its own.
    AddOperation(OPER_INCOME, Local(2023, 5, 1), refund, card, 700, 700);
    AddOperation(OPER_INCOME, Local(2023, 5, 2), fee, card, -700, -700);
    EXPECT_EQ(ReportLines(ReportBillTurnover(Local(2023, 5, 1), EndOfDay(2023, 5, 31), wxString(), -1)),
              WithHeader({"*Все статьи|0.00|0.00"}));
}

TEST_F(BillTurnoverTest, DamagedGroupLinksEndTheWalk)
{
    // A group that is its own parent and two that name each other: none is reachable from the root.
    TBill* self = AddBill(L"Сам", 0, 0, true);
    // The links are bent only after the records exist, and only in memory. A walk that climbs
    // parents without a stop would never leave these groups.
    self->GROUP = self->UID;
    TBill* a = AddBill(L"А", 0, 0, true);
    TBill* b = AddBill(L"Б", 0, a->UID, true);
    a->GROUP = b->UID;
    const int lost = AddBill(L"Потерянная", BILL_EXPENSE, self->UID)->UID;
    const int cycled = AddBill(L"В кольце", BILL_EXPENSE, a->UID)->UID;
    const int orphan = AddBill(L"Сирота", BILL_EXPENSE, -9999)->UID;
    // Each of the three articles gets an expense of 1.00, so a root total other than 0.00 would
    // show that one of them had been reached.
    for (int uid : {lost, cycled, orphan})
        AddOperation(OPER_EXPENSE, Local(2023, 5, 1), card, uid, 100, 100);
    EXPECT_EQ(ReportLines(ReportBillTurnover(Local(2023, 5, 1), EndOfDay(2023, 5, 1), wxString(), -1)),
              WithHeader({"*Все статьи|0.00|0.00"}));
    // The article's own total is still kept; it is only the way up to the root that is cut off.
    EXPECT_EQ(FindBill(lost)->CreditTotal, 100);
}

TEST_F(BillTurnoverTest, NamesAndCaptionAreEscaped)
{
    // The name holds all the characters under test at once: angle brackets, quotes and an
    // ampersand. The last check makes sure the raw form is not in the page as well.
    TBill* bill = FindBill(salary);
    bill->NAME = L"<b>\"R&D\"</b>";
    const wxString html = ReportBillTurnover(Local(2024, 3, 1), EndOfDay(2024, 3, 31), "<i>&", -1);
    EXPECT_NE(html.Find("&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt;"), wxNOT_FOUND);
    EXPECT_NE(html.Find("<br>&lt;i&gt;&amp;</font>"), wxNOT_FOUND);
    EXPECT_EQ(html.Find("<b>\"R&D"), wxNOT_FOUND);
}
