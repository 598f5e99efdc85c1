/*
 * Turns the loan terms entered in the dialog into an HTML schedule through
 * BuildCreditScheduleHtml. The constructor fills the controls from the static s_terms, and the
 * handlers write changes back there before calling Recalculate. BuildSchedule reads s_terms and
 * not the controls, so that order matters.
 */
#include "tools/creditcalc.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace
{
// Must stay above the event table: both are initialised in order of definition, and the table
// takes its ids from here.
const wxWindowID ID_SUM = wxWindow::NewControlId();
const wxWindowID ID_TERM = wxWindow::NewControlId();
const wxWindowID ID_RATE = wxWindow::NewControlId();
const wxWindowID ID_ONE_TIME_FEE = wxWindow::NewControlId();
const wxWindowID ID_MONTHLY_FEE = wxWindow::NewControlId();
const wxWindowID ID_FORMULA = wxWindow::NewControlId();
} // namespace

CreditTerms CCreditCalc::s_terms;
CalcGeometry CCreditCalc::s_geometry;

wxBEGIN_EVENT_TABLE(CCreditCalc, CCalcDialog)
    EVT_TEXT(ID_SUM, CCreditCalc::OnValueText)
    EVT_TEXT(ID_RATE, CCreditCalc::OnValueText)
    EVT_TEXT(ID_ONE_TIME_FEE, CCreditCalc::OnValueText)
    EVT_TEXT(ID_MONTHLY_FEE, CCreditCalc::OnValueText)
    EVT_SPINCTRL(ID_TERM, CCreditCalc::OnTermSpin)
    EVT_CHOICE(ID_FORMULA, CCreditCalc::OnFormulaChoice)
wxEND_EVENT_TABLE()

CCreditCalc::CCreditCalc(wxWindow* parent, wxWindowID id)
    : CCalcDialog(parent, id, _(L"Кредитный калькулятор"), s_geometry)
{
    m_sum = AddNumberField(_(L"Сумма кредита"), ID_SUM, s_terms.sum, "sum");
    m_term = AddTermControl(_(L"Срок кредита"), ID_TERM, s_terms.term, "term");
    m_rate = AddNumberField(_(L"Процентная ставка"), ID_RATE, s_terms.rate, "rate");
    m_oneTimeFee =
        AddNumberField(_(L"Оформление кредита"), ID_ONE_TIME_FEE, s_terms.oneTimeFee, "oneTimeFee");
    m_monthlyFee =
        AddNumberField(_(L"Обслуживание кредита"), ID_MONTHLY_FEE, s_terms.monthlyFee, "monthlyFee");
    m_formula = AddChoice(_(L"Формула расчёта"), ID_FORMULA, _(L"аннуитетная"), _(L"дифференцированная"),
                          s_terms.formula, "formula");
    // Reads back what the controls really hold, so the stored terms match the display even if a
    // control adjusted a remembered value.
    s_terms.term = m_term->GetValue();
    s_terms.formula = m_formula->GetSelection();
    FinishLayout();
}

CCreditCalc::~CCreditCalc() = default;

wxString CCreditCalc::BuildSchedule() const
{
    return BuildCreditScheduleHtml(s_terms);
}

void CCreditCalc::OnValueText(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Both chains must pick the same term. An id that matches none of the first three counts as
    // the monthly fee, so a new field needs a branch in each.
    wxTextCtrl* field = id == ID_SUM            ? m_sum
                        : id == ID_RATE         ? m_rate
                        : id == ID_ONE_TIME_FEE ? m_oneTimeFee
                                                : m_monthlyFee;
    double* value = id == ID_SUM            ? &s_terms.sum
                    : id == ID_RATE         ? &s_terms.rate
                    : id == ID_ONE_TIME_FEE ? &s_terms.oneTimeFee
                                            : &s_terms.monthlyFee;
    // The field is still null for an event sent while AddNumberField is creating it.
    if (field && AcceptNumber(field, value))
        Recalculate();
}

void CCreditCalc::OnTermSpin(wxSpinEvent&)
{
    if (!m_term)
        return; // an event of the control's own creation
    s_terms.term = m_term->GetValue();
    Recalculate();
}

void CCreditCalc::OnFormulaChoice(wxCommandEvent&)
{
    // Compares a list position with the constant, so the label order in the constructor must
    // match. No selection gives the annuity formula.
    s_terms.formula =
        m_formula->GetSelection() == CREDIT_DIFFERENTIATED ? CREDIT_DIFFERENTIATED : CREDIT_ANNUITY;
    Recalculate();
}
