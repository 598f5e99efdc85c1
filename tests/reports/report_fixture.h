// Fixture of the report tests: a small household in a fresh database (two currencies, nested account and
// article groups, every kind of operation, a debtor and a creditor), and a reader that turns a report's
// table rows into plain lines for exact comparisons.
#pragma once

#include "tests/support/facade_fixture.h"

#include <string>
#include <vector>

// The rows of every <table> of `html`, one line each: the cells' texts joined by "|", tags dropped, "&nbsp;"
// read as a space, "<br>" as a space and the entities of EscapeHtml decoded; a row whose first cell is bold
// and italic (a group row) starts with "*".
inline std::vector<std::string> ReportLines(const wxString& html)
{
    const std::string text(html.utf8_str());
    std::vector<std::string> lines;
    for (size_t row = text.find("<tr>"); row != std::string::npos; row = text.find("<tr>", row + 1))
    {
        const size_t end = text.find("</tr>", row);
        const std::string markup = text.substr(row, end - row);
        std::string line = markup.find("<b><i>") != std::string::npos ? "*" : "";
        bool firstCell = true;
        for (size_t cell = markup.find("<td"); cell != std::string::npos; cell = markup.find("<td", cell + 1))
        {
            const size_t close = markup.find("</td>", cell);
            std::string inner = markup.substr(cell, close - cell), plain;
            for (size_t i = 0; i < inner.size(); ++i)
            {
                if (inner[i] == '<')
                {
                    if (inner.compare(i, 4, "<br>") == 0)
                        plain += ' ';
                    i = inner.find('>', i);
                }
                else
                    plain += inner[i];
            }
            for (const auto& [entity, character] :
                 std::vector<std::pair<std::string, std::string>>{{"&nbsp;", " "},
                                                                  {"&lt;", "<"},
                                                                  {"&gt;", ">"},
                                                                  {"&quot;", "\""},
                                                                  {"&#39;", "'"},
                                                                  {"&amp;", "&"}})
            {
                for (size_t at = plain.find(entity); at != std::string::npos; at = plain.find(entity, at + 1))
                    plain.replace(at, entity.size(), character);
            }
            line += (firstCell ? "" : "|") + plain;
            firstCell = false;
        }
        lines.push_back(line);
    }
    return lines;
}

// Accounts (rate of "USD" 2.5):             Articles:
//   Все счета                                 Все статьи
//     Банк (group)                              Доходы (group): Зарплата
//       Вклады (group): Депозит, USD, 100.00    Расходы (group)
//       Карта, 500.00                             Еда (group): Кафе, Продукты
//     Кошелёк, 20.00                              Одежда, Транспорт
//                                               Банк ВТБ (debt, we owe 50.00 at the start), Иван (debt)
// The journal: February's salary, then in March 2024 income, expenses, a transfer into USD, lending and
// its partial return, borrowing and a partial repayment; one expense in April.
class ReportTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        SetNowForTesting(Local(2024, 3, 15, 12, 0));
        TMoney* usd = NewMoney();
        ASSERT_NE(usd, nullptr);
        usd->NAME = "USD";
        usd->EXCHA = 5;
        usd->EXCHB = 2;
        usd->FORMATSTR = "$#.##";
        ASSERT_TRUE(UpdateMoney(usd));
        m_usd = usd->UID;

        const int bank = AddAccountGroup(L"Банк")->UID;
        const int deposits = AddAccountGroup(L"Вклады", bank)->UID;
        deposit = AddAccount(L"Депозит", deposits, m_usd, 10000)->UID;
        card = AddAccount(L"Карта", bank, 0, 50000)->UID;
        wallet = AddAccount(L"Кошелёк", 0, 0, 2000)->UID;

        const int incomes = AddBill(L"Доходы", 0, 0, true)->UID;
        const int expenses = AddBill(L"Расходы", 0, 0, true)->UID;
        const int food = AddBill(L"Еда", 0, expenses, true)->UID;
        salary = AddBill(L"Зарплата", BILL_INCOME, incomes)->UID;
        groceries = AddBill(L"Продукты", BILL_EXPENSE, food)->UID;
        cafe = AddBill(L"Кафе", BILL_EXPENSE, food)->UID;
        transport = AddBill(L"Транспорт", BILL_EXPENSE, expenses)->UID;
        AddBill(L"Одежда", BILL_EXPENSE, expenses);
        ivan = AddBill(L"Иван", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE)->UID;
        TBill* lender = AddBill(L"Банк ВТБ", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
        lender->CREDIT = 5000;
        ASSERT_TRUE(UpdateBill(lender));
        vtb = lender->UID;

        AddOperation(OPER_INCOME, Local(2024, 2, 20), salary, card, 100000, 100000);
        AddOperation(OPER_INCOME, Local(2024, 3, 5), salary, card, 150000, 150000);
        AddOperation(OPER_EXPENSE, Local(2024, 3, 6), card, groceries, 3050, 3050);
        AddOperation(OPER_EXPENSE, Local(2024, 3, 7), wallet, cafe, 1200, 1200);
        AddOperation(OPER_TRANSFER, Local(2024, 3, 8), card, deposit, 25000, 10000);
        AddOperation(OPER_LEND, Local(2024, 3, 10), wallet, ivan, 500, 500);
        AddOperation(OPER_LEND_RETURN, Local(2024, 3, 15), ivan, wallet, 200, 200);
        AddOperation(OPER_BORROW, Local(2024, 3, 20), vtb, card, 30000, 30000);
        AddOperation(OPER_BORROW_REPAY, Local(2024, 3, 25), card, vtb, 10000, 10000);
        AddOperation(OPER_EXPENSE, Local(2024, 4, 2), card, transport, 700, 700);
    }

    static wxDateTime EndOfDay(int year, int month, int day)
    {
        return Local(year, month, day) + wxTimeSpan::Milliseconds(86399999);
    }

    int m_usd = 0;
    int deposit = 0, card = 0, wallet = 0;
    int salary = 0, groceries = 0, cafe = 0, transport = 0, ivan = 0, vtb = 0;
};
