/*
 * Moves a scheduled event between a record and the controls that edit it. The chosen kind drives
 * the rest: it decides what the two account trees offer, and together with the picks made there it
 * decides which currency code stands beside the amount. Loading therefore keeps a fixed order,
 * kind, trees, picks, currency, and calls the event handlers by hand, because setting a wxChoice
 * from code sends no event. Storing converts the controls as they are, so the checks have to run
 * before it.
 */
#include "dialogs/panelevent.h"

#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "dbengine/eventschedule.h"
#include "dialogs/kindchoice.h"
#include "dialogs/operkinds.h"
#include "gui/accessiblenames.h"
#include "gui/combotree.h"
#include "gui/inputrefusal.h"

#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
const wxWindowID ID_KIND = wxWindow::NewControlId();
const wxWindowID ID_SOURCE = wxWindow::NewControlId();
const wxWindowID ID_DEST = wxWindow::NewControlId();

const int kTreeHeight = 150;

// Hands back both halves of the control: the combo as the result, for layout and focus, and its
// tree through `tree`, for filling and picking.
wxComboCtrl* MakeSideCombo(wxWindow* parent, wxWindowID id, const char* name, CComboTree*& tree)
{
    wxComboCtrl* combo = MakeComboTree(parent, id, wxSize(250, -1), name, kTreeHeight, tree);
    tree->m_allowGroups = false;
    return combo;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CPanelEvent, wxPanel)
    EVT_CHOICE(ID_KIND, CPanelEvent::OnTypeChanged)
    EVT_COMBOBOX(ID_SOURCE, CPanelEvent::OnAccountChanged)
    EVT_COMBOBOX(ID_DEST, CPanelEvent::OnAccountChanged)
wxEND_EVENT_TABLE()
// clang-format on

CPanelEvent::CPanelEvent(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxALL;
    // Fills both cells of one row. The grid has two columns and takes items in turn, so a caption
    // without its control would shift every later row.
    auto addRow = [&](const wxString& label, wxWindow* control)
    {
        auto* caption = new wxStaticText(this, wxID_ANY, label);
        LabelField(caption, control);
        grid->Add(caption, 0, labelFlags, 2);
        grid->Add(control, 0, wxEXPAND | wxALL, 2);
    };
    m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "name");
    m_name->SetMaxLength(EVENT_NAME_WIDTH);
    addRow(_(L"Название"), m_name);
    m_kind = new CKindChoice(this, ID_KIND, "kind");
    addRow(wxGETTEXT_IN_CONTEXT("caption", L"Операция"), m_kind);
    m_source = MakeSideCombo(this, ID_SOURCE, "source", m_sourceTree);
    addRow(wxGETTEXT_IN_CONTEXT("caption", L"Источник"), m_source);
    m_dest = MakeSideCombo(this, ID_DEST, "dest", m_destTree);
    addRow(wxGETTEXT_IN_CONTEXT("caption", L"Назначение"), m_dest);

    // Built by hand because the second cell holds two windows in a sizer, while addRow takes a
    // single one.
    auto* amountCaption = new wxStaticText(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Сумма"));
    grid->Add(amountCaption, 0, labelFlags, 2);
    auto* amountRow = new wxBoxSizer(wxHORIZONTAL);
    m_amount = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1), wxTE_RIGHT,
                              wxTextValidator(wxFILTER_NUMERIC), "amount");
    LabelField(amountCaption, m_amount);
    amountRow->Add(m_amount, 0, wxALIGN_CENTER_VERTICAL);
    // The width is reserved here because the label starts empty and OnAccountChanged does not lay
    // the panel out again when a code arrives.
    m_money = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(40, -1), 0, "money");
    amountRow->Add(m_money, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    grid->Add(amountRow, 0, wxEXPAND | wxALL, 2);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
}

int CPanelEvent::GetKindPosition() const
{
    return CheckedOperKindPosition(m_kind->GetSelection());
}

void CPanelEvent::Load(const TEvent* event, const TOperation* templ)
{
    // The handlers ignore their argument, so one blank event serves for each call.
    wxCommandEvent none;
    if (event)
    {
        m_name->SetValue(event->NAME);
        const int position = FindOperKindPosition(event->TYPE);
        // A TYPE that is not in the list leaves the selection as it was.
        if (position >= 0)
            m_kind->SetSelection(position);
        OnTypeChanged(none);
        // Only after OnTypeChanged, which fills the trees with the rows of this kind; the currency
        // label needs both picks and comes last.
        m_sourceTree->SelectById(event->SOURCE);
        m_destTree->SelectById(event->DEST);
        OnAccountChanged(none);
        m_amount->SetValue(FormatMoney(event->SUMM, "#.##"));
        return;
    }
    m_name->SetValue(wxEmptyString);
    if (!templ)
    {
        // No kind is chosen, so the trees are left alone until the user picks one and
        // OnTypeChanged fills them.
        m_kind->SetSelection(wxNOT_FOUND);
        m_amount->SetValue("0");
        return;
    }
    if (templ->TYPE == OPER_LEND)
        m_kind->SetSelection(KIND_POSITION_LEND_RETURN);
    else if (templ->TYPE == OPER_BORROW)
        m_kind->SetSelection(KIND_POSITION_BORROW_REPAY);
    OnTypeChanged(none);
    // A lending from 5 to 9 is planned as a return from 9 to 5.
    m_sourceTree->SelectById(templ->DEST);
    m_destTree->SelectById(templ->SOURCE);
    OnAccountChanged(none);
    m_amount->SetValue(FormatMoney(templ->DSTSUM, "#.##"));
}

// The currency shown belonged to a pick made under the previous kind, so it is emptied until
// OnAccountChanged finds the new one. A separator changes nothing.
void CPanelEvent::OnTypeChanged(wxCommandEvent&)
{
    const int position = GetKindPosition();
    if (position < 0)
        return;
    PopulateOperKindTrees(position, m_sourceTree, m_destTree);
    m_money->SetLabel(wxEmptyString);
}

// The amount is in the currency of the account side: the destination of a positive kind, else the
// source (the base currency while no account is picked there).
void CPanelEvent::OnAccountChanged(wxCommandEvent&)
{
    const int position = GetKindPosition();
    if (position < 0)
        return;
    const int uid = GetAccountSideUid(kOperKinds[position].type, m_sourceTree->GetSelectedId(),
                                      m_destTree->GetSelectedId());
    const TAccount* account = uid > 0 ? FindAccount(uid) : nullptr;
    const TMoney* money = FindMoney(account ? account->MONEY : 0);
    // SetLabelText shows an ampersand as itself instead of taking it for a mnemonic; a currency
    // that is not found empties the label.
    m_money->SetLabelText(money ? money->CODE : wxString());
}

// Goes down the rows in screen order, so the topmost wrong field is the one reported. The kind
// comes before the two sides, whose trees depend on it.
bool CPanelEvent::Validate()
{
    if (m_name->GetValue().empty())
        return RefuseInput(m_name, _(L"Название события не может быть пустым"));
    if (GetKindPosition() < 0)
        return RefuseInput(m_kind, _(L"Выберите тип операции"));
    if (m_sourceTree->GetSelectedId() < 1)
        return RefuseInput(m_source, _(L"Выберите источник"));
    if (m_destTree->GetSelectedId() < 1)
        return RefuseInput(m_dest, _(L"Выберите назначение"));
    // The control's validator filters single characters, so text like "1-2" can still be typed;
    // here the text is checked as a whole.
    if (!CheckNumber(m_amount->GetValue()))
        return RefuseInput(m_amount, _(L"Введите правильную сумму"));
    return true;
}

void CPanelEvent::Store(TEvent* event) const
{
    const int position = GetKindPosition();
    event->NAME = m_name->GetValue();
    // Keeps -1 from being used as an index into kOperKinds; TYPE then stays as it was.
    if (position >= 0)
        event->TYPE = kOperKinds[position].type;
    event->SOURCE = m_sourceTree->GetSelectedId();
    event->DEST = m_destTree->GetSelectedId();
    event->SUMM = StrToMoney(m_amount->GetValue());
}
