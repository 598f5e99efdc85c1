// The currencies table: the base currency of a new file, older layouts (EXCHANGE, FORMAT, no rate at
// all), rates that are not numbers, and the names and pattern of new currencies.
#include "core/apptexts.h"
#include "dbengine/tables/moneytable.h"
#include "tests/dbengine/tables/tablefixture.h"

#include <cmath>

namespace
{

using MoneyTableTest = TableTest;

TEST_F(MoneyTableTest, NewFolderGetsTheBaseCurrency)
{
    CMoneyTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(Bytes(L"money.table").size(), 522u);
    EXPECT_EQ(ColumnsOf(DbPath(L"money.table")),
              (std::vector<wxString>{L"UID", L"NAME", L"CODE", L"EXCHA", L"EXCHB", L"FORMATSTR"}));
    // The expected name and code come from the same function the program's texts use, so the test
    // does not depend on their wording.
    wxString name, code;
    GetDefaultMoney(name, code);
    ASSERT_EQ(table.GetCount(), 1);
    const TMoney* base = table.GetItem(0);
    // The base currency has UID 0, and currencies added later count from 1. Zero is a real key
    // here and does not mean "none".
    EXPECT_EQ(base->UID, 0);
    EXPECT_EQ(base->NAME, name);
    EXPECT_EQ(base->CODE, code);
    EXPECT_EQ(base->EXCHA, 1.0);
    EXPECT_EQ(base->EXCHB, 1.0);
    EXPECT_EQ(base->Rate, 1.0);
    EXPECT_EQ(base->FORMATSTR, L"#.##");
}

TEST_F(MoneyTableTest, OldSingleRateAndOldFormatColumnAreCarriedOver)
{
    const double rates[] = {1.0, 92.5};
    // FORMAT stands before CODE and EXCHANGE, so dropping it moves both, and their values have to
    // be carried over by name.
    WriteOldTable(DbPath(L"money.table"),
                  {{L"UID", FT_INT, 0},
                   {L"NAME", FT_TEXT, 32},
                   {L"FORMAT", FT_TEXT, 16},
                   {L"CODE", FT_TEXT, 3},
                   {L"EXCHANGE", FT_DOUBLE, 0}},
                  2,
                  [&](TDSTable& t, int row)
                  {
                      t.SetInt(Col(t, L"UID"), row);
                      t.SetString(Col(t, L"NAME"), row ? L"Euro" : L"Рубль");
                      t.SetString(Col(t, L"FORMAT"), L"%.2f");
                      t.SetString(Col(t, L"CODE"), row ? L"EUR" : L"RUR");
                      t.SetDouble(Col(t, L"EXCHANGE"), rates[row]);
                  });
    CMoneyTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(ColumnsOf(DbPath(L"money.table")),
              (std::vector<wxString>{L"UID", L"NAME", L"CODE", L"EXCHA", L"EXCHB", L"FORMATSTR"}));
    ASSERT_EQ(table.GetCount(), 2);
    const TMoney* euro = table.Find(1);
    EXPECT_EQ(euro->NAME, L"Euro");
    EXPECT_EQ(euro->CODE, L"EUR");
    // The single old rate becomes the numerator and EXCHB is filled with 1, so Rate is 92.5 / 1 =
    // 92.5.
    EXPECT_EQ(euro->EXCHA, 92.5);
    EXPECT_EQ(euro->EXCHB, 1.0);
    EXPECT_EQ(euro->Rate, 92.5);
    // The old "%.2f" is not carried over: the pattern has another notation, and the new column
    // starts with the plain one.
    EXPECT_EQ(euro->FORMATSTR, L"#.##");
    EXPECT_EQ(table.Find(0)->NAME, L"Рубль"); // the base currency keeps its stored name
}

TEST_F(MoneyTableTest, RatesThatAreNotFiniteNumbersBecomeOne)
{
    // A file without any rate column gets EXCHA and EXCHB as 0.0.
    WriteOldTable(DbPath(L"money.table"), {{L"UID", FT_INT, 0}, {L"NAME", FT_TEXT, 32}}, 2,
                  [](TDSTable& t, int row) { t.SetInt(Col(t, L"UID"), row); });
    CMoneyTable table;
    ASSERT_TRUE(table.Load());
    // The stored zero stays as it is; the fallback to 1 applies to the computed Rate alone.
    EXPECT_EQ(table.Find(1)->EXCHB, 0.0);
    EXPECT_EQ(table.Find(1)->Rate, 1.0);

    TMoney* money = table.Find(1);
    money->EXCHA = 3.0;
    money->EXCHB = 0.0;
    // Update works out Rate again from the edited fields: 3 / 0 is not finite and gives 1, and 3 /
    // 2 below gives 1.5. Until it is called, Rate still belongs to the old values.
    ASSERT_TRUE(table.Update(money));
    EXPECT_EQ(money->Rate, 1.0);
    money->EXCHB = 2.0;
    ASSERT_TRUE(table.Update(money));
    EXPECT_EQ(money->Rate, 1.5);

    // The last case has two finite numbers whose quotient overflows to infinity, so the result
    // must be tested and not just the operands. 0 / 0 gives NaN and 5 / 0 infinity, and both end
    // as 1.
    const double cases[][3] = {{2, 4, 0.5}, {0, 0, 1},   {5, 0, 1},
                               {NAN, 1, 1}, {1, NAN, 1}, {1e308, 1e-308, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(MoneyRate(c[0], c[1]), c[2]) << c[0] << " / " << c[1];
}

// The first free name has no suffix, and the next ones count from 1, so the suffix stays one
// behind the UID.
TEST_F(MoneyTableTest, NewCurrenciesGetUniqueNamesAndAPlainPattern)
{
    CMoneyTable table;
    ASSERT_TRUE(table.Load());
    TMoney* first = table.New();
    TMoney* second = table.New();
    TMoney* third = table.New();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->UID, 1);
    EXPECT_EQ(second->UID, 2);
    EXPECT_EQ(third->UID, 3);
    EXPECT_EQ(first->NAME, L"Новая валюта");
    EXPECT_EQ(second->NAME, L"Новая валюта 1");
    EXPECT_EQ(third->NAME, L"Новая валюта 2");
    EXPECT_EQ(first->FORMATSTR, L"#.##");
    EXPECT_EQ(first->CODE, L"");
    EXPECT_EQ(first->Rate, 1.0);

    // Another case of the letters does not take the name; a renamed first frees it.
    first->NAME = L"НОВАЯ ВАЛЮТА";
    // Names are compared with regard to case, so the capitals free the original spelling. The
    // fourth currency takes it without a suffix, while its UID goes on to 4.
    ASSERT_TRUE(table.Update(first));
    TMoney* fourth = table.New();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->NAME, L"Новая валюта");

    CMoneyTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    // Nothing but New was called for this currency, so its pattern must already have been written
    // then.
    EXPECT_EQ(reloaded.Find(4)->FORMATSTR, L"#.##");
    EXPECT_EQ(reloaded.Find(1)->NAME, L"НОВАЯ ВАЛЮТА");
}

} // namespace
