// The currency editor, driven through its fields and buttons over the default database.
#include "dialogs/moneydialog.h"
#include "tests/support/dialog_driver.h"

#include <wx/ffile.h>
#include <wx/numformatter.h>
#include <wx/stattext.h>

namespace
{
// Every edit runs a real modal dialog: RunEdit hands the open window to a callback, and the result
// is checked through the record pointer, the records in memory and, by way of Stored, the reopened
// database.
class MoneyDialogTest : public TreeDbTest
{
protected:
    // Runs one Edit, with `drive` acting on the open dialog (it must end it).
    bool RunEdit(TMoney** rec, std::function<void(TMoneyDialog*)> drive)
    {
        // Registered before Edit, which does not return until the dialog has closed.
        WhenModal<TMoneyDialog>(drive);
        auto* dialog = new TMoneyDialog(m_frame);
        const bool result = dialog->Edit(rec);
        // Destroy and not delete: wxWidgets frees a top-level window later, once its pending
        // events are handled.
        dialog->Destroy();
        return result;
    }

    static wxString LabelOf(wxWindow* dialog, const char* name)
    {
        auto* label = Field<wxStaticText>(dialog, name);
        return label ? label->GetLabel() : wxString("<none>");
    }

    // Reopens the database and returns the currency `uid` as stored.
    static TMoney* Stored(int uid)
    {
        // Callers keep the uid and not a TMoney pointer across this call, and ask the reopened
        // database for the record again.
        CloseDatabase();
        EXPECT_TRUE(OpenDatabase());
        return FindMoney(uid);
    }
};
} // namespace

TEST_F(MoneyDialogTest, NewCurrencyIsStoredWithItsRate)
{
    const int count = GetMoneyCount();
    // A null record asks for a new currency. Edit points it at the created record when OK succeeds
    // and leaves it null otherwise.
    TMoney* rec = nullptr;
    ASSERT_TRUE(RunEdit(&rec,
                        [](TMoneyDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Добавление новой валюты"));
                            EXPECT_TRUE(IsShownField(d, "rateA"));
                            EXPECT_EQ(TextOf(d, "format"), "#.##");
                            EXPECT_EQ(TextOf(d, "rateA"), "1");
                            EXPECT_EQ(LabelOf(d, "baseName"), GetBaseMoney()->NAME);
                            // The label beside rate B follows the name as it is typed.
                            Field<wxTextCtrl>(d, "name")->WriteText(L"Евро");
                            EXPECT_EQ(LabelOf(d, "moneyName"), wxString(L"Евро"));
                            // WriteText puts the letters in one by one, as typing does. The code
                            // holds three characters, so the fourth is dropped and "EURO" ends as
                            // "EUR".
                            for (const char* key : {"E", "U", "R", "O"})
                                Field<wxTextCtrl>(d, "code")->WriteText(key);
                            EXPECT_EQ(TextOf(d, "code"), "EUR");
                            Type(d, "format", "# ##");
                            Type(d, "rateA", "1");
                            // A comma is taken as the decimal mark: "28,5" is stored as 28.5.
                            Type(d, "rateB", "28,5");
                            ClickButton(d, wxID_OK);
                        }));
    ASSERT_NE(rec, nullptr);
    const int uid = rec->UID;
    EXPECT_EQ(GetMoneyCount(), count + 1);
    const TMoney* stored = Stored(uid);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->NAME, wxString(L"Евро"));
    EXPECT_EQ(stored->CODE, "EUR");
    EXPECT_EQ(stored->FORMATSTR, "# ##");
    EXPECT_DOUBLE_EQ(stored->EXCHA, 1.0);
    EXPECT_DOUBLE_EQ(stored->EXCHB, 28.5);
}

TEST_F(MoneyDialogTest, WrongInputKeepsTheDialogOpenWithItsMessage)
{
    struct Case
    {
        const char* field; // the field given the bad text
        const wchar_t* text;
        const wchar_t* message;
    };
    // A rate has to be a number above 0. "1.2.3" and "abc" are no numbers, "0" and "-2" are out of
    // range, and a blank rate is refused too instead of counting as 1.
    const Case cases[] = {
        {"name", L"", L"Введите название валюты"},       {"code", L"", L"Введите код валюты"},
        {"rateA", L"1.2.3", L"Введите правильный курс"}, {"rateB", L"abc", L"Введите правильный курс"},
        {"rateB", L"0", L"Введите правильный курс"},     {"rateA", L"-2", L"Введите правильный курс"},
        {"rateB", L"", L"Введите правильный курс"},
    };
    const int count = GetMoneyCount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        TMoney* rec = nullptr;
        EXPECT_FALSE(RunEdit(&rec,
                             [this, &c](TMoneyDialog* d)
                             {
                                 // Good values go in first and the case then overwrites one of the
                                 // fields, so a single check can fail and the message is certain
                                 // to be its own.
                                 Type(d, "name", "Dollar");
                                 Type(d, "code", "USD");
                                 Type(d, "rateA", "90");
                                 Type(d, c.field, c.text);
                                 ClickButton(d, wxID_OK);
                                 // ClickButton has run the OK handler by now, so a dialog that is
                                 // still modal has refused the input.
                                 EXPECT_TRUE(d->IsModal());
                                 EXPECT_EQ(StatusText(), wxString(c.message));
                                 EXPECT_EQ(wxWindow::FindFocus(), d->FindWindow(c.field));
                                 // Edit would otherwise not return, as the refused OK left the
                                 // dialog open.
                                 ClickButton(d, wxID_CANCEL);
                             }));
        EXPECT_EQ(rec, nullptr);
        EXPECT_EQ(GetMoneyCount(), count);
    }
}

TEST_F(MoneyDialogTest, EditedRateIsShownWithSixDigitsAndKeptWhenUntouched)
{
    // The rate has more digits than the field shows. With six significant digits 1.23456789
    // appears as 1.23457, so reading the untouched field back on OK would lose precision.
    const int uid = AddMoney(L"Фунт", "GBP", 1.23456789, 1);
    TMoney* rec = FindMoney(uid);
    ASSERT_TRUE(RunEdit(&rec,
                        [](TMoneyDialog* d)
                        {
                            EXPECT_EQ(d->GetTitle(), wxString(L"Изменение валюты"));
                            // "%g" in the interface language's own decimal mark.
                            EXPECT_EQ(TextOf(d, "rateA"),
                                      wxString("1") + wxNumberFormatter::GetDecimalSeparator() + "23457");
                            EXPECT_EQ(LabelOf(d, "moneyName"), wxString(L"Фунт"));
                            Type(d, "name", "Pound");
                            ClickButton(d, wxID_OK);
                        }));
    // An edit works on the same record instead of replacing it. This is checked before Stored
    // reopens the database.
    EXPECT_EQ(rec, FindMoney(uid));
    TMoney* stored = Stored(uid);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->NAME, "Pound");
    // The full value and not the 1.23457 that stood in the field: a rate the user did not touch is
    // kept.
    EXPECT_DOUBLE_EQ(stored->EXCHA, 1.23456789);

    // A rate typed anew is stored as typed; two currencies may share name and code.
    AddMoney("Pound", "GBP", 1, 1);
    ASSERT_TRUE(RunEdit(&stored,
                        [](TMoneyDialog* d)
                        {
                            Type(d, "rateA", "1.5");
                            Type(d, "code", "GBP");
                            ClickButton(d, wxID_OK);
                        }));
    stored = Stored(uid);
    ASSERT_NE(stored, nullptr);
    EXPECT_DOUBLE_EQ(stored->EXCHA, 1.5);
    // Rate has to agree with the new EXCHA; with EXCHB at 1 both come to 1.5.
    EXPECT_DOUBLE_EQ(stored->Rate, 1.5);
}

TEST_F(MoneyDialogTest, BaseCurrencyHasNoRateRowAndKeepsItsRate)
{
    TMoney* base = GetBaseMoney();
    ASSERT_NE(base, nullptr);
    // Copied out now, because the record goes through the edit and the database is reopened before
    // the comparison.
    const double excha = base->EXCHA;
    const double exchb = base->EXCHB;
    TMoney* rec = base;
    ASSERT_TRUE(RunEdit(&rec,
                        [](TMoneyDialog* d)
                        {
                            EXPECT_FALSE(IsShownField(d, "rateA"));
                            EXPECT_FALSE(IsShownField(d, "rateB"));
                            Type(d, "name", "Main");
                            Type(d, "code", "MNY");
                            Type(d, "format", "#");
                            ClickButton(d, wxID_OK);
                        }));
    // The base currency is the one stored under uid 0.
    const TMoney* stored = Stored(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->NAME, "Main");
    EXPECT_EQ(stored->CODE, "MNY");
    EXPECT_EQ(stored->FORMATSTR, "#");
    EXPECT_DOUBLE_EQ(stored->EXCHA, excha);
    EXPECT_DOUBLE_EQ(stored->EXCHB, exchb);
}

TEST_F(MoneyDialogTest, CancelAndFailedSaveChangeNothing)
{
    const int uid = AddMoney(L"Иена", "JPY", 1, 150);
    TMoney* yen = FindMoney(uid);
    TMoney* rec = yen;
    EXPECT_FALSE(RunEdit(&rec,
                         [](TMoneyDialog* d)
                         {
                             Type(d, "name", "Changed");
                             ClickButton(d, wxID_CANCEL);
                         }));
    EXPECT_EQ(rec, yen);
    EXPECT_EQ(yen->NAME, wxString(L"Иена"));

    const int count = GetMoneyCount();
    // The table file turns into something that is not a table: every write fails.
    {
        // The inner block closes the file, so the text is on disk before the dialog tries to save.
        // Mode "wb" empties the table first; 11 is the length of "not a table".
        wxFFile file(GetDatabaseDir() + "money.table", "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write("not a table", 11);
    }
    // Used for an edit and for a new currency alike. The input is valid, so the refusal comes from
    // the write: the dialog stays open with the message and is then cancelled.
    const auto refused = [this](TMoneyDialog* d)
    {
        Type(d, "name", "Renamed");
        Type(d, "code", "RNM");
        Type(d, "rateB", "3");
        ClickButton(d, wxID_OK);
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(StatusText(), wxString(L"Не удалось сохранить валюту"));
        ClickButton(d, wxID_CANCEL);
    };
    EXPECT_FALSE(RunEdit(&rec, refused));
    // A failed save must leave the record in memory as it was, with 150 and not the typed 3.
    // Otherwise the program would show a rate the file does not hold.
    EXPECT_EQ(yen->NAME, wxString(L"Иена"));
    EXPECT_DOUBLE_EQ(yen->EXCHB, 150.0);
    // Now the same failure for a new currency: no record is handed back and the count stays, so
    // the one that could not be written is not left in memory.
    rec = nullptr;
    EXPECT_FALSE(RunEdit(&rec, refused));
    EXPECT_EQ(rec, nullptr);
    EXPECT_EQ(GetMoneyCount(), count);
}

TEST_F(MoneyDialogTest, NamesShowAsTheyStandWithinTheRateBox)
{
    // The base currency's label and the one that follows the typed name: "&" stays a character, and a
    // name of the full 32 characters ends inside the rate box.
    TMoney* base = GetBaseMoney();
    base->NAME = L"Рубли & копейки";
    ASSERT_TRUE(UpdateMoney(base));
    // One name with an ampersand, and one of 32 wide letters to strain the width of the label.
    const wxString names[] = {L"Доллары & центы", wxString(L'Ш', 32)};
    for (const wxString& name : names)
    {
        TMoney* rec = nullptr;
        RunEdit(&rec,
                [&name](TMoneyDialog* d)
                {
                    // ChangeValue empties the field without an event. WriteText then sends one,
                    // and that is what makes the label follow.
                    Field<wxTextCtrl>(d, "name")->ChangeValue(wxEmptyString);
                    Field<wxTextCtrl>(d, "name")->WriteText(name);
                    // The label must be placed for its new text before its rectangle is measured.
                    d->Layout();
                    auto* label = Field<wxStaticText>(d, "moneyName");
                    // In a wxWidgets label a single "&" marks a shortcut letter, and GetLabelText
                    // drops such marks. The name comes back whole only if the dialog doubled the
                    // "&" when it set the label.
                    EXPECT_EQ(label->GetLabelText(), name);
                    EXPECT_EQ(Field<wxStaticText>(d, "baseName")->GetLabelText(),
                              wxString(L"Рубли & копейки"));
                    // The label's rectangle and the client rectangle of its parent are both in the
                    // parent's coordinates, so the right edges can be compared directly.
                    const wxRect box = label->GetParent()->GetClientRect();
                    EXPECT_LE(label->GetRect().GetRight(), box.GetRight()) << name;
                    ClickButton(d, wxID_CANCEL);
                });
    }
}
