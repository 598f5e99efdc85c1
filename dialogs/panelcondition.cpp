/*
 * Lets the user limit a scheduled event by a number of runs, a date range or a sum, or not at all.
 * The four radio buttons hold the choice, and OnRadio, Validate and Store all read it from them.
 * Load shows an event's condition; Validate should pass before Store writes the controls back,
 * because Store checks nothing itself.
 */
#include "dialogs/panelcondition.h"

#include "core/clock.h"
#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "gui/accessiblenames.h"
#include "gui/datelimits.h"
#include "gui/inputrefusal.h"

#include <wx/datectrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
const wxWindowID ID_NONE = wxWindow::NewControlId();
const wxWindowID ID_COUNT = wxWindow::NewControlId();
const wxWindowID ID_DATES = wxWindow::NewControlId();
const wxWindowID ID_SUM = wxWindow::NewControlId();

// Bounds both the spin control and the value taken over in Load, so the two stay in step.
const int kMaxTimes = 1024;

wxDatePickerCtrl* MakeDate(wxWindow* parent, const char* name)
{
    return new wxDatePickerCtrl(parent, wxID_ANY, GetNow().GetDateOnly(), wxDefaultPosition, wxDefaultSize,
                                wxDP_DROPDOWN | wxDP_SHOWCENTURY, wxDefaultValidator, name);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CPanelCondition, wxPanel)
    EVT_RADIOBUTTON(ID_NONE, CPanelCondition::OnRadio)
    EVT_RADIOBUTTON(ID_COUNT, CPanelCondition::OnRadio)
    EVT_RADIOBUTTON(ID_DATES, CPanelCondition::OnRadio)
    EVT_RADIOBUTTON(ID_SUM, CPanelCondition::OnRadio)
wxEND_EVENT_TABLE()
// clang-format on

CPanelCondition::CPanelCondition(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    const int flags = wxALIGN_CENTER_VERTICAL;
    auto label = [this](const wxString& text) { return new wxStaticText(this, wxID_ANY, text); };

    // wxRB_GROUP starts the group; the three later buttons omit it and so exclude one another and
    // this one.
    m_none = new wxRadioButton(this, ID_NONE, _(L"без ограничений"), wxDefaultPosition, wxDefaultSize,
                               wxRB_GROUP, wxDefaultValidator, "none");
    grid->Add(m_none, 0, flags);
    // Fills the second cell of a row that has no field, so that the next button starts a new row.
    grid->AddSpacer(0);

    m_count = new wxRadioButton(this, ID_COUNT, _(L"выполнить"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "count");
    grid->Add(m_count, 0, flags);
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    m_times = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                             kMaxTimes, 1, "times");
    countRow->Add(m_times, 0, flags);
    countRow->Add(label(_(L"раз")), 0, flags | wxLEFT, 6);
    SetAccessibleName(m_times, m_count->GetLabelText()); // its caption is the choice before it
    grid->Add(countRow, 0, flags);

    m_dates = new wxRadioButton(this, ID_DATES, _(L"выполнять с"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "dates");
    grid->Add(m_dates, 0, flags);
    auto* datesRow = new wxBoxSizer(wxHORIZONTAL);
    m_from = MakeDate(this, "from");
    m_fromTyping.Watch(m_from);
    datesRow->Add(m_from, 0, flags);
    wxStaticText* toCaption = label(_(L"по"));
    datesRow->Add(toCaption, 0, flags | wxLEFT | wxRIGHT, 6);
    m_to = MakeDate(this, "to");
    LabelField(toCaption, m_to);
    SetAccessibleName(m_from, m_dates->GetLabelText());
    m_toTyping.Watch(m_to);
    datesRow->Add(m_to, 0, flags);
    grid->Add(datesRow, 0, flags);

    m_sum = new wxRadioButton(this, ID_SUM, _(L"выполнять до суммы"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "sum");
    grid->Add(m_sum, 0, flags);
    m_total = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxSize(110, -1), wxTE_RIGHT,
                             wxTextValidator(wxFILTER_NUMERIC), "total");
    grid->Add(m_total, 0, flags);
    SetAccessibleName(m_total, m_sum->GetLabelText());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    m_none->SetValue(true);
    // Setting a radio button in code sends no event, so the fields are enabled and disabled by an
    // explicit call.
    wxCommandEvent none;
    OnRadio(none);
}

// A null event means no limit. A CONDITION that matches no case leaves the present choice
// standing.
void CPanelCondition::Load(const TEvent* event)
{
    if (!event)
        m_none->SetValue(true);
    else
    {
        switch (event->CONDITION)
        {
            case COND_COUNT:
                m_count->SetValue(true);
                // Keeps the number within the control's range: 0 becomes 1 and 5000 becomes 1024.
                m_times->SetValue(std::max(1, std::min<int>(event->COND0, kMaxTimes)));
                break;
            case COND_DATES:
                m_dates->SetValue(true);
                // An invalid date leaves the picker at the date it already shows.
                if (event->COND1.IsValid())
                    m_from->SetValue(event->COND1);
                if (event->COND2.IsValid())
                    m_to->SetValue(event->COND2);
                break;
            case COND_NONE:
                m_none->SetValue(true);
                break;
            case COND_SUM:
                m_sum->SetValue(true);
                // COND3 is a double but FormatMoney takes whole units, so a fraction is dropped:
                // 1250.7 is shown from 1250.
                m_total->SetValue(FormatMoney(static_cast<int64_t>(std::trunc(event->COND3)), "#.##"));
                break;
            default:
                break;
        }
    }
    wxCommandEvent none;
    OnRadio(none);
}

// Sets all fields from the buttons' state rather than from the event, so it gives the same result
// whichever button was pressed and when called directly.
void CPanelCondition::OnRadio(wxCommandEvent&)
{
    m_times->Enable(m_count->GetValue());
    m_from->Enable(m_dates->GetValue());
    m_to->Enable(m_dates->GetValue());
    m_total->Enable(m_sum->GetValue());
}

// Checks only the fields of the chosen condition; the disabled ones may hold anything without
// blocking.
bool CPanelCondition::Validate()
{
    if (m_dates->GetValue())
    {
        // Pairs each picker with its own watcher, so the typed text is settled before the date is
        // read.
        const std::pair<wxDatePickerCtrl*, CDateTyping*> bounds[] = {{m_from, &m_fromTyping},
                                                                     {m_to, &m_toTyping}};
        for (const auto& [bound, typing] : bounds)
        {
            if (!typing->TakeDate())
                return RefuseInput(bound, CDateTyping::GetMessage());
            if (!IsStorableDay(bound->GetValue()))
                return RefuseInput(bound, GetStorableDaysMessage());
        }
    }
    // Compares days without the time, so a period that starts and ends on the same day passes. It
    // runs after both bounds have been accepted.
    if (m_dates->GetValue() && m_from->GetValue().GetDateOnly().IsLaterThan(m_to->GetValue().GetDateOnly()))
        return RefuseInput(m_to, _(L"Начало периода должно быть ранее его окончания"));
    if (m_sum->GetValue() && !CheckNumber(m_total->GetValue()))
        return RefuseInput(m_total, _(L"Введите правильную сумму"));
    return true;
}

// Writes CONDITION and only the fields that belong to it. An event changed from 5 runs to no limit
// keeps 5 in COND0, so readers have to go by CONDITION. Unlike Load, it needs a non-null event.
void CPanelCondition::Store(TEvent* event) const
{
    if (m_count->GetValue())
    {
        event->CONDITION = COND_COUNT;
        event->COND0 = m_times->GetValue();
    }
    else if (m_dates->GetValue())
    {
        event->CONDITION = COND_DATES;
        event->COND1 = m_from->GetValue().GetDateOnly();
        event->COND2 = m_to->GetValue().GetDateOnly();
    }
    else if (m_sum->GetValue())
    {
        event->CONDITION = COND_SUM;
        // Stored in the whole units StrToMoney returns, the same units Load passes to FormatMoney.
        event->COND3 = static_cast<double>(StrToMoney(m_total->GetValue()));
    }
    else
        event->CONDITION = COND_NONE;
}
