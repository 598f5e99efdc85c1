/*
 * Edits one event on three notebook pages that are loaded, validated and stored as a unit. Edit
 * hands the record to the pages and remembers only its UID, with 0 standing for a new event. OK
 * first runs ValidatePages and then Save, which finds or creates the record, lets the pages write
 * into it and recalculates its dates. A failed write is rolled back in memory and the dialog stays
 * open.
 */
#include "dialogs/eventdialog.h"

#include "core/clock.h"
#include "dbengine/database.h"
#include "dialogs/panelcondition.h"
#include "dialogs/panelevent.h"
#include "dialogs/panelshedule.h"
#include "gui/datelimits.h"
#include "gui/inputrefusal.h"
#include "gui/pagetools.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

namespace
{
const wxWindowID ID_NOTEBOOK = wxWindow::NewControlId();
const wxWindowID ID_EVENT_PAGE = wxWindow::NewControlId();
const wxWindowID ID_SHEDULE_PAGE = wxWindow::NewControlId();
const wxWindowID ID_CONDITION_PAGE = wxWindow::NewControlId();

// These values are used as notebook page indexes, so they must follow the order of the AddPage
// calls in the constructor.
enum
{
    PAGE_EVENT,
    PAGE_SHEDULE,
    PAGE_CONDITION
};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CEventDialog, wxDialog)
    EVT_BUTTON(wxID_OK, CEventDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, CEventDialog::OnCancel)
wxEND_EVENT_TABLE()
// clang-format on

CEventDialog::CEventDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : wxDialog(parent, id, wxEmptyString, wxDefaultPosition, wxSize(-1, 310), wxDEFAULT_DIALOG_STYLE)
{
    m_notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    m_eventPage = new CPanelEvent(m_notebook, ID_EVENT_PAGE);
    m_shedulePage = new CPanelShedule(m_notebook, ID_SHEDULE_PAGE);
    m_conditionPage = new CPanelCondition(m_notebook, ID_CONDITION_PAGE);
    m_notebook->AddPage(m_eventPage, _(L"Событие"), true);
    m_notebook->AddPage(m_shedulePage, _(L"Расписание"));
    m_notebook->AddPage(m_conditionPage, _(L"Условие"));

    wxStdDialogButtonSizer* buttons = MakeOkCancelRow(this);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 4);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

bool CEventDialog::Edit(TEvent* event, const TOperation* templ)
{
    m_uid = event ? event->UID : 0;
    SetTitle(event ? _(L"Изменение события") : _(L"Новое событие"));
    m_notebook->SetSelection(PAGE_EVENT);
    // The template matters only for a new event; an existing one is loaded from its own record.
    m_eventPage->Load(event, event ? nullptr : templ);
    m_shedulePage->Load(event);
    m_conditionPage->Load(event);
    return ShowModal() == wxID_OK;
}

bool CEventDialog::ValidatePages()
{
    // Each page is brought to the front before its check, so a refused field is visible and its
    // page stays open. ChangeSelection, unlike SetSelection, sends no page change events.
    m_notebook->ChangeSelection(PAGE_EVENT);
    if (!m_eventPage->Validate())
        return false;
    m_notebook->ChangeSelection(PAGE_SHEDULE);
    if (!m_shedulePage->Validate())
        return false;
    m_notebook->ChangeSelection(PAGE_CONDITION);
    return m_conditionPage->Validate();
}

bool CEventDialog::Save()
{
    const bool isNew = m_uid == 0;
    TEvent* event = isNew ? NewUnsavedEvent() : FindEvent(m_uid);
    if (!event)
        return false;
    // The pages write straight into the record in memory, so this copy is what a failed update of
    // an existing event is restored from.
    const TEvent before = *event;
    if (isNew)
        event->STATUS = 0;
    m_eventPage->Store(event);
    m_shedulePage->Store(event);
    m_conditionPage->Store(event);
    // The earlier dates are dropped and both start from today at midnight. This follows the Store
    // calls because CalcEventNextDate has only the record to work from.
    event->LAST = event->NEXT = GetNow().ResetTime();
    CalcEventNextDate(event);
    if (UpdateEvent(event))
    {
        // Read after the write so that OnOK can find a new event too. After a failure m_uid stays
        // 0, and the next OK starts with another new record.
        m_uid = event->UID;
        return true;
    }
    if (isNew)
        (void)DeleteEvent(event); // never stored: it leaves the memory only
    else
        *event = before;
    return false;
}

void CEventDialog::OnOK(wxCommandEvent&)
{
    if (!ValidatePages())
        return;
    if (!Save())
    {
        // No single field is at fault, so the refusal is attached to the OK button.
        RefuseInput(FindWindow(wxID_OK), _(L"Не удалось сохранить событие"));
        return;
    }
    if (const TEvent* event = FindEvent(m_uid))
        TellEventEndedAtDateLimit(this, *event);
    EndModal(wxID_OK);
}

void CEventDialog::OnCancel(wxCommandEvent&)
{
    // Nothing has to be undone: the pages store into the record only in Save.
    EndModal(wxID_CANCEL);
}
