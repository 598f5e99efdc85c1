// CUserSettings: the personal page of the settings dialog: the logged-on user's picture, name and
// password (GetCurrentUser, written back with UpdateUser).
//
// Only the MD5 digest of a password is stored, and only when the user typed in the password box; a
// user with a password sees a placeholder in both boxes, never the password. Unticking the protect
// box removes the password (the digest of the empty text is stored). A name that is empty or
// another user's keeps the user on the page; two different passwords, or a picture too large for
// the avatar area, are said in a message box. A failed write is reported and leaves the record as
// it was; UndoSave writes back the record as it was before the last save.
#pragma once

#include "dialogs/prefspage.h"

#include <memory>

class wxBitmapButton;
class wxCheckBox;
class wxTextCtrl;
struct TUser;

class CUserSettings : public CPrefsPage
{
public:
    CUserSettings(wxWindow* parent, wxWindowID id);
    ~CUserSettings() override;

    bool LoadPage() override;
    bool ValidatePage() override;
    bool SavePage() override;
    void UndoSave() override;

private:
    void SetPasswords(const wxString& text);
    void EnablePasswords();

    void OnAvatar(wxCommandEvent& event);
    void OnProtect(wxCommandEvent& event);
    void OnPasswordText(wxCommandEvent& event);

    wxBitmapButton* m_avatar = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxCheckBox* m_protect = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_confirm = nullptr;
    bool m_passwordEdited = false;
    std::unique_ptr<TUser> m_beforeSave; // the record before the last successful save

    wxDECLARE_EVENT_TABLE();
};
