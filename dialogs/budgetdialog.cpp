/*
 * Runs one exchange of two amount texts with the user. Edit loads the controls that the
 * constructor built, switches off a side the article does not have and waits in ShowModal. OnOK
 * ends that wait only after CheckFields has accepted the input, so the enabled fields have passed
 * CheckNumber by the time Edit copies them out. The amounts stay strings throughout. The window
 * position outlives the dialog object: it is kept in the static s_position, to which m_place is
 * bound.
 */
#include "dialogs/budgetdialog.h"

#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "gui/accessiblenames.h"
#include "gui/inputrefusal.h"
#include "gui/pagetools.h"

#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

wxPoint CBudgetDialog::s_position = wxDefaultPosition;

wxBEGIN_EVENT_TABLE(CBudgetDialog, wxDialog)
    EVT_BUTTON(wxID_OK, CBudgetDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, CBudgetDialog::OnCancel)
wxEND_EVENT_TABLE()

CBudgetDialog::CBudgetDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _(L"Бюджет"), s_position, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    BuildControls();
}

void CBudgetDialog::BuildControls()
{
    wxFont bold = GetFont();
    bold.MakeBold();
    auto* labels = new wxFlexGridSizer(2, 2, 2);
    auto addLabel = [&](const wxString& caption, const char* name)
    {
        labels->Add(new wxStaticText(this, wxID_ANY, caption + ": "), 0,
                    wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        auto* value =
            new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, name);
        value->SetFont(bold);
        labels->Add(value, 0, wxALIGN_CENTER_VERTICAL);
        return value;
    };
    m_article = addLabel(_(L"Статья"), "article");
    m_period = addLabel(_(L"Период"), "period");

    auto* amounts = new wxFlexGridSizer(2, 2, 2);
    amounts->AddGrowableCol(0);
    amounts->AddGrowableCol(1);
    auto* incomeCaption = new wxStaticText(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Приход"));
    auto* expenseCaption = new wxStaticText(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Расход"));
    amounts->Add(incomeCaption, 0, wxALIGN_CENTER);
    amounts->Add(expenseCaption, 0, wxALIGN_CENTER);
    // The validator only filters keystrokes: "1-2" consists of allowed characters and can be
    // typed, so the whole text is judged in CheckFields. It is bound to no variable, which leaves
    // Edit in charge of moving the values in and out.
    auto makeField = [this](const char* name)
    {
        return new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                              wxTextValidator(wxFILTER_NUMERIC), name);
    };
    m_income = makeField("income");
    m_expense = makeField("expense");
    amounts->Add(m_income, 1, wxEXPAND);
    amounts->Add(m_expense, 1, wxEXPAND);
    LabelField(incomeCaption, m_income);
    LabelField(expenseCaption, m_expense);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(labels, 0, wxEXPAND | wxALL, 8);
    main->Add(amounts, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    main->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    main->Add(MakeOkCancelRow(this), 0, wxEXPAND | wxALL, 8);
    SetSizer(main);
}

bool CBudgetDialog::Edit(const TBill* bill, const wxString& caption, wxString& income, wxString& expense)
{
    if (!bill)
        return false;
    // SetLabelText shows an ampersand in the name as it is; SetLabel would take it for a mnemonic
    // mark.
    m_article->SetLabelText(bill->NAME);
    m_period->SetLabelText(caption);
    m_income->ChangeValue(income);
    m_expense->ChangeValue(expense);
    // A plan field is off where the article's type has no such side; its tooltip says so.
    EnableWithReason(m_income, (bill->TYPE & BILL_INCOME) != 0, _(L"У статьи не отмечен тип «Приход»"));
    // The two bits are tested separately, so a TYPE with both set opens both fields.
    EnableWithReason(m_expense, (bill->TYPE & BILL_EXPENSE) != 0, _(L"У статьи не отмечен тип «Расход»"));
    // The value labels were empty until now, so the window is sized to the new texts before
    // m_place is applied.
    Layout();
    GetSizer()->Fit(this);
    m_place.Apply();
    if (ShowModal() != wxID_OK)
        return false;
    income = m_income->GetValue();
    expense = m_expense->GetValue();
    return true;
}

bool CBudgetDialog::CheckFields()
{
    // A disabled field is skipped, because the user could not correct it: for an income-only
    // article just the income is checked.
    if (m_expense->IsEnabled() && !CheckNumber(m_expense->GetValue()))
    {
        return RefuseInput(m_expense, _(L"Введите расход"));
    }
    if (m_income->IsEnabled() && !CheckNumber(m_income->GetValue()))
    {
        return RefuseInput(m_income, _(L"Введите приход"));
    }
    return true;
}

void CBudgetDialog::OnOK(wxCommandEvent&)
{
    // The event is not skipped, so after a refusal the default wxDialog handling does not close
    // the window either.
    if (CheckFields())
        EndModal(wxID_OK);
}

void CBudgetDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
