// Balances and debt totals recomputed from the journal.
#include "tests/dbengine/facade_fixture.h"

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
    AddOperation(OPER_LEND, Local(2025, 5, 1), cash->UID, debtor->UID, 50000, 50000);
    AddOperation(OPER_LEND_RETURN, Local(2025, 5, 3), debtor->UID, cash->UID, 20000, 20000);
    ASSERT_TRUE(RecalcBalances(wxDateTime()));
    EXPECT_EQ(debtor->DebetTotal, 30000);
    EXPECT_EQ(cash->Balance, 100000 - 30000);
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
    AddOperation(OPER_LEND, Local(2025, 5, 1), cash->UID, 999, 500, 500);
    AddOperation(OPER_TRANSFER, Local(2025, 5, 1), 777, cash->UID, 200, 200);
    ASSERT_TRUE(RecalcBalances(wxDateTime()));
    EXPECT_EQ(cash->Balance, 100000 - 500 + 200);
}
