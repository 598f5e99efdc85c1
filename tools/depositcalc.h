// The deposit calculator: the terms of a savings deposit on the left, its balance and interest month
// by month (HTML) on the right, rebuilt after every accepted input. Created on the stack and shown
// with ShowModal; closed with its close box. The inputs and the window geometry are remembered for
// the rest of the run, apart from the credit calculator's.
#pragma once

#include "tools/calc/depositschedule.h"
#include "tools/calcdialog.h"

class wxCheckBox;
class wxSpinEvent;

class CDepositCalc : public CCalcDialog
{
public:
    CDepositCalc(wxWindow* parent, wxWindowID id);
    ~CDepositCalc() override;

    wxString BuildSchedule() const override;

    // The remembered inputs, shared by every opening in this run.
    static DepositTerms& GetTerms() { return s_terms; }

private:
    void OnValueText(wxCommandEvent& event);
    void OnTermSpin(wxSpinEvent& event);
    void OnCapitalizationCheck(wxCommandEvent& event);
    void OnAccrualChoice(wxCommandEvent& event);

    wxTextCtrl* m_sum = nullptr;
    wxSpinCtrl* m_term = nullptr;
    wxTextCtrl* m_rate = nullptr;
    wxTextCtrl* m_topUp = nullptr;
    wxCheckBox* m_capitalisation = nullptr;
    wxChoice* m_accrual = nullptr;

    static DepositTerms s_terms;
    static CalcGeometry s_geometry;

    wxDECLARE_EVENT_TABLE();
};
