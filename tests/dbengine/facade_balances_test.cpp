// Balances and debt totals recomputed from the journal.
#include "tests/support/facade_fixture.h"

#include <map>
#include <random>

// Checks the figures the facade recomputes from the journal: an account's Balance and an article's
// DebetTotal and CreditTotal. Tests add operations, call RecalcBalances with a bound or
// RecalcDebtTotals without one, and then read those working fields from the records. The earlier
// tests state their sums by hand; the last one runs a long random sequence and compares the fields
// with Walk, a second, plain computation. The fixture pins the clock, because a recount without a
// date stops at the end of the current day.
class BalancesTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        SetNowForTesting(Local(2025, 5, 10, 15, 0));
        cash = AddAccount(L"Наличные", 0, 0, 100000);
        debtor = AddBill(L"Должник", BILL_CREDIT);
        creditor = AddBill(L"Кредитор", BILL_CREDIT);
        food = AddBill(L"Продукты", BILL_EXPENSE);
    }

    TAccount* cash = nullptr;
    TBill* debtor = nullptr;
    TBill* creditor = nullptr;
    TBill* food = nullptr;
};

TEST_F(BalancesTest, WithoutOperationsEverythingHoldsItsOpeningAmount)
{
    debtor->DEBET = 700;
    creditor->CREDIT = 300;
    cash->Balance = 12345; // stale scratch
    EXPECT_TRUE(RecalcBalances(wxDateTime()));
    EXPECT_EQ(cash->Balance, 100000);
    EXPECT_EQ(GetRootAccount()->Balance, 0);
    EXPECT_EQ(debtor->DebetTotal, 700);
    EXPECT_EQ(creditor->CreditTotal, 300);
    EXPECT_EQ(food->DebetTotal, 0);
}

TEST_F(BalancesTest, LendingAndAReturnLeaveTheDebtAndTheAccount)
{
    // Lending runs from the account to the article and the return runs back, so the UIDs change
    // places. Of 50000 lent 20000 returns: 30000 stays owed, and the account is short by the same
    // 30000.
    AddOperation(OPER_LEND, Local(2025, 5, 1), cash->UID, debtor->UID, 50000, 50000);
    AddOperation(OPER_LEND_RETURN, Local(2025, 5, 3), debtor->UID, cash->UID, 20000, 20000);
    ASSERT_TRUE(RecalcBalances(wxDateTime()));
    EXPECT_EQ(debtor->DebetTotal, 30000);
    EXPECT_EQ(cash->Balance, 100000 - 30000);
    // The second recount starts again from the opening amount. If it added to the total already
    // there, the debt would come out as 60000.
    ASSERT_TRUE(RecalcDebtTotals());
    EXPECT_EQ(debtor->DebetTotal, 30000);
}

TEST_F(BalancesTest, BorrowingAndRepaymentMoveTheCreditTotal)
{
    AddOperation(OPER_BORROW, Local(2025, 5, 1), creditor->UID, cash->UID, 40000, 40000);
    AddOperation(OPER_BORROW_REPAY, Local(2025, 5, 2), cash->UID, creditor->UID, 15000, 15000);
    AddOperation(OPER_EXPENSE, Local(2025, 5, 2), cash->UID, food->UID, 2500, 2500);
    AddOperation(OPER_INCOME, Local(2025, 5, 2), food->UID, cash->UID, 100, 100);
    ASSERT_TRUE(RecalcBalances(wxDateTime()));
    EXPECT_EQ(creditor->CreditTotal, 25000);
    EXPECT_EQ(cash->Balance, 100000 + 40000 - 15000 - 2500 + 100);
    EXPECT_EQ(food->DebetTotal, 0); // income and expense move no article field
    EXPECT_EQ(food->CreditTotal, 0);
}

TEST_F(BalancesTest, CrossCurrencyTransferMovesEachSideInItsCurrency)
{
    TMoney* euro = NewMoney();
    ASSERT_NE(euro, nullptr);
    TAccount* savings = AddAccount(L"Евро", 0, euro->UID, 0);
    AddOperation(OPER_TRANSFER, Local(2025, 5, 1), cash->UID, savings->UID, 10000, 25000);
    ASSERT_TRUE(RecalcBalances(wxDateTime()));
    EXPECT_EQ(cash->Balance, 100000 - 10000);
    EXPECT_EQ(savings->Balance, 25000);
}

TEST_F(BalancesTest, TheBoundIncludesItsExactMomentOnly)
{
    AddOperation(OPER_EXPENSE, Local(2025, 5, 10, 0, 0), cash->UID, food->UID, 100, 100);
    AddOperation(OPER_EXPENSE, Local(2025, 5, 10, 12, 0), cash->UID, food->UID, 1000, 1000);
    AddOperation(OPER_EXPENSE, Local(2025, 5, 10, 18, 0), cash->UID, food->UID, 10000, 10000);
    AddOperation(OPER_EXPENSE, Local(2025, 5, 11, 0, 0), cash->UID, food->UID, 50000, 50000);
    AddOperation(OPER_LEND, Local(2025, 6, 1), cash->UID, debtor->UID, 7, 7);

    // A bound is a moment, not a day: 10 May without a time is 00:00, so the operation at that
    // very midnight counts and the one at noon does not.
    ASSERT_TRUE(RecalcBalances(Local(2025, 5, 10)));
    EXPECT_EQ(cash->Balance, 100000 - 100);
    ASSERT_TRUE(RecalcBalances(Local(2025, 5, 10, 12, 0)));
    EXPECT_EQ(cash->Balance, 100000 - 1100);
    // No date: up to the end of today (10 May, 15:00 now): 18:00 counts, tomorrow 00:00 does not.
    ASSERT_TRUE(RecalcBalances(wxDateTime()));
    EXPECT_EQ(cash->Balance, 100000 - 11100);
    EXPECT_EQ(debtor->DebetTotal, 0);
    // The debt totals count the future as well.
    ASSERT_TRUE(RecalcDebtTotals());
    EXPECT_EQ(debtor->DebetTotal, 7);
}

TEST_F(BalancesTest, AnOperationNamingAMissingRecordMovesOnlyTheSideThatExists)
{
    // The two sides are looked up separately. The missing 999 and 777 are skipped, while the
    // account still pays 500 and receives 200, ending at 99700.
    AddOperation(OPER_LEND, Local(2025, 5, 1), cash->UID, 999, 500, 500);
    AddOperation(OPER_TRANSFER, Local(2025, 5, 1), 777, cash->UID, 200, 200);
    ASSERT_TRUE(RecalcBalances(wxDateTime()));
    EXPECT_EQ(cash->Balance, 100000 - 500 + 200);
}

namespace
{
// The walk over the journal, written out plainly: the expected working fields for a bound
// (`all` counts every operation, as RecalcDebtTotals does for the articles).
struct Expected
{
    std::map<int, int64_t> balance, debet, credit;
};

// Starts from the opening amounts and applies the journal in order. With `all` set the bound is
// not looked at, so an invalid date may be passed.
Expected Walk(const wxDateTime& bound, bool all)
{
    Expected e;
    for (int i = 0; i < GetAccountCount(); ++i)
        e.balance[GetAccount(i)->UID] = GetAccount(i)->CREDIT;
    for (int i = 0; i < GetBillCount(); ++i)
    {
        e.debet[GetBill(i)->UID] = GetBill(i)->DEBET;
        e.credit[GetBill(i)->UID] = GetBill(i)->CREDIT;
    }
    auto add = [](std::map<int, int64_t>& to, int uid, int64_t amount)
    {
        if (to.count(uid))
            to[uid] += amount;
    };
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation& op = *GetOperation(i);
        // An operation without a date counts under any bound, and one dated exactly at the bound
        // counts too. Validity is tested first because an invalid wxDateTime cannot be compared.
        if (!all && op.DATE.IsValid() && op.DATE.IsLaterThan(bound))
            continue;
        // The sign of TYPE tells which side is the account: the source below zero, the destination
        // above, both for a transfer at zero.
        if (op.TYPE <= 0)
            add(e.balance, op.SOURCE, -op.SRCSUM);
        if (op.TYPE >= 0)
            add(e.balance, op.DEST, op.DSTSUM);
        if (op.TYPE == OPER_BORROW)
            add(e.credit, op.SOURCE, op.SRCSUM);
        if (op.TYPE == OPER_LEND_RETURN)
            add(e.debet, op.SOURCE, -op.SRCSUM);
        if (op.TYPE == OPER_LEND)
            add(e.debet, op.DEST, op.DSTSUM);
        if (op.TYPE == OPER_BORROW_REPAY)
            add(e.credit, op.DEST, -op.DSTSUM);
    }
    return e;
}

// `accounts` is false after RecalcDebtTotals, which is checked for the articles alone. A failed
// ASSERT leaves this helper, not the calling test.
void ExpectFields(const Expected& e, bool accounts, const std::string& where)
{
    for (int i = 0; accounts && i < GetAccountCount(); ++i)
        ASSERT_EQ(GetAccount(i)->Balance, e.balance.at(GetAccount(i)->UID))
            << where << " account " << GetAccount(i)->UID;
    for (int i = 0; i < GetBillCount(); ++i)
    {
        ASSERT_EQ(GetBill(i)->DebetTotal, e.debet.at(GetBill(i)->UID))
            << where << " article " << GetBill(i)->UID;
        ASSERT_EQ(GetBill(i)->CreditTotal, e.credit.at(GetBill(i)->UID))
            << where << " article " << GetBill(i)->UID;
    }
}

} // namespace

// Balances kept up to date between recounts equal the walk after any sequence of adds, edits and deletes,
// across currencies, dates (future ones and none included), bounds and a change of day.
TEST_F(BalancesTest, RandomChangesGiveTheSameFiguresAsTheWalk)
{
    TMoney* euro = NewMoney();
    ASSERT_NE(euro, nullptr);
    const int accounts[] = {cash->UID, AddAccount(L"Евро", 0, euro->UID, 5000)->UID,
                            AddAccount(L"Карта", 0, 0, -300)->UID, 0, 9999 /* no such account */};
    const int articles[] = {debtor->UID, creditor->UID, food->UID, 8888 /* no such article */};
    const int kinds[] = {OPER_INCOME,       OPER_EXPENSE, OPER_TRANSFER,    OPER_BORROW,
                         OPER_BORROW_REPAY, OPER_LEND,    OPER_LEND_RETURN, 5};
    debtor->DEBET = 1200;
    creditor->CREDIT = 700;
    for (unsigned seed = 1; seed <= 3; ++seed)
    {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        auto fill = [&](TOperation& op)
        {
            op.TYPE = kinds[pick(8)];
            const int account = accounts[pick(5)];
            const int other = op.TYPE == OPER_TRANSFER ? accounts[pick(5)] : articles[pick(4)];
            op.SOURCE = op.TYPE > 0 ? other : account;
            op.DEST = op.TYPE > 0 ? account : other;
            op.SRCSUM = pick(100000) - 1000;
            op.DSTSUM = pick(3) == 0 ? op.SRCSUM * 3 : op.SRCSUM;
            // One in twenty has no date. The others fall from 1440 hours before 10 May to 719
            // hours after it, so some lie beyond the end of today.
            const int roll = pick(20);
            op.DATE =
                roll == 0 ? wxDateTime() : Local(2025, 5, 10) + wxTimeSpan::Hours(pick(24 * 90) - 24 * 60);
        };
        for (int step = 0; step < 250; ++step)
        {
            // Below five operations it always adds, so that an edit or delete has something to
            // pick. Otherwise adds, edits and deletes come at 3 : 2 : 1 and the journal tends to
            // grow.
            const int action = GetOperationCount() < 5 ? 0 : pick(6);
            if (action <= 2)
            {
                TOperation* op = NewOperation();
                ASSERT_NE(op, nullptr);
                fill(*op);
                ASSERT_TRUE(UpdateOperation(op));
            }
            else if (action <= 4)
            {
                TOperation* op = GetOperation(pick(GetOperationCount()));
                // The live record is overwritten before UpdateOperation is called, so its former
                // effect on the figures can no longer be read from the record.
                fill(*op);
                ASSERT_TRUE(UpdateOperation(op));
            }
            else
                ASSERT_TRUE(DeleteOperation(GetOperation(pick(GetOperationCount()))));
            if (step == 120)
                SetNowForTesting(Local(2025, 5, 11, 9, 0)); // the next day: the bound moves on
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            ASSERT_TRUE(RecalcBalances(wxDateTime()));
            // Midnight of today plus a day less a millisecond: the end of today that a recount
            // without a date uses.
            ExpectFields(Walk(GetNow().ResetTime() + wxDateSpan::Day() - wxTimeSpan::Milliseconds(1), false),
                         true, where);
            if (step % 25 == 0)
            {
                // One bound lies before today and one after it, so the recount has to take
                // operations out and bring others in, and the next step returns to today.
                for (const wxDateTime& bound : {Local(2025, 4, 1), Local(2025, 6, 20, 12, 0)})
                {
                    ASSERT_TRUE(RecalcBalances(bound));
                    ExpectFields(Walk(bound, false), true,
                                 where + " bound " + std::string(bound.FormatISOCombined().utf8_str()));
                }
                ASSERT_TRUE(RecalcDebtTotals());
                ExpectFields(Walk(wxDateTime(), true), false, where + " debts");
            }
        }
        SetNowForTesting(Local(2025, 5, 10, 15, 0));
        // A reload starts the kept figures over.
        ASSERT_TRUE(OpenDatabase());
        ASSERT_TRUE(RecalcBalances(wxDateTime()));
        ExpectFields(
            Walk(Local(2025, 5, 10, 23, 59) + wxTimeSpan::Seconds(59) + wxTimeSpan::Milliseconds(999), false),
            true, "reloaded");
        // The reload may have replaced the records, so the pointers are found again by UID.
        cash = FindAccount(accounts[0]);
        debtor = FindBill(articles[0]);
        creditor = FindBill(articles[1]);
        food = FindBill(articles[2]);
        // A new opening debt for the next seed, 1201 and then 1202. Walk reads DEBET afresh, so a
        // kept total that held to the old amount would differ.
        debtor->DEBET = 1200 + int(seed);
    }
}
