#include "pages/userspage.h"

#include "gui/accessiblenames.h"
#include "gui/pagetools.h"

#include "dbengine/database.h"
#include "dialogs/userdialog.h"
#include "gui/avatar.h"
#include "gui/bitmaps.h"
#include "gui/contextmenu.h"

#include <wx/bmpbuttn.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
const wxWindowID ID_LIST = wxWindow::NewControlId();
const wxWindowID ID_MENU_ADD = wxWindow::NewControlId();
const wxWindowID ID_MENU_EDIT = wxWindow::NewControlId();
const wxWindowID ID_MENU_DELETE = wxWindow::NewControlId();
const int AVATAR_SIDE = 48;

int wxCALLBACK CompareUserNames(wxIntPtr a, wxIntPtr b, wxIntPtr)
{
    const TUser* first = FindUser(static_cast<int>(a));
    const TUser* second = FindUser(static_cast<int>(b));
    if (!first || !second)
        return first ? -1 : (second ? 1 : 0);
    return first->NAME.compare(second->NAME);
}
} // namespace

CPageFamily::CPageFamily(wxWindow* parent, wxWindowID id) : CPage(parent, id)
{
    Bind(wxEVT_BUTTON, &CPageFamily::OnAdd, this, wxID_NEW);
    Bind(wxEVT_BUTTON, &CPageFamily::OnEdit, this, wxID_EDIT);
    Bind(wxEVT_BUTTON, &CPageFamily::OnDelete, this, wxID_DELETE);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CPageFamily::OnActivated, this, ID_LIST);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(MakeToolRow(this, {{wxID_NEW, "tool_add", _(L"Добавить")},
                                 {wxID_EDIT, "tool_edit", _(L"Изменить")},
                                 {wxID_DELETE, "tool_delete", _(L"Удалить")}}),
              0, wxEXPAND | wxALL, 4);

    m_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxDefaultSize, wxLC_LIST | wxLC_SINGLE_SEL,
                            wxDefaultValidator, "listCtrl");
    m_images = new wxImageList(AVATAR_SIDE, AVATAR_SIDE, true);
    m_list->SetImageList(m_images, wxIMAGE_LIST_SMALL);
    NameList(m_list, _(L"Члены семьи"));
    page->Add(m_list, 1, wxEXPAND | wxTOP, 3);
    SetSizer(page);

    m_menu = new wxMenu();
    m_menu->Append(ID_MENU_ADD, _(L"Добавить"));
    m_menu->Append(ID_MENU_EDIT, _(L"Изменить"));
    m_menu->Append(ID_MENU_DELETE, _(L"Удалить"));
    Bind(wxEVT_MENU, &CPageFamily::OnAdd, this, ID_MENU_ADD);
    Bind(wxEVT_MENU, &CPageFamily::OnEdit, this, ID_MENU_EDIT);
    Bind(wxEVT_MENU, &CPageFamily::OnDelete, this, ID_MENU_DELETE);
    m_list->Bind(wxEVT_CONTEXT_MENU, &CPageFamily::OnContextMenu, this);
}

CPageFamily::~CPageFamily()
{
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    delete m_images;
    delete m_menu;
}

void CPageFamily::RefreshData()
{
    m_list->Freeze();
    m_list->DeleteAllItems();
    m_images->RemoveAll();
    for (int i = 0; i < GetUserCount(); ++i)
    {
        const TUser* user = GetUser(i);
        if (!user)
            continue;
        wxImage picture = GetUserAvatar(user);
        if (picture.IsOk() && (picture.GetWidth() != AVATAR_SIDE || picture.GetHeight() != AVATAR_SIDE))
            picture.Rescale(AVATAR_SIDE, AVATAR_SIDE); // the image list takes only its own size
        const int image = picture.IsOk() ? m_images->Add(wxBitmap(picture)) : -1;
        const long row = m_list->InsertItem(m_list->GetItemCount(), user->NAME, image);
        m_list->SetItemPtrData(row, static_cast<wxUIntPtr>(user->UID));
    }
    m_list->SortItems(CompareUserNames, 0);
    m_list->Thaw();
}

long CPageFamily::FindRow(int uid) const
{
    return m_list->FindItem(-1, static_cast<wxUIntPtr>(uid));
}

TUser* CPageFamily::SelectedUser() const
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? nullptr : FindUser(static_cast<int>(m_list->GetItemData(row)));
}

void CPageFamily::OnAdd(wxCommandEvent&)
{
    auto* dialog = new CUserDialog(this);
    const int uid = dialog->New();
    dialog->Destroy();
    if (uid == 0)
        return;
    RefreshData();
    const long row = FindRow(uid);
    if (row < 0)
        return;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
}

void CPageFamily::OnEdit(wxCommandEvent&)
{
    TUser* user = SelectedUser();
    if (!user)
        return;
    const int uid = user->UID;
    auto* dialog = new CUserDialog(this);
    const bool saved = dialog->Edit(user);
    dialog->Destroy();
    if (!saved)
        return;
    RefreshData();
    const long row = FindRow(uid);
    if (row >= 0)
        m_list->EnsureVisible(row);
}

void CPageFamily::OnActivated(wxListEvent&)
{
    wxCommandEvent edit(wxEVT_BUTTON, wxID_EDIT);
    OnEdit(edit);
}

void CPageFamily::OnDelete(wxCommandEvent&)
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
    RefreshData();
}

void CPageFamily::OnContextMenu(wxContextMenuEvent& event)
{
    ShowContextMenu(this, m_menu, m_list, event.GetPosition());
}
