/*
 * Turns the deposit terms entered in the dialog into an HTML schedule through
 * BuildDepositScheduleHtml. The controls start from the static s_terms, which outlives each
 * dialog, and every handler stores its change there before calling Recalculate, because
 * BuildSchedule looks only at s_terms.
 */
#include "tools/depositcalc.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace
{
const wxWindowID ID_SUM = wxWindow::NewControlId();
const wxWindowID ID_TERM = wxWindow::NewControlId();
const wxWindowID ID_RATE = wxWindow::NewControlId();
const wxWindowID ID_TOP_UP = wxWindow::NewControlId();
const wxWindowID ID_CAPITALISATION = wxWindow::NewControlId();
const wxWindowID ID_ACCRUAL = wxWindow::NewControlId();
} // namespace

DepositTerms CDepositCalc::s_terms;
CalcGeometry CDepositCalc::s_geometry;

wxBEGIN_EVENT_TABLE(CDepositCalc, CCalcDialog)
    EVT_TEXT(ID_SUM, CDepositCalc::OnValueText)
    EVT_TEXT(ID_RATE, CDepositCalc::OnValueText)
    EVT_TEXT(ID_TOP_UP, CDepositCalc::OnValueText)
    EVT_CHECKBOX(ID_CAPITALISATION, CDepositCalc::OnCapitalizationCheck)
    EVT_SPINCTRL(ID_TERM, CDepositCalc::OnTermSpin)
    EVT_CHOICE(ID_ACCRUAL, CDepositCalc::OnAccrualChoice)
wxEND_EVENT_TABLE()

CDepositCalc::CDepositCalc(wxWindow* parent, wxWindowID id)
    : CCalcDialog(parent, id, _(L"Депозитный калькулятор"), s_geometry)
{
    m_sum = AddNumberField(_(L"Сумма депозита"), ID_SUM, s_terms.sum, "sum");
    m_term = AddTermControl(_(L"Срок депозита"), ID_TERM, s_terms.term, "term");
    m_rate = AddNumberField(_(L"Процентная ставка"), ID_RATE, s_terms.rate, "rate");
    // The "caption" context is part of the lookup key, so a translation catalogue must list this
    // text under that context, or the source text is shown.
    m_topUp = AddNumberField(wxGETTEXT_IN_CONTEXT("caption", L"Дополнительные вклады"), ID_TOP_UP,
                             s_terms.topUp, "topUp");
    // Built by hand, so it must be given the input parent and added to the input box here.
    // SetValue sends no checkbox event, so restoring the state does not reach
    // OnCapitalizationCheck.
    m_capitalisation =
        new wxCheckBox(GetInputParent(), ID_CAPITALISATION, _(L"Капитализация процентов"), wxDefaultPosition,
                       wxDefaultSize, 0, wxDefaultValidator, "capitalisation");
    m_capitalisation->SetValue(s_terms.capitalisation);
    GetInputBox()->Add(m_capitalisation, 0, wxEXPAND | wxALL, 2);
    m_accrual = AddChoice(_(L"Начисление процентов"), ID_ACCRUAL, _(L"ежемесячное"), _(L"в конце срока"),
                          s_terms.accrual, "accrual");
    // Takes the term and accrual as the controls hold them, before FinishLayout. The checkbox
    // needs no such step, as it keeps the bool it was given.
    s_terms.term = m_term->GetValue();
    s_terms.accrual = m_accrual->GetSelection();
    FinishLayout();
}

CDepositCalc::~CDepositCalc() = default;

wxString CDepositCalc::BuildSchedule() const
{
    return BuildDepositScheduleHtml(s_terms);
}

void CDepositCalc::OnValueText(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Anything but the sum and rate ids falls through to the top-up, in this line and the next
    // alike; keep the two in step.
    wxTextCtrl* field = id == ID_SUM ? m_sum : (id == ID_RATE ? m_rate : m_topUp);
    double* value = id == ID_SUM ? &s_terms.sum : (id == ID_RATE ? &s_terms.rate : &s_terms.topUp);
    // A number that AcceptNumber refuses causes no recalculation.
    if (field && AcceptNumber(field, value))
        Recalculate();
}

void CDepositCalc::OnTermSpin(wxSpinEvent&)
{
    if (!m_term)
        return; // an event of the control's own creation
    s_terms.term = m_term->GetValue();
    Recalculate();
}

void CDepositCalc::OnCapitalizationCheck(wxCommandEvent&)
{
    s_terms.capitalisation = m_capitalisation->GetValue();
    Recalculate();
}

void CDepositCalc::OnAccrualChoice(wxCommandEvent&)
{
    // Position 1, the second label, has to equal DEPOSIT_END_OF_TERM; any other result, including
    // wxNOT_FOUND, is stored as monthly.
    s_terms.accrual =
        m_accrual->GetSelection() == DEPOSIT_END_OF_TERM ? DEPOSIT_END_OF_TERM : DEPOSIT_MONTHLY;
    Recalculate();
}
