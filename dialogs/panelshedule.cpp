/*
 * Edits when an event repeats and packs the answer into a period and twelve bit masks. The
 * constructor builds the controls of all periods at once, and OnPeriodChanged shows those of the
 * chosen one and hides the rest. The 31 day boxes serve two views: in the monthly one they hold
 * the value themselves, in the yearly one they are a window onto one entry of m_monthMask, written
 * back at each click and refilled by ShowMonth. Validating and storing look only at the chosen
 * period, so entries left in hidden groups have no effect.
 */
#include "dialogs/panelshedule.h"

#include "core/clock.h"
#include "dbengine/database.h"
#include "dbengine/eventschedule.h"
#include "gui/accessiblenames.h"
#include "gui/datelimits.h"
#include "gui/inputrefusal.h"
#include "gui/pagetools.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
const wxWindowID ID_PERIOD = wxWindow::NewControlId();
const wxWindowID ID_PREV = wxWindow::NewControlId();
const wxWindowID ID_NEXT = wxWindow::NewControlId();
const wxWindowID ID_WORKDAYS = wxWindow::NewControlId();
const wxWindowID ID_WEEKENDS = wxWindow::NewControlId();
// Reserves seven consecutive ids and returns the first, so that ID_WEEKDAY + i is a valid id and
// the event table can catch the boxes as one range. ID_DAY does the same for 31.
const wxWindowID ID_WEEKDAY = wxWindow::NewControlId(7);
const wxWindowID ID_DAY = wxWindow::NewControlId(31);

const int kMaxStep = 1024;

// The period choice, position by position.
const char kPeriods[] = {PERIOD_ONCE, PERIOD_DAY, PERIOD_WEEK, PERIOD_MONTH, PERIOD_YEAR};
// Positions in the choice control. They must keep the order of kPeriods, which Store indexes with
// them, and of the texts the constructor appends.
enum
{
    CHOICE_ONCE,
    CHOICE_DAY,
    CHOICE_WEEK,
    CHOICE_MONTH,
    CHOICE_YEAR
};

// Monday to Sunday: label, MASK bit and window name.
struct Weekday
{
    // The untranslated text: wxTRANSLATE only marks it for the catalogue, and wxGetTranslation
    // looks it up when the box is built.
    const wchar_t* label;
    int32_t bit;
    const char* name;
};
const Weekday kWeekdays[7] = {
    {wxTRANSLATE(L"Понедельник"), 64, "monday"}, {wxTRANSLATE(L"Вторник"), 32, "tuesday"},
    {wxTRANSLATE(L"Среда"), 16, "wednesday"},    {wxTRANSLATE(L"Четверг"), 8, "thursday"},
    {wxTRANSLATE(L"Пятница"), 4, "friday"},      {wxTRANSLATE(L"Суббота"), 2, "saturday"},
    {wxTRANSLATE(L"Воскресенье"), 1, "sunday"},
};
// Monday to Friday: 64 + 32 + 16 + 8 + 4.
const int32_t kWorkdayBits = 124;
// Saturday 2 and Sunday 1.
const int32_t kWeekendBits = 3;

const wchar_t* const kMonthNames[12] = {
    wxTRANSLATE(L"Январь"),   wxTRANSLATE(L"Февраль"), wxTRANSLATE(L"Март"),   wxTRANSLATE(L"Апрель"),
    wxTRANSLATE(L"Май"),      wxTRANSLATE(L"Июнь"),    wxTRANSLATE(L"Июль"),   wxTRANSLATE(L"Август"),
    wxTRANSLATE(L"Сентябрь"), wxTRANSLATE(L"Октябрь"), wxTRANSLATE(L"Ноябрь"), wxTRANSLATE(L"Декабрь"),
};
// The days a month can have (February in a leap year).
const int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day 1 gives 1, day 5 gives 16 and day 31 gives 1 << 30, which leaves the sign bit free.
// REQUIRES: `day` from 1 to 31; 0 would shift by a negative count.
int32_t Bit(int day)
{
    return static_cast<int32_t>(1u << (day - 1));
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CPanelShedule, wxPanel)
    EVT_CHOICE(ID_PERIOD, CPanelShedule::OnPeriodChanged)
    EVT_BUTTON(ID_PREV, CPanelShedule::OnPrevMonth)
    EVT_BUTTON(ID_NEXT, CPanelShedule::OnNextMonth)
    EVT_CHECKBOX(ID_WORKDAYS, CPanelShedule::OnWorkdays)
    EVT_CHECKBOX(ID_WEEKENDS, CPanelShedule::OnWeekends)
    EVT_COMMAND_RANGE(ID_WEEKDAY, ID_WEEKDAY + 6, wxEVT_CHECKBOX, CPanelShedule::OnWeekday)
    EVT_COMMAND_RANGE(ID_DAY, ID_DAY + 30, wxEVT_CHECKBOX, CPanelShedule::OnMonthDay)
wxEND_EVENT_TABLE()
// clang-format on

CPanelShedule::CPanelShedule(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* periodRow = new wxBoxSizer(wxHORIZONTAL);
    auto* periodCaption = new wxStaticText(this, wxID_ANY, _(L"Выполнять"));
    periodRow->Add(periodCaption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_period = new wxChoice(this, ID_PERIOD, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                            wxDefaultValidator, "period");
    LabelField(periodCaption, m_period);
    for (const wxString& text :
         {_(L"Один раз"), _(L"Ежедневно"), _(L"Еженедельно"), _(L"Ежемесячно"), _(L"Ежегодно")})
        m_period->Append(text);
    periodRow->Add(m_period, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(periodRow, 0, wxEXPAND | wxALL, 6);

    // The groups stand side by side in this box, but as only one is shown at a time it has the
    // room to itself. Their windows are children of the static box, not of the panel.
    m_box = new wxStaticBoxSizer(wxHORIZONTAL, this);
    m_onceRow = new wxBoxSizer(wxHORIZONTAL);
    auto* dateCaption =
        new wxStaticText(m_box->GetStaticBox(), wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Дата"));
    m_onceRow->Add(dateCaption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_date = new wxDatePickerCtrl(m_box->GetStaticBox(), wxID_ANY, GetNow().GetDateOnly(), wxDefaultPosition,
                                  wxDefaultSize, wxDP_DROPDOWN, wxDefaultValidator, "date");
    LabelField(dateCaption, m_date);
    // Lets Validate ask later, through TakeDate, about text typed into the picker.
    m_dateTyping.Watch(m_date);
    m_onceRow->Add(m_date, 0, wxALIGN_CENTER_VERTICAL);
    m_box->Add(m_onceRow, 0, wxALL, 4);

    m_dailyRow = new wxBoxSizer(wxHORIZONTAL);
    auto* stepCaption = new wxStaticText(m_box->GetStaticBox(), wxID_ANY, _(L"Каждый"));
    m_dailyRow->Add(stepCaption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_step = new wxSpinCtrl(m_box->GetStaticBox(), wxID_ANY, "1", wxDefaultPosition, wxDefaultSize,
                            wxSP_ARROW_KEYS, 1, kMaxStep, 1, "step");
    LabelField(stepCaption, m_step);
    m_dailyRow->Add(m_step, 0, wxALIGN_CENTER_VERTICAL);
    m_dailyRow->Add(new wxStaticText(m_box->GetStaticBox(), wxID_ANY, _(L"день")), 0,
                    wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    m_box->Add(m_dailyRow, 0, wxALL, 4);

    BuildWeekGrid(m_box);
    BuildDayGrid(m_box);
    sizer->Add(m_box, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    BuildNavigator(sizer);
    // Has to come before the loop below, since OnPeriodChanged reaches the navigator through
    // GetSizer.
    SetSizer(sizer);
    // Big enough for every period's groups, so that the editor keeps one size.
    wxSize largest;
    wxCommandEvent none;
    // Counts down so that the panel is left on the one-time view.
    for (int choice = CHOICE_YEAR; choice >= CHOICE_ONCE; --choice)
    {
        m_period->SetSelection(choice);
        OnPeriodChanged(none);
        // Width and height grow separately: 300x100 and 200x250 give 300x250.
        largest.IncTo(sizer->GetMinSize());
    }
    SetMinSize(largest);
}

void CPanelShedule::BuildWeekGrid(wxStaticBoxSizer* box)
{
    wxWindow* parent = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 2, 8);
    m_workdays = new wxCheckBox(parent, ID_WORKDAYS, _(L"Рабочие"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "workdays");
    m_weekends = new wxCheckBox(parent, ID_WEEKENDS, _(L"Выходные"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "weekends");
    // Ids, labels and names all run from Monday to Sunday, so index i means the same day here, in
    // kWeekdays and in the masks' loops.
    for (int i = 0; i < 7; ++i)
        m_weekday[i] =
            new wxCheckBox(parent, ID_WEEKDAY + i, wxGetTranslation(kWeekdays[i].label), wxDefaultPosition,
                           wxDefaultSize, 0, wxDefaultValidator, kWeekdays[i].name);
    // Workdays down the first column, the weekend beside Monday and Tuesday.
    wxWindow* const cells[] = {m_workdays,   m_weekends,   m_weekday[0], m_weekday[5],
                               m_weekday[1], m_weekday[6], m_weekday[2], nullptr,
                               m_weekday[3], nullptr,      m_weekday[4], nullptr};
    // The grid fills row by row, so the list reads in pairs. A null needs a spacer of its own:
    // without it Thursday would slide into the second column beside Wednesday.
    for (wxWindow* cell : cells)
    {
        if (cell)
            grid->Add(cell);
        else
            grid->AddSpacer(0);
    }
    m_weekGrid = grid;
    box->Add(grid, 0, wxALL, 4);
}

// Seven boxes to a row, by number and not by weekday, as a mask belongs to no particular year.
// Days 29 to 31 make the last row, so hiding 30 and 31 only shortens its end.
void CPanelShedule::BuildDayGrid(wxStaticBoxSizer* box)
{
    auto* grid = new wxGridSizer(7, 2, 2);
    for (int day = 1; day <= 31; ++day)
        m_day[day - 1] = new wxCheckBox(box->GetStaticBox(), ID_DAY + day - 1, wxString::Format("%d", day),
                                        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                        wxString::Format("day%d", day));
    for (wxCheckBox* day : m_day)
        grid->Add(day);
    m_dayGrid = grid;
    box->Add(grid, 0, wxALL, 4);
}

// The row goes into the page's own sizer, below the box; that is why it is shown and hidden
// through GetSizer and not through m_box.
void CPanelShedule::BuildNavigator(wxSizer* sizer)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_prevButton = MakeToolButton(this, ID_PREV, "prev", "<");
    m_prevButton->SetName("prev");
    NameIconButton(m_prevButton, _(L"Предыдущий месяц"));
    m_monthButton = new wxButton(this, wxID_ANY, wxGetTranslation(kMonthNames[0]), wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, "month");
    // The month's name only shows where the arrows are; a click on it has nothing to do.
    EnableWithReason(m_monthButton, false, _(L"Месяц выбирается стрелками"));
    m_nextButton = MakeToolButton(this, ID_NEXT, "next", ">");
    m_nextButton->SetName("next");
    NameIconButton(m_nextButton, _(L"Следующий месяц"));
    m_prevButton->Disable(); // January first
    row->Add(m_prevButton, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_monthButton, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    row->Add(m_nextButton, 0, wxALIGN_CENTER_VERTICAL);
    m_navigator = row;
    sizer->Add(row, 0, wxEXPAND | wxALL, 6);
}

// Sets the controls of the event's own period, then lets OnPeriodChanged bring the view in line.
// For a new event the date is not touched: the constructor has put today into the picker.
void CPanelShedule::Load(const TEvent* event)
{
    m_month = 0;
    if (!event)
    {
        for (int32_t& mask : m_monthMask)
            mask = 0;
        m_period->SetSelection(CHOICE_ONCE);
    }
    else
    {
        const int32_t mask = event->MASK[0];
        switch (event->PERIOD)
        {
            case PERIOD_ONCE:
            {
                m_period->SetSelection(CHOICE_ONCE);
                const wxDateTime day = EventDayToDate(mask);
                // The picker was made without wxDP_ALLOWNONE and cannot show "no date", so a
                // stored day that gives no valid date leaves it as it was.
                if (day.IsValid())
                    m_date->SetValue(day);
                break;
            }
            case PERIOD_DAY:
                m_period->SetSelection(CHOICE_DAY);
                // Brings a stored step into the range of the spin control: 0 becomes 1 and 5000
                // becomes 1024.
                m_step->SetValue(std::max(1, std::min<int>(mask, kMaxStep)));
                break;
            case PERIOD_WEEK:
                m_period->SetSelection(CHOICE_WEEK);
                for (int i = 0; i < 7; ++i)
                    m_weekday[i]->SetValue((mask & kWeekdays[i].bit) != 0);
                // Setting a check box from code sends no event, so the two group boxes are updated
                // by hand.
                UpdateWeekGroups();
                break;
            case PERIOD_MONTH:
                m_period->SetSelection(CHOICE_MONTH);
                SetDayBoxes(mask, 31);
                break;
            case PERIOD_YEAR:
                m_period->SetSelection(CHOICE_YEAR);
                // Only the masks are copied; OnPeriodChanged below ticks the boxes, starting at
                // January because m_month is 0.
                for (int m = 0; m < 12; ++m)
                    m_monthMask[m] = event->MASK[m];
                break;
            // An unknown period code changes nothing, and the page keeps the choice it had.
            default:
                break;
        }
    }
    wxCommandEvent none;
    OnPeriodChanged(none);
}

void CPanelShedule::OnPeriodChanged(wxCommandEvent&)
{
    const int choice = m_period->GetSelection();
    m_box->Show(m_onceRow, choice == CHOICE_ONCE);
    m_box->Show(m_dailyRow, choice == CHOICE_DAY);
    m_box->Show(m_weekGrid, choice == CHOICE_WEEK);
    m_box->Show(m_dayGrid, choice == CHOICE_MONTH || choice == CHOICE_YEAR);
    GetSizer()->Show(m_navigator, choice == CHOICE_YEAR);
    // Showing a sizer shows all the windows in it, so this has to follow the lines above:
    // ShowMonth then hides the days the month lacks, such as 30 and 31 in February. It also
    // refills the boxes from the month's mask, whatever the monthly view had ticked.
    if (choice == CHOICE_YEAR)
        ShowMonth(m_month);
    else
    {
        for (wxCheckBox* day : m_day)
            day->Show(choice == CHOICE_MONTH);
    }
    Layout();
}

void CPanelShedule::ShowMonth(int month)
{
    // The month indexes the names, the day counts and the masks, so a value out of range is
    // ignored.
    if (month < 0 || month > 11)
        return;
    m_month = month;
    m_monthButton->SetLabel(wxGetTranslation(kMonthNames[month]));
    // No wrap between December and January: the arrow that leads nowhere is off.
    m_prevButton->Enable(month > 0);
    m_nextButton->Enable(month < 11);
    SetDayBoxes(m_monthMask[month], kMonthDays[month]);
    Layout();
}

// A bit above `days` is neither shown nor ticked, but the mask itself is not changed: bit 29 in
// February's entry, day 30, stays in m_monthMask until a click in February rebuilds the entry.
void CPanelShedule::SetDayBoxes(int32_t mask, int days)
{
    for (int day = 1; day <= 31; ++day)
    {
        m_day[day - 1]->Show(day <= days);
        m_day[day - 1]->SetValue(day <= days && (mask & Bit(day)) != 0);
    }
}

// With days 1 and 31 ticked, `days` of 31 gives 1 + 1073741824, while 29 gives just 1.
int32_t CPanelShedule::DayMask(int days) const
{
    int32_t mask = 0;
    for (int day = 1; day <= days; ++day)
    {
        if (m_day[day - 1]->GetValue())
            mask |= Bit(day);
    }
    return mask;
}

int32_t CPanelShedule::WeekMask() const
{
    int32_t mask = 0;
    for (int i = 0; i < 7; ++i)
    {
        if (m_weekday[i]->GetValue())
            mask |= kWeekdays[i].bit;
    }
    return mask;
}

// A group box is ticked only when all its days are: 124 ticks the workdays, 127 both groups, and
// 64, Monday alone, neither.
void CPanelShedule::UpdateWeekGroups()
{
    const int32_t mask = WeekMask();
    m_workdays->SetValue((mask & kWorkdayBits) == kWorkdayBits);
    m_weekends->SetValue((mask & kWeekendBits) == kWeekendBits);
}

void CPanelShedule::OnPrevMonth(wxCommandEvent&)
{
    if (m_month > 0)
        ShowMonth(m_month - 1);
}

void CPanelShedule::OnNextMonth(wxCommandEvent&)
{
    if (m_month < 11)
        ShowMonth(m_month + 1);
}

// Unticking the group clears all five days as well. The weekend box needs no update, as its days
// do not change.
void CPanelShedule::OnWorkdays(wxCommandEvent&)
{
    for (int i = 0; i < 5; ++i)
        m_weekday[i]->SetValue(m_workdays->GetValue());
}

void CPanelShedule::OnWeekends(wxCommandEvent&)
{
    for (int i = 5; i < 7; ++i)
        m_weekday[i]->SetValue(m_weekends->GetValue());
}

void CPanelShedule::OnWeekday(wxCommandEvent&)
{
    UpdateWeekGroups();
}

void CPanelShedule::OnMonthDay(wxCommandEvent&)
{
    // Written at once because the same boxes are refilled as soon as another month is shown. In
    // the monthly view Store reads the boxes directly.
    if (m_period->GetSelection() == CHOICE_YEAR)
        m_monthMask[m_month] = DayMask(kMonthDays[m_month]);
}

bool CPanelShedule::Validate()
{
    const wxString noDay = _(L"Должен быть выбран хотя бы один день");
    switch (m_period->GetSelection())
    {
        case CHOICE_ONCE: // an earlier day would finish the event at once
            // The typed text is dealt with first, as the checks after it read the picker's value.
            if (!m_dateTyping.TakeDate())
                return RefuseInput(m_date, CDateTyping::GetMessage());
            if (!IsStorableDay(m_date->GetValue()))
                return RefuseInput(m_date, GetStorableDaysMessage());
            // Both sides drop the time of day; otherwise today's date at 00:00 would count as past
            // by the afternoon.
            return m_date->GetValue().GetDateOnly() >= GetNow().GetDateOnly() ||
                   RefuseInput(m_date, _(L"Дата разового платежа не может быть раньше сегодняшней"));
        case CHOICE_WEEK:
            return WeekMask() != 0 || RefuseInput(m_weekday[0], noDay);
        case CHOICE_MONTH:
            return DayMask(31) != 0 || RefuseInput(m_day[0], noDay);
        case CHOICE_YEAR:
        {
            bool any = false;
            for (int32_t mask : m_monthMask)
                any = any || mask != 0;
            if (!any)
                return RefuseInput(m_day[0], noDay);
            // The boxes cannot produce such masks, since February offers 29 days at most, but a
            // loaded record can carry one, for example with day 30 of February alone.
            if (!EventMaskNamesADay(PERIOD_YEAR, m_monthMask))
                return RefuseInput(m_day[0], _(L"Выбранные дни не встречаются ни в одном году"));
            return true;
        }
        // A daily schedule needs no check: the spin control keeps its step from 1 to 1024.
        default:
            return true;
    }
}

void CPanelShedule::Store(TEvent* event) const
{
    for (int32_t& mask : event->MASK)
        mask = 0;
    const int choice = m_period->GetSelection();
    // With nothing chosen PERIOD stays as it was, though the masks are already cleared. sizeof
    // equals the number of entries only because they are of type char.
    if (choice < 0 || choice >= static_cast<int>(sizeof(kPeriods)))
        return;
    event->PERIOD = kPeriods[choice];
    switch (choice)
    {
        case CHOICE_ONCE:
            event->MASK[0] = EventDateToDay(m_date->GetValue());
            break;
        case CHOICE_DAY:
            event->MASK[0] = m_step->GetValue();
            break;
        case CHOICE_WEEK:
            event->MASK[0] = WeekMask();
            break;
        case CHOICE_MONTH:
            event->MASK[0] = DayMask(31);
            break;
        case CHOICE_YEAR:
            for (int m = 0; m < 12; ++m)
                event->MASK[m] = m_monthMask[m];
            break;
        default:
            break;
    }
}
