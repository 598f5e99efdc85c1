// The default content of a new database.
#include "tests/support/facade_fixture.h"

namespace
{
struct ExpectedGroup
{
    const wchar_t* name;
    int type;
    std::vector<const wchar_t*> articles;
};

const std::vector<ExpectedGroup> kExpected = {
    {L"Гигиена и здоровье", 4, {L"Медицина", L"Парикмахерская", L"Предметы гигиены", L"Средства гигиены"}},
    {L"Должники и кредиторы", 7, {L"Должник", L"Кредитор"}},
    {L"Коммунальные услуги", 4, {L"Водоснабжение", L"Газ", L"Электричество", L"Другое"}},
    {L"Одежда и обувь", 4, {L"Белье", L"Одежда", L"Обувь"}},
    {L"Отдых и развлечения", 4, {L"Книги, газеты и журналы", L"Кино и театр", L"Хобби"}},
    {L"Питание", 4, {L"Алкогольные напитки", L"Обеды на работе", L"Овощи и фрукты", L"Продукты"}},
    {L"Работа", 2, {L"Зарплата"}},
    {L"Связь", 4, {L"Телефон", L"Интернет", L"Мобильная связь"}},
    {L"Транспорт", 4, {L"ГСМ", L"Запчасти и ремонт", L"Общественный транспорт", L"Техосмотр и налоги"}},
    {L"Хозяйственные", 4, {L"Бытовая техника", L"Другое", L"Инструменты", L"Мебель"}},
};
} // namespace

TEST_F(FacadeTest, DefaultDataHasTheUidsNamesAndFileSizes)
{
    ASSERT_TRUE(CreateDefaultData());
    // Reopen, so the check reads what the files hold.
    ASSERT_TRUE(OpenDatabase());

    ASSERT_EQ(GetAccountCount(), 3);
    EXPECT_EQ(FindAccount(1)->NAME, L"Кошелёк");
    EXPECT_EQ(FindAccount(2)->NAME, L"Банковский счёт");
    for (int uid : {1, 2})
    {
        EXPECT_EQ(FindAccount(uid)->GROUP, 0);
        EXPECT_EQ(FindAccount(uid)->MONEY, 0);
        EXPECT_TRUE(FindAccount(uid)->ENABLE);
    }

    ASSERT_EQ(GetBillCount(), 1 + 10 + 32);
    int article = 1;
    for (size_t g = 0; g < kExpected.size(); ++g)
    {
        const int groupUid = -static_cast<int>(g) - 1;
        const TBill* group = FindBill(groupUid);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->NAME, kExpected[g].name);
        EXPECT_EQ(group->GROUP, 0);
        EXPECT_EQ(group->TYPE, 0);
        for (const wchar_t* name : kExpected[g].articles)
        {
            const TBill* bill = FindBill(article++);
            ASSERT_NE(bill, nullptr);
            EXPECT_EQ(bill->NAME, name);
            EXPECT_EQ(bill->GROUP, groupUid);
            EXPECT_EQ(bill->TYPE, kExpected[g].type);
        }
    }
    EXPECT_EQ(ReadBytes(DbPath("account.table")).size(), 921u);
    EXPECT_EQ(ReadBytes(DbPath("bill.table")).size(), 9981u);
}

TEST_F(FacadeTest, DefaultDataTwiceAddsASecondSet)
{
    ASSERT_TRUE(CreateDefaultData());
    ASSERT_TRUE(CreateDefaultData());
    EXPECT_EQ(GetAccountCount(), 5);
    EXPECT_EQ(GetBillCount(), 1 + 20 + 64);
}

// An article file that can no longer be written: the accounts go in, the first group fails, the result is
// false and nothing reads through the missing group.
TEST_F(FacadeTest, DefaultDataReportsAFailedAdd)
{
    const FileBytes accounts = ReadBytes(DbPath("account.table"));
    ASSERT_TRUE(WriteBytes(DbPath("bill.table"), FileBytes(10, 'x')));
    EXPECT_FALSE(CreateDefaultData());
    // All or nothing: the accounts added before the failed article are taken back, file and memory.
    EXPECT_EQ(GetAccountCount(), 1);
    EXPECT_EQ(GetBillCount(), 1);
    EXPECT_EQ(ReadBytes(DbPath("account.table")), accounts);

    CloseDatabase();
    EXPECT_FALSE(CreateDefaultData()); // closed database
}
