// The journal's totals, the debt-client rules and amounts in their account's currency.
#include "core/moneyutils.h"
#include "dbengine/jurnalmath.h"
#include "tests/support/facade_fixture.h"

namespace
{
// Fills a new currency record, saves it with UpdateMoney and returns what a lookup by UID finds,
// so the tests work with the registered record. The rate is the pair `a` over `b`: 100 and 1 make
// one unit worth 100 units of the base currency.
TMoney* AddCurrency(const wxString& name, int64_t a, int64_t b, const wxString& format)
{
    TMoney* money = NewMoney();
    EXPECT_NE(money, nullptr);
    money->NAME = name;
    money->EXCHA = a;
    money->EXCHB = b;
    money->FORMATSTR = format;
    EXPECT_TRUE(UpdateMoney(money));
    return FindMoney(money->UID);
}
} // namespace

class JurnalMathTest : public FacadeTest
{
protected:
    // The euro has to exist before the card, which takes its UID. A fatal failure here keeps the
    // test body from running, so the tests use these pointers without checking them again.
    void SetUp() override
    {
        FacadeTest::SetUp();
        euro = AddCurrency(L"Евро", 100, 1, L"#.## EUR");
        ASSERT_NE(euro, nullptr);
        wallet = AddAccount(L"Кошелёк");
        card = AddAccount(L"Карта EUR", 0, euro->UID);
        salary = AddBill(L"Зарплата", BILL_INCOME);
        food = AddBill(L"Еда", BILL_EXPENSE);
        // The only article here with the credit flag. It also takes both income and expense, so
        // one article can stand on either side of an operation.
        friendBill = AddBill(L"Друг", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
        ASSERT_TRUE(wallet && card && salary && food && friendBill);
    }
    TMoney* euro = nullptr;
    TAccount* wallet = nullptr;
    TAccount* card = nullptr;
    TBill* salary = nullptr;
    TBill* food = nullptr;
    TBill* friendBill = nullptr;
};

// Borrowing counts as income and lending as expense: 10000 + 700 = 10700 and 2500 + 300 = 2800.
TEST_F(JurnalMathTest, TotalsCountEachKindOnItsSide)
{
    const wxDateTime day = Local(2026, 3, 10);
    struct Case
    {
        int type;
        int source, dest;
        int64_t src, dst;
    };
    const Case cases[] = {
        {OPER_INCOME, salary->UID, wallet->UID, 10000, 10000},
        {OPER_EXPENSE, wallet->UID, food->UID, 2500, 2500},
        {OPER_BORROW, friendBill->UID, wallet->UID, 700, 700},
        {OPER_LEND, wallet->UID, friendBill->UID, 300, 300},
        {OPER_TRANSFER, wallet->UID, card->UID, 1000, 10}, // the base side counts as it stands
        {OPER_TRANSFER, card->UID, wallet->UID, 20, 1900}, // the base side counts as it stands
    };
    TJurnalTotals totals;
    for (const Case& c : cases)
    {
        TOperation* op = AddOperation(c.type, day, c.source, c.dest, c.src, c.dst);
        ASSERT_NE(op, nullptr);
        totals.Add(*op);
    }
    EXPECT_EQ(totals.count, 6);
    EXPECT_DOUBLE_EQ(totals.income, 10700);
    EXPECT_DOUBLE_EQ(totals.expense, 2800);
    // The second transfer tells the two rules apart: its 20 euro units at the rate of 100 would
    // give 2000, but the 1900 that reached the wallet is what counts.
    EXPECT_DOUBLE_EQ(totals.transfer, 1000 + 1900);
}

// Neither side is in the base currency, so the source amount is converted: 250 * 100 / 1 = 25000.
TEST_F(JurnalMathTest, ATransferBetweenForeignAccountsCountsAtTheSourceRate)
{
    TAccount* other = AddAccount(L"Вклад EUR", 0, euro->UID);
    ASSERT_NE(other, nullptr);
    TOperation* op = AddOperation(OPER_TRANSFER, Local(2026, 3, 10), card->UID, other->UID, 250, 250);
    ASSERT_NE(op, nullptr);
    EXPECT_DOUBLE_EQ(TransferInBase(*op), 25000);
}

TEST_F(JurnalMathTest, ClientOperationsAreTheDebtKindsOnTheArticleSide)
{
    const wxDateTime day = Local(2026, 3, 10);
    struct Case
    {
        int type;
        bool articleIsSource;
        int article;
        bool expected;
    };
    const int client = friendBill->UID;
    // Each debt kind has one side for the article: the destination for a loan given or a debt
    // repaid, the source for the other two. Plain income and expense do not count even with the
    // client as article, and the last two rows are debt kinds with a different article.
    const Case cases[] = {
        {OPER_LEND, false, client, true},     {OPER_LEND_RETURN, true, client, true},
        {OPER_BORROW, true, client, true},    {OPER_BORROW_REPAY, false, client, true},
        {OPER_INCOME, true, client, false},   {OPER_EXPENSE, false, client, false},
        {OPER_LEND, false, food->UID, false}, {OPER_BORROW, true, salary->UID, false},
    };
    for (const Case& c : cases)
    {
        TOperation* op = c.articleIsSource ? AddOperation(c.type, day, c.article, wallet->UID, 100, 100)
                                           : AddOperation(c.type, day, wallet->UID, c.article, 100, 100);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(IsClientOperation(*op, client), c.expected) << "type " << c.type;
    }
}

TEST_F(JurnalMathTest, AClientIsOwedOrOwesMoney)
{
    TBill bill;
    // One positive total is enough, and the two are not added up: 5 and -5 sum to zero but still
    // make a debt client, while zero or negative totals do not.
    const int64_t totals[][3] = {{0, 0, 0}, {100, 0, 1}, {0, 100, 1}, {-100, 0, 0}, {-5, -5, 0}, {5, -5, 1}};
    for (const auto& t : totals)
    {
        bill.DebetTotal = t[0];
        bill.CreditTotal = t[1];
        EXPECT_EQ(IsDebtClient(bill), t[2] == 1) << t[0] << " " << t[1];
    }
}

TEST_F(JurnalMathTest, AmountsShowInTheirAccountsCurrency)
{
    // The two sides carry different amounts, so taking the wrong one would show. The account is
    // the destination of an income (1234) and the source of an expense (550).
    TOperation* income = AddOperation(OPER_INCOME, Local(2026, 3, 1), salary->UID, card->UID, 150, 1234);
    TOperation* spend = AddOperation(OPER_EXPENSE, Local(2026, 3, 1), card->UID, food->UID, 550, 55000);
    ASSERT_TRUE(income && spend);
    EXPECT_EQ(AccountSideUid(*income), card->UID);
    EXPECT_EQ(AccountSideSum(*income), 1234);
    EXPECT_EQ(AccountSideUid(*spend), card->UID);
    EXPECT_EQ(AccountSideSum(*spend), 550);
    EXPECT_EQ(FormatAccountAmount(card->UID, 1234), "12.34 EUR");
    // A UID without an account still gives text, the same as formatting without any currency's
    // format.
    EXPECT_EQ(FormatAccountAmount(999999, 1234), FormatMoney(1234, wxString()));
}
