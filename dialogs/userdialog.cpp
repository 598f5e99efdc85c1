/*
 * Adds or edits one user record in a modal dialog. New and Edit set up the controls, run the
 * dialog and write only after OK; OnOK does the checking, so SaveUser copies the controls without
 * validating name and role again. m_editing chooses the checks for an existing record, and
 * m_passwordEdited decides whether the stored digest is replaced. When a save fails, New gives up
 * the record with its change and Edit copies the old fields back.
 */
#include "dialogs/userdialog.h"

#include "dbengine/database.h"
#include "dbengine/databasechange.h"
#include "dialogs/avatardialog.h"
#include "gui/accessiblenames.h"
#include "gui/avatar.h"
#include "gui/bitmaps.h"
#include "gui/inputrefusal.h"
#include "gui/pagetools.h"
#include "library/md5.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace
{
const wxWindowID ID_AVATAR = wxWindow::NewControlId();
const wxWindowID ID_PASSWORD = wxWindow::NewControlId();

wxString EmptyDigest()
{
    return GetMD5Hash(wxEmptyString);
}
} // namespace

wxBEGIN_EVENT_TABLE(CUserDialog, wxDialog)
    EVT_BUTTON(ID_AVATAR, CUserDialog::OnAvatar)
    EVT_TEXT(ID_PASSWORD, CUserDialog::OnPasswordText)
    EVT_BUTTON(wxID_OK, CUserDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, CUserDialog::OnCancel)
wxEND_EVENT_TABLE()

CUserDialog::CUserDialog(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxDialog(parent, wxID_ANY, wxEmptyString)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_avatar = new wxBitmapButton(this, ID_AVATAR, LoadBitmap("user_u"));
    m_avatar->SetName("avatar");
    NameIconButton(m_avatar, _(L"Аватар..."));
    row->Add(m_avatar, 0, wxALIGN_CENTER | wxALL, 5);

    auto* grid = new wxFlexGridSizer(3, 2, 0, 0);
    const int label = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
    m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "name");
    m_name->SetMaxLength(USER_NAME_WIDTH);
    // The order matters: ChosenRole, Edit and OnOK take index 0 for the head of the family.
    const wxString roles[] = {_(L"Глава семьи"), _(L"Член семьи")};
    m_role = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, roles, 0, wxDefaultValidator,
                          "role");
    m_password = new wxTextCtrl(this, ID_PASSWORD, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PASSWORD, wxDefaultValidator, "password");
    wxStaticText* caption = new wxStaticText(this, wxID_ANY, _(L"Имя"));
    grid->Add(caption, 0, label, 5);
    grid->Add(m_name, 0, wxEXPAND | wxALL, 5);
    LabelField(caption, m_name);
    caption = new wxStaticText(this, wxID_ANY, _(L"Доступ"));
    grid->Add(caption, 0, label, 5);
    grid->Add(m_role, 0, wxEXPAND | wxALL, 5);
    LabelField(caption, m_role);
    caption = new wxStaticText(this, wxID_ANY, _(L"Пароль"));
    grid->Add(caption, 0, label, 5);
    grid->Add(m_password, 0, wxEXPAND | wxALL, 5);
    LabelField(caption, m_password);
    row->Add(grid, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(row, 0, wxEXPAND);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    top->Add(MakeOkCancelRow(this), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    CentreOnParent();
}

// Returns the UID of the new record, or 0 on cancel or failure. No record exists while the dialog
// is open: m_user is null then, and OnOK uses only the checks that need none.
int CUserDialog::New()
{
    m_editing = false;
    m_user = nullptr;
    SetTitle(_(L"Новый пользователь"));
    m_role->SetSelection(1);
    SetPassword(wxEmptyString);
    if (ShowModal() != wxID_OK)
        return 0;
    // The new record and its fields as one change: when it fails, the record leaves with it.
    CDatabaseChange change(TABLE_FAMILY);
    // The order is fixed: SaveUser writes through the m_user that CreateUser sets, and Commit may
    // follow only when both succeeded.
    if (CreateUser() && SaveUser() && change.Commit())
        return m_user->UID;
    m_user = nullptr;
    return 0;
}

bool CUserDialog::Edit(TUser* user)
{
    SetTitle(_(L"Параметры пользователя"));
    m_editing = true;
    m_user = user;
    m_name->ChangeValue(user->NAME);
    m_role->SetSelection(user->ROLE == ROLE_HEAD ? 0 : 1);
    // The filler shows that a password is set; the password itself cannot be shown, as the record
    // holds only its digest. SetPassword leaves m_passwordEdited false, so an untouched filler is
    // not hashed into the record.
    SetPassword(user->PASSWD != EmptyDigest() ? _(L"пароль!") : wxString());
    m_avatar->SetBitmapLabel(wxBitmap(GetUserAvatar(user)));
    if (ShowModal() != wxID_OK)
        return false;
    // Copied before SaveUser, which changes the record in place even if it then fails; the copy
    // brings the former fields back in memory.
    auto before = std::make_unique<TUser>(*user);
    if (SaveUser())
        return true;
    *user = *before;
    return false;
}

bool CUserDialog::CreateUser()
{
    m_user = NewUser();
    return m_user != nullptr;
}

// Writes into m_user directly and can fail halfway, with name, role and password already changed,
// so both callers have to deal with a half-changed record.
bool CUserDialog::SaveUser()
{
    m_user->NAME = m_name->GetValue();
    m_user->ROLE = ChosenRole();
    if (m_passwordEdited)
        m_user->PASSWD = GetMD5Hash(m_password->GetValue());
    if (!SetUserAvatar(m_user, m_avatar->GetBitmapLabel()))
        return false;
    return UpdateUser(m_user);
}

int CUserDialog::ChosenRole() const
{
    return m_role->GetSelection() == 0 ? ROLE_HEAD : ROLE_MEMBER;
}

void CUserDialog::SetPassword(const wxString& text)
{
    m_password->ChangeValue(text); // no wxEVT_TEXT: a text set here is not an edit
    m_passwordEdited = false;
}

void CUserDialog::Refuse(wxWindow* focus, const wxString& status, const wxString& message,
                         const wxString& caption)
{
    RefuseInput(focus, status);
    if (!message.empty())
        wxMessageBox(message, caption, wxOK | wxICON_INFORMATION, this);
    // Focus is set at the end, because a message box takes it away while open; an empty `message`
    // shows no box.
    focus->SetFocus();
}

void CUserDialog::OnAvatar(wxCommandEvent&)
{
    auto* chooser = new CAvatarDialog(this);
    const wxBitmap picture = chooser->GetBitmap();
    chooser->Destroy();
    // An invalid bitmap means no new picture, so the present one stays.
    if (picture.IsOk())
        m_avatar->SetBitmapLabel(picture);
}

void CUserDialog::OnPasswordText(wxCommandEvent&)
{
    m_passwordEdited = true;
}

void CUserDialog::OnOK(wxCommandEvent&)
{
    const wxString name = m_name->GetValue();
    if (name.empty())
        return Refuse(m_name, _(L"Введите имя пользователя"), wxString(), wxString());
    // An edited record is left out of the comparison, otherwise keeping its own name would be
    // refused.
    const bool unique = m_editing ? IsUserNameUniqueExcept(m_user, name) : IsUserNameUnique(name);
    if (!unique)
        return Refuse(m_name, _(L"Выберите другое имя для пользователя"),
                      _(L"Пользователь с таким именем уже существует.\nПожалуйста, введите другое имя."),
                      _(L"Пользователь существует..."));
    if (m_editing && !CanSetUserRole(m_user, ChosenRole()))
    {
        // Puts the choice back to head, the role this record must keep.
        m_role->SetSelection(0);
        return Refuse(m_role, _(L"Это единственный глава семьи"),
                      _(L"Это единственный пользователь\nс правами главы семьи."), _(L"Глава семьи..."));
    }
    // The picture must fit the avatar area; a scratch record takes it before anything is written.
    auto probe = std::make_unique<TUser>();
    // Failing here keeps the dialog open for another choice; the same failure in SaveUser would
    // come after it has closed.
    if (!SetUserAvatar(probe.get(), m_avatar->GetBitmapLabel()))
        return Refuse(m_avatar, _(L"Изображение слишком велико для аватара"),
                      _(L"Это изображение слишком велико для аватара.\nПожалуйста, выберите другое."),
                      _(L"Аватар..."));
    EndModal(wxID_OK);
}

void CUserDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
