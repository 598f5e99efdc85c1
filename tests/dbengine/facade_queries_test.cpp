// Name checks, roles, usage checks, membership, operation dates, budgets and the journal filter entry.
#include "tests/support/facade_fixture.h"

// Each *Except variant leaves the given record out of the search, so a record keeping its own
// name, even in another case, doesn't clash with itself; the plain variants look at every record.
TEST_F(FacadeTest, UserNamesCompareExactlyOtherNamesIgnoreCase)
{
    TUser* user = GetUser(0);
    ASSERT_NE(user, nullptr);
    user->NAME = L"Анна";
    ASSERT_TRUE(UpdateUser(user));
    EXPECT_FALSE(IsUserNameUnique(L"Анна"));
    // Only the case of the first letter differs, and for a user that is enough to make another
    // name.
    EXPECT_TRUE(IsUserNameUnique(L"анна"));
    EXPECT_TRUE(IsUserNameUniqueExcept(user, L"Анна"));

    TAccount* wallet = AddAccount(L"Кошелёк");
    EXPECT_FALSE(IsAccountNameUnique(L"кошелёк"));
    EXPECT_FALSE(IsAccountNameUnique(L"КОШЕЛЁК"));
    EXPECT_TRUE(IsAccountNameUnique(L"Кошелек")); // е is not ё
    EXPECT_TRUE(IsAccountNameUniqueExcept(wallet, L"кошелёк"));
    TAccount* other = AddAccount(L"Карта");
    // Only the Карта account is left out here, so the wallet's name still clashes, whatever its
    // case.
    EXPECT_FALSE(IsAccountNameUniqueExcept(other, L"КОШЕЛЁК"));

    AddBill(L"Продукты", BILL_EXPENSE);
    EXPECT_FALSE(IsBillNameUnique(L"продукты"));
    EXPECT_FALSE(IsMoneyNameUnique(GetBaseMoney()->NAME.Upper()));
    EXPECT_TRUE(IsMoneyNameUniqueExcept(GetBaseMoney(), GetBaseMoney()->NAME));
    TEvent* event = NewEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(IsEventNameUnique(event->NAME.Lower()));
    EXPECT_TRUE(IsEventNameUniqueExcept(event, event->NAME));
}

// A fresh database holds one user, its head, and NewUser adds plain members. The role can't leave
// the only head, while a member beside the head may go.
TEST_F(FacadeTest, TheLastHeadOfTheFamilyKeepsTheRole)
{
    TUser* head = GetUser(0);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->ROLE, ROLE_HEAD);
    TUser* member = NewUser();
    ASSERT_NE(member, nullptr);
    ASSERT_EQ(member->ROLE, ROLE_MEMBER);

    EXPECT_FALSE(CanSetUserRole(head, ROLE_MEMBER));
    EXPECT_TRUE(CanSetUserRole(member, ROLE_MEMBER));
    // Giving the head the role it already has leaves the family with a head, so it is allowed.
    EXPECT_TRUE(CanSetUserRole(head, ROLE_HEAD));
    EXPECT_TRUE(CanDeleteUser(member));
    EXPECT_TRUE(DeleteUser(member));
    EXPECT_EQ(GetUserCount(), 1);
}

// Each account is reachable in one way only: the group through its member, three accounts through
// the journal, one through an event and one not at all. A wrong answer therefore points to the
// check that gave it.
TEST_F(FacadeTest, AccountUsageChecksGroupThenJournalThenEvents)
{
    TAccount* group = AddAccountGroup(L"Банк");
    TAccount* member = AddAccount(L"Карта", group->UID);
    TAccount* cash = AddAccount(L"Наличные");
    TAccount* saved = AddAccount(L"Копилка");
    TAccount* planned = AddAccount(L"Вклад");
    TAccount* idle = AddAccount(L"Пустой");
    const wxDateTime day = Local(2025, 3, 5);
    AddOperation(OPER_TRANSFER, day, member->UID, cash->UID, 100, 100);
    // An income has its article in SOURCE and its account in DEST, so only the destination names
    // an account here; 0 names no article.
    AddOperation(OPER_INCOME, day, 0, saved->UID, 100, 100);
    TEvent* event = NewEvent();
    event->TYPE = OPER_EXPENSE;
    event->SOURCE = planned->UID;
    ASSERT_TRUE(UpdateEvent(event));

    EXPECT_EQ(GetAccountUsage(group), USAGE_GROUP);      // even though a member is used
    EXPECT_EQ(GetAccountUsage(member), USAGE_OPERATION); // source of a transfer
    EXPECT_EQ(GetAccountUsage(cash), USAGE_OPERATION);   // destination of a transfer
    EXPECT_EQ(GetAccountUsage(saved), USAGE_OPERATION);
    EXPECT_EQ(GetAccountUsage(planned), USAGE_EVENT);
    EXPECT_EQ(GetAccountUsage(idle), USAGE_NONE);
    // USAGE_GROUP comes from having members, not from being a group.
    EXPECT_EQ(GetAccountUsage(AddAccountGroup(L"Пустая группа")), USAGE_NONE);
}

// The article side depends on the type: DEST for an expense, SOURCE for an income or a returned
// loan. Accounts and articles are numbered separately, so an equal UID on the other side means
// nothing.
TEST_F(FacadeTest, BillUsageLooksOnlyAtTheArticleSide)
{
    TBill* food = AddBill(L"Продукты", BILL_EXPENSE);
    TBill* salary = AddBill(L"Зарплата", BILL_INCOME);
    TBill* debtor = AddBill(L"Должник", BILL_CREDIT);
    TBill* idle = AddBill(L"Хобби", BILL_EXPENSE);
    TAccount* cash = AddAccount(L"Наличные");
    const wxDateTime day = Local(2025, 3, 5);
    AddOperation(OPER_EXPENSE, day, cash->UID, food->UID, 100, 100);
    // A transfer between accounts whose UIDs equal the idle article's names no article.
    AddOperation(OPER_TRANSFER, day, idle->UID, idle->UID, 100, 100);
    TEvent* event = NewEvent();
    event->TYPE = OPER_LEND_RETURN;
    event->SOURCE = debtor->UID;
    ASSERT_TRUE(UpdateEvent(event));
    AddOperation(OPER_INCOME, day, salary->UID, cash->UID, 100, 100);

    EXPECT_EQ(GetBillUsage(food), USAGE_OPERATION);
    EXPECT_EQ(GetBillUsage(salary), USAGE_OPERATION);
    EXPECT_EQ(GetBillUsage(debtor), USAGE_EVENT);
    EXPECT_EQ(GetBillUsage(idle), USAGE_NONE);
    TBill* group = AddBill(L"Еда", 0, 0, true);
    // The food article joins the group only after its own usage is checked; the group then counts
    // as used through this member.
    food->GROUP = group->UID;
    ASSERT_TRUE(UpdateBill(food));
    EXPECT_EQ(GetBillUsage(group), USAGE_GROUP);
}

// The chain runs article, Кухня, Дом, then 0 for no group, and any UID met on the way counts.
TEST_F(FacadeTest, MembershipFollowsTheGroupChain)
{
    TBill* top = AddBill(L"Дом", 0, 0, true);
    TBill* middle = AddBill(L"Кухня", 0, top->UID, true);
    TBill* article = AddBill(L"Посуда", BILL_EXPENSE, middle->UID);
    EXPECT_TRUE(IsBillInGroup(article, 0));
    EXPECT_TRUE(IsBillInGroup(article, article->UID));
    EXPECT_TRUE(IsBillInGroup(article, top->UID));
    EXPECT_TRUE(IsBillInGroup(article, middle->UID));
    // An article is a member of its own UID, but a group is not a member of itself.
    EXPECT_FALSE(IsBillInGroup(top, top->UID));
    EXPECT_FALSE(IsBillInGroup(article, article->UID + 1));

    TAccount* group = AddAccountGroup(L"Банк");
    TAccount* card = AddAccount(L"Карта", group->UID);
    EXPECT_TRUE(IsAccountInGroup(card, group->UID));
    EXPECT_FALSE(IsAccountInGroup(group, group->UID));
}

// The operations are added out of date order, so the answers must come from the dates: the first
// one added, 5 March 14:00, is the latest, and 2 March 9:30 the earliest. An empty journal gives
// an invalid date.
TEST_F(FacadeTest, FirstAndLastOperationDaysStartAtMidnight)
{
    EXPECT_FALSE(GetFirstOperationDate().IsValid());
    EXPECT_FALSE(GetLastOperationDate().IsValid());
    AddOperation(OPER_INCOME, Local(2025, 3, 5, 14, 0), 0, 0, 1, 1);
    AddOperation(OPER_INCOME, Local(2025, 3, 2, 9, 30), 0, 0, 1, 1);
    AddOperation(OPER_INCOME, Local(2025, 3, 4, 23, 59), 0, 0, 1, 1);
    EXPECT_EQ(GetFirstOperationDate(), Local(2025, 3, 2));
    EXPECT_EQ(GetLastOperationDate(), Local(2025, 3, 5));
}

TEST_F(FacadeTest, CurrencyInUseByAnAccount)
{
    TMoney* euro = NewMoney();
    ASSERT_NE(euro, nullptr);
    EXPECT_TRUE(IsMoneyUnused(euro));
    EXPECT_FALSE(IsMoneyUnused(GetBaseMoney())); // the root row is held in the base currency
    AddAccount(L"Евро", 0, euro->UID);
    EXPECT_FALSE(IsMoneyUnused(euro));
    EXPECT_EQ(GetRootEvent(), nullptr);
    EXPECT_TRUE(CanDeleteEvent());
}

// Six plans are saved, three years by two articles. A zero year or article in DeleteBudgets
// matches all of them: (0, 5) removes article 5 from every year, (2024, 0) every article of 2024,
// and only article 6 of 2023 and 2025 remains.
TEST_F(FacadeTest, DeleteBudgetsRemovesEveryPlanOfTheArticle)
{
    for (int year : {2023, 2024, 2025})
    {
        for (int article : {5, 6})
        {
            // GetBudget returns a plan by value, with UID -1 when none is stored but the year and
            // article already filled in, so it can be saved as it is.
            TBudget plan = GetBudget(year, article);
            EXPECT_EQ(plan.UID, -1);
            plan.PROFIT[0] = 100 * year;
            ASSERT_TRUE(SaveBudget(plan));
        }
    }
    EXPECT_EQ(GetBudget(2024, 5).PROFIT[0], 202400);
    EXPECT_TRUE(DeleteBudgets(0, 5));
    EXPECT_EQ(GetBudget(0, 5).UID, -1);
    EXPECT_NE(GetBudget(2024, 6).UID, -1);
    EXPECT_TRUE(DeleteBudgets(0, 5)); // nothing left: still true
    EXPECT_TRUE(DeleteBudgets(2024, 0));
    EXPECT_EQ(GetBudget(2024, 6).UID, -1);
    EXPECT_NE(GetBudget(2025, 6).UID, -1);
}

// A budget file that can no longer be written: the deletes fail, and DeleteBudgets ends with false.
TEST_F(FacadeTest, DeleteBudgetsStopsAtAFailedDelete)
{
    TBudget plan = GetBudget(2024, 5);
    plan.DEPENSE[3] = 500;
    ASSERT_TRUE(SaveBudget(plan));
    // The file is replaced while the database is open, so the plan is still held in memory but its
    // record can't be written to disk.
    ASSERT_TRUE(WriteBytes(DbPath("budget.table"), FileBytes(10, 'x')));
    EXPECT_FALSE(DeleteBudgets(0, 5));
    // A failed delete leaves the plan in memory, so it is still found.
    EXPECT_NE(GetBudget(2024, 5).UID, -1);
    TBudget other = GetBudget(2025, 5);
    other.PROFIT[0] = 1;
    EXPECT_FALSE(SaveBudget(other));
}

// SetJournalFilter sets Visible on the operations themselves, so the pointers taken before it show
// the result.
TEST_F(FacadeTest, JournalFilterMarksTheVisibleOperations)
{
    TAccount* cash = AddAccount(L"Наличные");
    TOperation* march = AddOperation(OPER_INCOME, Local(2025, 3, 10), 0, cash->UID, 1, 1, L"Премия");
    TOperation* april = AddOperation(OPER_INCOME, Local(2025, 4, 10), 0, cash->UID, 1, 1);
    SetJournalFilter(Local(2025, 3, 1), FILTER_MONTH, 0, 0, wxString());
    EXPECT_TRUE(march->Visible);
    EXPECT_FALSE(april->Visible);
    // FILTER_ALL lifts the month limit and both operations are on this account, so the text alone
    // decides: it matches Премия whatever the case, and the April operation has no comment.
    SetJournalFilter(Local(2025, 3, 1), FILTER_ALL, cash->UID, 0, L"премия");
    EXPECT_TRUE(march->Visible);
    EXPECT_FALSE(april->Visible);
}
