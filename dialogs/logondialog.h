// CDialogLogon: who works with the program in this run.
//
// Start-up creates it on the stack without a parent, after the database is open and before the main
// window exists, and calls Execute. A user without a password is one whose PASSWD is the digest of
// the empty text; passwords are compared only as digests (GetMD5Hash). Three wrong passwords in all
// (the count is not reset when another user is chosen) end the dialog without a logon. Nothing is
// written to the database; the logged-on user goes to SetCurrentUserId.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxScrollBar;
class wxScrollEvent;
class wxSizer;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
struct TUser;

class CDialogLogon : public wxDialog
{
public:
    // Title GetAppTitle(), the default dialog style, centred; `pos` is not used.
    CDialogLogon(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

    // True when a user is logged on: silently when the users table holds one user without a
    // password, otherwise after the modal dialog closed with OK. False for Cancel, the close box,
    // the third wrong password, or an empty users table.
    bool Execute();
    // The silent case of Execute without building the dialog: true, the user logged on, when the users
    // table holds one user without a password; false (nothing done) otherwise.
    static bool LogOnAlone();

    // The OK step on the user shown and the password typed: wxID_OK when the password matched (the
    // user is logged on), wxID_ABORT after the last allowed wrong password, 0 after a refused one
    // (the message box was shown, the password text is cleared and focused).
    int TryLogon();

    // The attempts left; 3 when the dialog is built.
    int GetAttemptsLeft() const { return m_attemptsLeft; }

private:
    void OnScroll(wxScrollEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    // Shows the user at the scroll bar's position.
    void ShowUser();
    TUser* SelectedUser() const;

    int m_attemptsLeft = 3;
    wxStaticBitmap* m_picture = nullptr;
    wxStaticText* m_name = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxScrollBar* m_chooser = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxSizer* m_inner = nullptr;

    wxDECLARE_EVENT_TABLE();
};
