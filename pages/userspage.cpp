/*
 * Shows the users as list rows with small pictures and runs the add, edit and delete dialogs on
 * them. RefreshData empties the list and the image list together and fills both again, so the
 * image numbers in the rows match the pictures. A row keeps just a UID, which sorting and
 * selection turn back into a user with FindUser. After a saved add or edit, and after a confirmed
 * delete, the handlers rebuild the list.
 */
#include "pages/userspage.h"

#include "dbengine/database.h"
#include "dialogs/userdialog.h"
#include "gui/avatar.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>

namespace
{
const int AVATAR_SIDE = 48;

const ListPageSetup kSetup = {
    wxTRANSLATE(L"Члены семьи"),
    "listCtrl",
    wxLC_LIST | wxLC_SINGLE_SEL,
    wxDefaultSize,
    {nullptr, 0},
    {nullptr, nullptr, nullptr},
    false,
    nullptr,
    false,
};

// The list hands over the item data of two rows, which are UIDs. A UID with no user sorts after
// those that are found, and two such UIDs count as equal.
int wxCALLBACK CompareUserNames(wxIntPtr a, wxIntPtr b, wxIntPtr)
{
    const TUser* first = FindUser(static_cast<int>(a));
    const TUser* second = FindUser(static_cast<int>(b));
    if (!first || !second)
        return first ? -1 : (second ? 1 : 0);
    return first->NAME.compare(second->NAME);
}
} // namespace

CPageFamily::CPageFamily(wxWindow* parent, wxWindowID id) : CListPage(parent, id, kSetup)
{
    m_images = new wxImageList(AVATAR_SIDE, AVATAR_SIDE, true);
    GetList()->SetImageList(m_images, wxIMAGE_LIST_SMALL);
}

CPageFamily::~CPageFamily()
{
    // SetImageList leaves the ownership with the page, and the list control still exists here, so
    // the images are detached before they are deleted.
    GetList()->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    delete m_images;
}

void CPageFamily::RefreshData()
{
    wxListCtrl* list = GetList();
    list->Freeze();
    list->DeleteAllItems();
    m_images->RemoveAll();
    for (int i = 0; i < GetUserCount(); ++i)
    {
        const TUser* user = GetUser(i);
        if (!user)
            continue;
        wxImage picture = GetUserAvatar(user);
        if (picture.IsOk() && (picture.GetWidth() != AVATAR_SIDE || picture.GetHeight() != AVATAR_SIDE))
            picture.Rescale(AVATAR_SIDE, AVATAR_SIDE); // the image list takes only its own size
        // An image number of -1 leaves the row without a picture.
        const int image = picture.IsOk() ? m_images->Add(wxBitmap(picture)) : -1;
        const long row = list->InsertItem(list->GetItemCount(), user->NAME, image);
        list->SetItemPtrData(row, static_cast<wxUIntPtr>(user->UID));
    }
    list->SortItems(CompareUserNames, 0);
    list->Thaw();
}

TUser* CPageFamily::SelectedUser() const
{
    const int uid = SelectedUid();
    return uid < 0 ? nullptr : FindUser(uid);
}

void CPageFamily::AddRecord()
{
    auto* dialog = new CUserDialog(this);
    const int uid = dialog->New();
    dialog->Destroy();
    if (uid == 0)
        return;
    RefreshData();
    SelectUid(uid);
}

void CPageFamily::EditSelected()
{
    TUser* user = SelectedUser();
    if (!user)
        return;
    // The UID is kept because the rebuild discards the rows; RowOfUid then finds the user's new
    // place, which a changed NAME may have moved.
    const int uid = user->UID;
    auto* dialog = new CUserDialog(this);
    const bool saved = dialog->Edit(user);
    dialog->Destroy();
    if (!saved)
        return;
    RefreshData();
    const long row = RowOfUid(uid);
    if (row >= 0)
        GetList()->EnsureVisible(row);
}

void CPageFamily::DeleteSelected()
{
    if (GetUserCount() == 1)
    {
        wxMessageBox(_(L"Невозможно удалить пользователя.\nЭто единственный пользователь программы."),
                     _(L"Невозможно удалить..."), wxOK | wxCENTRE, this);
        return;
    }
    TUser* user = SelectedUser();
    if (!user || !CanDeleteUser(user))
        return;
    const wxString question =
        wxString::Format(_(L"Вы действительно хотите удалить пользователя '%s'?"), user->NAME);
    if (wxMessageBox(question, _(L"Удаление пользователя"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                     this) != wxYES)
        return;
    if (!DeleteUser(user))
        wxMessageBox(_(L"Не удалось удалить пользователя"), _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE,
                     this);
    // The list is rebuilt after a failed delete as well, so the rows follow the table.
    RefreshData();
}
