// The remembered place of a dialog: each dialog of a kind opens where the previous one was closed,
// the first one centred over its parent, always inside the display's work area and at least as wide
// as its title needs.
//
// A position given to a dialog's constructor does not hold under GTK: the toolkit centres a modal
// dialog over its parent when it shows it. So the place is applied once the dialog is shown.
#pragma once

#include <wx/dialog.h>

// The width a title bar needs to show `window`'s title whole: the text in a bold font, the window
// icon and the bar's buttons.
int TitleBarWidth(const wxTopLevelWindow* window);
// Makes `window` at least TitleBarWidth wide, now and as its minimum, and at least as large as its
// contents need.
void WidenToTitle(wxTopLevelWindow* window);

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

    // Widens the dialog to its title, moves it to the remembered place, or centres it while there is
    // none, then keeps it inside the work area.
    void Apply();

private:
    void OnShow(wxShowEvent& event);

    wxDialog* m_dialog;
    wxPoint& m_remembered;
};
