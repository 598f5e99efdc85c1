// The list sort callbacks look their records up by UID.
#include "gui/sortcallbacks.h"
#include "tests/support/facade_fixture.h"

// The callbacks take UIDs, as a list control passes its items' data, and a third argument that is
// 0 throughout. Name comparisons are checked by sign only, date comparisons by the exact values
// -1, 0 and 1.
TEST_F(FacadeTest, SortCallbacksLookTheRecordsUp)
{
    TBill* b = AddBill(L"Бензин", BILL_EXPENSE);
    TBill* a = AddBill(L"Авто", BILL_EXPENSE);
    TBill* lower = AddBill(L"авто", BILL_EXPENSE);
    EXPECT_LT(CompareBillNames(a->UID, b->UID, 0), 0);
    EXPECT_GT(CompareBillNames(b->UID, a->UID, 0), 0);
    EXPECT_EQ(CompareBillNames(a->UID, a->UID, 0), 0);
    EXPECT_LT(CompareBillNames(a->UID, lower->UID, 0), 0); // capitals first
    EXPECT_LT(CompareBillNames(9999, a->UID, 0), 0);       // a missing record first

    TMoney* euro = NewMoney();
    euro->NAME = L"Euro";
    // Stored before comparing, since the callback gets only the UID and must find the record by
    // it.
    ASSERT_TRUE(UpdateMoney(euro));
    TMoney* dollar = NewMoney();
    dollar->NAME = L"Dollar";
    ASSERT_TRUE(UpdateMoney(dollar));
    EXPECT_GT(CompareMoneyNames(euro->UID, dollar->UID, 0), 0);
    EXPECT_LT(CompareMoneyNames(dollar->UID, euro->UID, 0), 0);

    TOperation* late = AddOperation(OPER_INCOME, Local(2025, 3, 5, 12), 0, 0, 1, 1);
    TOperation* early = AddOperation(OPER_INCOME, Local(2025, 3, 5, 11), 0, 0, 1, 1);
    // Same time as `early` but another record: equal dates give 0, with no tie broken by UID.
    TOperation* same = AddOperation(OPER_INCOME, Local(2025, 3, 5, 11), 0, 0, 1, 1);
    EXPECT_EQ(CompareOperationDates(early->UID, late->UID, 0), -1);
    EXPECT_EQ(CompareOperationDates(late->UID, early->UID, 0), 1);
    EXPECT_EQ(CompareOperationDates(early->UID, same->UID, 0), 0);
    // As with names, a UID without a record sorts first.
    EXPECT_EQ(CompareOperationDates(-5, early->UID, 0), -1);
}
