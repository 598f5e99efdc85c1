// CDoEventDialog: the reminder for a scheduled payment that has fallen due. It shows the payment and
// offers three actions: execute it (through the operation editor, on an operation preset from the event),
// postpone it by N days, weeks, months or years (into a postponed copy), or skip it. Every action moves
// the event on; what each one changes is dbengine/eventschedule.h. The operation editor only fills the
// payment; the payment and the event's move are written together after it. A write that fails (a full
// disk) is reported in a message box and changes nothing, and the reminder is asked again, to be
// answered anew or cancelled. A postponement to a day the table files cannot hold is refused with the
// focus on its count, and an event that a day past that limit ends is told in a message box.
//
// The dialog opens where the previous one was closed (centred the first time).
#pragma once

#include "gui/dialogplace.h"

#include <wx/datetime.h>
#include <wx/dialog.h>

class wxChoice;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
struct TEvent;

class CDoEventDialog : public wxDialog
{
public:
    CDoEventDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~CDoEventDialog() override;

    // Shows `event` and carries out the chosen action, asking again after an action that could not be
    // written (reported; nothing changed). False when the dialog was not closed with OK (nothing
    // changed). The pointer is used only until the action starts: events may be added and deleted by
    // it.
    bool Execute(TEvent* event);

private:
    void BuildControls();
    void Fill(const TEvent& event);
    bool DoExecute(int uid);
    void OnAction(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxStaticText* m_date = nullptr;
    wxStaticText* m_name = nullptr;
    wxStaticText* m_source = nullptr;
    wxStaticText* m_dest = nullptr;
    wxStaticText* m_sum = nullptr;
    wxDateTime m_due; // NEXT of the event shown
    wxRadioButton* m_execute = nullptr;
    wxRadioButton* m_postpone = nullptr;
    wxRadioButton* m_skip = nullptr;
    wxSpinCtrl* m_count = nullptr;
    wxChoice* m_unit = nullptr;

    static wxPoint s_position;
    CDialogPlace m_place{this, s_position};

    wxDECLARE_EVENT_TABLE();
};
