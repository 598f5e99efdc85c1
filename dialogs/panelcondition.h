// CPanelCondition: the page "Условие" of the scheduled-event editor: until when the event keeps falling
// due: without limit ("N"), a number of times ("C", COND0), within a range of dates ("D", COND1 and
// COND2, local days at 00:00) or until a total has been paid ("S", COND3 in hundredths). The fields of
// the conditions not chosen keep their values.
#pragma once

#include "gui/datetyping.h"

#include <wx/panel.h>

class wxDatePickerCtrl;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;
struct TEvent;

class CPanelCondition : public wxPanel
{
public:
    CPanelCondition(wxWindow* parent, wxWindowID id);

    // From `event`, or "без ограничений" for a new one (null).
    void Load(const TEvent* event);
    // Refuses a range that starts after it ends and a total that is not a number (RefuseInput): false.
    bool Validate() override;
    void Store(TEvent* event) const;

private:
    void OnRadio(wxCommandEvent& event);

    wxRadioButton* m_none = nullptr;
    wxRadioButton* m_count = nullptr;
    wxRadioButton* m_dates = nullptr;
    wxRadioButton* m_sum = nullptr;
    wxSpinCtrl* m_times = nullptr;
    wxDatePickerCtrl* m_from = nullptr;
    wxDatePickerCtrl* m_to = nullptr;
    CDateTyping m_fromTyping;
    CDateTyping m_toTyping;
    wxTextCtrl* m_total = nullptr;

    wxDECLARE_EVENT_TABLE();
};
