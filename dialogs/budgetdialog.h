// CBudgetDialog: the modal editor of one budget cell: the planned income and the planned expense of
// one article for the period the budget page shows. It touches no table: Edit hands the two texts
// back and the page stores them. The caller creates it on the heap, calls Edit once and destroys it.
#pragma once

#include "gui/dialogplace.h"

#include <wx/dialog.h>

struct TBill;
class wxStaticText;
class wxTextCtrl;

class CBudgetDialog : public wxDialog
{
public:
    // Titled "Бюджет"; opens where the last one closed (centred the first time).
    explicit CBudgetDialog(wxWindow* parent);

    // Shows the bill's NAME and `caption`, the income text enabled only for an income article and the
    // expense text only for an expense article, each starting with the given text. On OK both texts
    // are replaced by the fields' texts (a disabled field gives back what it got) and the result is
    // true; otherwise false with both texts as they were. False at once for a null bill.
    bool Edit(const TBill* bill, const wxString& caption, wxString& income, wxString& expense);

private:
    void BuildControls();
    // Each enabled field must hold a number (expense first); otherwise its message, the focus on it.
    bool CheckFields();

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    static wxPoint s_position;

    wxStaticText* m_article = nullptr;
    wxStaticText* m_period = nullptr;
    wxTextCtrl* m_income = nullptr;
    wxTextCtrl* m_expense = nullptr;
    CDialogPlace m_place{this, s_position};

    wxDECLARE_EVENT_TABLE();
};
