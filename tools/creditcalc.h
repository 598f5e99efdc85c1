// The credit calculator: the terms of a loan on the left, its repayment schedule (HTML) on the right,
// rebuilt after every accepted input. Created on the stack and shown with ShowModal; closed with its
// close box. The inputs and the window geometry are remembered for the rest of the run.
#pragma once

#include "tools/calc/creditschedule.h"
#include "tools/calcdialog.h"

class wxSpinEvent;

class CCreditCalc : public CCalcDialog
{
public:
    CCreditCalc(wxWindow* parent, wxWindowID id);
    ~CCreditCalc() override;

    wxString BuildSchedule() const override;

    // The remembered inputs, shared by every opening in this run.
    static CreditTerms& GetTerms() { return s_terms; }

private:
    void OnValueText(wxCommandEvent& event);
    void OnTermSpin(wxSpinEvent& event);
    void OnFormulaChoice(wxCommandEvent& event);

    wxTextCtrl* m_sum = nullptr;
    wxSpinCtrl* m_term = nullptr;
    wxTextCtrl* m_rate = nullptr;
    wxTextCtrl* m_oneTimeFee = nullptr;
    wxTextCtrl* m_monthlyFee = nullptr;
    wxChoice* m_formula = nullptr;

    static CreditTerms s_terms;
    static CalcGeometry s_geometry;

    wxDECLARE_EVENT_TABLE();
};
