/*
 * Runs the modal editor for one operation: New and Edit preset the controls, call the change
 * handlers by hand and enter ShowModal; Fill and NewLike wrap them. The kind choice's position
 * indexes kKinds, and that row decides what each side picker lists, which currencies apply and
 * whether a second amount is needed. So the kind has to be set before the trees are filled, and
 * the trees before a UID is selected. OK runs Validate and then Commit, which copies the controls
 * into a record; m_record and m_stored carry the outcome back to the waiting entry point.
 */
#include "dialogs/operdialog.h"

#include "core/clock.h"
#include "core/exchange.h"
#include "core/moneyutils.h"
#include "dbengine/database.h"
#include "dbengine/databasechange.h"
#include "dialogs/accountdialog.h"
#include "dialogs/billdialog.h"
#include "dialogs/eventdialog.h"
#include "dialogs/kindchoice.h"
#include "dialogs/operkinds.h"
#include "gui/accessiblenames.h"
#include "gui/bitmaps.h"
#include "gui/combotree.h"
#include "gui/datelimits.h"
#include "gui/inputrefusal.h"
#include "gui/pagetools.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
const TOperKind* const kKinds = kOperKinds;
const int kKindCount = KIND_POSITION_COUNT;
const int kLendPosition = KIND_POSITION_LEND;
const int kBorrowPosition = KIND_POSITION_BORROW;

// Articles a record added from the dialog must hold to be listed: income and expense.
const int kAddedBillMask = BILL_INCOME | BILL_EXPENSE;

// Static objects of one file are initialised in order of definition, so these ids have to stay
// above the event table that uses them.
const wxWindowID ID_KIND = wxWindow::NewControlId();
const wxWindowID ID_SOURCE = wxWindow::NewControlId();
const wxWindowID ID_DEST = wxWindow::NewControlId();
const wxWindowID ID_ADD_SOURCE = wxWindow::NewControlId();
const wxWindowID ID_ADD_DEST = wxWindow::NewControlId();
const wxWindowID ID_EXCHANGE = wxWindow::NewControlId();

// An amount of nothing but spaces counts as blank, so OnExchange turns to the other field instead
// of converting it.
bool IsBlank(const wxString& text)
{
    return text.Strip(wxString::both).empty();
}

// The fields the dialog writes, to put back when a write fails.
struct OperationFields
{
    // Copies the same seven fields that CopyControls sets. A field added there has to be added
    // here and in RestoreInto, or a failed save would leave it changed.
    explicit OperationFields(const TOperation& op)
        : type(op.TYPE), date(op.DATE), source(op.SOURCE), dest(op.DEST), srcSum(op.SRCSUM),
          dstSum(op.DSTSUM), comments(op.COMMENTS)
    {
    }
    // Puts the values back in memory only; nothing is written to the database here.
    void RestoreInto(TOperation& op) const
    {
        op.TYPE = type;
        op.DATE = date;
        op.SOURCE = source;
        op.DEST = dest;
        op.SRCSUM = srcSum;
        op.DSTSUM = dstSum;
        op.COMMENTS = comments;
    }
    int type;
    wxDateTime date;
    int source;
    int dest;
    int64_t srcSum;
    int64_t dstSum;
    wxString comments;
};

// A bitmap button named and tooltipped `caption`, or a plain button with `fallback` when the bitmap is
// missing.
wxButton* MakeBitmapButton(wxWindow* parent, wxWindowID id, const wxString& bitmap, const wxString& fallback,
                           const wxString& caption)
{
    const wxBitmap bmp = LoadBitmap(bitmap);
    wxButton* button =
        bmp.IsOk() ? new wxBitmapButton(parent, id, bmp)
                   : new wxButton(parent, id, fallback, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    NameIconButton(button, caption);
    return button;
}

// A caption of the grid's first column.
wxStaticText* AddCaption(wxWindow* parent, wxSizer* grid, const wxString& text)
{
    auto* caption = new wxStaticText(parent, wxID_ANY, text);
    grid->Add(caption, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    return caption;
}

// A read-only combo control with a tree popup that refuses groups.
wxComboCtrl* MakeTreeCombo(wxWindow* parent, wxWindowID id, const wxString& name, CComboTree*& tree)
{
    // `tree` is an output parameter: MakeComboTree has to set it before the next line uses it. The
    // last number is a quarter of the display height, 270 on a display 1080 pixels high.
    wxComboCtrl* combo =
        MakeComboTree(parent, id, wxSize(250, -1), name, wxGetDisplaySize().GetHeight() / 4, tree);
    tree->m_allowGroups = false;
    return combo;
}
} // namespace

// Shared by all COperDialog objects. The constructor hands it to wxDialog in place of the caller's
// position, which it ignores.
wxPoint COperDialog::s_position = wxDefaultPosition;

// Both pickers share one handler because it works out both sides afresh. OK and Cancel are handled
// here without Skip, so wxDialog's own handling of these buttons does not run.
wxBEGIN_EVENT_TABLE(COperDialog, wxDialog)
    EVT_CHOICE(ID_KIND, COperDialog::OnTypeChanged)
    EVT_COMBOBOX(ID_SOURCE, COperDialog::OnAccountChanged)
    EVT_COMBOBOX(ID_DEST, COperDialog::OnAccountChanged)
    EVT_BUTTON(ID_ADD_SOURCE, COperDialog::OnAddSource)
    EVT_BUTTON(ID_ADD_DEST, COperDialog::OnAddDestination)
    EVT_BUTTON(ID_EXCHANGE, COperDialog::OnExchange)
    EVT_BUTTON(wxID_OK, COperDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, COperDialog::OnCancel)
wxEND_EVENT_TABLE()

COperDialog::COperDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : wxDialog(parent, id, wxEmptyString, s_position, size, wxDEFAULT_DIALOG_STYLE)
{
    // The controls come first, so the dialog already has its fitted size when it is placed.
    BuildControls();
    m_place.Apply();
}

COperDialog::~COperDialog() = default;

// Builds the form row by row; the order of creation is also the Tab order, so a control moved on
// screen should be moved here too.
void COperDialog::BuildControls()
{
    m_grid = new wxFlexGridSizer(2, 4, 8);
    m_grid->AddGrowableCol(1);

    wxStaticText* caption = AddCaption(this, m_grid, wxGETTEXT_IN_CONTEXT("caption", L"Дата"));
    auto* dateRow = new wxBoxSizer(wxHORIZONTAL);
    m_date = new wxDatePickerCtrl(this, wxID_ANY, GetNow().GetDateOnly(), wxDefaultPosition, wxDefaultSize,
                                  wxDP_DROPDOWN, wxDefaultValidator, "date");
    LabelField(caption, m_date);
    // Validate later asks this watcher, through TakeDate, whether the typed text was a date.
    m_dateTyping.Watch(m_date);
    dateRow->Add(m_date, 0, wxALIGN_CENTER_VERTICAL);
    dateRow->AddSpacer(32);
    caption = new wxStaticText(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Операция"));
    dateRow->Add(caption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_kind = new CKindChoice(this, ID_KIND, "kind");
    LabelField(caption, m_kind);
    dateRow->Add(m_kind, 1, wxALIGN_CENTER_VERTICAL);
    m_grid->Add(dateRow, 0, wxEXPAND);

    caption = AddCaption(this, m_grid, wxGETTEXT_IN_CONTEXT("caption", L"Источник"));
    auto* sourceRow = new wxBoxSizer(wxHORIZONTAL);
    m_source = MakeTreeCombo(this, ID_SOURCE, "source", m_sourceTree);
    LabelField(caption, m_source);
    sourceRow->Add(m_source, 1, wxALIGN_CENTER_VERTICAL);
    wxButton* addSource = MakeBitmapButton(this, ID_ADD_SOURCE, "add_new", "+", _(L"Добавить источник"));
    addSource->SetName("addSource");
    sourceRow->Add(addSource, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    m_grid->Add(sourceRow, 0, wxEXPAND);

    caption = AddCaption(this, m_grid, wxGETTEXT_IN_CONTEXT("caption", L"Назначение"));
    auto* destRow = new wxBoxSizer(wxHORIZONTAL);
    m_dest = MakeTreeCombo(this, ID_DEST, "dest", m_destTree);
    LabelField(caption, m_dest);
    destRow->Add(m_dest, 1, wxALIGN_CENTER_VERTICAL);
    wxButton* addDest = MakeBitmapButton(this, ID_ADD_DEST, "add_new", "+", _(L"Добавить назначение"));
    addDest->SetName("addDest");
    destRow->Add(addDest, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    m_grid->Add(destRow, 0, wxEXPAND);

    caption = AddCaption(this, m_grid, wxGETTEXT_IN_CONTEXT("caption", L"Сумма"));
    auto* amountRow = new wxBoxSizer(wxHORIZONTAL);
    // Each text control keeps its own clone of a validator, so this local one can serve both
    // amount fields.
    const wxTextValidator numeric(wxFILTER_NUMERIC);
    m_amount = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1), wxTE_RIGHT,
                              numeric, "amount");
    LabelField(caption, m_amount);
    amountRow->Add(m_amount, 0, wxALIGN_CENTER_VERTICAL);
    m_sourceMoney =
        new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(40, -1), 0, "sourceMoney");
    amountRow->Add(m_sourceMoney, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    // The exchange button, the second amount and its currency sit in a sizer of their own so that
    // ShowItems can show or hide them together. The two stretch spacers keep the button centred
    // between the amounts.
    m_exchangeRow = new wxBoxSizer(wxHORIZONTAL);
    m_exchangeRow->AddStretchSpacer();
    m_exchange = MakeBitmapButton(this, ID_EXCHANGE, "button_exch", L"\u21c4", _(L"Курс обмена"));
    m_exchange->SetName("exchange");
    m_exchangeRow->Add(m_exchange, 0, wxALIGN_CENTER_VERTICAL);
    m_exchangeRow->AddStretchSpacer();
    m_amount2 = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1), wxTE_RIGHT,
                               numeric, "amount2");
    SetAccessibleName(m_amount2, _(L"Сумма назначения"));
    m_exchangeRow->Add(m_amount2, 0, wxALIGN_CENTER_VERTICAL);
    m_destMoney =
        new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(40, -1), 0, "destMoney");
    m_exchangeRow->Add(m_destMoney, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    amountRow->Add(m_exchangeRow, 1, wxEXPAND);
    m_grid->Add(amountRow, 0, wxEXPAND);

    caption = AddCaption(this, m_grid, _(L"Примечание"));
    m_note = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "note");
    LabelField(caption, m_note);
    m_note->SetMaxLength(OPERATION_COMMENTS_WIDTH);
    m_grid->Add(m_note, 0, wxEXPAND);

    // An empty cell for the caption column; without it the checkbox would land in the first column
    // and shift the grid.
    m_grid->Add(new wxStaticText(this, wxID_ANY, wxEmptyString));
    m_schedule = new wxCheckBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "schedule");
    m_grid->Add(m_schedule);
    // No kind is chosen yet, so the checkbox and the exchange row are hidden before
    // SetSizerAndFit, which leaves hidden items out of the size.
    m_schedule->Hide();
    m_exchangeRow->ShowItems(false);

    wxSizer* buttons = MakeOkCancelRow(this);

    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(m_grid, 1, wxEXPAND | wxALL, 8);
    body->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    body->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(body);
}

// Has to be asked before kKinds is indexed: wxChoice gives -1 when nothing is selected, and a
// separator such as position 3 also comes back as -1.
int COperDialog::GetKindPosition() const
{
    const int pos = m_kind->GetSelection();
    if (pos < 0 || pos >= kKindCount || !kKinds[pos].isKind)
        return -1;
    return pos;
}

// The tree's id is a UID of whatever the tree lists. Testing the flag first keeps an article's UID
// from being looked up among the accounts.
const TAccount* COperDialog::GetSourceAccount() const
{
    const int pos = GetKindPosition();
    if (pos < 0 || !kKinds[pos].sourceIsAccount)
        return nullptr;
    return FindAccount(m_sourceTree->GetSelectedId());
}

const TAccount* COperDialog::GetDestAccount() const
{
    const int pos = GetKindPosition();
    if (pos < 0 || !kKinds[pos].destIsAccount)
        return nullptr;
    return FindAccount(m_destTree->GetSelectedId());
}

// An article side, or a side with nothing chosen, looks up currency 0. Callers still test the
// result for null.
const TMoney* COperDialog::GetSourceMoney() const
{
    const TAccount* account = GetSourceAccount();
    return FindMoney(account ? account->MONEY : 0);
}

const TMoney* COperDialog::GetDestMoney() const
{
    const TAccount* account = GetDestAccount();
    return FindMoney(account ? account->MONEY : 0);
}

// A side without an account counts as currency 0. A transfer between accounts in currencies 0 and
// 3 needs the second amount, one between two accounts in 3 does not. An expense from an account in
// 3 does, since its article side counts as 0. While only one side of a transfer is chosen, the
// empty side is compared as 0 as well.
bool COperDialog::NeedsExchange() const
{
    const int pos = GetKindPosition();
    if (pos < 0)
        return false;
    const TAccount* source = GetSourceAccount();
    const TAccount* dest = GetDestAccount();
    const int sourceMoney = source ? source->MONEY : 0;
    const int destMoney = dest ? dest->MONEY : 0;
    if (kKinds[pos].sourceIsAccount && kKinds[pos].destIsAccount)
        return sourceMoney != destMoney;
    return sourceMoney != 0 || destMoney != 0;
}

// A type that no kind has leaves the selection as it is. The isKind test keeps type 0 from
// selecting a separator, whose row also holds 0.
void COperDialog::SetKindByType(int type)
{
    for (int pos = 0; pos < kKindCount; ++pos)
    {
        if (kKinds[pos].isKind && kKinds[pos].type == type)
        {
            m_kind->SetSelection(pos);
            return;
        }
    }
}

void COperDialog::FillSides()
{
    PopulateOperKindTrees(GetKindPosition(), m_sourceTree, m_destTree);
}

// Offers the checkbox only for a new lending or borrowing. Any other choice clears the tick, so it
// cannot come back set; switching directly between the two kinds changes the label and keeps the
// tick.
void COperDialog::UpdateScheduleBox()
{
    const int pos = m_kind->GetSelection();
    if (!m_editMode && pos == kLendPosition)
    {
        m_schedule->SetLabel(_(L"Запланировать возврат кредита"));
        m_schedule->Show();
    }
    else if (!m_editMode && pos == kBorrowPosition)
    {
        m_schedule->SetLabel(_(L"Запланировать погашение кредита"));
        m_schedule->Show();
    }
    else
    {
        m_schedule->SetValue(false);
        m_schedule->Hide();
    }
}

// Only changes visibility and labels; the caller has to run Relayout afterwards so that the dialog
// takes its new size.
void COperDialog::UpdateExchangeRow()
{
    m_exchangeRow->ShowItems(NeedsExchange());
    const TMoney* source = GetSourceMoney();
    const TMoney* dest = GetDestMoney();
    // SetLabelText shows the code literally, where SetLabel would treat an ampersand as a mnemonic
    // mark.
    m_sourceMoney->SetLabelText(source ? source->CODE : wxString());
    m_destMoney->SetLabelText(dest ? dest->CODE : wxString());
}

// Fit resizes the dialog to the items now visible, so it grows when the exchange row or the
// checkbox appears.
void COperDialog::Relayout()
{
    Layout();
    GetSizer()->Fit(this);
}

// Refills both sides and returns the currency display to its state before any account is chosen;
// UpdateExchangeRow brings it back. Amounts and note stay as typed. The event is not read, so New
// and Edit can pass an empty one.
void COperDialog::OnTypeChanged(wxCommandEvent&)
{
    FillSides();
    m_exchangeRow->ShowItems(false);
    m_sourceMoney->SetLabel(wxEmptyString);
    m_destMoney->SetLabel(wxEmptyString);
    UpdateScheduleBox();
    Relayout();
}

void COperDialog::OnAccountChanged(wxCommandEvent&)
{
    UpdateExchangeRow();
    Relayout();
}

// Converts the first amount into the second when the first is filled, otherwise the second into
// the first. With "100" and "5" entered, the 5 is replaced by the value converted from 100.
void COperDialog::OnExchange(wxCommandEvent&)
{
    const TMoney* source = GetSourceMoney();
    const TMoney* dest = GetDestMoney();
    // A currency that is not found counts with rate 1.
    const double sourceRate = source ? source->Rate : 1.0;
    const double destRate = dest ? dest->Rate : 1.0;
    int64_t result = 0;
    if (!IsBlank(m_amount->GetValue()))
    {
        if (!ExchangeAmount(StrToMoney(m_amount->GetValue()), sourceRate, destRate, result))
        {
            RefuseInput(m_amount, _(L"Неверный курс валюты"));
            return;
        }
        m_amount2->SetValue(FormatMoney(result, "#.##"));
    }
    else if (!IsBlank(m_amount2->GetValue()))
    {
        // The rates are swapped because this conversion runs from destination to source.
        if (!ExchangeAmount(StrToMoney(m_amount2->GetValue()), destRate, sourceRate, result))
        {
            RefuseInput(m_amount2, _(L"Неверный курс валюты"));
            return;
        }
        m_amount->SetValue(FormatMoney(result, "#.##"));
    }
    else
    {
        // Neither amount to convert from.
        RefuseInput(m_amount, _(L"Введите правильную сумму"));
    }
}

// Opens the account or article editor for one side, then relists that side and selects the new
// record. The kind has to be known first, because it decides which editor to open.
void COperDialog::AddRecord(bool sourceSide)
{
    const int pos = GetKindPosition();
    if (pos < 0)
    {
        RefuseInput(m_kind, _(L"Выберите тип операции"));
        return;
    }
    const bool isAccount = sourceSide ? kKinds[pos].sourceIsAccount : kKinds[pos].destIsAccount;
    CComboTree* tree = sourceSide ? m_sourceTree : m_destTree;
    int uid = 0;
    bool added = false;
    if (isAccount)
    {
        auto* editor = new CAccountDialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
        TAccount* record = nullptr;
        added = editor->Edit(&record, nullptr, false) && record;
        if (added)
            uid = record->UID;
        editor->Destroy();
    }
    else
    {
        auto* editor = new CBillDialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
        TBill* record = nullptr;
        added = editor->Edit(&record, nullptr, false) && record;
        if (added)
            uid = record->UID;
        editor->Destroy();
    }
    // A cancelled editor leaves the tree and its selection untouched.
    if (!added)
        return;
    if (isAccount)
        tree->Populate(COMBOTREE_ACCOUNTS, 0, false, false);
    else
        tree->Populate(COMBOTREE_BILLS, kAddedBillMask, false, false);
    // The new record is in the tree only after Populate, so the selection comes last, and the
    // currency display is refreshed explicitly after it.
    tree->SelectById(uid);
    UpdateExchangeRow();
    Relayout();
}

void COperDialog::OnAddSource(wxCommandEvent&)
{
    AddRecord(true);
}

void COperDialog::OnAddDestination(wxCommandEvent&)
{
    AddRecord(false);
}

// Checks the fields from top to bottom and stops at the first refusal. RefuseInput's result is
// returned as it is, so it has to be false for OnOK to keep the dialog open.
bool COperDialog::Validate()
{
    // The typed text is settled before GetValue is read, here and later in CopyControls.
    if (!m_dateTyping.TakeDate())
        return RefuseInput(m_date, CDateTyping::GetMessage());
    if (!IsStorableDay(m_date->GetValue()))
        return RefuseInput(m_date, GetStorableDaysMessage());
    if (GetKindPosition() < 0)
        return RefuseInput(m_kind, _(L"Выберите тип операции"));
    // Ids of 0 and below mean that nothing is chosen.
    if (m_sourceTree->GetSelectedId() <= 0)
        return RefuseInput(m_source, _(L"Выберите источник"));
    if (m_destTree->GetSelectedId() <= 0)
        return RefuseInput(m_dest, _(L"Выберите назначение"));
    if (!CheckNumber(m_amount->GetValue()))
        return RefuseInput(m_amount, _(L"Введите правильную сумму"));
    // Text left in the hidden second field must not block OK, so it is checked only while an
    // exchange is needed.
    if (NeedsExchange() && !CheckNumber(m_amount2->GetValue()))
        return RefuseInput(m_amount2, _(L"Введите правильную сумму"));
    return true;
}

bool COperDialog::CopyControls(TOperation* op)
{
    const int pos = GetKindPosition();
    if (!op || pos < 0)
        return false;
    op->TYPE = kKinds[pos].type;
    op->DATE = m_date->GetValue();
    op->SOURCE = m_sourceTree->GetSelectedId();
    op->DEST = m_destTree->GetSelectedId();
    op->SRCSUM = StrToMoney(m_amount->GetValue());
    // Without an exchange both sums are equal, whatever the hidden second field still holds.
    // SRCSUM therefore has to be set before this line.
    op->DSTSUM = NeedsExchange() ? StrToMoney(m_amount2->GetValue()) : op->SRCSUM;
    op->COMMENTS = m_note->GetValue();
    return true;
}

bool COperDialog::Store(TOperation* op)
{
    if (!op)
        return false;
    // Taken before CopyControls overwrites the fields, so that a failed UpdateOperation can be
    // undone in memory.
    const OperationFields before(*op);
    if (CopyControls(op) && UpdateOperation(op))
        return true;
    before.RestoreInto(*op);
    return false;
}

// Takes one of three routes: Fill copies into the caller's record in memory, Edit saves the
// existing record, and New creates one first.
bool COperDialog::Commit()
{
    if (m_editMode && m_fillOnly)
        return CopyControls(m_record);
    if (m_editMode)
        return Store(m_record);
    // The new record and its fields as one change: when it fails, the record leaves with it.
    CDatabaseChange change(TABLE_OPERATION);
    TOperation* op = NewOperation();
    if (!op || !Store(op) || !change.Commit())
        return false;
    // Set only after the change is committed, so m_record never points to a record that was
    // withdrawn. After a failure the next OK starts with a fresh one.
    m_record = op;
    return true;
}

// Returning without EndModal keeps the dialog open with the user's input. m_stored is set before
// EndModal because New and Edit require it as well as wxID_OK.
void COperDialog::OnOK(wxCommandEvent&)
{
    if (!Validate())
        return;
    if (!Commit())
    {
        // A failed save belongs to no single field, so the message is attached to the OK button.
        RefuseInput(FindWindow(wxID_OK), _(L"Не удалось сохранить операцию"));
        return;
    }
    m_stored = true;
    EndModal(wxID_OK);
}

// The operation is written only in Commit, so there is nothing to undo for it. Accounts and
// articles added through the add buttons are not taken back here.
void COperDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}

// The operation is already stored by now, so the outcome of the event editor is not looked at.
void COperDialog::ScheduleRepayment(const TOperation* op)
{
    auto* editor = new CEventDialog(this, -1, wxDefaultPosition, wxDefaultSize);
    editor->Edit(nullptr, op);
    editor->Destroy();
}

int COperDialog::New(const wxDateTime& date, int type, int source, int dest)
{
    m_editMode = false;
    m_record = nullptr;
    m_stored = false;
    SetTitle(_(L"Новая операция"));
    if (date.IsValid())
        m_date->SetValue(date);
    // Selecting in code sends no event, so OnTypeChanged is called by hand. It has to fill the
    // trees before SelectById can find anything in them.
    SetKindByType(type);
    wxCommandEvent none;
    OnTypeChanged(none);
    if (source != 0)
    {
        m_sourceTree->SelectById(source);
        OnAccountChanged(none);
    }
    if (dest != 0)
    {
        m_destTree->SelectById(dest);
        OnAccountChanged(none);
    }
    if (ShowModal() != wxID_OK || !m_stored || !m_record)
        return -1;
    // Read before the event editor runs, so the returned UID does not depend on what happens
    // there.
    const int uid = m_record->UID;
    // IsShown reports the checkbox's own flag, not whether it is on screen, so it still answers
    // correctly after the dialog has closed.
    if (m_schedule->IsShown() && m_schedule->GetValue())
        ScheduleRepayment(m_record);
    return uid;
}

// The flag holds only while Edit runs its modal loop, where Commit reads it; clearing it lets a
// later Edit save again.
bool COperDialog::Fill(TOperation* op)
{
    m_fillOnly = true;
    const bool filled = Edit(op);
    m_fillOnly = false;
    return filled;
}

bool COperDialog::Edit(TOperation* op)
{
    if (!op)
        return false;
    m_editMode = true;
    m_record = op;
    m_stored = false;
    SetTitle(_(L"Изменение операции"));
    if (op->DATE.IsValid())
        m_date->SetValue(op->DATE);
    SetKindByType(op->TYPE);
    wxCommandEvent none;
    OnTypeChanged(none);
    m_sourceTree->SelectById(op->SOURCE);
    // Both sides are selected before the single refresh, so the exchange row is decided from the
    // complete pair.
    m_destTree->SelectById(op->DEST);
    OnAccountChanged(none);
    m_amount->SetValue(FormatMoney(op->SRCSUM, "#.##"));
    // Filled even while the row is hidden, so the stored sum appears if another account makes an
    // exchange necessary.
    m_amount2->SetValue(FormatMoney(op->DSTSUM, "#.##"));
    m_note->SetValue(op->COMMENTS);
    return ShowModal() == wxID_OK && m_stored;
}

bool COperDialog::NewLike(const TOperation* op)
{
    if (!op)
        return false;
    // The invalid date makes New leave the date control at its initial value.
    return New(wxInvalidDateTime, op->TYPE, op->SOURCE, op->DEST) != -1;
}
