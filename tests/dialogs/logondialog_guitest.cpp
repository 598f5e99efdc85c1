// The logon: silent for a single user without a password, otherwise the dialog with three attempts in
// all; passwords compared as digests.
#include "core/folders.h"
#include "dbengine/database.h"
#include "dialogs/logondialog.h"
#include "library/md5.h"
#include "tests/support/database_fixture.h"
#include "tests/support/modal_script.h"

#include <gtest/gtest.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

namespace
{
// Each test starts with exactly one user in the database and a current user id of 0, which the
// tests read as nobody logged on. The helpers reach the dialog's controls by window name, and the
// outcome is read back from GetCurrentUserId().
class LogonTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone. The wrapper stops
        // this one too, so GetUser(0) is not asked of a database that failed to open.
        ASSERT_NO_FATAL_FAILURE(DatabaseTest::SetUp());
        ASSERT_EQ(GetUserCount(), 1);
        m_first = GetUser(0)->UID;
        SetCurrentUserId(0);
    }

    // PASSWD takes the digest and not the text, since the logon compares digests. A failed save
    // ends this helper, while the calling test runs on, marked as failed.
    static void SetPassword(TUser* user, const wxString& password)
    {
        user->PASSWD = GetMD5Hash(password);
        ASSERT_TRUE(UpdateUser(user));
    }
    // Returns the new user's UID. The checks are EXPECT and not ASSERT because the ASSERT macros
    // need a function that returns void.
    static int AddUser(const wxString& name, const wxString& password)
    {
        TUser* user = NewUser();
        EXPECT_NE(user, nullptr);
        user->NAME = name;
        user->PASSWD = GetMD5Hash(password);
        EXPECT_TRUE(UpdateUser(user));
        return user->UID;
    }

    static wxTextCtrl* Password(wxDialog* dialog)
    {
        return dynamic_cast<wxTextCtrl*>(dialog->FindWindow("password"));
    }
    // The thumb position is the index of the user: 0 is the first one, 1 the one added next.
    static wxScrollBar* Chooser(wxDialog* dialog)
    {
        return dynamic_cast<wxScrollBar*>(dialog->FindWindow("chooser"));
    }
    // An answer for the logon dialog that types each password and presses OK, returning how it ended.
    static ModalScript::Answer TypePasswords(std::vector<wxString> passwords)
    {
        // The list is captured by value, as the answer runs long after TypePasswords has returned.
        // TryLogon gives 0 for a refusal that leaves the dialog open; any other result is the code
        // to close with, so typing stops there.
        return [passwords](wxDialog* dialog)
        {
            auto* logon = dynamic_cast<CDialogLogon*>(dialog);
            int result = 0;
            for (const wxString& password : passwords)
            {
                Password(dialog)->ChangeValue(password);
                result = logon->TryLogon();
                if (result != 0)
                    return result;
            }
            // Every password was refused and the dialog is still open, so it is closed as
            // cancelled. The cast keeps both returns of the lambda at int.
            return static_cast<int>(wxID_CANCEL);
        };
    }

    TempDir m_dir;
    int m_first = 0;
};
} // namespace

TEST_F(LogonTest, ASingleUserWithoutAPasswordLogsOnWithoutAWindow)
{
    ModalScript script; // any window fails the test
    CDialogLogon logon(nullptr, wxID_ANY);
    EXPECT_TRUE(logon.Execute());
    EXPECT_EQ(GetCurrentUserId(), m_first);
    EXPECT_TRUE(script.GetShown().empty());
}

TEST_F(LogonTest, WrongWrongRightLogsOnAfterTwoRefusals)
{
    SetPassword(GetUser(0), wxString::FromUTF8("пароль"));
    ModalScript script;
    // The answers are used in the order the windows appear: the logon dialog, then a message for
    // each of the two refusals. The messages come up inside TryLogon, while the first answer is
    // still running.
    script
        .Then(
            [](wxDialog* dialog)
            {
                EXPECT_FALSE(Chooser(dialog)->IsShown()); // one user: no chooser
                EXPECT_TRUE(Password(dialog)->IsEnabled());
                // An empty password is a wrong one here and costs an attempt like "wrong" does.
                return TypePasswords({"wrong", "", wxString::FromUTF8("пароль")})(dialog);
            })
        .Then(wxID_OK)
        .Then(wxID_OK);
    CDialogLogon logon(nullptr, wxID_ANY);
    EXPECT_TRUE(logon.Execute());
    EXPECT_EQ(GetCurrentUserId(), m_first);
    ASSERT_EQ(script.GetShown().size(), 3u);
    EXPECT_EQ(script.GetShown()[1].kind, "message");
    EXPECT_EQ(script.GetShown()[1].text,
              wxString::FromUTF8("Вы ввели неправильный пароль.\nПопробуйте еще раз."));
    EXPECT_EQ(script.GetShown()[1].caption, wxString::FromUTF8("Неверный пароль"));
    // Three attempts less two refusals; the right password takes none.
    EXPECT_EQ(logon.GetAttemptsLeft(), 1);
}

TEST_F(LogonTest, TheThirdWrongPasswordEndsWithoutALogonOrAThirdMessage)
{
    SetPassword(GetUser(0), "secret");
    ModalScript script;
    // The right password stands fourth. If the dialog still took tries after "c", "secret" would
    // log on and Execute would return true.
    script.Then(TypePasswords({"a", "b", "c", "secret"})).Then(wxID_OK).Then(wxID_OK);
    CDialogLogon logon(nullptr, wxID_ANY);
    EXPECT_FALSE(logon.Execute());
    EXPECT_EQ(GetCurrentUserId(), 0);
    // The dialog and the messages for "a" and "b"; the third refusal closes without one.
    EXPECT_EQ(script.GetShown().size(), 3u);
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(LogonTest, TheChooserShowsEachUserAndKeepsTheAttemptsCount)
{
    const int second = AddUser("Second", "pw2");
    ModalScript script;
    script.Then(
        [&](wxDialog* dialog)
        {
            auto* logon = dynamic_cast<CDialogLogon*>(dialog);
            EXPECT_TRUE(Chooser(dialog)->IsShown());
            EXPECT_FALSE(Password(dialog)->IsEnabled()); // the first user has no password
            EXPECT_EQ(Password(dialog)->GetToolTipText(), L"Этот пользователь входит без пароля");
            // SetThumbPosition sends no event, so the scroll event is made by hand. The thumb
            // moves first, so that the handler finds the new position in the control.
            Chooser(dialog)->SetThumbPosition(1);
            wxScrollEvent scroll(wxEVT_SCROLL_THUMBRELEASE, Chooser(dialog)->GetId(), 1, wxHORIZONTAL);
            scroll.SetEventObject(Chooser(dialog));
            Chooser(dialog)->GetEventHandler()->ProcessEvent(scroll);
            EXPECT_TRUE(Password(dialog)->IsEnabled());
            EXPECT_EQ(Password(dialog)->GetToolTipText(), L"");
            Password(dialog)->ChangeValue("bad");
            EXPECT_EQ(logon->TryLogon(), 0);
            // Text left in the field before the change of user, to show that it does not carry
            // over.
            Password(dialog)->ChangeValue("typed");
            scroll.SetPosition(0);
            Chooser(dialog)->SetThumbPosition(0);
            Chooser(dialog)->GetEventHandler()->ProcessEvent(scroll);
            EXPECT_EQ(Password(dialog)->GetValue(), ""); // cleared on a change of user
            // The event still holds position 0 and the thumb alone says 1, so the logon as the
            // second user below depends on the dialog reading the thumb.
            Chooser(dialog)->SetThumbPosition(1);
            Chooser(dialog)->GetEventHandler()->ProcessEvent(scroll);
            // One refusal out of three, unchanged by two changes of user: the count belongs to the
            // dialog and not to the user.
            EXPECT_EQ(logon->GetAttemptsLeft(), 2);
            Password(dialog)->ChangeValue("pw2");
            return logon->TryLogon();
        });
    script.Then(wxID_OK);
    CDialogLogon logon(nullptr, wxID_ANY);
    EXPECT_TRUE(logon.Execute());
    EXPECT_EQ(GetCurrentUserId(), second);
}

TEST_F(LogonTest, EnterInThePasswordActsAsOkInTheRealDialog)
{
    SetPassword(GetUser(0), "secret");
    ModalScript script;
    script.Then(
        [](wxDialog* dialog)
        {
            // Queued, because the dialog's own event loop starts after this answer has returned
            // wxID_NONE. The Enter is then handled inside a dialog that is really modal.
            dialog->CallAfter(
                [dialog]
                {
                    wxTextCtrl* password = Password(dialog);
                    password->ChangeValue("secret");
                    wxCommandEvent enter(wxEVT_TEXT_ENTER, password->GetId());
                    enter.SetEventObject(password);
                    password->GetEventHandler()->ProcessEvent(enter);
                });
            return static_cast<int>(wxID_NONE); // run the dialog for real
        });
    CDialogLogon logon(nullptr, wxID_ANY);
    EXPECT_TRUE(logon.Execute());
    EXPECT_EQ(GetCurrentUserId(), m_first);
}

TEST_F(LogonTest, CancelInTheRealDialogLogsNobodyOn)
{
    // Without a password the single user would be logged on silently and there would be no dialog
    // to cancel.
    SetPassword(GetUser(0), "secret");
    ModalScript script;
    script.Then(
        [](wxDialog* dialog)
        {
            dialog->CallAfter(
                [dialog]
                {
                    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                    cancel.SetEventObject(dialog->FindWindow(wxID_CANCEL));
                    dialog->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(cancel);
                });
            return static_cast<int>(wxID_NONE);
        });
    CDialogLogon logon(nullptr, wxID_ANY);
    EXPECT_FALSE(logon.Execute());
    EXPECT_EQ(GetCurrentUserId(), 0);
}
