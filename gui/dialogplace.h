// The remembered place of a dialog: each dialog of a kind opens where the previous one was closed,
// the first one centred over its parent.
//
// A position given to a dialog's constructor does not hold under GTK: the toolkit centres a modal
// dialog over its parent when it shows it. So the place is applied once the dialog is shown.
#pragma once

#include <wx/dialog.h>

class CDialogPlace
{
public:
    // Binds to `dialog`'s show event. `remembered` is the kind's place, wxDefaultPosition until the
    // first dialog of the kind closes; it must outlive the dialog (a class static). Make this a
    // member of the dialog, so that it is destroyed while the dialog still exists.
    CDialogPlace(wxDialog* dialog, wxPoint& remembered);
    // Stores the dialog's position into the remembered place.
    ~CDialogPlace();

    CDialogPlace(const CDialogPlace&) = delete;
    CDialogPlace& operator=(const CDialogPlace&) = delete;

    // Moves the dialog to the remembered place, or centres it while there is none.
    void Apply();

private:
    void OnShow(wxShowEvent& event);

    wxDialog* m_dialog;
    wxPoint& m_remembered;
};
