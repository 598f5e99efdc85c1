// The budget cell editor: which fields it offers for an article's kinds, its checks on OK and what it
// hands back.
#include "dialogs/budgetdialog.h"

#include "tests/support/budget_fixture.h"
#include "tests/support/dialog_driver.h"

#include <wx/stattext.h>

namespace
{
// Tests the budget cell editor, which works on two caller-owned strings and not on a stored
// record. RunEdit builds an article of the wanted type, registers the driver and calls Edit, which
// fills the fields from the strings and puts the texts back when OK is accepted. The article's
// type decides which of the two fields can be edited. A field that is off is neither checked nor
// changed, and Cancel leaves both strings as they were.
class BudgetDialogTest : public BudgetDbTest
{
protected:
    // Runs Edit with `drive` acting on the shown dialog.
    bool RunEdit(int type, wxString& income, wxString& expense, std::function<void(CBudgetDialog*)> drive)
    {
        // A local object is enough here: the article is not added to the database, and the tests
        // vary only its type.
        TBill bill;
        bill.UID = 7;
        bill.NAME = L"Еда";
        bill.TYPE = type;
        WhenModal<CBudgetDialog>(drive);
        auto* dialog = new CBudgetDialog(m_frame);
        const bool result = dialog->Edit(&bill, L"1 квартал 2024", income, expense);
        dialog->Destroy();
        return result;
    }
};

TEST_F(BudgetDialogTest, FieldsFollowTheArticlesKinds)
{
    struct Case
    {
        int type;
        bool incomeOn, expenseOn;
        const char* typedIncome; // into an enabled field only
        const char* typedExpense;
        const char* income; // handed back
        const char* expense;
    };
    // Texts come back as typed, so "12,5" keeps its comma. In the third row an empty income is
    // accepted and replaces "5". In the last row both fields are off, and OK still succeeds with
    // the starting "5" and "abc".
    const Case cases[] = {
        {BILL_INCOME, true, false, "12,5", nullptr, "12,5", "abc"}, // a disabled text is no obstacle
        {BILL_EXPENSE, false, true, nullptr, "12.5", "5", "12.5"},
        {BILL_CREDIT | BILL_INCOME | BILL_EXPENSE, true, true, "", "7", "", "7"},
        {0, false, false, nullptr, nullptr, "5", "abc"},
    };
    ShowFrame();
    for (const Case& c : cases)
    {
        wxString income = "5";
        // Deliberately not a number: it passes OK where the expense field is off, and is typed
        // over in the rows where the field is on.
        wxString expense = "abc";
        EXPECT_TRUE(RunEdit(c.type, income, expense,
                            [&](CBudgetDialog* d)
                            {
                                EXPECT_EQ(d->GetTitle(), _(L"Бюджет"));
                                EXPECT_EQ(Field<wxStaticText>(d, "article")->GetLabel(), wxString(L"Еда"));
                                EXPECT_EQ(Field<wxStaticText>(d, "period")->GetLabel(),
                                          wxString(L"1 квартал 2024"));
                                EXPECT_EQ(TextOf(d, "income"), "5");
                                EXPECT_EQ(Field<wxTextCtrl>(d, "income")->IsEnabled(), c.incomeOn);
                                EXPECT_EQ(Field<wxTextCtrl>(d, "expense")->IsEnabled(), c.expenseOn);
                                // A field that is off says why.
                                EXPECT_EQ(Field<wxTextCtrl>(d, "income")->GetToolTipText(),
                                          c.incomeOn ? L"" : L"У статьи не отмечен тип «Приход»");
                                EXPECT_EQ(Field<wxTextCtrl>(d, "expense")->GetToolTipText(),
                                          c.expenseOn ? L"" : L"У статьи не отмечен тип «Расход»");
                                // A null pointer leaves the field alone, while an empty string is
                                // typed and clears it.
                                if (c.typedIncome)
                                    Type(d, "income", c.typedIncome);
                                if (c.typedExpense)
                                    Type(d, "expense", c.typedExpense);
                                ClickButton(d, wxID_OK);
                            }))
            << c.type;
        EXPECT_EQ(income, c.income) << c.type;
        EXPECT_EQ(expense, c.expense) << c.type;
    }
}

TEST_F(BudgetDialogTest, RefusesWhatIsNotANumberAndCancelKeepsTheTexts)
{
    ShowFrame();
    wxString income = "100";
    wxString expense = "200";
    EXPECT_TRUE(RunEdit(BILL_INCOME | BILL_EXPENSE, income, expense,
                        [this](CBudgetDialog* d)
                        {
                            const struct
                            {
                                const char* income;
                                const char* expense;
                                const wchar_t* message;
                                const char* focus;
                            } refused[] = {
                                {"x1", "1y", L"Введите расход", "expense"},
                                {"x1", "1", L"Введите приход", "income"},
                            };
                            for (const auto& r : refused)
                            {
                                Type(d, "income", r.income);
                                Type(d, "expense", r.expense);
                                ClickButton(d, wxID_OK);
                                EXPECT_TRUE(d->IsModal());
                                EXPECT_EQ(StatusText(), wxGetTranslation(r.message));
                                EXPECT_EQ(wxWindow::FindFocus(), d->FindWindow(r.focus));
                            }
                            // Only the income needs correcting, since the fields keep their texts
                            // after a refusal; the expense is still "1" from the second row, which
                            // gives "3" and "1" below.
                            Type(d, "income", "3");
                            ClickButton(d, wxID_OK);
                        }));
    EXPECT_EQ(income, "3");
    EXPECT_EQ(expense, "1");

    // Starts from the strings the first run handed back; the 999 typed before Cancel must not
    // reach them.
    EXPECT_FALSE(RunEdit(BILL_INCOME | BILL_EXPENSE, income, expense,
                         [](CBudgetDialog* d)
                         {
                             Type(d, "income", "999");
                             ClickButton(d, wxID_CANCEL);
                         }));
    EXPECT_EQ(income, "3");
    EXPECT_EQ(expense, "1");

    auto* dialog = new CBudgetDialog(m_frame);
    // No driver is registered for this call, so it depends on Edit returning false for a null
    // article without waiting in a modal loop.
    EXPECT_FALSE(dialog->Edit(nullptr, "caption", income, expense));
    dialog->Destroy();
}
} // namespace
