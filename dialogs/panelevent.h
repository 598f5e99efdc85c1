// CPanelEvent: the page "Событие" of the scheduled-event editor: the event's name, the kind of operation
// it makes, its source and destination and its amount. It loads a record (or an operation to plan the
// repayment of), checks its controls and stores them into a record; it writes nothing to the database.
#pragma once

#include <wx/panel.h>

class CComboTree;
class wxChoice;
class wxComboCtrl;
class wxStaticText;
class wxTextCtrl;
struct TEvent;
struct TOperation;

class CPanelEvent : public wxPanel
{
public:
    CPanelEvent(wxWindow* parent, wxWindowID id);

    // From `event`; without one, from `templ` (a lending or borrowing: the repayment, sides swapped,
    // its DSTSUM as the amount); with neither, empty with no kind chosen.
    void Load(const TEvent* event, const TOperation* templ);
    // The first failed check is refused (RefuseInput): false.
    bool Validate() override;
    // NAME, TYPE, SOURCE, DEST and SUMM. REQUIRES: Validate passed.
    void Store(TEvent* event) const;

private:
    void OnTypeChanged(wxCommandEvent& event);
    void OnAccountChanged(wxCommandEvent& event);
    int GetKindPosition() const; // -1: nothing or a separator chosen

    wxTextCtrl* m_name = nullptr;
    wxChoice* m_kind = nullptr;
    wxComboCtrl* m_source = nullptr;
    wxComboCtrl* m_dest = nullptr;
    CComboTree* m_sourceTree = nullptr;
    CComboTree* m_destTree = nullptr;
    wxTextCtrl* m_amount = nullptr;
    wxStaticText* m_money = nullptr;

    wxDECLARE_EVENT_TABLE();
};
