// The user editor: the modal dialog in which one user of the users table is added or changed
// (name, role, password, picture).
//
// One dialog object serves one call of New or Edit; its caller creates it on the heap with its own
// window as parent and calls Destroy afterwards. Validation messages go to the main window's status
// bar and into the dialog by the field (RefuseInput), for a used name and for the last head of the family
// also to a message box; the focus goes to the offending field and the dialog stays open. A picture that does
// not fit the avatar area is refused the same way, before anything is written.
//
// Only the MD5 digest of a password is stored, and only when the user edited the password box; the
// box of a user with a password shows a placeholder, never the password.
#pragma once

#include <wx/dialog.h>

class wxBitmapButton;
class wxChoice;
class wxTextCtrl;
struct TUser;

class CUserDialog : public wxDialog
{
public:
    // Builds the controls; only `parent` is used.
    CUserDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // The dialog for a new user. The new user's UID; 0 when cancelled or when no user could be
    // created and written (nothing is then left in the table).
    int New();
    // The dialog for `user` (a live record). True when the user was written; false on Cancel or a
    // failed write, with the record as it was.
    bool Edit(TUser* user);

private:
    // Fills the remembered record from the controls and writes it. False when the write failed.
    bool SaveUser();
    // Appends a new record and remembers it. False when the table refuses one.
    bool CreateUser();

    int ChosenRole() const;
    void SetPassword(const wxString& text);
    void Refuse(wxWindow* focus, const wxString& status, const wxString& message, const wxString& caption);

    void OnAvatar(wxCommandEvent& event);
    void OnPasswordText(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxBitmapButton* m_avatar = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_role = nullptr;
    wxTextCtrl* m_password = nullptr;
    bool m_editing = false;
    bool m_passwordEdited = false;
    TUser* m_user = nullptr;

    wxDECLARE_EVENT_TABLE();
};
