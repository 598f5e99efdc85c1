// CPanelShedule: the page "Расписание" of the scheduled-event editor: once on a date, every N days, on
// chosen weekdays, on chosen days of every month, or on chosen days of chosen months of every year. It
// turns the choice into PERIOD and the twelve MASK entries of the schedule model and back:
//   once     MASK[0] = EventDateToDay of the chosen local date (shown back with EventDayToDate);
//   daily    MASK[0] = the step, 1 to 1024;
//   weekly   MASK[0] = Monday 64, Tuesday 32 ... Saturday 2, Sunday 1;
//   monthly  MASK[0] = bit d-1 for day d;
//   yearly   MASK[m] = bit d-1 for day d of month m (0 January).
// In the yearly view the day boxes show the displayed month only (the days it can have), ticked from its
// mask; the month button, the displayed month and the boxes always agree.
#pragma once

#include "gui/datetyping.h"

#include <wx/panel.h>

#include <cstdint>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxSizer;
class wxSpinCtrl;
class wxStaticBoxSizer;
struct TEvent;

class CPanelShedule : public wxPanel
{
public:
    CPanelShedule(wxWindow* parent, wxWindowID id);

    // From `event`, or "Один раз" on today for a new one (null).
    void Load(const TEvent* event);
    // Refuses a one-time date before today, a weekly, monthly or yearly schedule without a day, and a
    // yearly one whose days never occur (30 February ...), and a typed date that is no date, with a
    // message (RefuseInput): false.
    bool Validate() override;
    // PERIOD and all twelve MASK entries (the ones the period does not use become 0).
    void Store(TEvent* event) const;
    // Shows `month` (0 January) in the day boxes of the yearly view.
    void ShowMonth(int month);

    int GetMonth() const { return m_month; }
    const int32_t* GetMonthMasks() const { return m_monthMask; }

private:
    void BuildWeekGrid(wxStaticBoxSizer* box);
    void BuildDayGrid(wxStaticBoxSizer* box);
    void BuildNavigator(wxSizer* sizer);
    int32_t WeekMask() const;
    // Bits of the ticked day boxes, of days 1 to `days`.
    int32_t DayMask(int days) const;
    void SetDayBoxes(int32_t mask, int days);
    void UpdateWeekGroups();

    void OnPeriodChanged(wxCommandEvent& event);
    void OnPrevMonth(wxCommandEvent& event);
    void OnNextMonth(wxCommandEvent& event);
    void OnWorkdays(wxCommandEvent& event);
    void OnWeekends(wxCommandEvent& event);
    void OnWeekday(wxCommandEvent& event);
    void OnMonthDay(wxCommandEvent& event);

    wxChoice* m_period = nullptr;
    wxStaticBoxSizer* m_box = nullptr;
    wxSizer* m_onceRow = nullptr;
    wxSizer* m_dailyRow = nullptr;
    wxSizer* m_weekGrid = nullptr;
    wxSizer* m_dayGrid = nullptr;
    wxSizer* m_navigator = nullptr;
    wxDatePickerCtrl* m_date = nullptr;
    CDateTyping m_dateTyping;
    wxSpinCtrl* m_step = nullptr;
    wxCheckBox* m_workdays = nullptr;
    wxCheckBox* m_weekends = nullptr;
    wxCheckBox* m_weekday[7] = {}; // Monday to Sunday
    wxCheckBox* m_day[31] = {};
    wxButton* m_prevButton = nullptr;
    wxButton* m_monthButton = nullptr;
    wxButton* m_nextButton = nullptr;

    int m_month = 0;
    int32_t m_monthMask[12] = {};

    wxDECLARE_EVENT_TABLE();
};
