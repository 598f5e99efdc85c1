/*
 * Builds the household in dependency order: currencies, accounts, articles, then the events,
 * budgets and journal that refer to them. Each step creates a record, fills it, stores it and
 * collects its UID in the lists from which later steps pick. A single generator seeded from the
 * shape supplies the random values, so the order and number of draws are part of the result. The
 * first failure returns false through the whole chain and leaves the records stored so far.
 */
#include "bench/support/household.h"

#include "core/moneyutils.h"
#include "dbengine/database.h"

#include <random>

namespace
{
using Random = std::mt19937;

// Uniform over 0 to count - 1, both ends included, so count must be at least 1.
int Pick(Random& random, int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

// The list must not be empty. For the expense list this means a shape with at least three article
// groups, and for the accounts at least one account.
int PickOf(Random& random, const std::vector<int>& from)
{
    return from[static_cast<size_t>(Pick(random, static_cast<int>(from.size())))];
}

bool AddCurrencies(const HouseholdShape& shape, std::vector<int>& currencies)
{
    // 0 stands for the base currency, for which no record is made here. The loop therefore starts
    // at 1: a shape of 3 currencies creates C01 and C02, with EXCHA 10.5 and 20.5.
    currencies.push_back(0);
    for (int i = 1; i < shape.currencies; ++i)
    {
        TMoney* money = NewMoney();
        if (money == nullptr)
            return false;
        money->NAME = wxString::Format(L"Валюта %d", i);
        money->CODE = wxString::Format(L"C%02d", i);
        money->EXCHA = 10.0 * i + 0.5;
        money->EXCHB = 1.0;
        if (!UpdateMoney(money))
            return false;
        currencies.push_back(money->UID);
    }
    return true;
}

bool AddAccounts(const HouseholdShape& shape, const std::vector<int>& currencies, Household& out)
{
    TAccount* group = nullptr;
    for (int i = 0; i < shape.accounts; ++i)
    {
        // True at i = 0 as well, so group is set before the first account reads its UID. Sixty
        // accounts give six groups; the groups themselves stay out of out.accounts, so no
        // operation is booked on one.
        if (i % 10 == 0)
        {
            group = NewAccount(true);
            if (group == nullptr)
                return false;
            group->NAME = wxString::Format(L"Группа счетов %d", i / 10 + 1);
            if (!UpdateAccount(group))
                return false;
        }
        TAccount* account = NewAccount(false);
        if (account == nullptr)
            return false;
        account->NAME = wxString::Format(L"Счёт %d", i + 1);
        account->GROUP = group->UID;
        // Currencies rotate through the accounts: with three of them, indexes 0, 3 and 6 get the
        // base currency and index 4 gets currencies[1].
        account->MONEY = currencies[static_cast<size_t>(i) % currencies.size()];
        account->CREDIT = 100000LL * (i + 1);
        if (!UpdateAccount(account))
            return false;
        out.accounts.push_back(account->UID);
    }
    return true;
}

// Returns the stored record, or null when either creating or storing it fails, so callers need a
// single check. A group of 0 places the record at the top level.
TBill* AddBill(bool isGroup, int group, const wxString& name, int type)
{
    TBill* bill = NewBill(isGroup);
    if (bill == nullptr)
        return nullptr;
    bill->GROUP = group;
    bill->NAME = name;
    bill->TYPE = type;
    return UpdateBill(bill) ? bill : nullptr;
}

// Top group 0 holds income articles, group 1 debt articles, the others expense articles.
bool AddArticles(const HouseholdShape& shape, Household& out)
{
    for (int g = 0; g < shape.articleGroups; ++g)
    {
        const int type =
            g == 0 ? BILL_INCOME : (g == 1 ? BILL_CREDIT | BILL_INCOME | BILL_EXPENSE : BILL_EXPENSE);
        // Only the leaf articles are collected, each in the list of its top group. Five groups
        // give 40 incomes, 40 debts and 120 expenses.
        std::vector<int>& kind = g == 0 ? out.incomes : (g == 1 ? out.debts : out.expenses);
        TBill* top = AddBill(true, 0, wxString::Format(L"Раздел %d", g + 1), 0);
        if (top == nullptr)
            return false;
        for (int s = 0; s < 4; ++s)
        {
            TBill* sub = AddBill(true, top->UID, wxString::Format(L"Подраздел %d.%d", g + 1, s + 1), 0);
            if (sub == nullptr)
                return false;
            for (int a = 0; a < 10; ++a)
            {
                TBill* article =
                    AddBill(false, sub->UID, wxString::Format(L"Статья %d.%d.%d", g + 1, s + 1, a + 1), type);
                if (article == nullptr)
                    return false;
                kind.push_back(article->UID);
            }
        }
    }
    return true;
}

// A comment as users write them: 10 to 80 characters, mostly Cyrillic words, some Latin ones and numbers.
wxString MakeComment(Random& random)
{
    static const wchar_t* const words[] = {
        L"хлеб",     L"молоко",  L"продукты", L"бензин",  L"аренда",   L"квартира",  L"подарок", L"маме",
        L"на",       L"для",     L"и",        L"за",      L"январь",   L"магазин",   L"рынок",   L"лекарства",
        L"школа",    L"кружок",  L"такси",    L"ремонт",  L"машины",   L"Пятёрочка", L"ЖКХ",     L"свет",
        L"интернет", L"телефон", L"обед",     L"кафе",    L"отпуск",   L"билеты",    L"IKEA",    L"Amazon",
        L"Netflix",  L"book",    L"долг",     L"возврат", L"зарплата", L"премия"};
    const size_t count = sizeof words / sizeof words[0];
    const size_t length = size_t(10 + Pick(random, 71));
    wxString text;
    // Overshoots the drawn length and is then cut to it, possibly in the middle of a word. One in
    // six pieces is a number from 0 to 9999.
    while (text.length() < length)
    {
        if (!text.empty())
            text += L' ';
        if (Pick(random, 6) == 0)
            text += wxString::Format(L"%d", Pick(random, 10000));
        else
            text += words[Pick(random, int(count))];
    }
    text.Truncate(length);
    // The cut can fall just after a separator: "лекарства" plus a space is exactly 10 characters
    // and ends up as 9. Separators are single, so removing one is enough.
    if (text.Last() == L' ')
        text.RemoveLast();
    return text;
}

// One operation of a random kind; amounts in hundredths, the account side converted by the currency.
void FillOperation(TOperation& op, Random& random, const Household& house, const wxDateTime& day)
{
    // The bands give about 70% expenses, 15% incomes, 10% transfers and 5% debt operations.
    const int roll = Pick(random, 100);
    // From 100 to 500099, which is 1.00 to 5000.99 in hundredths.
    const int64_t amount = 100 + Pick(random, 500000);
    op.DATE = day;
    op.SRCSUM = amount;
    op.DSTSUM = amount;
    if (roll < 70)
    {
        op.TYPE = OPER_EXPENSE;
        op.SOURCE = PickOf(random, house.accounts);
        op.DEST = PickOf(random, house.expenses);
    }
    else if (roll < 85)
    {
        op.TYPE = OPER_INCOME;
        op.SOURCE = PickOf(random, house.incomes);
        op.DEST = PickOf(random, house.accounts);
    }
    else if (roll < 95)
    {
        op.TYPE = OPER_TRANSFER;
        op.SOURCE = PickOf(random, house.accounts);
        op.DEST = PickOf(random, house.accounts);
        // The received sum is one, two or three times the sent one, whatever the currencies of the
        // two accounts. Both ends are drawn independently and may be the same account.
        op.DSTSUM = amount * (1 + Pick(random, 3));
    }
    else
    {
        const int kinds[] = {OPER_LEND, OPER_LEND_RETURN, OPER_BORROW, OPER_BORROW_REPAY};
        op.TYPE = kinds[Pick(random, 4)];
        const int account = PickOf(random, house.accounts);
        const int debt = PickOf(random, house.debts);
        // The sign of the type gives the direction: a positive one moves money from the debt
        // article to the account, any other from the account to the debt article.
        op.SOURCE = op.TYPE > 0 ? debt : account;
        op.DEST = op.TYPE > 0 ? account : debt;
    }
    // Three operations in four get a comment.
    if (Pick(random, 4) != 0)
        op.COMMENTS = MakeComment(random);
}

bool AddJournal(const HouseholdShape& shape, Random& random, Household& out, void (*progress)(int))
{
    // Both end days count, hence the + 1. The years 2005 to 2024 give 7305 days, so operation
    // 50,000 of 100,000 falls on day 3652 and the last one on day 7304. The product is taken in 64
    // bits because it would pass the int range at about 294,000 operations.
    const int days = static_cast<int>((out.last - out.first).GetDays()) + 1;
    for (int i = 0; i < shape.operations; ++i)
    {
        // Entered roughly in date order, as a household does.
        const int day = static_cast<int>(static_cast<int64_t>(i) * days / shape.operations);
        TOperation* op = NewOperation();
        if (op == nullptr)
            return false;
        FillOperation(*op, random, out, out.first + wxDateSpan::Days(day));
        if (!UpdateOperation(op))
            return false;
        if (progress != nullptr && (i + 1) % 10000 == 0)
            progress(i + 1);
    }
    return true;
}

bool AddEvents(const HouseholdShape& shape, Random& random, const Household& house)
{
    const char periods[] = {PERIOD_DAY, PERIOD_WEEK, PERIOD_MONTH, PERIOD_YEAR};
    for (int i = 0; i < shape.events; ++i)
    {
        TEvent* event = NewEvent();
        if (event == nullptr)
            return false;
        event->NAME = wxString::Format(L"Платёж %d", i + 1);
        event->TYPE = OPER_EXPENSE;
        event->SOURCE = PickOf(random, house.accounts);
        event->DEST = PickOf(random, house.expenses);
        event->SUMM = 1000 + Pick(random, 100000);
        event->PERIOD = periods[i % 4];
        // A daily event gets a number from 1 to 30 here, the other periods a single bit out of
        // seven. MASK[5] is one bit out of 28 and is filled for every period.
        event->MASK[0] = event->PERIOD == PERIOD_DAY ? 1 + Pick(random, 30) : 1 << Pick(random, 7);
        event->MASK[5] = 1 << Pick(random, 28);
        event->CONDITION = COND_NONE;
        event->LAST = house.last;
        event->NEXT = house.last;
        // The period, masks and dates must be in place first, since the calculation receives
        // nothing but the event.
        if (!CalcEventNextDate(event) || !UpdateEvent(event))
            return false;
    }
    return true;
}

bool AddBudgets(const HouseholdShape& shape, Random& random, const Household& house)
{
    for (int y = 0; y < shape.years; ++y)
    {
        // The same leading expense articles are planned in each year; the size check covers a
        // shape with fewer articles than budgetArticles.
        for (int a = 0; a < shape.budgetArticles && a < static_cast<int>(house.expenses.size()); ++a)
        {
            TBudget plan = GetBudget(shape.firstYear + y, house.expenses[static_cast<size_t>(a)]);
            for (int m = 0; m < 12; ++m)
                plan.DEPENSE[m] = 10000 + Pick(random, 1000000);
            if (!SaveBudget(plan))
                return false;
        }
    }
    return true;
}
} // namespace

bool GenerateHousehold(const HouseholdShape& shape, Household& out, void (*progress)(int done))
{
    // Events, budgets and journal draw from this one sequence in that order. Changing the number
    // of events, for example, also changes the journal under the same seed.
    Random random(shape.seed);
    out = Household();
    out.first = wxDateTime(1, wxDateTime::Jan, shape.firstYear);
    out.last = wxDateTime(31, wxDateTime::Dec, shape.firstYear + shape.years - 1);
    std::vector<int> currencies;
    return AddCurrencies(shape, currencies) && AddAccounts(shape, currencies, out) &&
           AddArticles(shape, out) && AddEvents(shape, random, out) && AddBudgets(shape, random, out) &&
           AddJournal(shape, random, out, progress);
}
