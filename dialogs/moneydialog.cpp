/*
 * Carries one currency from the record to text fields and back. Edit loads the fields, decides
 * whether the rate box is shown and runs the modal loop; OK then goes through CheckFields, Commit
 * and StoreFields while the dialog is still open, so a refusal leaves the typed text in place.
 * m_record links the steps: null means a new currency, and Commit sets it once the new record is
 * stored, which is how Edit gets the result. m_showRate, set in Edit, also decides how strictly
 * the rates are checked.
 */
#include "dialogs/moneydialog.h"

#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "dbengine/databasechange.h"
#include "gui/accessiblenames.h"
#include "gui/inputrefusal.h"
#include "gui/pagetools.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Defined above the event table, which reads it while the file's statics are initialised.
const wxWindowID ID_NAME = wxWindow::NewControlId();
} // namespace

// Static, so the position outlives each dialog, which exists for one Edit only.
wxPoint TMoneyDialog::s_position = wxDefaultPosition;

wxBEGIN_EVENT_TABLE(TMoneyDialog, wxDialog)
    EVT_TEXT(ID_NAME, TMoneyDialog::OnNameText)
    EVT_BUTTON(wxID_OK, TMoneyDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, TMoneyDialog::OnCancel)
wxEND_EVENT_TABLE()

TMoneyDialog::TMoneyDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : wxDialog(parent, id, wxEmptyString, s_position, size, wxDEFAULT_DIALOG_STYLE), m_place(this, s_position)
{
    BuildControls();
}

TMoneyDialog::~TMoneyDialog() = default;

// Runs in the constructor, before Edit knows the record, so the fields start with the values for a
// new currency: the pattern "#.##" and a rate of 1 to 1.
void TMoneyDialog::BuildControls()
{
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    auto addRow = [&](const wxString& caption, wxTextCtrl* field)
    {
        auto* label = new wxStaticText(this, wxID_ANY, caption);
        grid->Add(label, 0, labelFlags);
        grid->Add(field, 1, wxEXPAND);
        LabelField(label, field);
    };
    m_name = new wxTextCtrl(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(200, -1), 0,
                            wxDefaultValidator, "name");
    m_name->SetMaxLength(MONEY_NAME_WIDTH);
    addRow(wxGETTEXT_IN_CONTEXT("caption", L"Наименование"), m_name);
    m_code = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "code");
    m_code->SetMaxLength(MONEY_CODE_WIDTH);
    addRow(wxGETTEXT_IN_CONTEXT("caption", L"Обозначение"), m_code);
    m_format = new wxTextCtrl(this, wxID_ANY, "#.##", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "format");
    m_format->SetMaxLength(MONEY_FORMAT_WIDTH);
    addRow(_(L"Формат вывода"), m_format);

    m_rateBox = new wxStaticBoxSizer(wxVERTICAL, this, _(L"Курс обмена"));
    wxWindow* box = m_rateBox->GetStaticBox();
    auto* rates = new wxFlexGridSizer(2, 4, 4);
    rates->AddGrowableCol(1);
    const TMoney* base = GetBaseMoney();
    m_rateA = new wxTextCtrl(box, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                             wxDefaultValidator, "rateA");
    // The labels keep their width and end in an ellipsis: a long name must not run out of the box.
    const long labelStyle = wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE;
    m_baseLabel = new wxStaticText(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1),
                                   labelStyle, "baseName");
    // Without a base currency the label stays empty.
    m_baseLabel->SetLabelText(base ? base->NAME : wxString());
    m_baseLabel->SetMinSize(wxSize(150, -1));
    m_rateB = new wxTextCtrl(box, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                             wxDefaultValidator, "rateB");
    m_nameLabel = new wxStaticText(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1),
                                   labelStyle, "moneyName");
    m_nameLabel->SetMinSize(wxSize(150, -1));
    // Both rates are named by their box, each described by the currency after it.
    SetAccessibleName(m_rateA, _(L"Курс обмена"));
    SetAccessibleName(m_rateB, _(L"Курс обмена"));
    SetAccessibleDescription(m_rateA, m_baseLabel->GetLabelText());
    rates->Add(m_rateA, 0, wxEXPAND);
    rates->Add(m_baseLabel, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rates->Add(m_rateB, 0, wxEXPAND);
    rates->Add(m_nameLabel, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    m_rateBox->Add(rates, 1, wxEXPAND | wxALL, 4);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(grid, 0, wxEXPAND | wxALL, 8);
    main->Add(m_rateBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    main->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    wxSizer* buttons = MakeOkCancelRow(this);
    main->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(main);
}

// ChangeValue sends no text event, so OnNameText does not run here and the name label and the
// description of the second rate are set by hand.
void TMoneyDialog::LoadRecord(const TMoney& money)
{
    m_name->ChangeValue(money.NAME);
    m_code->ChangeValue(money.CODE);
    m_format->ChangeValue(money.FORMATSTR);
    // "%g" keeps six significant digits: 1.2345678 is shown as 1.23457. The shown texts are
    // remembered so that StoreFields can tell an untouched rate from an edited one and does not
    // write the rounded number back.
    m_shownA = wxString::Format("%g", money.EXCHA);
    m_shownB = wxString::Format("%g", money.EXCHB);
    m_rateA->ChangeValue(m_shownA);
    m_rateB->ChangeValue(m_shownB);
    m_nameLabel->SetLabelText(money.NAME);
    SetAccessibleDescription(m_rateB, m_nameLabel->GetLabelText());
}

bool TMoneyDialog::Edit(TMoney** rec)
{
    if (!rec)
        return false;
    m_record = *rec;
    // The rate is hidden for an existing record with UID 0; a new currency always shows it.
    m_showRate = !m_record || m_record->UID != 0;
    SetTitle(m_record ? _(L"Изменение валюты") : _(L"Добавление новой валюты"));
    if (m_record)
        LoadRecord(*m_record);
    // Showing or hiding the rate box changes the height, so the dialog is laid out and fitted
    // first and m_place.Apply works on the final size.
    GetSizer()->Show(m_rateBox, m_showRate, true);
    Layout();
    GetSizer()->Fit(this);
    m_place.Apply();
    // For a new currency m_record is still null here unless Commit has stored one, so *rec is
    // assigned only from a written record.
    if (ShowModal() != wxID_OK || !m_record)
        return false;
    *rec = m_record;
    return true;
}

// With `positive` set, "0" and "-2" are refused along with text that is no number; without it both
// pass. CheckFields clears it for a hidden rate box, so a stored zero that the user cannot see
// does not block saving the name.
bool TMoneyDialog::CheckRate(wxTextCtrl* field, bool positive)
{
    const wxString text = field->GetValue();
    if (CheckNumber(text) && (!positive || StrToDouble(text) > 0.0))
        return true;
    return RefuseInput(field, _(L"Введите правильный курс"));
}

// Stops at the first field that fails, so one message appears at a time, in the order of the
// fields on screen.
bool TMoneyDialog::CheckFields()
{
    if (m_name->GetValue().empty())
    {
        return RefuseInput(m_name, _(L"Введите название валюты"));
    }
    if (m_code->GetValue().empty())
    {
        return RefuseInput(m_code, _(L"Введите код валюты"));
    }
    // A zero or negative rate would make every conversion meaningless.
    return CheckRate(m_rateA, m_showRate) && CheckRate(m_rateB, m_showRate);
}

void TMoneyDialog::StoreFields(TMoney& money) const
{
    const bool edited = m_record != nullptr;
    money.NAME = m_name->GetValue();
    money.CODE = m_code->GetValue();
    // A new currency takes both rates from the fields. An edited one takes a rate only when its
    // text differs from the one loaded, and each rate is judged separately.
    if (!edited || m_rateA->GetValue() != m_shownA)
        money.EXCHA = StrToDouble(m_rateA->GetValue());
    if (!edited || m_rateB->GetValue() != m_shownB)
        money.EXCHB = StrToDouble(m_rateB->GetValue());
    money.FORMATSTR = m_format->GetValue();
}

bool TMoneyDialog::Commit()
{
    if (m_record)
    {
        // The fields are stored straight into the live record, so a full copy is needed to undo
        // them when UpdateMoney fails.
        const TMoney before = *m_record;
        StoreFields(*m_record);
        if (UpdateMoney(m_record))
            return true;
        *m_record = before;
        return false;
    }
    // The new record and its fields as one change: when it fails, the record leaves with it.
    CDatabaseChange change(TABLE_MONEY);
    TMoney* created = NewMoney();
    if (!created)
        return false;
    StoreFields(*created);
    // The order matters: the change is committed only after UpdateMoney succeeds. Leaving early
    // without Commit drops the new record.
    if (!UpdateMoney(created) || !change.Commit())
        return false;
    // Set only after the commit, so a failed attempt leaves m_record null and the next OK starts
    // again with a new record.
    m_record = created;
    return true;
}

// Keeps the caption beside the second rate, and its accessible description, equal to the name
// being typed.
void TMoneyDialog::OnNameText(wxCommandEvent&)
{
    m_nameLabel->SetLabelText(m_name->GetValue());
    SetAccessibleDescription(m_rateB, m_nameLabel->GetLabelText());
}

void TMoneyDialog::OnOK(wxCommandEvent&)
{
    if (!CheckFields())
        return;
    if (!Commit())
    {
        // No single field is at fault when the write fails, so the message is attached to the OK
        // button.
        RefuseInput(FindWindow(wxID_OK), _(L"Не удалось сохранить валюту"));
        return;
    }
    EndModal(wxID_OK);
}

void TMoneyDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
