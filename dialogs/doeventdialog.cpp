/*
 * Asks what to do with one due event and repeats the question until an action is written or the
 * dialog is cancelled. Execute fills the labels once, then loops: ShowModal collects the choice,
 * OnOK lets it through, and the chosen action reports whether it was written. Between these steps
 * the event is known by its uid, and each step looks the record up again. The date kept in m_due
 * links Fill to OnOK, which tests a postponement before the dialog closes.
 */
#include "dialogs/doeventdialog.h"

#include "core/days.h"
#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "dbengine/eventschedule.h"
#include "dialogs/operdialog.h"
#include "gui/accessiblenames.h"
#include "gui/datelimits.h"
#include "gui/inputrefusal.h"
#include "gui/pagetools.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
// Defined above the event table, which copies the values while the static objects of this file are
// initialised in order.
const wxWindowID ID_EXECUTE = wxWindow::NewControlId();
const wxWindowID ID_POSTPONE = wxWindow::NewControlId();
const wxWindowID ID_SKIP = wxWindow::NewControlId();

wxString AccountName(int uid)
{
    // A uid without a record gives an empty text, so the reminder can still be shown with that row
    // blank.
    const TAccount* account = FindAccount(uid);
    return account ? account->NAME : wxString();
}

wxString BillName(int uid)
{
    const TBill* bill = FindBill(uid);
    return bill ? bill->NAME : wxString();
}
} // namespace

wxPoint CDoEventDialog::s_position = wxDefaultPosition;

// clang-format off
wxBEGIN_EVENT_TABLE(CDoEventDialog, wxDialog)
    EVT_RADIOBUTTON(ID_EXECUTE, CDoEventDialog::OnAction)
    EVT_RADIOBUTTON(ID_POSTPONE, CDoEventDialog::OnAction)
    EVT_RADIOBUTTON(ID_SKIP, CDoEventDialog::OnAction)
    EVT_BUTTON(wxID_OK, CDoEventDialog::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

CDoEventDialog::CDoEventDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : wxDialog(parent, id, _(L"Время платить по счетам"), s_position, size,
               wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP)
{
    BuildControls();
    m_place.Apply();
}

CDoEventDialog::~CDoEventDialog() = default;

void CDoEventDialog::BuildControls()
{
    auto* payment = new wxStaticBoxSizer(wxVERTICAL, this, _(L"Вы запланировали следующий платеж"));
    wxWindow* box = static_cast<wxWindow*>(payment->GetStaticBox());
    auto* grid = new wxFlexGridSizer(2, 4, 12);
    wxFont bold = GetFont();
    bold.MakeBold();
    auto addRow = [&](const wxString& caption, const char* name)
    {
        grid->Add(new wxStaticText(box, wxID_ANY, caption + L" :"), 0, wxALIGN_CENTER_VERTICAL);
        auto* value =
            new wxStaticText(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, name);
        value->SetFont(bold);
        grid->Add(value, 0, wxALIGN_CENTER_VERTICAL);
        return value;
    };
    m_date = addRow(_(L"Дата"), "date");
    m_name = addRow(_(L"Событие"), "event");
    m_source = addRow(_(L"Источник"), "source");
    m_dest = addRow(_(L"Назначение"), "dest");
    m_sum = addRow(_(L"Сумма"), "sum");
    payment->Add(grid, 1, wxEXPAND | wxALL, 6);

    auto* actions = new wxStaticBoxSizer(wxVERTICAL, this, _(L"Выберите желаемое действие"));
    // addRow captured `box` by reference, so from here on it would place its controls in this
    // second group. The payment rows therefore have to be added above this line.
    box = static_cast<wxWindow*>(actions->GetStaticBox());
    // wxRB_GROUP opens the group, and the two radio buttons made later without it join in, so that
    // selecting one clears the others. This one must therefore be created first.
    m_execute = new wxRadioButton(box, ID_EXECUTE, _(L"Выполнить запланированный платёж"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "execute");
    actions->Add(m_execute, 0, wxALL, 4);
    auto* postponeRow = new wxBoxSizer(wxHORIZONTAL);
    m_postpone = new wxRadioButton(box, ID_POSTPONE, _(L"Отложить на"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "postpone");
    postponeRow->Add(m_postpone, 0, wxALIGN_CENTER_VERTICAL);
    // The range starts at 1, so a postponement cannot have a zero or negative count.
    m_count = new wxSpinCtrl(box, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 1024,
                             1, "count");
    SetAccessibleName(m_count, m_postpone->GetLabelText()); // its caption is the choice before it
    postponeRow->Add(m_count, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    m_unit = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                          "unit");
    // The index of the selected item is later cast to TPostponeUnit. An entry inserted or moved
    // here would change the unit without any error, while the translated texts have no influence.
    for (const wxString& unit : {_(L"дней"), _(L"недель"), _(L"месяцев"), _(L"лет")})
        m_unit->Append(unit);
    m_unit->SetSelection(static_cast<int>(TPostponeUnit::Days)); // the items in TPostponeUnit order
    postponeRow->Add(m_unit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    actions->Add(postponeRow, 0, wxALL, 4);
    m_skip = new wxRadioButton(box, ID_SKIP, _(L"Пропустить этот платёж"), wxDefaultPosition, wxDefaultSize,
                               0, wxDefaultValidator, "skip");
    actions->Add(m_skip, 0, wxALL, 4);
    // SetValue sends no event, so OnAction does not run, and the count and unit are disabled by
    // hand to match the choice.
    m_execute->SetValue(true);
    m_count->Disable();
    m_unit->Disable();

    wxStdDialogButtonSizer* buttons = MakeOkCancelRow(this);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(payment, 0, wxEXPAND | wxALL, 6);
    sizer->Add(actions, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
}

void CDoEventDialog::Fill(const TEvent& event)
{
    m_due = event.NEXT;
    m_date->SetLabel(FormatDay(event.NEXT));
    m_name->SetLabelText(event.NAME);
    // The sign of TYPE tells which lookup each uid needs: -1 runs from account to article, 0 from
    // account to account, 1 from article to account. The wrong lookup would show a blank or
    // unrelated name.
    if (event.TYPE < 0)
    {
        m_source->SetLabelText(AccountName(event.SOURCE));
        m_dest->SetLabelText(BillName(event.DEST));
    }
    else if (event.TYPE == 0)
    {
        m_source->SetLabelText(AccountName(event.SOURCE));
        m_dest->SetLabelText(AccountName(event.DEST));
    }
    else
    {
        m_source->SetLabelText(BillName(event.SOURCE));
        m_dest->SetLabelText(AccountName(event.DEST));
    }
    m_sum->SetLabelText(FormatMoney(event.SUMM, GetEventMoneyFormat(event)));
    // The names differ in length from event to event, so the window is fitted again after the
    // labels are set.
    Layout();
    GetSizer()->Fit(this);
}

bool CDoEventDialog::Execute(TEvent* event)
{
    if (!event)
        return false;
    const int uid = event->UID;
    Fill(*event);
    // A failed action changed nothing: it is told, and the reminder is asked again until it is carried
    // out or cancelled.
    for (;;)
    {
        // Cancel has no entry in the event table; the default wxDialog handling closes with
        // wxID_CANCEL and ends up here. The record is looked up again because other events are
        // processed while the dialog is open, and it may be gone by then.
        if (ShowModal() != wxID_OK || !FindEvent(uid))
            return false;
        bool done = false;
        if (m_execute->GetValue())
            done = DoExecute(uid);
        else if (m_postpone->GetValue())
            done =
                PostponeEvent(uid, m_count->GetValue(), static_cast<TPostponeUnit>(m_unit->GetSelection()));
        else
            done = SkipEvent(uid);
        if (done)
        {
            // The action may have removed the event, so the notice is given only if the uid still
            // finds one.
            if (const TEvent* moved = FindEvent(uid))
                TellEventEndedAtDateLimit(this, *moved);
            return true;
        }
        // After the message the loop shows the same dialog again. Fill ran before the loop, so the
        // choice, count and unit of the failed attempt are still set, and OK simply retries it.
        wxMessageBox(
            _(L"Не удалось записать изменения в базу данных.\nЗапланированный платёж остался прежним."),
            _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE, this);
    }
}

// The operation editor on the preset operation, which it fills without saving; the payment and the
// event's move are then written as one action, or the event moves on when the editor was cancelled.
bool CDoEventDialog::DoExecute(int uid)
{
    // No event or no preset operation counts as a failed action, which Execute reports before
    // asking again.
    const TEvent* event = FindEvent(uid);
    TOperation* operation = event ? NewEventOperation(*event) : nullptr;
    if (!operation)
        return false;
    auto* editor = new COperDialog(this, -1, wxDefaultPosition, wxDefaultSize);
    // The answer is taken before Destroy, after which the editor must not be used. `operation` is
    // still needed: one of the two calls below receives it in either case.
    const bool filled = editor->Fill(operation);
    editor->Destroy();
    // The result says whether the write succeeded, not whether a payment was made. Cancelling the
    // editor thus also makes Execute return true, provided that AbandonEventExecution succeeds.
    return filled ? CommitEventExecution(uid, operation) : AbandonEventExecution(uid, operation);
}

// A postponement must land on a day the table files can hold.
void CDoEventDialog::OnOK(wxCommandEvent&)
{
    // Only a postponement needs the test, and it uses the same count and unit that Execute passes
    // to PostponeEvent. With m_due on 10 March and two weeks chosen, the day tested is 24 March.
    if (m_postpone->GetValue() &&
        !IsStorableDay(
            PostponeDate(m_due, m_count->GetValue(), static_cast<TPostponeUnit>(m_unit->GetSelection()))))
    {
        RefuseInput(m_count, GetStorableDaysMessage());
        return;
    }
    EndModal(wxID_OK);
}

void CDoEventDialog::OnAction(wxCommandEvent&)
{
    // The three radio buttons share this handler, so the state is read from m_postpone and not
    // from the sender.
    m_count->Enable(m_postpone->GetValue());
    m_unit->Enable(m_postpone->GetValue());
}
