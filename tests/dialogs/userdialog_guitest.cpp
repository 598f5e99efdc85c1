// The user editor and the avatar chooser, driven through their fields and buttons over the default
// database (one user, "Пользователь", head of the family, no password, no picture).
#include "dialogs/avatardialog.h"
#include "dialogs/userdialog.h"
#include "gui/avatar.h"
#include "gui/bitmaps.h"
#include "library/md5.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/modal_script.h"

#include <wx/bmpbuttn.h>
#include <wx/file.h>

#include <memory>
#include <random>

namespace
{
// The dialogs are modal, so a test cannot act after the call that opens one. It hands over a
// callback beforehand, which types and clicks in the open dialog, and afterwards checks the
// returned number and the stored user records.
class UserDialogTest : public TreeDbTest
{
protected:
    // Runs New (uid 0) or Edit of `uid` with `drive` acting on the open dialog (it must end it).
    // The script's first answer must let the dialog itself run (wxID_NONE); the rest answer what
    // `drive` opens.
    int Run(int uid, std::function<void(CUserDialog*)> drive, ModalScript& script)
    {
        // Registered before New or Edit, because those calls do not return until the dialog has
        // ended.
        WhenModal<CUserDialog>(drive);
        auto* dialog = new CUserDialog(m_frame);
        // The two results differ in meaning: New gives the uid of the created user, or 0 when none
        // was created, while Edit's bool becomes 1 or 0. A 1 from Run(1, ...) therefore means
        // "accepted", not "user 1".
        const int result = uid == 0 ? dialog->New() : (dialog->Edit(FindUser(uid)) ? 1 : 0);
        // Top-level windows are released with Destroy rather than delete, since wxWidgets may
        // still hold queued events for them.
        dialog->Destroy();
        return result;
    }
    // For runs in which the dialog opens nothing else, so the script needs one answer.
    int Run(int uid, std::function<void(CUserDialog*)> drive)
    {
        ModalScript script;
        script.Then(wxID_NONE);
        const int result = Run(uid, drive, script);
        // A leftover answer would mean the dialog never came up. Without this check a test
        // expecting 0 could pass although none of the expectations inside `drive` had run.
        EXPECT_EQ(script.Pending(), 0u);
        return result;
    }

    // Goes straight to the tables without a dialog. Returns 0 if there is no free record or the
    // write fails, so callers assert a positive uid before using it.
    static int AddUser(const wxString& name, int role, const wxString& password = wxString())
    {
        TUser* user = NewUser();
        if (!user)
            return 0;
        user->NAME = name;
        user->ROLE = role;
        user->PASSWD = GetMD5Hash(password);
        return UpdateUser(user) ? user->UID : 0;
    }

    // Index 0 is the head of the family and 1 a member. SetSelection sends no choice event, so the
    // dialog sees the new role only by reading the control, as it does on OK.
    static void Choose(CUserDialog* d, int index)
    {
        if (auto* role = Field<wxChoice>(d, "role"))
            role->SetSelection(index);
    }

    // Compares RGB bytes only, three per pixel (48x48 gives 6912); alpha is ignored. Two invalid
    // images count as different, so a picture that failed to load on both sides cannot pass as a
    // match.
    static bool SamePicture(const wxImage& a, const wxImage& b)
    {
        // The order matters: validity is tested before the sizes and data are touched, and equal
        // sizes guarantee that both buffers hold the number of bytes compared.
        return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
               memcmp(a.GetData(), b.GetData(), a.GetWidth() * a.GetHeight() * 3) == 0;
    }
};
} // namespace

TEST_F(UserDialogTest, NewUserIsStoredWithDigestRoleAndDefaultPicture)
{
    // Cancel after typing a name must give 0 and leave the default user alone in the table.
    EXPECT_EQ(Run(0,
                  [](CUserDialog* d)
                  {
                      Type(d, "name", "Anna");
                      ClickButton(d, wxID_CANCEL);
                  }),
              0);
    EXPECT_EQ(GetUserCount(), 1);

    struct Case
    {
        const char* name;
        // Index for Choose; a negative value leaves the selection the dialog opened with.
        int choice;
        const char* password; // null: the box is left untouched
        int role;
    } cases[] = {{"Anna", 0, "secret", ROLE_HEAD}, {"Boris", -1, nullptr, ROLE_MEMBER}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int uid = Run(0,
                            [&c](CUserDialog* d)
                            {
                                EXPECT_EQ(d->GetTitle(), wxString(L"Новый пользователь"));
                                // A new user starts as a member, which is why "Boris", whose role
                                // is not touched, is expected to be stored with ROLE_MEMBER.
                                EXPECT_EQ(Field<wxChoice>(d, "role")->GetSelection(), 1);
                                EXPECT_EQ(TextOf(d, "password"), "");
                                Type(d, "name", c.name);
                                if (c.choice >= 0)
                                    Choose(d, c.choice);
                                if (c.password)
                                    Type(d, "password", c.password);
                                ClickButton(d, wxID_OK);
                            });
        // Uid 1 belongs to the default user, and 0 would mean that nothing was created.
        ASSERT_GT(uid, 1);
        // Reopening makes the checks below read what reached the file, not what was left in
        // memory. The record is looked up only afterwards.
        CloseDatabase();
        ASSERT_TRUE(OpenDatabase());
        const TUser* user = FindUser(uid);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->NAME, c.name);
        EXPECT_EQ(user->ROLE, c.role);
        EXPECT_EQ(user->PASSWD, GetMD5Hash(c.password ? c.password : ""));
        // The plain text must not appear anywhere in the stored field.
        EXPECT_EQ(user->PASSWD.Find("secret"), wxNOT_FOUND);
        // A first byte of 2 marks picture bytes following it; 0 means no picture. This check is
        // needed beside the next one, because GetUserAvatar falls back to the default picture when
        // none is stored.
        EXPECT_EQ(user->AVATAR[0], 2);
        EXPECT_TRUE(SamePicture(GetUserAvatar(user), LoadImage("user_u")));
    }
}

// An existing password is shown as a fixed placeholder, so the text alone cannot tell whether the
// user changed it. The "placeholder typed" case settles this: the box ends with the same text as
// before, yet the digest must change from that of "old" to that of the typed word. Editing counts,
// not a difference in text.
TEST_F(UserDialogTest, PasswordIsStoredOnlyWhenItsBoxWasEdited)
{
    struct Case
    {
        const char* label;
        const char* typed; // null: untouched
        const char* stored;
    } cases[] = {{"untouched", nullptr, "old"},
                 {"cleared", "", ""},
                 {"placeholder typed", "пароль!", "пароль!"},
                 {"changed", "new", "new"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Users from earlier cases stay in the table, so each gets its own name; a repeated one
        // would be refused on OK.
        const int uid = AddUser(wxString::Format("u-%s", c.label), ROLE_MEMBER, "old");
        ASSERT_GT(uid, 0);
        EXPECT_EQ(Run(uid,
                      [&c](CUserDialog* d)
                      {
                          EXPECT_EQ(d->GetTitle(), wxString(L"Параметры пользователя"));
                          EXPECT_EQ(TextOf(d, "password"), wxString(L"пароль!"));
                          // The literal is UTF-8 and partly Cyrillic; a plain conversion from
                          // char* would depend on the locale.
                          if (c.typed)
                              Type(d, "password", wxString::FromUTF8(c.typed));
                          ClickButton(d, wxID_OK);
                      }),
                  1);
        EXPECT_EQ(FindUser(uid)->PASSWD, GetMD5Hash(wxString::FromUTF8(c.stored)));
    }
    // No password: the box is empty, and Cancel leaves the record as it was.
    EXPECT_EQ(Run(1,
                  [](CUserDialog* d)
                  {
                      EXPECT_EQ(TextOf(d, "password"), "");
                      EXPECT_EQ(TextOf(d, "name"), wxString(L"Пользователь"));
                      // Both fields are changed so that a Cancel that stored either of them would
                      // show in the checks below.
                      Type(d, "name", "changed");
                      Type(d, "password", "x");
                      ClickButton(d, wxID_CANCEL);
                  }),
              0);
    EXPECT_EQ(FindUser(1)->NAME, wxString(L"Пользователь"));
    EXPECT_EQ(FindUser(1)->PASSWD, GetMD5Hash(""));
}

// Three refusals follow one another in a single dialog session, and the last OK succeeds. The
// empty name is reported in the status text alone; the duplicate name and the loss of the only
// head also open a message box. Hence three refusals but two box answers in the script.
TEST_F(UserDialogTest, NameAndRoleRulesKeepTheDialogOpen)
{
    const int other = AddUser("Anna", ROLE_MEMBER);
    ASSERT_GT(other, 0);
    {
        ModalScript script;
        script.Then(wxID_NONE).Then(wxID_OK).Then(wxID_OK); // the dialog, then its two message boxes
        EXPECT_EQ(Run(
                      1,
                      [this](CUserDialog* d)
                      {
                          Type(d, "name", "");
                          ClickButton(d, wxID_OK);
                          EXPECT_EQ(StatusText(), wxString(L"Введите имя пользователя"));
                          Type(d, "name", "Anna");
                          ClickButton(d, wxID_OK);
                          EXPECT_EQ(StatusText(), wxString(L"Выберите другое имя для пользователя"));
                          Type(d, "name", "anna"); // differs in letter case only: accepted
                          Choose(d, 1);
                          ClickButton(d, wxID_OK);
                          EXPECT_EQ(StatusText(), wxString(L"Это единственный глава семьи"));
                          // The refusal has put the selection back to head, so the OK below passes
                          // without another Choose.
                          EXPECT_EQ(Field<wxChoice>(d, "role")->GetSelection(), 0);
                          EXPECT_TRUE(d->IsModal());
                          ClickButton(d, wxID_OK);
                      },
                      script),
                  1);
        // Entry 0 is the dialog itself and 1 and 2 are the boxes. The assertion also protects the
        // indexing that follows.
        ASSERT_EQ(script.GetShown().size(), 3u);
        EXPECT_EQ(script.GetShown()[1].caption, wxString(L"Пользователь существует..."));
        EXPECT_EQ(script.GetShown()[2].caption, wxString(L"Глава семьи..."));
        EXPECT_EQ(FindUser(1)->NAME, "anna");
        EXPECT_EQ(FindUser(1)->ROLE, ROLE_HEAD);
    }

    // With a second head the first may become a member, and then the second may not.
    FindUser(other)->ROLE = ROLE_HEAD;
    // Written through UpdateUser so that the dialog finds two heads when it checks whether user 1
    // may step down.
    ASSERT_TRUE(UpdateUser(FindUser(other)));
    EXPECT_EQ(Run(1, [](CUserDialog* d) { Choose(d, 1), ClickButton(d, wxID_OK); }), 1);
    EXPECT_EQ(FindUser(1)->ROLE, ROLE_MEMBER);
    ModalScript second;
    // User 1 is now a member, which makes `other` the only head, so its change of role must bring
    // up the message box.
    second.Then(wxID_NONE).Then(wxID_OK);
    EXPECT_EQ(Run(
                  other,
                  [](CUserDialog* d)
                  {
                      Choose(d, 1);
                      ClickButton(d, wxID_OK);
                      // The refused OK leaves the dialog open, so Cancel has to end it; without it
                      // Run would not return.
                      ClickButton(d, wxID_CANCEL);
                  },
                  second),
              0);
    EXPECT_EQ(FindUser(other)->ROLE, ROLE_HEAD);
}

TEST_F(UserDialogTest, ChosenPictureIsStoredAndATooBigOneIsRefused)
{
    // The chooser's pick reaches the stored avatar.
    {
        ModalScript script;
        script.Then(wxID_NONE).Then(wxID_NONE); // the dialog and the chooser run
        EXPECT_EQ(Run(
                      1,
                      [](CUserDialog* d)
                      {
                          // The chooser's callback is set before the avatar button is clicked,
                          // because that click returns only once the chooser has closed.
                          WhenModal<CAvatarDialog>([](CAvatarDialog* a)
                                                   { ClickButton(a, a->FindWindow("user_3")->GetId()); });
                          ClickButton(d, d->FindWindow("avatar")->GetId());
                          ClickButton(d, wxID_OK);
                      },
                      script),
                  1);
        EXPECT_TRUE(SamePicture(GetUserAvatar(FindUser(1)), LoadImage("user_3")));
    }

    // A picture whose PNG does not fit the avatar area: refused with a message, nothing written.
    wxImage noise(200, 200);
    // Random pixels hardly compress, so the PNG stays near the raw 200 * 200 * 3 = 120000 bytes.
    // The fixed seed gives the same picture on each run.
    std::mt19937 random(7);
    for (int i = 0; i < 200 * 200 * 3; ++i)
        noise.GetData()[i] = static_cast<unsigned char>(random());
    // A copy by value: the pointer from FindUser would show the record's later contents, and the
    // comparison at the end would prove nothing.
    const auto before = std::make_unique<TUser>(*FindUser(1));
    // Covers both creating (0) and editing (1), since a refusal must leave no trace in either.
    for (int uid : {0, 1})
    {
        SCOPED_TRACE(uid);
        ModalScript refused;
        refused.Then(wxID_NONE).Then(wxID_OK);
        wxString message; // read while the dialog is open: the message goes with it
        EXPECT_EQ(
            Run(
                uid,
                [&](CUserDialog* d)
                {
                    if (uid == 0)
                        Type(d, "name", "Big");
                    // Set on the button directly, because the chooser would scale a picture file
                    // to 48x48. The dialog takes the picture to store from this button.
                    dynamic_cast<wxBitmapButton*>(d->FindWindow("avatar"))->SetBitmapLabel(wxBitmap(noise));
                    ClickButton(d, wxID_OK);
                    EXPECT_TRUE(d->IsModal());
                    message = StatusText();
                    ClickButton(d, wxID_CANCEL);
                },
                refused),
            0);
        ASSERT_EQ(refused.GetShown().size(), 2u);
        EXPECT_EQ(refused.GetShown()[1].text,
                  wxString(L"Это изображение слишком велико для аватара.\nПожалуйста, выберите другое."));
        EXPECT_EQ(message, wxString(L"Изображение слишком велико для аватара"));
    }
    // The refused New must not leave a half-made user behind.
    EXPECT_EQ(GetUserCount(), 1);
    EXPECT_EQ(memcmp(FindUser(1)->AVATAR, before->AVATAR, USER_AVATAR_SIZE), 0);
}

TEST_F(UserDialogTest, FullTableCreatesNothing)
{
    // Takes records until NewUser returns null, which is how a full table shows itself.
    while (NewUser())
    {
    }
    const int count = GetUserCount();
    EXPECT_EQ(Run(0,
                  [](CUserDialog* d)
                  {
                      // The dialog still opens and its OK still ends it; New reports the failure
                      // by returning 0.
                      Type(d, "name", "One more");
                      ClickButton(d, wxID_OK);
                  }),
              0);
    EXPECT_EQ(GetUserCount(), count);
}

TEST_F(UserDialogTest, AvatarChooserPicksBuiltInOrScaledFile)
{
    // A built-in picture, at the size of its file.
    auto script = std::make_unique<ModalScript>();
    script->Then(wxID_NONE);
    WhenModal<CAvatarDialog>([](CAvatarDialog* a) { ClickButton(a, a->FindWindow("user_5")->GetId()); });
    auto* chooser = new CAvatarDialog(m_frame);
    // GetBitmap runs the chooser and returns the pick, so the callback above has to be in place
    // first.
    const wxBitmap picked = chooser->GetBitmap();
    script.reset();
    // Read before Destroy; the next chooser must open where this one was closed.
    const wxPoint closedAt = chooser->GetPosition();
    chooser->Destroy();
    ASSERT_TRUE(picked.IsOk());
    EXPECT_TRUE(SamePicture(picked.ConvertToImage(), LoadImage("user_5")));
    auto* next = new CAvatarDialog(m_frame);
    EXPECT_EQ(next->GetPosition(), closedAt);
    next->Destroy();

    // Files: scaled to 48x48 unless already that size; an unreadable file gives no picture.
    const wxString wide = wxString::FromUTF8(m_dir.File("wide.png").c_str());
    const wxString square = wxString::FromUTF8(m_dir.File("square.png").c_str());
    const wxString bad = wxString::FromUTF8(m_dir.File("bad.png").c_str());
    // Neither side is 48 and the shape is not square, so both dimensions have to change.
    ASSERT_TRUE(wxImage(100, 50).SaveFile(wide, wxBITMAP_TYPE_PNG));
    wxImage exact(48, 48);
    exact.SetRGB(wxRect(0, 0, 48, 48), 10, 200, 30);
    ASSERT_TRUE(exact.SaveFile(square, wxBITMAP_TYPE_PNG));
    // Create leaves a file of zero length, and the temporary closes it at the end of the
    // statement.
    ASSERT_TRUE(wxFile().Create(bad));
    EXPECT_EQ(CAvatarDialog::LoadAvatarFile(wide).GetSize(), wxSize(48, 48));
    EXPECT_TRUE(SamePicture(CAvatarDialog::LoadAvatarFile(square).ConvertToImage(), exact));
    EXPECT_FALSE(CAvatarDialog::LoadAvatarFile(bad).IsOk());
    // A format the chooser does not offer is no picture either, whatever the file's name says.
    const wxString foreign = wxString::FromUTF8(m_dir.File("foreign.png").c_str());
    // The type is passed explicitly, so PNM data lands under a .png name and only a check of the
    // contents can reject it.
    ASSERT_TRUE(exact.SaveFile(foreign, wxBITMAP_TYPE_PNM));
    EXPECT_FALSE(CAvatarDialog::LoadAvatarFile(foreign).IsOk());

    // Browsing: the chosen file's picture; a cancelled file dialog gives the null bitmap, and so does
    // an unreadable file, after saying so.
    enum
    {
        PICTURE,
        CANCEL,
        UNREADABLE
    };
    for (int how : {PICTURE, CANCEL, UNREADABLE})
    {
        // The trace prints a number: 0 is the picture, 1 the cancelled dialog, 2 the unreadable
        // file.
        SCOPED_TRACE(how);
        ModalScript browse;
        browse.Then(wxID_NONE);
        // Answers are queued in the order the windows open: the chooser, the file dialog, then the
        // message box for the unreadable file.
        if (how == CANCEL)
            browse.Then(wxID_CANCEL);
        else
            browse.ThenFile(how == PICTURE ? wide : bad);
        if (how == UNREADABLE)
            browse.Then(wxID_OK);
        // Unlike the "user_3" and "user_5" buttons, this one opens a file dialog instead of
        // picking a picture itself.
        WhenModal<CAvatarDialog>([](CAvatarDialog* a) { ClickButton(a, a->FindWindow("user_b")->GetId()); });
        auto* dialog = new CAvatarDialog(m_frame);
        const wxBitmap result = dialog->GetBitmap();
        dialog->Destroy();
        EXPECT_EQ(result.IsOk(), how == PICTURE);
        if (how == PICTURE)
        {
            EXPECT_EQ(result.GetSize(), wxSize(48, 48));
        }
        EXPECT_EQ(browse.Pending(), 0u);
        // The chooser and the file dialog make two; the unreadable file adds the message box at
        // index 2.
        ASSERT_EQ(browse.GetShown().size(), how == UNREADABLE ? 3u : 2u);
        if (how == UNREADABLE)
        {
            EXPECT_EQ(browse.GetShown()[2].kind, "message");
            EXPECT_EQ(browse.GetShown()[2].text, L"Не удалось прочитать изображение из выбранного файла");
        }
    }
}
