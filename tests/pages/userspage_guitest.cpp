// The users page over the default database: the list, adding through the user editor, and the
// delete rules.
#include "dbengine/database.h"
#include "dialogs/userdialog.h"
#include "pages/userspage.h"
#include "tests/support/facade_records.h"
#include "tests/support/modal_script.h"
#include "tests/support/tree_fixture.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
// Drives the real page inside a frame: SetUp builds the page, fills it and finds its list, and the
// tests press its buttons by sending events, then compare the list with the database. Users added
// through AddUser go past the page, so a test calls RefreshData before it reads or selects them. A
// ModalScript holding the answers has to exist before Click, because the dialogs open while Click
// is still running.
class UsersPageTest : public TreeDbTest
{
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        m_page = new CPageFamily(m_frame, wxID_ANY);
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(m_page, 1, wxEXPAND);
        m_page->RefreshData();
        m_list = dynamic_cast<wxListCtrl*>(m_page->FindWindow("listCtrl"));
        ASSERT_NE(m_list, nullptr);
    }

    // Returns the new UID, or 0 when the record could not be created or written, so callers check
    // for a value above 0.
    static int AddUser(const wxString& name)
    {
        TUser* user = NewUser();
        if (!user)
            return 0;
        user->NAME = name;
        return UpdateUser(user) ? user->UID : 0;
    }

    std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        for (long i = 0; i < m_list->GetItemCount(); ++i)
            rows.push_back(m_list->GetItemText(i));
        return rows;
    }

    // ProcessEvent runs the handler before it returns, so the effects can be checked on the next
    // line. The event goes to the page and not through the button, so a disabled button would not
    // stop it.
    void Click(wxWindowID id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_page->FindWindow(id));
        m_page->GetEventHandler()->ProcessEvent(click);
    }

    void Select(const wxString& name)
    {
        const long row = m_list->FindItem(-1, name);
        // A failed ASSERT leaves only this helper; the test body goes on with nothing newly
        // selected.
        ASSERT_GE(row, 0);
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    CPageFamily* m_page = nullptr;
    wxListCtrl* m_list = nullptr;
};
} // namespace

TEST_F(UsersPageTest, ListsUsersInCodeUnitOrderWithTheirPictures)
{
    EXPECT_EQ(Rows(), std::vector<wxString>{L"Пользователь"});
    EXPECT_EQ(m_list->GetItemData(0), 1u);
    wxImageList* images = m_list->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 1);
    EXPECT_EQ(images->GetBitmap(0).GetSize(), wxSize(48, 48));

    for (const char* name : {"bob", "Bob", "alice"})
        ASSERT_GT(AddUser(name), 0);
    // Code unit order puts B (0x42) before a (0x61) and the Cyrillic name last. The images pointer
    // was taken before this refresh, so the page has to refill the same image list.
    m_page->RefreshData();
    EXPECT_EQ(Rows(), (std::vector<wxString>{"Bob", "alice", "bob", L"Пользователь"}));
    EXPECT_EQ(images->GetImageCount(), 4);
}

TEST_F(UsersPageTest, AddSelectsTheNewUser)
{
    ModalScript script;
    script.Then(wxID_NONE);
    WhenModal<CUserDialog>(
        [](CUserDialog* d)
        {
            dynamic_cast<wxTextCtrl*>(d->FindWindow("name"))->SetValue("Anna");
            ClickButton(d, wxID_OK);
        });
    Click(wxID_NEW);
    EXPECT_EQ(GetUserCount(), 2);
    ASSERT_EQ(Rows().size(), 2u);
    const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(m_list->GetItemText(selected), "Anna");
}

TEST_F(UsersPageTest, DeleteRules)
{
    // The only user is never deleted.
    {
        ModalScript script;
        script.Then(wxID_OK);
        Select(L"Пользователь");
        Click(wxID_DELETE);
        ASSERT_EQ(script.GetShown().size(), 1u);
        EXPECT_EQ(script.GetShown()[0].caption, wxString(L"Невозможно удалить..."));
        EXPECT_EQ(GetUserCount(), 1);
    }
    ASSERT_GT(AddUser("Anna"), 0);
    m_page->RefreshData();
    {
        ModalScript none; // nothing selected: no question
        Click(wxID_DELETE);
        EXPECT_TRUE(none.GetShown().empty());
    }
    // No comes first because the same Anna serves both rounds: she survives the refusal and goes
    // with the second answer.
    for (int answer : {wxID_NO, wxID_YES})
    {
        ModalScript script;
        script.Then(answer);
        Select("Anna");
        Click(wxID_DELETE);
        ASSERT_EQ(script.GetShown().size(), 1u);
        EXPECT_EQ(script.GetShown()[0].text,
                  wxString(L"Вы действительно хотите удалить пользователя 'Anna'?"));
        EXPECT_EQ(script.GetShown()[0].style & wxNO_DEFAULT, wxNO_DEFAULT);
        EXPECT_EQ(GetUserCount(), answer == wxID_YES ? 1 : 2);
    }
    // There is no RefreshData before this check: the page has to update its own list after a
    // delete.
    EXPECT_EQ(Rows(), std::vector<wxString>{L"Пользователь"});
}

TEST_F(UsersPageTest, ADeleteThatCannotBeWrittenIsReportedAndKeepsTheUser)
{
    const int anna = AddUser("Anna");
    ASSERT_GT(anna, 0);
    m_page->RefreshData();
    HideRowFromFile("family.table", anna);
    ModalScript script;
    // The first answer confirms the delete, the second closes the error message.
    script.Then(wxID_YES).Then(wxID_OK);
    Select("Anna");
    Click(wxID_DELETE);
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].text, wxString(L"Не удалось удалить пользователя"));
    EXPECT_EQ(GetUserCount(), 2);
    EXPECT_NE(FindUser(anna), nullptr);
}
