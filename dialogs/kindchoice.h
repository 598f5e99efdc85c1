// The kind choice of the operation editor and the scheduled-event editor: the nine positions of
// operkinds.h, of which the two separators can never be the choice.
//
// A separator picked from the list puts the choice back on the kind it was on and sends nothing; the
// arrow keys on the closed choice step over the separators. Every wxEVT_CHOICE that leaves the control
// names a kind position.
#pragma once

#include <wx/choice.h>

class CKindChoice : public wxChoice
{
public:
    // Filled with the nine texts, nothing chosen. The parent owns it.
    CKindChoice(wxWindow* parent, wxWindowID id, const wxString& name);

    // Also what a separator pick falls back to.
    void SetSelection(int position) override;

private:
    // Chooses the nearest kind from the current position in the direction `step` (1 or -1), as a pick
    // does; nothing happens at the end of the list.
    void Step(int step);

    void OnChoice(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    int m_kept = wxNOT_FOUND; // the kind position shown; wxNOT_FOUND for none
};
