// The current state report: balances on a day, group sums in the base currency, debtors and creditors;
// and the group sums of all three reports adding up.
#include "reports/currentstate.h"

#include "reports/accountturnover.h"
#include "tests/reports/report_fixture.h"

using CurrentStateTest = ReportTest;

// Checks the current state page as a whole: accounts, debtors and creditors stand in one table,
// one after another, with spacer rows between them. ReportLines flattens that table, so the tests
// pick a section by its position, and a row too many or too few shifts everything after it.
// Operations up to and including the chosen day count and later ones do not. The last test has its
// own small database, made to expose rounding in group sums.
TEST_F(CurrentStateTest, BalancesAndDebtsOnAChosenDay)
{
    // The card has 1500.00 + 1500.00 - 30.50 - 250.00 = 2719.50. The return of 15 March already
    // counts, so the wallet holds 5.00 and Ivan owes 5.00 - 2.00 = 3.00. The loan of 20 March does
    // not, which leaves the bank's debt at its opening 50.00.
    const wxString html = ReportCurrentState(Local(2024, 3, 15), -1);
    EXPECT_EQ(ReportLines(html), (std::vector<std::string>{
                                     "Tекущее положение дел 15.03.2024",
                                     " | ",
                                     "Счета|Остаток",
                                     "*Все счета|3224.50",
                                     "*  Банк|3219.50",
                                     "*    Вклады|500.00",
                                     "      Депозит|$200.00",
                                     "    Карта|2719.50",
                                     "  Кошелёк|5.00",
                                     " | ",
                                     "Должники|Сумма",
                                     "*Всего|3.00",
                                     "  Иван|3.00",
                                     " | ",
                                     "Кредиторы|Сумма",
                                     "*Всего|50.00",
                                     "  Банк ВТБ|50.00",
                                 }));
    EXPECT_NE(html.Find(L"<title>Текущее положение дел</title>"), wxNOT_FOUND);
}

TEST_F(CurrentStateTest, ExpandZeroKeepsTheHiddenAccountsInTheSums)
{
    const std::vector<std::string> lines = ReportLines(ReportCurrentState(Local(2024, 3, 15), 0));
    // The first three lines are the title, a spacer and the column header. The spacer checked at
    // index 6 proves that no fourth account row follows.
    const std::vector<std::string> accounts(lines.begin() + 3, lines.begin() + 6);
    EXPECT_EQ(accounts,
              (std::vector<std::string>{"*Все счета|3224.50", "*  Банк|3219.50", "  Кошелёк|5.00"}));
    EXPECT_EQ(lines[6], " | ");
}

TEST_F(CurrentStateTest, DebtListsAreSortedByTheirRowText)
{
    TBill* petrovich = AddBill(L"Иван Петров", BILL_CREDIT);
    // With 1.00 on one side and 0.01 on the other, this person appears in both lists; the two are
    // not set off against each other.
    petrovich->DEBET = 100;
    petrovich->CREDIT = 1;
    ASSERT_TRUE(UpdateBill(petrovich));
    TBill* settled = AddBill(L"Антон", BILL_CREDIT);
    settled->DEBET = -500; // a negative total is no debt
    ASSERT_TRUE(UpdateBill(settled));
    const std::vector<std::string> lines = ReportLines(ReportCurrentState(Local(2024, 3, 15), -1));
    // Nine lines from the end: header, total and two names for each list, with a spacer between.
    // By name alone the shorter one would come first, but in the row text the space after it sorts
    // before the markup that ends the other name.
    const std::vector<std::string> debts(lines.end() - 9, lines.end());
    EXPECT_EQ(debts, (std::vector<std::string>{"Должники|Сумма", "*Всего|4.00", "  Иван Петров|1.00",
                                               "  Иван|3.00", " | ", "Кредиторы|Сумма", "*Всего|50.01",
                                               "  Банк ВТБ|50.00", "  Иван Петров|0.01"}));
}

TEST_F(CurrentStateTest, AnInvalidDateIsToday)
{
    // Today is the clock set by the fixture, at noon; the time of day must not show in the page.
    EXPECT_EQ(ReportCurrentState(wxDateTime(), -1), ReportCurrentState(Local(2024, 3, 15), -1));
}

// Two subgroups, each holding one account of 1.01 in a currency worth 2.5: each subgroup shows 2.52 and
// their parent the sum of the two rows, 5.04, in the current state and the account turnovers alike.
using GroupSumTest = FacadeTest;

// One account gives 101 * 5 / 2 = 252.5, shown as 2.52. Converting both together would give 202 *
// 5 / 2 = 505, so a parent computed from its accounts would read 5.05 and no longer match the two
// rows below it.
TEST_F(GroupSumTest, AGroupRowIsTheSumOfTheRowsUnderIt)
{
    TMoney* money = NewMoney();
    ASSERT_NE(money, nullptr);
    money->EXCHA = 5;
    money->EXCHB = 2;
    ASSERT_TRUE(UpdateMoney(money));
    const int top = AddAccountGroup("G")->UID;
    // The second group and account repeat the same amount, so the half is lost twice and the
    // difference reaches a whole hundredth.
    for (const char* name : {"A", "B"})
        AddAccount(wxString(name) + "1", AddAccountGroup(name, top)->UID, money->UID, 101);

    const std::vector<std::string> state = ReportLines(ReportCurrentState(Local(2024, 3, 15), -1));
    EXPECT_EQ(std::vector<std::string>(state.begin() + 3, state.begin() + 9),
              (std::vector<std::string>{"*Все счета|5.04", "*  G|5.04", "*    A|2.52", "      A1|1.01",
                                        "*    B|2.52", "      B1|1.01"}));
    // With no operations the turnover is zero, and the opening and closing columns must both keep
    // the rounded sum.
    const std::vector<std::string> turnover =
        ReportLines(ReportAccountTurnover(Local(2024, 3, 1), Local(2024, 3, 31), wxString(), -1));
    EXPECT_EQ(std::vector<std::string>(turnover.begin() + 2, turnover.end()),
              (std::vector<std::string>{"*Все счета|5.04|0.00|0.00|5.04", "*  G|5.04|0.00|0.00|5.04",
                                        "*    A|2.52|0.00|0.00|2.52", "      A1|1.01|0.00|0.00|1.01",
                                        "*    B|2.52|0.00|0.00|2.52", "      B1|1.01|0.00|0.00|1.01"}));
}
