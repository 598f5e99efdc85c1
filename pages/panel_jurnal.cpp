/*
 * Fills and paints a virtual list of operations and turns menu, key and row-activation commands
 * into dialogs and database changes. RefreshList is the centre: it checks the filter members,
 * hands them to SetJournalFilter, copies the UID and type of the resulting operations into m_rows,
 * sums the totals and then announces the refill. Painting goes the other way: the list control
 * asks GetCellText and GetRowAttr, which start from m_rows and m_attrs. A command that stored
 * something ends in another RefreshList, so rows and records stay in step. LoadLayout overwrites
 * the filter members, so it belongs before the first refill.
 */
#include "pages/panel_jurnal.h"

#include "core/clock.h"
#include "core/days.h"
#include "core/exchange.h"
#include "core/moneyutils.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable_pageblock.h"
#include "dbengine/jurnalmath.h"
#include "dialogs/operdialog.h"
#include "gui/accessiblenames.h"
#include "gui/bitmaps.h"
#include "gui/columnwidths.h"
#include "gui/contextmenu.h"
#include "gui/listhelpers.h"
#include "gui/statustext.h"
#include "pages/jurnalcolumns.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>

wxDEFINE_EVENT(EVT_JURNAL_REFRESHED, wxCommandEvent);

namespace
{
// Drawn from wxWidgets' automatic id range when the program starts, so the bindings below cannot
// collide with ids written by hand.
const wxWindowID ID_LIST = wxWindow::NewControlId();
const wxWindowID ID_MENU_ADD = wxWindow::NewControlId();
const wxWindowID ID_MENU_EDIT = wxWindow::NewControlId();
const wxWindowID ID_MENU_DELETE = wxWindow::NewControlId();
const wxWindowID ID_MENU_REPEAT = wxWindow::NewControlId();

// These values index the first dimension of m_attrs and the option list in LoadColours; a change
// of order must be made there too.
enum
{
    KIND_INCOME = 0,
    KIND_EXPENSE = 1,
    KIND_TRANSFER = 2
};

// Only the sign counts: 1 gives KIND_INCOME, -1 gives KIND_EXPENSE and 0 gives KIND_TRANSFER.
int KindOf(int type)
{
    return type > 0 ? KIND_INCOME : type < 0 ? KIND_EXPENSE : KIND_TRANSFER;
}

// The width a column of the table shows and stores.
void LoadWidth(wxListCtrl* list, int col)
{
    // `widest` is optional in the column table; a column without it passes an empty text.
    const JurnalColumn& column = kJurnalColumns[col];
    LoadColumnWidth(list, col, column.option, column.widest ? column.widest() : wxString());
}

// Takes its arguments from the table exactly as LoadWidth does. Change the two together, or a
// width is stored under other terms than it is read back with.
void SaveWidth(wxListCtrl* list, int col)
{
    const JurnalColumn& column = kJurnalColumns[col];
    SaveColumnWidth(list, col, column.option, column.widest ? column.widest() : wxString());
}

// "parent \ name" of an account or article; the name alone when the parent is missing.
template <class Record> wxString PathOf(const Record* record, const Record* parent)
{
    if (!record)
        return wxString();
    if (!parent)
        return record->NAME;
    return parent->NAME + L" \\ " + record->NAME;
}

// The parent is looked up only once the account is found, because GROUP is read from it. An
// unknown UID gives an empty text.
wxString AccountPath(int uid)
{
    const TAccount* account = FindAccount(uid);
    return PathOf(account, account ? FindAccount(account->GROUP) : nullptr);
}

wxString BillPath(int uid)
{
    const TBill* bill = FindBill(uid);
    return PathOf(bill, bill ? FindBill(bill->GROUP) : nullptr);
}

// Checks one filter UID against the record it named when last checked. `name` is the record's
// current name, null when the record is gone.
bool CheckFilterRecord(int32_t& uid, const wxString* name, int32_t& checkedUid, wxString& checkedName)
{
    // 0 means no filter, so there is nothing to check and the remembered pair stays as it was.
    if (uid == 0)
        return false;
    // The name is the only sign that a UID now belongs to another record. With 7 remembered as
    // "Food", a 7 now called "Rent" is reset to 0, while a switch to 8 is accepted under whatever
    // name it has and becomes the new remembered pair.
    if (!name || (checkedUid == uid && checkedName != *name))
    {
        uid = 0;
        checkedUid = 0;
        checkedName.clear();
        return true;
    }
    checkedUid = uid;
    checkedName = *name;
    return false;
}

// The report list in virtual mode: its cells come from the panel.
class CJurnalListCtrl : public wxListCtrl
{
public:
    CJurnalListCtrl(CPanelJurnal* panel)
        : wxListCtrl(panel, ID_LIST, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxLC_VIRTUAL,
                     wxDefaultValidator, "ID_LISTCTRL"),
          m_panel(panel)
    {
    }

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        return m_panel->GetCellText(item, column);
    }
    // The pointer leads into the panel's m_attrs; the control does not take ownership of it.
    wxItemAttr* OnGetItemAttr(long item) const override { return m_panel->GetRowAttr(item); }

private:
    CPanelJurnal* m_panel;
};
} // namespace

CPanelJurnal::CPanelJurnal(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style)
    : wxPanel(parent, id, pos, size, style, "panel")
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new CJurnalListCtrl(this);
    // Columns go in by table order, so a column's index in the control is also its index in
    // kJurnalColumns and its TJurnalColumn value, which GetCellText relies on.
    for (int col = 0; col < JURNAL_COL_COUNT; ++col)
        m_list->InsertColumn(col, wxGetTranslation(kJurnalColumns[col].heading), kJurnalColumns[col].align,
                             -1);
    NameList(m_list, _(L"Журнал"));
    m_sizer->Add(m_list, 1, wxEXPAND | wxALL, 0);
    SetSizer(m_sizer);

    m_menu = new wxMenu;
    m_menu->Append(ID_MENU_ADD, _(L"Добавить"), _(L"Добавить новую оперцию"));
    m_menu->Append(ID_MENU_EDIT, _(L"Изменить"), _(L"Редактировать параметры операции"));
    m_menu->Append(ID_MENU_DELETE, _(L"Удалить"), _(L"Удалить выбранную оперцию"));
    m_menu->AppendSeparator();
    m_menu->Append(ID_MENU_REPEAT, _(L"Повторить"), _(L"Повторить выбранную операцию"));

    // The list's own events are bound on the list, the menu commands on the panel, which is also
    // the window given to ShowContextMenu.
    m_list->Bind(wxEVT_SIZE, &CPanelJurnal::OnListSize, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CPanelJurnal::OnActivated, this);
    m_list->Bind(wxEVT_CONTEXT_MENU, &CPanelJurnal::OnContextMenu, this);
    m_list->Bind(wxEVT_LIST_KEY_DOWN, &CPanelJurnal::OnListKeyDown, this);
    Bind(wxEVT_MENU, &CPanelJurnal::OnMenuAdd, this, ID_MENU_ADD);
    Bind(wxEVT_MENU, &CPanelJurnal::OnMenuEdit, this, ID_MENU_EDIT);
    Bind(wxEVT_MENU, &CPanelJurnal::OnMenuDelete, this, ID_MENU_DELETE);
    Bind(wxEVT_MENU, &CPanelJurnal::OnMenuRepeat, this, ID_MENU_REPEAT);
}

CPanelJurnal::~CPanelJurnal()
{
    // A popup menu is not a child window, so nothing else frees it; the list and the sizer go with
    // the panel.
    delete m_menu;
}

bool CPanelJurnal::LoadLayout()
{
    for (int col = 0; col < JURNAL_COL_COUNT; ++col)
        LoadWidth(m_list, col);
    // Forgets an earlier fit after the stored widths are in place, so that FitSourceColumn
    // compares the column with its default width and not with a stale fitted one.
    m_fittedSource = -1;
    FitSourceColumn();
    Date = GetNow().GetDateOnly();
    Period = COptions::GetInt(OPT_PAGE_JURNAL_FILTER_PERIOD);
    Account = COptions::GetInt(OPT_PAGE_JURNAL_FILTER_ACCOUNT);
    Bill = COptions::GetInt(OPT_PAGE_JURNAL_FILTER_BILL);
    Text.clear();
    return true;
}

bool CPanelJurnal::SaveLayout()
{
    for (int col = 0; col < JURNAL_COL_COUNT; ++col)
    {
        // A source width that still equals the fitted one came from the window's size, not from
        // the user, and is not stored. With no fit made, m_fittedSource is -1, which no real width
        // equals.
        if (col != JURNAL_COL_SOURCE || m_list->GetColumnWidth(col) != m_fittedSource)
            SaveWidth(m_list, col);
    }
    // The check needs the records. With the database closed the filter UIDs are stored unchecked.
    if (IsDatabaseOpen())
        ValidateFilter();
    COptions::SetInt(OPT_PAGE_JURNAL_FILTER_PERIOD, Period);
    COptions::SetInt(OPT_PAGE_JURNAL_FILTER_ACCOUNT, Account);
    COptions::SetInt(OPT_PAGE_JURNAL_FILTER_BILL, Bill);
    return true;
}

// Example: a default width of 200, other columns up to the amount taking 350 and a client width of
// 500 leave room for 150, so the column gets 150. At 700 the room is 350 and the default caps it
// at 200; at 380 the room is 30 and a heading 60 wide holds it at 60.
void CPanelJurnal::FitSourceColumn()
{
    const int option = kJurnalColumns[JURNAL_COL_SOURCE].option;
    const int width = m_list->GetColumnWidth(JURNAL_COL_SOURCE);
    const wxString heading = wxGetTranslation(kJurnalColumns[JURNAL_COL_SOURCE].heading);
    const int shown = ShownColumnWidth(m_list, heading, option);
    // The width counts as automatic only while it equals the last fit, or the default when there
    // was none, and the option still holds its default. Once the user drags the column elsewhere,
    // the first test fails and the width is left alone.
    if (width != (m_fittedSource >= 0 ? m_fittedSource : shown) || !COptions::HoldsDefault(option))
        return; // the user's width
    // Columns after the amount are not counted; they may run past the right edge.
    int others = 0;
    for (int col = 0; col <= JURNAL_COL_VALUE; ++col)
        others += col == JURNAL_COL_SOURCE ? 0 : m_list->GetColumnWidth(col);
    const int room = m_list->GetClientSize().x - others;
    // m_fittedSource stays -1 here, so a later size event tries again. After a first fit, a lack
    // of room narrows the column to its heading instead.
    if (room <= 0 && m_fittedSource < 0)
        return; // not laid out yet
    m_fittedSource = std::min(shown, std::max(room, HeadingWidth(m_list, heading)));
    if (m_fittedSource != width)
        m_list->SetColumnWidth(JURNAL_COL_SOURCE, m_fittedSource);
}

void CPanelJurnal::OnListSize(wxSizeEvent& event)
{
    FitSourceColumn();
    // Lets the list's own size handling run as well.
    event.Skip();
}

bool CPanelJurnal::ValidateFilter()
{
    const TAccount* account = Account != 0 ? FindAccount(Account) : nullptr;
    const TBill* bill = Bill != 0 ? FindBill(Bill) : nullptr;
    const wxString accountName = account ? account->NAME : wxString();
    const wxString billName = bill ? bill->NAME : wxString();
    // Both results are computed before they are combined; calling the checks inside the || would
    // skip the article whenever the account was reset.
    const bool accountReset =
        CheckFilterRecord(Account, account ? &accountName : nullptr, m_checkedAccount, m_checkedAccountName);
    const bool billReset =
        CheckFilterRecord(Bill, bill ? &billName : nullptr, m_checkedBill, m_checkedBillName);
    return accountReset || billReset;
}

void CPanelJurnal::ReleaseRows()
{
    // A paint request that still arrives for an old row is then out of range and gets an empty
    // text. The totals text is not cleared.
    m_rows.clear();
    m_list->SetItemCount(0);
    m_list->Refresh();
}

// Runs at each refill, so changed colour settings or a changed list background take effect with
// the next one.
void CPanelJurnal::LoadColours()
{
    // In the order of the KIND_ values, which index it.
    const int options[3] = {OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR,
                            OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR};
    const wxColour backgrounds[2] = {m_list->GetBackgroundColour(),
                                     GetAlternateRowColour(m_list->GetBackgroundColour())};
    const wxColour& shade = backgrounds[1];
    for (int kind = 0; kind < 3; ++kind)
    {
        // A setting that does not parse as a colour leaves this null; the attribute then has no
        // text colour and the list's own is used.
        wxColour text;
        if (!text.Set(COptions::GetString(options[kind])))
            text = wxNullColour;
        // Each kind is adjusted once per background, because a colour readable on the plain rows
        // may not be on the shaded ones.
        for (int shaded = 0; shaded < 2; ++shaded)
        {
            m_attrs[kind][shaded] = wxItemAttr();
            if (text.IsOk()) // the setting's colour, readable on this theme's rows
                m_attrs[kind][shaded].SetTextColour(ReadableRowColour(m_list, text, backgrounds[shaded]));
            if (shaded)
                m_attrs[kind][shaded].SetBackgroundColour(shade);
        }
    }
}

void CPanelJurnal::RefreshList()
{
    if (!Date.IsValid())
        Date = GetNow().GetDateOnly();
    LoadColours();
    // Must precede SetJournalFilter, or a reset account or article would still be filtered by its
    // old UID.
    ValidateFilter();
    SetJournalFilter(Date, Period, Account, Bill, Text);
    // The selection is remembered as a UID, read while m_rows still matches the rows in the
    // control; after the refill the same index may be another operation.
    const int selectedUid = GetRowUid(GetSelectedRow());

    const std::vector<TOperation*>& shown = GetShownOperations();
    dstable::ReserveForFill(m_rows, shown.size());
    TJurnalTotals totals;
    // Already in date order, equal moments by UID.
    for (const TOperation* op : shown)
    {
        // The type is copied so that GetRowAttr can colour a row without looking up its record.
        m_rows.push_back(Row{op->UID, op->TYPE});
        totals.Add(*op);
    }

    m_totals = wxString::Format(_(L"Операций: %i    Приход: %s    Расход: %s    Переводы: %s"), totals.count,
                                FormatMoney(TruncateHundredths(totals.income), ""),
                                FormatMoney(TruncateHundredths(totals.expense), ""),
                                FormatMoney(TruncateHundredths(totals.transfer), ""));
    ShowStatusText(this, m_totals);

    m_list->Freeze();
    // The control keeps selection by index, so it is cleared on all rows (-1) first; otherwise the
    // old index would stay selected on a different operation.
    m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->SetItemCount(static_cast<long>(m_rows.size()));
    // If the operation no longer passes the filter or was deleted, the search finds nothing and
    // the list is left without a selection.
    if (selectedUid >= 0)
    {
        for (long row = 0; row < GetRowCount(); ++row)
        {
            if (m_rows[row].uid == selectedUid)
            {
                m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                m_list->EnsureVisible(row);
                break;
            }
        }
    }
    // Needed even when the count is unchanged: a virtual control cannot tell that the texts behind
    // its rows are different.
    m_list->Refresh();
    m_list->Thaw();

    // Comes last, when rows, totals and selection are ready to be read. ProcessEvent is
    // synchronous, so the handlers have finished before RefreshList returns.
    wxCommandEvent refreshed(EVT_JURNAL_REFRESHED, GetId());
    refreshed.SetEventObject(this);
    GetEventHandler()->ProcessEvent(refreshed);
}

int CPanelJurnal::GetRowUid(long row) const
{
    if (row < 0 || row >= GetRowCount())
        return -1;
    return m_rows[row].uid;
}

wxString CPanelJurnal::GetCellText(long row, long column) const
{
    // The list can be repainted while rows remain but the database is closed, so this is tested
    // before any record is looked up.
    if (row < 0 || row >= GetRowCount() || !IsDatabaseOpen())
        return wxString();
    // Row 0 shows 1. This needs no record, so it is answered before the lookup.
    if (column == JURNAL_COL_NUMBER)
        return wxString::Format("%i", static_cast<int>(row + 1));
    const TOperation* op = FindOperation(m_rows[row].uid);
    if (!op || column < 0 || column >= JURNAL_COL_COUNT)
        return wxString();
    switch (static_cast<TJurnalColumn>(column))
    {
        case JURNAL_COL_DATE:
            return FormatDay(op->DATE);
        case JURNAL_COL_SOURCE:
            // The sign of TYPE tells what the two UIDs name: above 0 the source is an article and
            // the destination an account, below 0 it is the reverse, and at 0 both are accounts.
            return op->TYPE > 0 ? BillPath(op->SOURCE) : AccountPath(op->SOURCE);
        case JURNAL_COL_VALUE:
            return FormatAccountAmount(AccountSideUid(*op), AccountSideSum(*op));
        case JURNAL_COL_DEST:
            return op->TYPE < 0 ? BillPath(op->DEST) : AccountPath(op->DEST);
        case JURNAL_COL_REMARK:
            return op->COMMENTS;
        case JURNAL_COL_NUMBER:
        case JURNAL_COL_COUNT:
            break;
    }
    return wxString();
}

wxItemAttr* CPanelJurnal::GetRowAttr(long row) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    // Row 0 is plain, row 1 shaded, and so on. The pointer is non-const although the method is
    // const, which is why m_attrs is mutable.
    return &m_attrs[KindOf(m_rows[row].type)][row % 2];
}

long CPanelJurnal::GetSelectedRow() const
{
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// With no selection the row is -1, GetRowUid passes on -1 and the result is null, so callers need
// one test for both no selection and a vanished record.
TOperation* CPanelJurnal::GetSelectedOperation() const
{
    const int uid = GetRowUid(GetSelectedRow());
    return uid < 0 ? nullptr : FindOperation(uid);
}

bool CPanelJurnal::AddOperation()
{
    auto* dialog = new COperDialog(this, -1, wxDefaultPosition, wxDefaultSize);
    // The result is taken before Destroy, after which the dialog must not be used. -1 means that
    // nothing was stored.
    const int uid = dialog->New(Date, OPER_EXPENSE, 0, 0);
    dialog->Destroy();
    RefreshList();
    return uid != -1;
}

bool CPanelJurnal::EditSelected()
{
    TOperation* op = GetSelectedOperation();
    if (!op)
    {
        ShowSelectRowFirst(this);
        return false;
    }
    auto* dialog = new COperDialog(this, -1, wxDefaultPosition, wxDefaultSize);
    const bool saved = dialog->Edit(op);
    dialog->Destroy();
    // A cancelled dialog causes no refill, so the side panel is not updated either.
    if (saved)
        RefreshList();
    return saved;
}

// The operation is passed as const and serves as a pattern. RefreshList restores the selection by
// UID, so the original stays selected, not the new one.
bool CPanelJurnal::RepeatSelected()
{
    const TOperation* op = GetSelectedOperation();
    if (!op)
    {
        ShowSelectRowFirst(this);
        return false;
    }
    auto* dialog = new COperDialog(this, -1, wxDefaultPosition, wxDefaultSize);
    const bool saved = dialog->NewLike(op);
    dialog->Destroy();
    if (saved)
        RefreshList();
    return saved;
}

bool CPanelJurnal::DeleteSelected()
{
    if (!GetSelectedOperation())
    {
        ShowSelectRowFirst(this);
        return false;
    }
    wxMessageDialog question(this, _(L"Вы действительно хотите удалить операцию"), _(L"Удаление операции"),
                             wxYES | wxNO | wxNO_DEFAULT | wxICON_QUESTION);
    // No is the default button, and any answer but Yes, closing the window included, leaves the
    // operation in place.
    if (question.ShowModal() != wxID_YES)
        return false;
    // Fetched again: nothing may have changed during the question, but the pointer is not kept over it.
    TOperation* op = GetSelectedOperation();
    if (!op)
        return false;
    if (!DeleteOperation(op))
    {
        wxMessageBox(_(L"Не удалось удалить операцию"), _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE, this);
        return false;
    }
    // The deleted UID is found in no row, so the list comes back with nothing selected.
    RefreshList();
    return true;
}

void CPanelJurnal::OnActivated(wxListEvent&)
{
    EditSelected();
}

void CPanelJurnal::OnContextMenu(wxContextMenuEvent& event)
{
    // When the menu is opened from the keyboard, wxWidgets reports wxDefaultPosition here instead
    // of a point.
    ShowContextMenu(this, m_menu, m_list, event.GetPosition());
}

// Both keys run the same commands as the menu, so Delete without a selection shows the same
// message and with one asks first. The event is skipped in every case, so the list still handles
// the key itself.
void CPanelJurnal::OnListKeyDown(wxListEvent& event)
{
    if (event.GetKeyCode() == WXK_INSERT)
        AddOperation();
    else if (event.GetKeyCode() == WXK_DELETE)
        DeleteSelected();
    event.Skip();
}

// The menu handlers drop the results, since the commands show their own messages and do their own
// refills.
void CPanelJurnal::OnMenuAdd(wxCommandEvent&)
{
    AddOperation();
}

void CPanelJurnal::OnMenuEdit(wxCommandEvent&)
{
    EditSelected();
}

void CPanelJurnal::OnMenuDelete(wxCommandEvent&)
{
    DeleteSelected();
}

void CPanelJurnal::OnMenuRepeat(wxCommandEvent&)
{
    RepeatSelected();
}
