/*
 * Fills the account form on top of the rows and the save logic inherited from CTreeRecordDialog.
 * Edit prepares the controls for a new or an existing record and runs the dialog; CheckFields vets
 * the input, and Commit hands StoreFields to CommitRecord to write it. The currency list and
 * m_moneyUids run in parallel, and SelectMoney and StoreFields translate between list position and
 * UID through them. Group records use the same form with the currency, amount and active cells
 * hidden.
 */
#include "dialogs/accountdialog.h"

#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "gui/accessiblenames.h"
#include "gui/combotree.h"
#include "gui/inputrefusal.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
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
    // Zero-based indexes that depend on the order in which BuildControls fills the grid: currency
    // caption 6 and list 7, amount 8 and 9, empty text 10 and check box 11. Adding or moving a row
    // means changing these as well.
    CELL_MONEY = 6,
    CELL_LAST = 11
};
} // namespace

wxPoint CAccountDialog::s_position = wxDefaultPosition;

CAccountDialog::CAccountDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : CTreeRecordDialog(parent, id, size, s_position, _(L"Не удалось сохранить счёт"))
{
    BuildControls();
}

CAccountDialog::~CAccountDialog() = default;

void CAccountDialog::BuildControls()
{
    BuildGridWithCommonRows(COMBOTREE_ACCOUNTS, 0);
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;

    wxStaticText* caption = new wxStaticText(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Валюта"));
    m_grid->Add(caption, 0, labelFlags);
    m_money = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                           wxDefaultValidator, "money");
    for (int i = 0; i < GetMoneyCount(); ++i)
    {
        // The name and the UID are appended together or not at all, so a skipped entry can't shift
        // one list against the other.
        if (const TMoney* money = GetMoney(i))
        {
            m_money->Append(money->NAME);
            m_moneyUids.push_back(money->UID);
        }
    }
    m_grid->Add(m_money, 0, wxEXPAND);
    LabelField(caption, m_money);

    caption = new wxStaticText(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("opening amount caption", L"Остаток"));
    m_grid->Add(caption, 0, labelFlags);
    m_credit = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                              wxTextValidator(wxFILTER_NUMERIC), "credit");
    m_grid->Add(m_credit, 0, wxEXPAND);
    LabelField(caption, m_credit);

    // The empty text takes up the caption column; without it the check box would land there.
    m_grid->Add(new wxStaticText(this, wxID_ANY, wxEmptyString), 0, labelFlags);
    m_enable = new wxCheckBox(this, wxID_ANY, _(L"Счёт активен"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "enable");
    m_enable->SetValue(true);
    m_grid->Add(m_enable, 0);

    wxSizer* buttons = MakeButtons();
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
    // An unknown UID leaves the list without a selection, and StoreFields then doesn't touch
    // MONEY.
    m_money->SetSelection(wxNOT_FOUND);
}

void CAccountDialog::LoadRecord(const TAccount& record)
{
    LoadCommonFields(record);
    SelectMoney(record.MONEY);
    m_credit->SetValue(FormatMoney(record.CREDIT, "#.##"));
    m_enable->SetValue(record.ENABLE);
}

bool CAccountDialog::Edit(TAccount** rec, TAccount* parent, bool isGroup)
{
    if (!rec)
        return false;
    m_record = *rec;
    BeginEdit(m_record, isGroup);

    if (m_isGroup)
        ShowCells(CELL_MONEY, CELL_LAST, false);
    // Has to be worked out before `parent` is replaced by the root record below; afterwards a
    // missing parent could no longer be told from a given one.
    const bool chooseGroup = m_isNew && !parent;
    if (chooseGroup)
        parent = FindAccount(0);
    SetupGroupRow(chooseGroup, parent ? parent->UID : 0);

    if (m_isNew)
    {
        SetTitle(m_isGroup ? _(L"Добавление новой группы") : _(L"Добавление нового счёта"));
        // A new record starts with the currency whose UID is 0, or with no selection if there is
        // none.
        SelectMoney(0);
    }
    else
    {
        SetTitle(m_isGroup ? _(L"Изменение группы") : _(L"Изменение счёта"));
        LoadRecord(*m_record);
    }

    // On a false result *rec keeps the caller's value. After success m_record points to the stored
    // record, which is how a newly created one reaches the caller.
    if (!RunModal())
        return false;
    *rec = m_record;
    return true;
}

// Stops at the first failing field, so one message appears at a time. The amount is checked for
// groups too, although its cell is hidden; it then holds the initial "0" or the loaded value.
bool CAccountDialog::CheckFields()
{
    if (m_name->GetValue().empty())
    {
        return RefuseInput(m_name, _(L"Название счёта не может быть пустым"));
    }
    if (!CheckNumber(m_credit->GetValue()))
    {
        return RefuseInput(m_credit, _(L"Введите правильный остаток на начало"));
    }
    return true;
}

void CAccountDialog::StoreFields(TAccount& record) const
{
    StoreCommonFields(record);
    const int money = m_money->GetSelection();
    // GetSelection gives wxNOT_FOUND, which is -1, when nothing is chosen; the record then keeps
    // the currency it has.
    if (money >= 0 && money < static_cast<int>(m_moneyUids.size()))
        record.MONEY = m_moneyUids[money];
    record.CREDIT = StrToMoney(m_credit->GetValue());
    record.ENABLE = m_enable->GetValue();
}

bool CAccountDialog::Commit()
{
    return CommitRecord(m_record, NewAccount, UpdateAccount, TABLE_ACCOUNT,
                        [this](TAccount& record) { StoreFields(record); });
}
