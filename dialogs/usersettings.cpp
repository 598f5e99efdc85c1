/*
 * Shows the current user's record in a few controls and copies them back into it. LoadPage fills
 * the controls, ValidatePage checks them without touching the record, and SavePage relies on those
 * checks: it compares neither names nor the two passwords again. One flag, set by typing and
 * cleared whenever code fills the boxes, decides whether the password is hashed anew. A successful
 * save keeps a copy of the former record, which UndoSave uses up.
 */
#include "dialogs/usersettings.h"

#include "dialogs/avatardialog.h"
#include "gui/accessiblenames.h"
#include "gui/avatar.h"
#include "gui/bitmaps.h"
#include "gui/inputrefusal.h"
#include "library/md5.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace
{
// Must stay above the event table: statics of one file are initialised in order, and the table
// needs the ids' values.
const wxWindowID ID_AVATAR = wxWindow::NewControlId();
const wxWindowID ID_PROTECT = wxWindow::NewControlId();
const wxWindowID ID_PASSWORD = wxWindow::NewControlId();

// Shown in both boxes of a user with a password; it becomes a password only when typed.
const char* const kPlaceholder = "password";
const int kNameFontSize = 16;

// The stored form of "no password": LoadPage compares with it to set the protect box, SavePage
// writes it when that box is unticked.
wxString EmptyDigest()
{
    return GetMD5Hash(wxEmptyString);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUserSettings, CPrefsPage)
    EVT_BUTTON(ID_AVATAR, CUserSettings::OnAvatar)
    EVT_CHECKBOX(ID_PROTECT, CUserSettings::OnProtect)
    EVT_TEXT(ID_PASSWORD, CUserSettings::OnPasswordText)
wxEND_EVENT_TABLE()
// clang-format on

CUserSettings::CUserSettings(wxWindow* parent, wxWindowID id) : CPrefsPage(parent, id)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_avatar = new wxBitmapButton(this, ID_AVATAR, LoadBitmap("user_u"));
    m_avatar->SetName("avatar");
    NameIconButton(m_avatar, _(L"Аватар..."));
    row->Add(m_avatar, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "name");
    m_name->SetFont(wxFont(wxFontInfo(kNameFontSize)));
    SetAccessibleName(m_name, _(L"Имя"));
    row->Add(m_name, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxEXPAND);

    m_protect = new wxCheckBox(this, ID_PROTECT, _(L"Защитить программу паролем"), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "protect");
    top->Add(m_protect, 0, wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->AddGrowableCol(1);
    const int label = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
    m_password = new wxTextCtrl(this, ID_PASSWORD, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PASSWORD, wxDefaultValidator, "password");
    m_confirm = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD,
                               wxDefaultValidator, "confirm");
    wxStaticText* caption = new wxStaticText(this, wxID_ANY, _(L"Введите пароль"));
    grid->Add(caption, 0, label, 5);
    grid->Add(m_password, 0, wxEXPAND | wxALL, 5);
    LabelField(caption, m_password);
    caption = new wxStaticText(this, wxID_ANY, _(L"Подтвердите пароль"));
    grid->Add(caption, 0, label, 5);
    grid->Add(m_confirm, 0, wxEXPAND | wxALL, 5);
    LabelField(caption, m_confirm);
    top->Add(grid, 0, wxEXPAND);

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);
    // Needs every control above to exist. A virtual call in a constructor runs this class's
    // version, not a derived one's.
    LoadPage();
}

// Defined here, where TUser is complete: the header only declares it, and the unique_ptr member
// must be able to delete one.
CUserSettings::~CUserSettings() = default;

bool CUserSettings::LoadPage()
{
    const TUser* user = GetCurrentUser();
    if (!user)
        return false;
    m_avatar->SetBitmapLabel(wxBitmap(GetUserAvatar(user)));
    m_name->ChangeValue(user->NAME);
    m_protect->SetValue(user->PASSWD != EmptyDigest());
    EnablePasswords();
    // Also clears the edited flag, so a save without typing keeps the stored digest instead of
    // hashing the placeholder.
    SetPasswords(m_protect->GetValue() ? wxString(kPlaceholder) : wxString());
    return true;
}

bool CUserSettings::ValidatePage()
{
    const TUser* user = GetCurrentUser();
    const wxString name = m_name->GetValue();
    if (name.empty())
        return RefuseInput(m_name, _(L"Введите имя пользователя"));
    if (user && !IsUserNameUniqueExcept(user, name))
        return RefuseInput(m_name, _(L"Выберите другое имя для пользователя"));
    // The picture must fit the avatar area; a scratch record takes it before anything is written.
    auto probe = std::make_unique<TUser>();
    if (!SetUserAvatar(probe.get(), m_avatar->GetBitmapLabel()))
    {
        RefuseInput(m_avatar, _(L"Изображение слишком велико для аватара"));
        wxMessageBox(_(L"Это изображение слишком велико для аватара.\nПожалуйста, выберите другое."),
                     _(L"Аватар..."), wxOK | wxICON_INFORMATION, this);
        m_avatar->SetFocus();
        return false;
    }
    // Without protection the passwords play no part. Untouched boxes hold the same text and match;
    // changing just one of them makes them differ.
    if (!m_protect->GetValue() || m_confirm->GetValue() == m_password->GetValue())
        return true;
    wxMessageBox(_(L"Введенные пароли не совпадают.\nПожалуйста, будьте внимательнее..."),
                 _(L"Пароли не совпадают"), wxOK | wxICON_EXCLAMATION, this);
    m_password->SetFocus();
    return false;
}

// The record is changed in place, so a copy taken first restores it whole when the picture is
// refused or the write fails. Without a current user the same error is shown and the result is
// false.
bool CUserSettings::SavePage()
{
    TUser* user = GetCurrentUser();
    if (user)
    {
        auto before = std::make_unique<TUser>(*user);
        user->NAME = m_name->GetValue();
        // Three cases: unticked stores the empty digest, ticked with typing hashes the new text,
        // ticked without typing leaves PASSWD alone.
        if (!m_protect->GetValue())
            user->PASSWD = EmptyDigest();
        else if (m_passwordEdited)
            user->PASSWD = GetMD5Hash(m_password->GetValue());
        if (SetUserAvatar(user, m_avatar->GetBitmapLabel()) && UpdateUser(user))
        {
            // Kept only after success, replacing the earlier copy: after saves from A to B and
            // from B to C, UndoSave brings back B.
            m_beforeSave = std::move(before);
            return true;
        }
        *user = *before;
    }
    wxMessageBox(_(L"Не удалось сохранить данные пользователя"), _(L"Настройка программы"),
                 wxOK | wxICON_ERROR, this);
    return false;
}

// Goes back one save at most and does not refill the controls. The copy is dropped before the
// write, so a second call does nothing, even when this write fails.
void CUserSettings::UndoSave()
{
    TUser* user = GetCurrentUser();
    if (!user || !m_beforeSave)
        return;
    *user = *m_beforeSave;
    m_beforeSave.reset();
    if (!UpdateUser(user))
        wxMessageBox(_(L"Не удалось сохранить данные пользователя"), _(L"Настройка программы"),
                     wxOK | wxICON_ERROR, this);
}

void CUserSettings::SetPasswords(const wxString& text)
{
    m_password->ChangeValue(text); // no wxEVT_TEXT: a text set here is not an edit
    m_confirm->ChangeValue(text);
    m_passwordEdited = false;
}

void CUserSettings::EnablePasswords()
{
    m_password->Enable(m_protect->GetValue());
    m_confirm->Enable(m_protect->GetValue());
}

// The choice lives in the button alone until SavePage; an invalid bitmap leaves the former picture
// there.
void CUserSettings::OnAvatar(wxCommandEvent&)
{
    auto* chooser = new CAvatarDialog(this);
    const wxBitmap picture = chooser->GetBitmap();
    chooser->Destroy();
    if (picture.IsOk())
        m_avatar->SetBitmapLabel(picture);
}

void CUserSettings::OnProtect(wxCommandEvent&)
{
    EnablePasswords();
    if (!m_protect->GetValue())
        SetPasswords(wxString());
}

// Bound to the first box alone; a change in the second is caught by the comparison in
// ValidatePage.
void CUserSettings::OnPasswordText(wxCommandEvent&)
{
    m_passwordEdited = true;
}
