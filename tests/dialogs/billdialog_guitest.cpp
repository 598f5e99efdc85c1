// The article editor, driven through its fields and buttons over the default database.
#include "dialogs/billdialog.h"
#include "gui/combotree.h"
#include "tests/support/dialog_driver.h"

namespace
{
// Drives the article editor through its controls and checks the type flags, amounts and group that
// end up in the record. RunEdit registers a lambda for the modal dialog, calls Edit and returns
// its result; the lambda has to finish with OK or Cancel. Much of the checking concerns the debt
// box: it shows or hides the two amount fields, and toggling it resets them, whereas amounts that
// were hidden from the start are preserved. Amounts are typed as decimal text and stored in
// hundredths.
class BillDialogTest : public TreeDbTest
{
protected:
    bool RunEdit(TBill** rec, TBill* parent, bool isGroup, std::function<void(CBillDialog*)> drive)
    {
        WhenModal<CBillDialog>(drive);
        auto* dialog = new CBillDialog(m_frame, wxID_ANY);
        const bool result = dialog->Edit(rec, parent, isGroup);
        dialog->Destroy();
        return result;
    }
};
} // namespace

TEST_F(BillDialogTest, NewArticleSavedUnchangedIsIncomeAndExpense)
{
    TBill* rec = nullptr;
    TBill* food = BillNamed(L"Питание");
    ASSERT_TRUE(RunEdit(&rec, food, false,
                        [](CBillDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Добавление новой статьи"));
                            EXPECT_FALSE(IsShownField(d, "group"));
                            EXPECT_FALSE(IsShownField(d, "credit"));
                            EXPECT_FALSE(IsShownField(d, "debet"));
                            EXPECT_TRUE(IsShownField(d, "creditFlag"));
                            Type(d, "name", L"Кофе");
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(rec, nullptr);
    // Only the name was entered, so this is the type the dialog gives a new article by itself,
    // with the debt box clear and both amounts 0.
    EXPECT_EQ(rec->TYPE, 6);
    EXPECT_EQ(rec->CREDIT, 0);
    EXPECT_EQ(rec->DEBET, 0);
    EXPECT_TRUE(rec->ENABLE);
    EXPECT_EQ(rec->GROUP, food->UID);
    EXPECT_EQ(rec->NAME, wxString(L"Кофе"));
}

TEST_F(BillDialogTest, TickingAndClearingTheDebtBoxResetsBothAmounts)
{
    TBill* rec = nullptr;
    ASSERT_TRUE(RunEdit(&rec, GetRootBill(), false,
                        [](CBillDialog* d)
                        {
                            Type(d, "name", "Friend");
                            // These go into fields that are still hidden. Ticking the box replaces
                            // them with "0", so neither 5 nor 7 can reach the record.
                            Type(d, "credit", "5");
                            Type(d, "debet", "7");
                            Tick(d, "creditFlag", true);
                            EXPECT_TRUE(IsShownField(d, "credit"));
                            EXPECT_TRUE(IsShownField(d, "debet"));
                            EXPECT_EQ(TextOf(d, "credit"), "0");
                            EXPECT_EQ(TextOf(d, "debet"), "0");
                            Type(d, "credit", "12,5");
                            Type(d, "debet", "3");
                            // Clearing resets the fields at once, not only on saving, so ticking
                            // the box again does not bring back 12,5 and 3.
                            Tick(d, "creditFlag", false);
                            EXPECT_FALSE(IsShownField(d, "credit"));
                            EXPECT_EQ(TextOf(d, "credit"), "0");
                            EXPECT_EQ(TextOf(d, "debet"), "0");
                            Tick(d, "creditFlag", true);
                            // Typed after the last toggle, so these are the amounts that are
                            // saved: "12,5" becomes 1250 and "-3" becomes -300.
                            Type(d, "credit", "12,5");
                            Type(d, "debet", "-3");
                            // Takes the income kind away from the default pair, which leaves debt
                            // and expense in TYPE.
                            Tick(d, "incomeFlag", false);
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->TYPE, BILL_CREDIT | BILL_EXPENSE);
    EXPECT_EQ(rec->CREDIT, 1250);
    EXPECT_EQ(rec->DEBET, -300);

    // Opened again, a debt article shows its amounts; clearing the box saves both as 0.
    ASSERT_TRUE(RunEdit(&rec, nullptr, false,
                        [](CBillDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Изменение статьи"));
                            EXPECT_TRUE(IsShownField(d, "credit"));
                            // The editor formats amounts with a point and two decimals, whatever
                            // form they were typed in.
                            EXPECT_EQ(TextOf(d, "credit"), "12.50");
                            EXPECT_EQ(TextOf(d, "debet"), "-3.00");
                            Tick(d, "creditFlag", false);
                            ClickButton(d, wxID_OK);
                        }));
    EXPECT_EQ(rec->TYPE, BILL_EXPENSE);
    EXPECT_EQ(rec->CREDIT, 0);
    EXPECT_EQ(rec->DEBET, 0);
}

TEST_F(BillDialogTest, HiddenFieldsAreWrittenBackUnchanged)
{
    TBill* salary = BillNamed(L"Зарплата");
    // The article has the income kind only, so its amounts are not shown. They must survive an
    // edit that leaves the debt box alone; only a toggle of the box sets them to 0.
    salary->CREDIT = 4200;
    salary->DEBET = -1;
    ASSERT_TRUE(UpdateBill(salary));
    ASSERT_TRUE(RunEdit(&salary, nullptr, false,
                        [](CBillDialog* d)
                        {
                            EXPECT_FALSE(IsShownField(d, "credit"));
                            Type(d, "name", L"Оклад");
                            ClickButton(d, wxID_OK);
                        }));
    EXPECT_EQ(salary->TYPE, BILL_INCOME);
    EXPECT_EQ(salary->CREDIT, 4200);
    EXPECT_EQ(salary->DEBET, -1);

    TBill* group = BillNamed(L"Работа");
    // Values that a new group would not have: it would get type 6. The type boxes and the enable
    // box are hidden for a group, so OK has to write back what the record held.
    group->TYPE = 1;
    group->CREDIT = 10;
    group->ENABLE = false;
    ASSERT_TRUE(UpdateBill(group));
    // Remembered because Edit is called with a null parent, which must not move an existing group
    // to another place.
    const int parent = group->GROUP;
    ASSERT_TRUE(RunEdit(&group, nullptr, false,
                        [](CBillDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Изменение группы"));
                            EXPECT_FALSE(IsShownField(d, "creditFlag"));
                            EXPECT_FALSE(IsShownField(d, "enable"));
                            ClickButton(d, wxID_OK);
                        }));
    EXPECT_EQ(group->TYPE, 1);
    EXPECT_EQ(group->CREDIT, 10);
    EXPECT_FALSE(group->ENABLE);
    EXPECT_EQ(group->GROUP, parent);

    // A new group takes the same default type as a new article, although its boxes are never
    // shown, and its UID is negative.
    TBill* created = nullptr;
    ASSERT_TRUE(RunEdit(&created, GetRootBill(), true,
                        [](CBillDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Добавление новой группы"));
                            Type(d, "name", L"Дети");
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(created, nullptr);
    EXPECT_LT(created->UID, 0);
    EXPECT_EQ(created->TYPE, 6);
}

TEST_F(BillDialogTest, WrongInputKeepsTheDialogOpenWithItsMessage)
{
    struct Case
    {
        const char* name;
        const char* credit;
        const char* debet;
        const wchar_t* message;
        const char* focus;
    };
    // Each row breaks one field and keeps the others valid, so the message and focus can come only
    // from that field. The two amounts share one message, and the focus alone tells them apart.
    // "1..2" is refused although it starts like a number.
    const Case cases[] = {
        {"", "1", "1", L"Название статьи не может быть пустым", "name"},
        {"Loan", "x", "1", L"Введите правильную сумму", "credit"},
        {"Loan", "1", "1..2", L"Введите правильную сумму", "debet"},
    };
    ShowFrame();
    const int before = GetBillCount();
    for (const Case& c : cases)
    {
        TBill* rec = nullptr;
        m_frame->SetStatusText("");
        EXPECT_FALSE(RunEdit(&rec, GetRootBill(), false,
                             [&](CBillDialog* d)
                             {
                                 // The box must be ticked before the amounts are typed, because
                                 // ticking it resets both to "0" and would wipe out the wrong
                                 // input.
                                 Tick(d, "creditFlag", true);
                                 Type(d, "name", c.name);
                                 Type(d, "credit", c.credit);
                                 Type(d, "debet", c.debet);
                                 ClickButton(d, wxID_OK);
                                 // A refused OK must leave the modal loop running, with the
                                 // message in the main frame's status bar and the focus on the
                                 // field to correct.
                                 EXPECT_TRUE(d->IsModal());
                                 EXPECT_EQ(StatusText(), wxString(c.message));
                                 EXPECT_EQ(wxWindow::FindFocus(), d->FindWindow(c.focus));
                                 ClickButton(d, wxID_CANCEL);
                             }))
            << c.focus;
        EXPECT_EQ(rec, nullptr);
    }
    // None of the refused attempts may have added an article.
    EXPECT_EQ(GetBillCount(), before);
}

TEST_F(BillDialogTest, WithoutParentTheUserChoosesTheGroup)
{
    const TBill* transport = BillNamed(L"Транспорт");
    TBill* rec = nullptr;
    ASSERT_TRUE(RunEdit(&rec, nullptr, false,
                        [transport](CBillDialog* d)
                        {
                            auto* combo = Field<wxComboCtrl>(d, "group");
                            ASSERT_TRUE(combo->IsShown());
                            EXPECT_EQ(combo->GetValue(), wxString(L"Все статьи"));
                            auto* tree = dynamic_cast<CComboTree*>(combo->GetPopupControl());
                            ASSERT_NE(tree, nullptr);
                            // The count covers all levels below the root but not the root itself:
                            // 10 groups in the default database, with no ordinary articles among
                            // them.
                            EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), true), 10u);
                            // Selecting by UID avoids depending on the order or nesting of the
                            // tree, and the saved GROUP must equal this UID.
                            tree->SelectById(transport->UID);
                            Type(d, "name", "Taxi");
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GROUP, transport->UID);
}
