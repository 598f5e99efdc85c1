// The account editor, driven through its fields and buttons over the default database.
#include "dialogs/accountdialog.h"
#include "gui/combotree.h"
#include "tests/support/dialog_driver.h"

#include <wx/ffile.h>
#include <wx/window.h>

namespace
{
// Drives the account editor as a user would and compares the records and the account count that
// result. Each test passes RunEdit a lambda that types, selects and clicks in the open dialog;
// Edit blocks until that lambda ends the dialog with OK or Cancel, and its result says whether
// something was saved. A null record together with a parent or group flag means adding, an
// existing record means changing. The tests share the fixture's database and main frame, whose
// status bar carries the refusal messages.
class AccountDialogTest : public TreeDbTest
{
protected:
    // Runs one Edit, with `drive` acting on the open dialog (it must end it).
    bool RunEdit(TAccount** rec, TAccount* parent, bool isGroup, std::function<void(CAccountDialog*)> drive)
    {
        // The driver has to be registered before Edit, because Edit does not return until the
        // modal dialog has ended.
        WhenModal<CAccountDialog>(drive);
        auto* dialog = new CAccountDialog(m_frame, wxID_ANY);
        const bool result = dialog->Edit(rec, parent, isGroup);
        dialog->Destroy();
        return result;
    }

    // Picks the currency by its visible text; a text that is not in the list leaves the selection
    // as it was.
    static void SelectMoney(CAccountDialog* dialog, const wxString& name)
    {
        if (auto* money = Field<wxChoice>(dialog, "money"))
            money->SetStringSelection(name);
    }
};
} // namespace

TEST_F(AccountDialogTest, NewAccountInASecondCurrencyReadsBackItsOpeningBalance)
{
    const int dollar = AddMoney(L"Доллар", "USD", 90, 1);
    TAccount* rec = nullptr;
    ASSERT_TRUE(RunEdit(&rec, GetRootAccount(), false,
                        [](CAccountDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Добавление нового счёта"));
                            EXPECT_FALSE(IsShownField(d, "group"));
                            EXPECT_EQ(TextOf(d, "credit"), "0");
                            EXPECT_EQ(Field<wxChoice>(d, "money")->GetSelection(), 0);
                            Type(d, "name", "Wallet");
                            SelectMoney(d, L"Доллар");
                            // A decimal comma is accepted and the amount is kept in hundredths, so
                            // "-0,50" becomes -50. The sign has to survive even though the whole
                            // part is zero. The editor later shows the same amount with a point,
                            // as "-0.50".
                            Type(d, "credit", "-0,50");
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(rec, nullptr);
    const int uid = rec->UID;
    EXPECT_GT(uid, 0);

    // Reopening the database makes the checks below read what reached the disk. The record is
    // looked up again by its UID instead of through the pointer obtained before the close.
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase());
    rec = FindAccount(uid);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->NAME, "Wallet");
    EXPECT_EQ(rec->CREDIT, -50);
    EXPECT_EQ(rec->MONEY, dollar);
    EXPECT_EQ(rec->GROUP, 0);
    EXPECT_TRUE(rec->ENABLE);
    EXPECT_EQ(rec->COLOR, 0x00FF00u); // the picker's green, not NewAccount's colour

    // Cancel must discard what was typed: Edit returns false and the record keeps the name
    // "Wallet".
    EXPECT_FALSE(RunEdit(&rec, nullptr, false,
                         [](CAccountDialog* d)
                         {
                             EXPECT_EQ(d->GetTitle(), wxString(L"Изменение счёта"));
                             EXPECT_EQ(TextOf(d, "credit"), "-0.50");
                             EXPECT_EQ(Field<wxChoice>(d, "money")->GetStringSelection(),
                                       wxString(L"Доллар"));
                             EXPECT_EQ(TextOf(d, "name"), "Wallet");
                             Type(d, "name", "changed");
                             ClickButton(d, wxID_CANCEL);
                         }));
    EXPECT_EQ(rec->NAME, "Wallet");
}

TEST_F(AccountDialogTest, WrongInputKeepsTheDialogOpenWithItsMessage)
{
    struct Case
    {
        const char* name;
        const char* credit;
        const wchar_t* message;
        const char* focus;
    };
    // In the second row both fields are wrong, yet the message and the focus belong to the name,
    // so the name is checked before the amount. "12abc" shows that a number followed by other
    // characters is refused as a whole.
    const Case cases[] = {
        {"", "10", L"Название счёта не может быть пустым", "name"},
        {"", "abc", L"Название счёта не может быть пустым", "name"},
        {"Cash", "12abc", L"Введите правильный остаток на начало", "credit"},
    };
    ShowFrame();
    const int before = GetAccountCount();
    for (const Case& c : cases)
    {
        TAccount* rec = nullptr;
        // The first two rows expect the same message, so the status bar is emptied to keep the
        // text of one case from satisfying the next.
        m_frame->SetStatusText("");
        EXPECT_FALSE(RunEdit(&rec, GetRootAccount(), false,
                             [&](CAccountDialog* d)
                             {
                                 Type(d, "name", c.name);
                                 Type(d, "credit", c.credit);
                                 ClickButton(d, wxID_OK);
                                 EXPECT_TRUE(d->IsModal());
                                 EXPECT_EQ(StatusText(), wxString(c.message));
                                 EXPECT_EQ(wxWindow::FindFocus(), d->FindWindow(c.focus));
                                 // A refused OK leaves the dialog running, so the driver has to
                                 // cancel it or Edit would never return.
                                 ClickButton(d, wxID_CANCEL);
                             }))
            << c.credit;
        // The caller's pointer is set only by a successful save, so it is still null here.
        EXPECT_EQ(rec, nullptr);
    }
    EXPECT_EQ(GetAccountCount(), before);

    // A name of blanks and an empty opening balance pass.
    TAccount* rec = nullptr;
    EXPECT_TRUE(RunEdit(&rec, GetRootAccount(), false,
                        [](CAccountDialog* d)
                        {
                            // The name is neither trimmed nor treated as empty, and the empty
                            // amount is read as 0.
                            Type(d, "name", "  ");
                            Type(d, "credit", "");
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->NAME, "  ");
    EXPECT_EQ(rec->CREDIT, 0);
}

TEST_F(AccountDialogTest, GroupsHideTheAccountRowsAndKeepTheirHiddenFields)
{
    const int dollar = AddMoney(L"Доллар", "USD", 90, 1);
    TAccount* group = nullptr;
    ASSERT_TRUE(RunEdit(&group, GetRootAccount(), true,
                        [](CAccountDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Добавление новой группы"));
                            EXPECT_FALSE(IsShownField(d, "money"));
                            EXPECT_FALSE(IsShownField(d, "credit"));
                            EXPECT_FALSE(IsShownField(d, "enable"));
                            EXPECT_TRUE(IsShownField(d, "name"));
                            Type(d, "name", L"Сбережения");
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(group, nullptr);
    // Groups get negative UIDs, while an ordinary account gets a positive one.
    EXPECT_LT(group->UID, 0);
    EXPECT_EQ(group->MONEY, 0);
    EXPECT_EQ(group->CREDIT, 0);
    EXPECT_TRUE(group->ENABLE);

    // Gives the group values that differ from what a new group gets. If the editor wrote defaults
    // for the rows it hides, the checks after the rename would find 0 or true in place of these.
    group->MONEY = dollar;
    group->CREDIT = -777;
    group->ENABLE = false;
    ASSERT_TRUE(UpdateAccount(group));
    ASSERT_TRUE(RunEdit(&group, nullptr, false,
                        [](CAccountDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Изменение группы"));
                            Type(d, "name", L"Накопления");
                            ClickButton(d, wxID_OK);
                        }));
    EXPECT_EQ(group->NAME, wxString(L"Накопления"));
    EXPECT_EQ(group->MONEY, dollar);
    EXPECT_EQ(group->CREDIT, -777);
    EXPECT_FALSE(group->ENABLE);
    EXPECT_EQ(group->GROUP, 0);
}

TEST_F(AccountDialogTest, WithoutParentTheUserChoosesTheGroup)
{
    const int savings = AddAccountGroup(L"Сбережения");
    TAccount* rec = nullptr;
    ASSERT_TRUE(RunEdit(&rec, nullptr, false,
                        [savings](CAccountDialog* d)
                        {
                            auto* combo = Field<wxComboCtrl>(d, "group");
                            ASSERT_TRUE(combo->IsShown());
                            // With no parent given, the group picker is shown and starts at the
                            // root entry.
                            EXPECT_EQ(combo->GetValue(), wxString(L"Все счета"));
                            auto* tree = dynamic_cast<CComboTree*>(combo->GetPopupControl());
                            ASSERT_NE(tree, nullptr);
                            // The picker lists groups only.
                            EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), true), 1u);
                            // The entry is chosen by the group's UID, and that same value must end
                            // up in the new account's GROUP.
                            tree->SelectById(savings);
                            Type(d, "name", "Deposit");
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GROUP, savings);
}

TEST_F(AccountDialogTest, FailedSaveIsNotReportedAsSaved)
{
    TAccount* wallet = AccountNamed(L"Кошелёк");
    ASSERT_NE(wallet, nullptr);
    // A copy by value, because the pointer leads to the record being edited and would show any
    // change a failed save left in it.
    const TAccount before = *wallet;
    const int count = GetAccountCount();
    // The table file turns into something that is not a table: every write fails.
    {
        // The inner scope closes the file before the dialog opens, so the 11 bytes are on disk
        // when the save is attempted.
        wxFFile file(GetDatabaseDir() + "account.table", "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write("not a table", 11);
    }
    // One driver serves both changing and adding: a failed write must keep the dialog open with a
    // message, just as wrong input does.
    const auto refused = [this](CAccountDialog* d)
    {
        Type(d, "name", "Renamed");
        Type(d, "credit", "5");
        ClickButton(d, wxID_OK);
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(StatusText(), wxString(L"Не удалось сохранить счёт"));
        ClickButton(d, wxID_CANCEL);
    };
    EXPECT_FALSE(RunEdit(&wallet, nullptr, false, refused));
    // The new name and amount must not stay in memory when the table could not be written. COLOR
    // is compared too, although the driver never touches it, since OK takes the picker's colour as
    // well.
    EXPECT_EQ(wallet->NAME, before.NAME);
    EXPECT_EQ(wallet->CREDIT, before.CREDIT);
    EXPECT_EQ(wallet->COLOR, before.COLOR);

    // A failed add must leave neither a record for the caller nor an extra account in the count.
    TAccount* rec = nullptr;
    EXPECT_FALSE(RunEdit(&rec, GetRootAccount(), false, refused));
    EXPECT_EQ(rec, nullptr);
    EXPECT_EQ(GetAccountCount(), count);
}
