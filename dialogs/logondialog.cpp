/*
 * Turns the scroll bar's position into a user index and the typed text into a digest to match
 * against that user's PASSWD. Execute first tries LogOnAlone; if that fails it sets the bar's
 * range, shows the user at position 0 and runs the modal loop. Scrolling calls ShowUser, while the
 * OK button and Enter in the password field both lead to TryLogon, whose non-zero result ends the
 * loop. SelectedUser reads the bar on each call, so there is no second copy of the selection to
 * keep in step.
 */
#include "dialogs/logondialog.h"

#include "core/apptexts.h"
#include "dbengine/database.h"
#include "gui/accessiblenames.h"
#include "gui/avatar.h"
#include "gui/pagetools.h"
#include "library/md5.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// These ids must be defined above the event table, which reads them while the file's statics are
// initialised.
const wxWindowID ID_LOGON_SCROLL = wxWindow::NewControlId();
const wxWindowID ID_LOGON_PASSWORD = wxWindow::NewControlId();
const int kPictureSize = 48;

wxString EmptyPasswordDigest()
{
    return GetMD5Hash(wxString());
}

bool HasPassword(const TUser& user)
{
    return user.PASSWD != EmptyPasswordDigest();
}

// Makes a bold copy of the system's GUI font, sizeStep points larger; 0 keeps the size.
wxFont BoldFont(int sizeStep)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(font.GetPointSize() + sizeStep);
    font.MakeBold();
    return font;
}

// Gives a picture of exactly 48 by 48 pixels, or a null bitmap when the user has no valid image.
// Other proportions are stretched to the square, not cropped.
wxBitmap AvatarBitmap(const TUser& user)
{
    wxImage image = GetUserAvatar(&user);
    if (!image.IsOk())
        return wxNullBitmap;
    if (image.GetWidth() != kPictureSize || image.GetHeight() != kPictureSize)
        image.Rescale(kPictureSize, kPictureSize, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}
} // namespace

wxBEGIN_EVENT_TABLE(CDialogLogon, wxDialog)
    EVT_COMMAND_SCROLL(ID_LOGON_SCROLL, CDialogLogon::OnScroll)
    EVT_BUTTON(wxID_OK, CDialogLogon::OnOK)
    EVT_TEXT_ENTER(ID_LOGON_PASSWORD, CDialogLogon::OnOK) EVT_BUTTON(wxID_CANCEL, CDialogLogon::OnCancel)
wxEND_EVENT_TABLE()

CDialogLogon::CDialogLogon(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : wxDialog(parent, id, GetAppTitle(), wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_inner = new wxBoxSizer(wxVERTICAL);

    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, wxEmptyString);
    m_picture = new wxStaticBitmap(box->GetStaticBox(), wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                   wxSize(kPictureSize, kPictureSize));
    box->Add(m_picture, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);

    auto* right = new wxBoxSizer(wxVERTICAL);
    m_name = new wxStaticText(box->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL | wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE, "name");
    m_name->SetFont(BoldFont(3));
    right->Add(m_name, 0, wxEXPAND | wxALL, 4);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* caption = new wxStaticText(box->GetStaticBox(), wxID_ANY, _(L"Пароль") + ":");
    caption->SetFont(BoldFont(0));
    row->Add(caption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    // wxTE_PROCESS_ENTER makes the field send the text-enter event that the event table maps to
    // OnOK.
    m_password =
        new wxTextCtrl(box->GetStaticBox(), ID_LOGON_PASSWORD, wxEmptyString, wxDefaultPosition,
                       wxSize(160, -1), wxTE_PASSWORD | wxTE_PROCESS_ENTER, wxDefaultValidator, "password");
    m_password->SetFont(BoldFont(0));
    LabelField(caption, m_password);
    row->Add(m_password, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    right->Add(row, 0, wxEXPAND);
    box->Add(right, 1, wxEXPAND);

    m_inner->Add(box, 0, wxEXPAND);
    m_chooser = new wxScrollBar(this, ID_LOGON_SCROLL, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL,
                                wxDefaultValidator, "chooser");
    SetAccessibleName(m_chooser, _(L"Пользователь"));
    m_inner->Add(m_chooser, 0, wxEXPAND | wxTOP, 4);
    top->Add(m_inner, 1, wxEXPAND | wxALL, 8);

    auto* buttons = new wxStdDialogButtonSizer;
    m_cancel = MakeDialogButton(this, wxID_CANCEL, _(L"Отмена"));
    m_ok = MakeDialogButton(this, wxID_OK, _(L"ОК"));
    buttons->AddButton(m_cancel);
    buttons->AddButton(m_ok);
    buttons->Realize();
    m_ok->SetDefault();
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    SetSizerAndFit(top);
    Centre();
}

// Static, so it can run before a dialog is built. The count must be exactly one: with two users a
// choice is needed even if neither has a password.
bool CDialogLogon::LogOnAlone()
{
    TUser* first = GetUser(0);
    if (GetUserCount() != 1 || !first || HasPassword(*first))
        return false;
    SetCurrentUserId(first->UID);
    return true;
}

bool CDialogLogon::Execute()
{
    const int count = GetUserCount();
    if (count < 1 || !GetUser(0))
        return false;
    if (LogOnAlone())
        return true;

    // With a thumb of 1 and a range of count, the positions run from 0 to count - 1, which are the
    // indexes GetUser takes: three users give 0, 1 and 2.
    m_chooser->SetScrollbar(0, 1, count, 1);
    m_chooser->Show(count > 1);
    ShowUser();
    // Hiding the bar and filling in the name change the space needed, so the dialog is laid out,
    // fitted and centred again after both.
    Layout();
    Fit();
    Centre();
    return ShowModal() == wxID_OK;
}

TUser* CDialogLogon::SelectedUser() const
{
    return GetUser(m_chooser->GetThumbPosition());
}

void CDialogLogon::ShowUser()
{
    TUser* user = SelectedUser();
    // Text typed for one user must not carry over to the next one shown.
    m_password->Clear();
    if (!user)
    {
        m_name->SetLabel(wxEmptyString);
        m_password->Disable();
        return;
    }
    m_picture->SetBitmap(AvatarBitmap(*user));
    // SetLabelText shows an ampersand in a name as it is; SetLabel would take it as a mnemonic
    // mark.
    m_name->SetLabelText(user->NAME);
    EnableWithReason(m_password, HasPassword(*user), _(L"Этот пользователь входит без пароля"));
}

int CDialogLogon::TryLogon()
{
    TUser* user = SelectedUser();
    // A disabled field counts as empty text, whose digest is what PASSWD holds for a user without
    // a password, so OK logs such a user on.
    const wxString typed = m_password->IsEnabled() ? m_password->GetValue() : wxString();
    if (user && GetMD5Hash(typed) == user->PASSWD)
    {
        SetCurrentUserId(user->UID);
        return wxID_OK;
    }
    // Starting from 3, the first two wrong passwords leave 2 and 1 and show the message; the third
    // leaves 0 and ends the dialog without it. A position with no user counts as a wrong attempt
    // too.
    if (--m_attemptsLeft <= 0)
        return wxID_ABORT;
    wxMessageBox(_(L"Вы ввели неправильный пароль.\nПопробуйте еще раз."), _(L"Неверный пароль"),
                 wxOK | wxCENTRE, nullptr);
    m_password->Clear();
    m_password->SetFocus();
    return 0;
}

void CDialogLogon::OnScroll(wxScrollEvent&)
{
    ShowUser();
}

void CDialogLogon::OnOK(wxCommandEvent&)
{
    const int result = TryLogon();
    // 0 means a refused try, and the dialog stays open for the next one.
    if (result != 0)
        EndModal(result);
}

void CDialogLogon::OnCancel(wxCommandEvent&)
{
    // Execute accepts only wxID_OK, so the caller sees a cancel and a used-up set of attempts
    // alike as false.
    EndModal(wxID_ABORT);
}
