/*
 * Fills the article form on top of the rows and the save logic inherited from CTreeRecordDialog.
 * Three check boxes stand for the bits of TYPE, and the credit one also governs a row with the two
 * debt amounts. Edit decides which parts are visible and loads an existing record, CheckFields
 * vets the input, and Commit hands StoreFields to CommitRecord to write it. StoreFields reads
 * hidden controls as well, so what they hold still ends up in the record.
 */
#include "dialogs/billdialog.h"

#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "gui/accessiblenames.h"
#include "gui/combotree.h"
#include "gui/inputrefusal.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
// Must stay above the event table: objects in one source file are initialised from top to bottom,
// and the table copies this value when it is built.
const wxWindowID ID_BILL_CREDIT_CHECK = wxWindow::NewControlId();

// An amount field: right-aligned, numeric input only, "0" at first.
wxTextCtrl* MakeAmountField(wxWindow* parent, const wxString& name)
{
    return new wxTextCtrl(parent, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                          wxTextValidator(wxFILTER_NUMERIC), name);
}
} // namespace

wxPoint CBillDialog::s_position = wxDefaultPosition;

wxBEGIN_EVENT_TABLE(CBillDialog, CTreeRecordDialog)
    EVT_CHECKBOX(ID_BILL_CREDIT_CHECK, CBillDialog::OnCreditCheck)
wxEND_EVENT_TABLE()

CBillDialog::CBillDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : CTreeRecordDialog(parent, id, size, s_position, _(L"Не удалось сохранить статью"))
{
    BuildControls();
}

CBillDialog::~CBillDialog() = default;

void CBillDialog::BuildControls()
{
    BuildGridWithCommonRows(COMBOTREE_BILLS, 65535);

    m_typeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _(L"Тип статьи"));
    // The check boxes are children of the static box itself and not of the dialog, as wxWidgets
    // recommends for controls inside a wxStaticBoxSizer.
    wxWindow* typeParent = m_typeBox->GetStaticBox();
    m_creditFlag = new wxCheckBox(typeParent, ID_BILL_CREDIT_CHECK, _(L"Кредит"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "creditFlag");
    m_incomeFlag = new wxCheckBox(typeParent, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Приход"),
                                  wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "incomeFlag");
    m_expenseFlag = new wxCheckBox(typeParent, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Расход"),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "expenseFlag");
    // Together with the unchecked credit box, this gives a new article the type BILL_INCOME |
    // BILL_EXPENSE unless the user changes it.
    m_incomeFlag->SetValue(true);
    m_expenseFlag->SetValue(true);
    m_typeBox->Add(m_creditFlag, 0, wxALL, 4);
    m_typeBox->Add(m_incomeFlag, 0, wxALL, 4);
    m_typeBox->Add(m_expenseFlag, 0, wxALL, 4);

    m_debtRow = new wxBoxSizer(wxHORIZONTAL);
    auto* creditBox = new wxStaticBoxSizer(wxVERTICAL, this, _(L"Мы должны"));
    m_credit = MakeAmountField(creditBox->GetStaticBox(), "credit");
    creditBox->Add(m_credit, 0, wxEXPAND | wxALL, 4);
    SetAccessibleName(m_credit, _(L"Мы должны")); // the box's title is its caption
    auto* debetBox = new wxStaticBoxSizer(wxVERTICAL, this, _(L"Нам должны"));
    m_debet = MakeAmountField(debetBox->GetStaticBox(), "debet");
    debetBox->Add(m_debet, 0, wxEXPAND | wxALL, 4);
    SetAccessibleName(m_debet, _(L"Нам должны"));
    // Equal proportions of 1 make the two boxes share the width evenly.
    m_debtRow->Add(creditBox, 1, wxEXPAND | wxRIGHT, 4);
    m_debtRow->Add(debetBox, 1, wxEXPAND);

    m_enable = new wxCheckBox(this, wxID_ANY, _(L"Статья активна"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "enable");
    m_enable->SetValue(true);

    wxSizer* buttons = MakeButtons();
    m_main = new wxBoxSizer(wxVERTICAL);
    m_main->Add(m_grid, 0, wxEXPAND | wxALL, 8);
    m_main->Add(m_typeBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    m_main->Add(m_debtRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    m_main->Add(m_enable, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    m_main->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_main->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(m_main);
}

// Hiding the sizer hides both amount boxes and frees their space at the next layout. Only
// visibility changes here; OnCreditCheck follows the call with Layout and Fit.
void CBillDialog::ShowDebtRow(bool show)
{
    m_main->Show(m_debtRow, show, true);
}

void CBillDialog::LoadRecord(const TBill& record)
{
    LoadCommonFields(record);
    m_credit->SetValue(FormatMoney(record.CREDIT, "#.##"));
    m_debet->SetValue(FormatMoney(record.DEBET, "#.##"));
    // Setting a check box from code sends no event in wxWidgets, so OnCreditCheck doesn't run here
    // and the amounts loaded just above survive.
    m_creditFlag->SetValue((record.TYPE & BILL_CREDIT) != 0);
    m_incomeFlag->SetValue((record.TYPE & BILL_INCOME) != 0);
    m_expenseFlag->SetValue((record.TYPE & BILL_EXPENSE) != 0);
    m_enable->SetValue(record.ENABLE);
}

bool CBillDialog::Edit(TBill** rec, TBill* parent, bool isGroup)
{
    if (!rec)
        return false;
    m_record = *rec;
    BeginEdit(m_record, isGroup);

    // A group shows neither the type boxes nor the active flag. The controls keep their values, so
    // a new group is stored with the defaults set in BuildControls.
    if (m_isGroup)
    {
        m_main->Show(m_typeBox, false, true);
        m_main->Show(m_enable, false);
    }
    // Recorded before `parent` is replaced by the root record, since the replacement would hide
    // that the caller gave none.
    const bool chooseGroup = m_isNew && !parent;
    if (chooseGroup)
        parent = FindBill(0);
    SetupGroupRow(chooseGroup, parent ? parent->UID : 0);
    // The row appears at once only for an existing article with UID above 0 and the credit bit
    // set. Testing m_isNew first matters, because m_record is null for a new record. A new article
    // starts with credit unchecked, and ticking the box brings the row up.
    ShowDebtRow(!m_isNew && m_record->UID > 0 && (m_record->TYPE & BILL_CREDIT));

    if (m_isNew)
        SetTitle(m_isGroup ? _(L"Добавление новой группы") : _(L"Добавление новой статьи"));
    else
    {
        SetTitle(m_isGroup ? _(L"Изменение группы") : _(L"Изменение статьи"));
        LoadRecord(*m_record);
    }

    // *rec is assigned only after a successful run; by then m_record is the stored record, whether
    // new or edited.
    if (!RunModal())
        return false;
    *rec = m_record;
    return true;
}

void CBillDialog::OnCreditCheck(wxCommandEvent&)
{
    // Both amounts are reset whichever way the box is toggled, so an article that stops being a
    // credit is saved with zero debts. The loss is immediate in the form: with 150 loaded,
    // unticking and ticking again shows 0. The record itself changes only on saving.
    m_credit->SetValue("0");
    m_debet->SetValue("0");
    ShowDebtRow(m_creditFlag->GetValue());
    Layout();
    // Resizes the window to the new content, so it grows when the row appears and shrinks when it
    // goes.
    GetSizer()->Fit(this);
}

// The else-if chain stops at the first failure, so the name is reported before either amount.
// Amounts are tested even while their row is hidden; they then hold "0" or the loaded values.
bool CBillDialog::CheckFields()
{
    wxTextCtrl* failed = nullptr;
    wxString message;
    if (m_name->GetValue().empty())
    {
        failed = m_name;
        message = _(L"Название статьи не может быть пустым");
    }
    else if (!CheckNumber(m_credit->GetValue()))
    {
        failed = m_credit;
        message = _(L"Введите правильную сумму");
    }
    else if (!CheckNumber(m_debet->GetValue()))
    {
        failed = m_debet;
        message = _(L"Введите правильную сумму");
    }
    if (!failed)
        return true;
    return RefuseInput(failed, message);
}

void CBillDialog::StoreFields(TBill& record) const
{
    StoreCommonFields(record);
    // The type is rebuilt from the three boxes and not merged with the old value. Credit and
    // expense ticked with income clear gives BILL_CREDIT | BILL_EXPENSE, and no bit of the former
    // type is carried over.
    record.TYPE = (m_creditFlag->GetValue() ? BILL_CREDIT : 0) |
                  (m_incomeFlag->GetValue() ? BILL_INCOME : 0) |
                  (m_expenseFlag->GetValue() ? BILL_EXPENSE : 0);
    record.DEBET = StrToMoney(m_debet->GetValue());
    record.CREDIT = StrToMoney(m_credit->GetValue());
    record.ENABLE = m_enable->GetValue();
}

// The shared save routine receives the article-specific create and update functions, and the
// lambda lets it fill the record from this dialog's controls.
bool CBillDialog::Commit()
{
    return CommitRecord(m_record, NewBill, UpdateBill, TABLE_BILL,
                        [this](TBill& record) { StoreFields(record); });
}
