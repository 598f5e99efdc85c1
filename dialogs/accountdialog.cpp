#include "dialogs/accountdialog.h"

#include "dbengine/database.h"
#include "library/combotree.h"
#include "moneyutils.h"
#include "statustext.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combo.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
// Cells of the grid, two per row.
enum
{
    CELL_GROUP = 0,
    CELL_MONEY = 6,
    CELL_LAST = 11
};
} // namespace

wxPoint CAccountDialog::s_position = wxDefaultPosition;

// clang-format off
wxBEGIN_EVENT_TABLE(CAccountDialog, wxDialog)
    EVT_BUTTON(wxID_OK, CAccountDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, CAccountDialog::OnCancel)
wxEND_EVENT_TABLE()
    // clang-format on

    CAccountDialog::CAccountDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, id, wxEmptyString, pos == wxDefaultPosition ? s_position : pos, size,
               wxDEFAULT_DIALOG_STYLE),
      m_centre(pos == wxDefaultPosition && s_position == wxDefaultPosition)
{
    BuildControls();
}

CAccountDialog::~CAccountDialog()
{
    s_position = GetPosition();
}

void CAccountDialog::BuildControls()
{
    m_grid = new wxFlexGridSizer(2, 4, 4);
    m_grid->AddGrowableCol(1);
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;

    m_grid->Add(new wxStaticText(this, wxID_ANY, _(L"Группа")), 0, labelFlags);
    m_groupCombo = new wxComboCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1),
                                   wxCB_READONLY, wxDefaultValidator, "group");
    m_groupTree = new CComboTree;
    m_groupCombo->SetPopupControl(m_groupTree);
    m_groupCombo->SetPopupMaxHeight(150);
    m_groupTree->Populate(COMBOTREE_ACCOUNTS, 0, true, false);
    m_grid->Add(m_groupCombo, 0, wxEXPAND);

    m_grid->Add(new wxStaticText(this, wxID_ANY, _(L"Наименование")), 0, labelFlags);
    m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1), 0,
                            wxDefaultValidator, "name");
    m_name->SetMaxLength(48);
    m_grid->Add(m_name, 0, wxEXPAND);

    m_grid->Add(new wxStaticText(this, wxID_ANY, _(L"Цвет")), 0, labelFlags);
    m_colour = new wxColourPickerCtrl(this, wxID_ANY, wxColour(0, 255, 0), wxDefaultPosition, wxDefaultSize,
                                      wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colour");
    m_grid->Add(m_colour, 0);

    m_grid->Add(new wxStaticText(this, wxID_ANY, _(L"Валюта")), 0, labelFlags);
    m_money = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                           wxDefaultValidator, "money");
    for (int i = 0; i < GetMoneyCount(); ++i)
    {
        if (const TMoney* money = GetMoney(i))
        {
            m_money->Append(money->NAME);
            m_moneyUids.push_back(money->UID);
        }
    }
    m_grid->Add(m_money, 0, wxEXPAND);

    m_grid->Add(new wxStaticText(this, wxID_ANY, _(L"Остаток")), 0, labelFlags);
    m_credit = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                              wxTextValidator(wxFILTER_NUMERIC), "credit");
    m_grid->Add(m_credit, 0, wxEXPAND);

    m_grid->Add(new wxStaticText(this, wxID_ANY, wxEmptyString), 0, labelFlags);
    m_enable = new wxCheckBox(this, wxID_ANY, _(L"Счёт активен"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "enable");
    m_enable->SetValue(true);
    m_grid->Add(m_enable, 0);

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _(L"ОК")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _(L"Отмена")));
    buttons->Realize();

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_grid, 0, wxEXPAND | wxALL, 8);
    main->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    main->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(main);
}

void CAccountDialog::ShowCells(size_t first, size_t last, bool show)
{
    for (size_t cell = first; cell <= last; ++cell)
        m_grid->Show(cell, show);
}

void CAccountDialog::SelectMoney(int uid)
{
    for (size_t i = 0; i < m_moneyUids.size(); ++i)
    {
        if (m_moneyUids[i] == uid)
        {
            m_money->SetSelection(static_cast<int>(i));
            return;
        }
    }
    m_money->SetSelection(wxNOT_FOUND);
}

void CAccountDialog::LoadRecord(const TAccount& record)
{
    m_groupTree->SelectById(record.GROUP);
    m_name->SetValue(record.NAME);
    m_colour->SetColour(wxColour(record.COLOR));
    SelectMoney(record.MONEY);
    m_credit->SetValue(FormatMoney(record.CREDIT, "#.##"));
    m_enable->SetValue(record.ENABLE);
}

bool CAccountDialog::Edit(TAccount** rec, TAccount* parent, bool isGroup)
{
    if (!rec)
        return false;
    m_record = *rec;
    m_isNew = m_record == nullptr;
    m_isGroup = m_isNew ? isGroup : m_record->UID <= 0;

    if (m_isGroup)
        ShowCells(CELL_MONEY, CELL_LAST, false);
    const bool chooseGroup = m_isNew && !parent;
    if (!chooseGroup)
        ShowCells(CELL_GROUP, CELL_GROUP + 1, false);
    if (chooseGroup)
        parent = FindAccount(0);
    m_parentUid = chooseGroup ? -1 : (parent ? parent->UID : 0);

    if (m_isNew)
    {
        SetTitle(m_isGroup ? _(L"Добавление новой группы") : _(L"Добавление нового счёта"));
        SelectMoney(0);
        m_groupTree->SelectById(parent ? parent->UID : 0);
    }
    else
    {
        SetTitle(m_isGroup ? _(L"Изменение группы") : _(L"Изменение счёта"));
        LoadRecord(*m_record);
    }

    Layout();
    GetSizer()->Fit(this);
    if (m_centre)
        Centre();
    if (ShowModal() != wxID_OK)
        return false;
    *rec = m_record;
    return true;
}

bool CAccountDialog::CheckFields()
{
    if (m_name->GetValue().empty())
    {
        ShowStatusText(this, _(L"Название счёта не может быть пустым"));
        m_name->SetFocus();
        return false;
    }
    if (!CheckNumber(m_credit->GetValue()))
    {
        ShowStatusText(this, _(L"Введите правильный остаток на начало"));
        m_credit->SetFocus();
        return false;
    }
    return true;
}

void CAccountDialog::StoreFields(TAccount& record) const
{
    if (m_isNew)
        record.GROUP = m_parentUid >= 0 ? m_parentUid : m_groupTree->GetSelectedId();
    record.NAME = m_name->GetValue();
    record.COLOR = m_colour->GetColour().GetRGB();
    const int money = m_money->GetSelection();
    if (money >= 0 && money < static_cast<int>(m_moneyUids.size()))
        record.MONEY = m_moneyUids[money];
    record.CREDIT = StrToMoney(m_credit->GetValue());
    record.ENABLE = m_enable->GetValue();
}

bool CAccountDialog::Commit()
{
    if (!m_isNew)
    {
        const TAccount before = *m_record;
        StoreFields(*m_record);
        if (UpdateAccount(m_record))
            return true;
        *m_record = before;
        return false;
    }
    TAccount* created = NewAccount(m_isGroup);
    if (!created)
        return false;
    const TAccount defaults = *created;
    StoreFields(*created);
    if (UpdateAccount(created))
    {
        m_record = created;
        return true;
    }
    // The file still holds NewAccount's defaults: take the record out again.
    *created = defaults;
    DeleteAccount(created);
    return false;
}

void CAccountDialog::OnOK(wxCommandEvent&)
{
    if (!CheckFields())
        return;
    if (!Commit())
    {
        ShowStatusText(this, _(L"Не удалось сохранить счёт"));
        return;
    }
    EndModal(wxID_OK);
}

void CAccountDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
