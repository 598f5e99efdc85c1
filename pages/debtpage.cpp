/*
 * Keeps two linked lists in step with the journal's records. RefreshData recomputes the debt
 * totals, rebuilds the clients and refills the operations through FillOperations, which a click on
 * a client also calls. Rows store UIDs as item data, and the sorting, the restored selection and
 * the edit and delete handlers rely on them. Adding, editing and deleting end in RefreshData when
 * something changed, so no handler patches a row itself. The kKinds table ties the four debt types
 * to their menu items, names and client side, for the menus, the list and OnAdd alike.
 */
#include "pages/debtpage.h"

#include "core/clock.h"
#include "core/days.h"
#include "core/htmltext.h"
#include "core/moneyutils.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "dbengine/jurnalmath.h"
#include "dialogs/operdialog.h"
#include "gui/accessiblenames.h"
#include "gui/bitmaps.h"
#include "gui/contextmenu.h"
#include "gui/htmlprinting.h"
#include "gui/listhelpers.h"
#include "gui/pagetools.h"
#include "gui/sortcallbacks.h"
#include "gui/statustext.h"
#include "pages/listpage.h"

#include <wx/html/htmprint.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
const wxWindowID ID_DEBT_CLIENTS = wxWindow::NewControlId();
const wxWindowID ID_DEBT_OPERATIONS = wxWindow::NewControlId();
const wxWindowID ID_DEBT_MENU_LEND = wxWindow::NewControlId();
const wxWindowID ID_DEBT_MENU_LEND_RETURN = wxWindow::NewControlId();
const wxWindowID ID_DEBT_MENU_BORROW = wxWindow::NewControlId();
const wxWindowID ID_DEBT_MENU_BORROW_REPAY = wxWindow::NewControlId();
const wxWindowID ID_DEBT_MENU_EDIT = wxWindow::NewControlId();
const wxWindowID ID_DEBT_MENU_DELETE = wxWindow::NewControlId();

// Declared ahead because the column tables below name them, while WidestKind in turn needs kKinds,
// which comes after the tables.
wxString WidestAmount(const wxWindow*);
wxString WidestDate(const wxWindow*);
wxString WidestKind(const wxWindow* list);

// The order is the column index: RefreshData inserts the name as column 0 and writes the two
// totals by the numbers 1 and 2.
const ListColumn kClientColumns[] = {
    {wxTRANSLATE(L"Клиент"), wxLIST_FORMAT_LEFT, OPT_PAGE_DEBT_COLUMN_CLIENT, ListColumn::kStoredWidth,
     nullptr},
    {wxTRANSLATE(L"Нам должны"), wxLIST_FORMAT_RIGHT, OPT_PAGE_DEBT_COLUMN_DEBET, ListColumn::kStoredWidth,
     WidestAmount},
    {wxTRANSLATE(L"Мы должны"), wxLIST_FORMAT_RIGHT, OPT_PAGE_DEBT_COLUMN_CREDIT, ListColumn::kStoredWidth,
     WidestAmount},
};
// The order is the column index used by FillOperations. StatementHtml repeats it in its own
// headings and alignments, so a column added or moved here must be changed there too.
const ListColumn kOperationColumns[] = {
    {wxTRANSLATE(L"№ п/п"), wxLIST_FORMAT_RIGHT, OPT_PAGE_DEBT_COLUMN_NUM, ListColumn::kStoredWidth, nullptr},
    {wxTRANSLATE(L"Дата"), wxLIST_FORMAT_RIGHT, OPT_PAGE_DEBT_COLUMN_DATE, ListColumn::kStoredWidth,
     WidestDate},
    {wxTRANSLATE(L"Операция"), wxLIST_FORMAT_LEFT, OPT_PAGE_DEBT_COLUMN_OPER, ListColumn::kStoredWidth,
     WidestKind},
    {wxTRANSLATE(L"Сумма"), wxLIST_FORMAT_RIGHT, OPT_PAGE_DEBT_COLUMN_VALUE, ListColumn::kStoredWidth,
     WidestAmount},
    {wxTRANSLATE(L"Примечания"), wxLIST_FORMAT_LEFT, OPT_PAGE_DEBT_COLUMN_REMARK, ListColumn::kStoredWidth,
     nullptr},
};

// The debt kinds: their menu item, name, and whether the client is the destination.
struct Kind
{
    int type;
    // A pointer, because the ids get their values at run time; the address is valid whatever the
    // order of initialisation.
    const wxWindowID* menuId;
    // Untranslated text; each user passes it through wxGetTranslation when it is shown.
    const wchar_t* name;
    // Decides which argument of the dialog's New gets the client in OnAdd: the fourth when true,
    // the third when false.
    bool clientIsDest;
};
// The order is the menu order. MakeAddMenu puts its separator before OPER_BORROW, so the two
// lending kinds must stay together ahead of it.
const Kind kKinds[] = {
    {OPER_LEND, &ID_DEBT_MENU_LEND, wxTRANSLATE(L"Выдача кредита"), true},
    {OPER_LEND_RETURN, &ID_DEBT_MENU_LEND_RETURN, wxTRANSLATE(L"Возврат кредита"), false},
    {OPER_BORROW, &ID_DEBT_MENU_BORROW, wxTRANSLATE(L"Получение кредита"), false},
    {OPER_BORROW_REPAY, &ID_DEBT_MENU_BORROW_REPAY, wxTRANSLATE(L"Погашение кредита"), true},
};

// Returns nullptr for a type outside the table; FillOperations uses that to leave out operations
// that are not debts.
const Kind* KindOfType(int type)
{
    for (const Kind& kind : kKinds)
    {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// Returns nullptr for an id that is no kind's menu item. OnAdd relies on this to tell the tool row
// button, wxID_NEW, from a menu choice.
const Kind* KindOfMenu(wxWindowID id)
{
    for (const Kind& kind : kKinds)
    {
        if (*kind.menuId == id)
            return &kind;
    }
    return nullptr;
}

// The widest texts the cells hold: a large amount, a date, the longest kind name.
wxString WidestAmount(const wxWindow*)
{
    return WidestMoneyText();
}

wxString WidestDate(const wxWindow*)
{
    return "00.00.0000";
}

// Measures the translated names in the list's own font, so the answer follows the current
// language. On equal widths the earlier kind stays.
wxString WidestKind(const wxWindow* list)
{
    wxString widest;
    for (const Kind& kind : kKinds)
    {
        const wxString name = wxGetTranslation(kind.name);
        if (list->GetTextExtent(name).x > list->GetTextExtent(widest).x)
            widest = name;
    }
    return widest;
}

// Text that is not a colour gives wxNullColour, which FillOperations tests with IsOk and then
// leaves the row in the list's default colour.
wxColour OptionColour(int option)
{
    wxColour colour;
    if (!colour.Set(COptions::GetString(option)))
        return wxNullColour;
    return colour;
}

// Builds a new menu on each call, and the caller takes ownership; BuildMenus calls it twice for
// that reason.
wxMenu* MakeAddMenu()
{
    auto* menu = new wxMenu;
    for (const Kind& kind : kKinds)
    {
        if (kind.type == OPER_BORROW)
            menu->AppendSeparator();
        menu->Append(*kind.menuId, wxGetTranslation(kind.name), _(L"Добавить новую операцию"));
    }
    return menu;
}

// An amount of the base currency as a printout shows it: its pattern is the user's own text.
wxString PrintedAmount(int64_t amount)
{
    return EscapeHtml(FormatMoney(amount, wxString()));
}

// Takes the cell's text as the list shows it and escapes it, since names and remarks may contain
// characters that HTML treats as markup.
wxString EscapedCell(wxListCtrl* list, long row, int column)
{
    return EscapeHtml(GetListItemText(list, static_cast<int>(row), column));
}

} // namespace

CPageDebt::CPageDebt(wxWindow* parent, wxWindowID id) : CPage(parent, id)
{
    // The handlers are bound on the page by id, before the controls exist: command events travel
    // up from the child windows. OnAdd, OnEdit and OnDelete each serve both a button and menu
    // items.
    Bind(wxEVT_LIST_ITEM_SELECTED, &CPageDebt::OnClientSelected, this, ID_DEBT_CLIENTS);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CPageDebt::OnOperationActivated, this, ID_DEBT_OPERATIONS);
    Bind(wxEVT_LIST_KEY_DOWN, &CPageDebt::OnListKeyDown, this, ID_DEBT_OPERATIONS);
    Bind(wxEVT_BUTTON, &CPageDebt::OnAdd, this, wxID_NEW);
    Bind(wxEVT_BUTTON, &CPageDebt::OnEdit, this, wxID_EDIT);
    Bind(wxEVT_BUTTON, &CPageDebt::OnDelete, this, wxID_DELETE);
    Bind(wxEVT_BUTTON, &CPageDebt::OnPrint, this, wxID_PRINT);
    Bind(wxEVT_MENU, &CPageDebt::OnAdd, this, ID_DEBT_MENU_LEND);
    Bind(wxEVT_MENU, &CPageDebt::OnAdd, this, ID_DEBT_MENU_LEND_RETURN);
    Bind(wxEVT_MENU, &CPageDebt::OnAdd, this, ID_DEBT_MENU_BORROW);
    Bind(wxEVT_MENU, &CPageDebt::OnAdd, this, ID_DEBT_MENU_BORROW_REPAY);
    Bind(wxEVT_MENU, &CPageDebt::OnEdit, this, ID_DEBT_MENU_EDIT);
    Bind(wxEVT_MENU, &CPageDebt::OnDelete, this, ID_DEBT_MENU_DELETE);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(MakeListToolRow(this, true), 0, wxEXPAND | wxALL, 4);
    BuildLists();
    sizer->Add(m_splitter, 1, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
    Layout();
    BuildMenus();
}

// The popups are attached to no window or menu bar, so nothing else deletes them; m_menu takes its
// submenu with it. The destructor is defined here because the header only forward-declares the
// type that m_printing holds.
CPageDebt::~CPageDebt()
{
    delete m_menu;
    delete m_addMenu;
}

void CPageDebt::BuildLists()
{
    m_splitter = MakePaneSplitter(this);
    const long style = wxLC_REPORT | wxLC_SINGLE_SEL;
    m_clients = new wxListCtrl(m_splitter, ID_DEBT_CLIENTS, wxDefaultPosition, wxDefaultSize, style,
                               wxDefaultValidator, "listCtrl");
    AppendListColumns(m_clients, ColumnsOf(kClientColumns));
    m_operations = new wxListCtrl(m_splitter, ID_DEBT_OPERATIONS, wxDefaultPosition, wxDefaultSize, style,
                                  wxDefaultValidator, "listCtrl");
    AppendListColumns(m_operations, ColumnsOf(kOperationColumns));
    NameList(m_clients, _(L"Долги"));
    NameList(m_operations, _(L"Операции с клиентом"));
    // Position 0 splits the window in the middle; LoadLayout then sets the stored width.
    m_splitter->SplitVertically(m_clients, m_operations, 0);
    m_clients->Bind(wxEVT_CONTEXT_MENU, &CPageDebt::OnContextMenu, this);
    m_operations->Bind(wxEVT_CONTEXT_MENU, &CPageDebt::OnContextMenu, this);
}

void CPageDebt::BuildMenus()
{
    // The clients popup and the submenu are two menus: a menu attached as a submenu cannot be
    // popped up on its own, and each menu has one owner.
    m_addMenu = MakeAddMenu();
    m_menu = new wxMenu;
    m_menu->AppendSubMenu(MakeAddMenu(), _(L"Добавить"), wxString());
    m_menu->Append(ID_DEBT_MENU_EDIT, _(L"Изменить"), _(L"Изменить параметры операции"));
    m_menu->Append(ID_DEBT_MENU_DELETE, _(L"Удалить"), _(L"Удалить выбранную оперцию"));
}

void CPageDebt::RefreshData()
{
    // Remembered by UID, because the rows are deleted below and may come back in another order or
    // not at all.
    const int selected = SelectedClient();
    // Must run before the loop, which reads DebetTotal and CreditTotal from the articles.
    RecalcDebtTotals();
    m_clients->Freeze();
    m_clients->DeleteAllItems();
    int64_t debet = 0;
    int64_t credit = 0;
    for (int i = 0; i < GetBillCount(); ++i)
    {
        const TBill* bill = GetBill(i);
        if (!bill || !IsDebtClient(*bill))
            continue;
        const long row = m_clients->InsertItem(m_clients->GetItemCount(), bill->NAME);
        m_clients->SetItem(row, 1, FormatMoney(bill->DebetTotal, wxString()));
        m_clients->SetItem(row, 2, FormatMoney(bill->CreditTotal, wxString()));
        // Has to be set before SortItems, which hands the comparison function the item data and
        // not the row numbers.
        m_clients->SetItemData(row, bill->UID);
        debet += bill->DebetTotal;
        credit += bill->CreditTotal;
    }
    if (m_clients->GetItemCount() > 0)
    {
        m_clients->SortItems(CompareBillNames, 0);
        const wxColour shade = GetAlternateRowColour(m_clients->GetBackgroundColour());
        // Shading goes by row position, so it follows the sort. Here rows 0, 2, 4 are shaded,
        // while the operations list shades 1, 3, 5.
        for (int row = 0; row < m_clients->GetItemCount(); row += 2)
            m_clients->SetItemBackgroundColour(row, shade);
        // 0 means nothing was selected, so no search is made. A client whose debt has been settled
        // is no longer listed and gives -1.
        const long row = selected ? m_clients->FindItem(-1, static_cast<wxUIntPtr>(selected)) : -1;
        if (row >= 0)
        {
            // Selecting by code sends no event under every port: fill the list directly.
            m_clients->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            FillOperations();
        }
    }
    // With no client selected FillOperations returns without touching its list, so the previous
    // client's operations would stay on screen.
    if (SelectedClient() == 0)
        m_operations->DeleteAllItems();
    m_clients->Thaw();
    // LoadLayout sets the minimum to the stored width; lowering it here lets the user drag the
    // sash to a narrower pane.
    m_splitter->SetMinimumPaneSize(kMinPaneSize);
    FitClientsWidth();
    ShowStatusText(this, wxString::Format(_(L"Всего клиентов: %i    нам должны: %s    мы должны: %s "),
                                          m_clients->GetItemCount(), FormatMoney(debet, wxString()),
                                          FormatMoney(credit, wxString())));
}

// Drops the rows but keeps the columns and widths. The selection goes too, so the next RefreshData
// starts with no client chosen.
void CPageDebt::ReleaseData()
{
    m_clients->DeleteAllItems();
    m_operations->DeleteAllItems();
}

bool CPageDebt::LoadLayout()
{
    LoadListColumns(m_clients, ColumnsOf(kClientColumns));
    LoadListColumns(m_operations, ColumnsOf(kOperationColumns));
    m_paneWidth = COptions::GetInt(OPT_PAGE_DEBT_PANEL_WIDTH);
    // Set before the sash so that the minimum in force cannot push the stored position aside.
    m_splitter->SetMinimumPaneSize(m_paneWidth);
    m_splitter->SetSashPosition(m_paneWidth, true);
    // Forgets an earlier fit; otherwise a sash standing at that position would be taken for an
    // automatic width.
    m_fittedWidth = -1;
    FitClientsWidth();
    return true;
}

bool CPageDebt::SaveLayout()
{
    SaveListColumns(m_clients, ColumnsOf(kClientColumns));
    SaveListColumns(m_operations, ColumnsOf(kOperationColumns));
    // Saves the width loaded or dragged, not one chosen by FitClientsWidth, so that automatic
    // fitting stays in force next time.
    COptions::SetInt(OPT_PAGE_DEBT_PANEL_WIDTH, PaneWidthToKeep());
    return true;
}

// Only ever widens the pane. It can run after every refresh, because PaneWidthToKeep goes on
// reporting the loaded width until the user moves the sash.
void CPageDebt::FitClientsWidth()
{
    // The default is compared as text, so the width is formatted first. A width the user chose
    // differs from it and ends the fitting.
    if (wxString::Format("%d", PaneWidthToKeep()) != COptions::GetDefault(OPT_PAGE_DEBT_PANEL_WIDTH))
        return;
    // Everything beside the columns: the list's frame, the splitter's borders and room for a
    // vertical scroll bar. With a frame of 4, borders of 0, a bar of 17 and columns of 150, 100
    // and 100, needed becomes 371.
    int needed = m_clients->GetSize().x - m_clients->GetClientSize().x + 2 * m_splitter->GetBorderSize() +
                 wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_clients);
    for (int i = 0; i < m_clients->GetColumnCount(); ++i)
        needed += m_clients->GetColumnWidth(i);
    const int widest = m_splitter->GetClientSize().x - m_splitter->GetSashSize() - kMinPaneSize;
    const int width = std::min(needed, widest);
    if (width <= m_splitter->GetSashPosition())
        return;
    m_splitter->SetSashPosition(width, true);
    // Read back instead of storing width, because the splitter may adjust the position and
    // PaneWidthToKeep compares for equality.
    m_fittedWidth = m_splitter->GetSashPosition();
}

// Tells an automatic position from a chosen one. With 200 loaded and a fit to 371, a sash at 371
// gives 200; dragged to 300 it gives 300.
int CPageDebt::PaneWidthToKeep() const
{
    const int sash = m_splitter->GetSashPosition();
    return sash == m_fittedWidth ? m_paneWidth : sash;
}

int CPageDebt::SelectedClient() const
{
    const long row = m_clients->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? 0 : static_cast<int>(m_clients->GetItemData(row));
}

// Signals no selection with -1 where SelectedClient uses 0, so callers test uid < 0 here and
// client == 0 there.
int CPageDebt::SelectedOperation() const
{
    const long row = m_operations->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? -1 : static_cast<int>(m_operations->GetItemData(row));
}

// Scans the whole journal and keeps the debt kinds that belong to the selected client. Colours
// from the settings are applied first and adjusted for readability once the rows are sorted and
// shaded.
void CPageDebt::FillOperations()
{
    const wxColour income = OptionColour(OPT_PAGE_JURNAL_PROFIT_FONT_COLOR);
    const wxColour expense = OptionColour(OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR);
    const int client = SelectedClient();
    if (client == 0)
        return;
    m_operations->Freeze();
    m_operations->DeleteAllItems();
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation* op = GetOperation(i);
        const Kind* kind = op ? KindOfType(op->TYPE) : nullptr;
        if (!kind || !IsClientOperation(*op, client))
            continue;
        // Column 0 starts empty: the running number is known only after the sort.
        const long row = m_operations->InsertItem(m_operations->GetItemCount(), wxString());
        m_operations->SetItemData(row, op->UID);
        m_operations->SetItem(row, 1, FormatDay(op->DATE));
        m_operations->SetItem(row, 2, wxGetTranslation(kind->name));
        // Both arguments come from the account side of the operation, so the sum and the account
        // it is formatted for belong together.
        m_operations->SetItem(row, 3, FormatAccountAmount(AccountSideUid(*op), AccountSideSum(*op)));
        m_operations->SetItem(row, 4, op->COMMENTS);
        // The sign of TYPE picks the colour: positive is income, anything else expense.
        const wxColour& colour = op->TYPE > 0 ? income : expense;
        if (colour.IsOk())
            m_operations->SetItemTextColour(row, colour);
    }
    m_operations->SortItems(CompareOperationDates, 0);
    const wxColour shade = GetAlternateRowColour(m_operations->GetBackgroundColour());
    for (int row = 0; row < m_operations->GetItemCount(); ++row)
    {
        // Numbered from 1 in date order, so row 0 shows "1". Numbering before the sort would
        // scatter the numbers.
        m_operations->SetItem(row, 0, wxString::Format("%i", row + 1));
        if (row % 2 == 1)
            m_operations->SetItemBackgroundColour(row, shade);
        // Read after the shading, since the readable colour depends on the row's final background.
        // Rows with no valid colour are left alone.
        const wxColour text = m_operations->GetItemTextColour(row);
        if (text.IsOk()) // the setting's colour, readable on this theme's row
            m_operations->SetItemTextColour(
                row, ReadableRowColour(m_operations, text, m_operations->GetItemBackgroundColour(row)));
    }
    m_operations->Thaw();
}

void CPageDebt::OnClientSelected(wxListEvent&)
{
    FillOperations();
}

void CPageDebt::OnOperationActivated(wxListEvent& event)
{
    OnEdit(event);
}

void CPageDebt::OnListKeyDown(wxListEvent& event)
{
    if (event.GetKeyCode() == WXK_DELETE)
        OnDelete(event);
    // Lets the list go on with its own handling of the key, for Delete as well.
    event.Skip();
}

// Stops only when clients are listed and none is chosen. With an empty list the operation starts
// with client 0, so the first debt can be entered.
void CPageDebt::OnAdd(wxCommandEvent& event)
{
    const int client = SelectedClient();
    if (client == 0 && m_clients->GetItemCount() > 0)
    {
        // Clients are listed: the operation is for the chosen one.
        ShowStatusText(this, _(L"Выберите клиента в списке"));
        return;
    }
    // A kind from the menu is taken as chosen, with or without a client; the button adds a return
    // from the chosen client, or a lending when there is no client yet.
    const Kind* kind = KindOfMenu(event.GetId());
    const int type = kind ? kind->type : (client ? OPER_LEND_RETURN : OPER_LEND);
    // The lookup cannot give nullptr: type comes from kKinds itself or is one of two lending
    // constants present there.
    const bool clientIsDest = KindOfType(type)->clientIsDest;
    auto* dialog = new COperDialog(this);
    // The client goes to one side and the other gets 0. For client 57, a lending passes 0 and 57,
    // and its return passes 57 and 0.
    const int uid =
        dialog->New(GetNow().GetDateOnly(), type, clientIsDest ? 0 : client, clientIsDest ? client : 0);
    dialog->Destroy();
    // -1 means no operation was added; any other result rebuilds both lists, since the totals and
    // even the set of clients may change.
    if (uid != -1)
        RefreshData();
}

void CPageDebt::OnEdit(wxCommandEvent&)
{
    const int uid = SelectedOperation();
    // No selection and a record that no longer exists are treated alike: both end in the request
    // to select a row.
    TOperation* op = uid < 0 ? nullptr : FindOperation(uid);
    if (!op)
    {
        ShowSelectRowFirst(this);
        return;
    }
    auto* dialog = new COperDialog(this);
    const bool changed = dialog->Edit(op);
    dialog->Destroy();
    if (changed)
        RefreshData();
}

void CPageDebt::OnDelete(wxCommandEvent&)
{
    const int uid = SelectedOperation();
    if (uid < 0)
    {
        ShowSelectRowFirst(this);
        return;
    }
    wxMessageDialog ask(this, _(L"Вы действительно хотите удалить операцию"), _(L"Удаление операции"),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    // Looked up only after the question is answered, so no record pointer is held while the modal
    // dialog runs. If the operation has gone meanwhile, nothing happens.
    TOperation* op = FindOperation(uid);
    if (!op)
        return;
    if (DeleteOperation(op))
        RefreshData();
    else
        wxMessageBox(_(L"Не удалось удалить операцию"), _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE, this);
}

void CPageDebt::OnContextMenu(wxContextMenuEvent& event)
{
    // From the keyboard the event comes from the list's inner window.
    auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
    // An event from any other source, or with no window as its object, counts as one from the
    // operations list.
    const bool clients = origin && (origin == m_clients || origin->GetParent() == m_clients);
    ShowContextMenu(this, clients ? m_addMenu : m_menu, clients ? m_clients : m_operations,
                    event.GetPosition());
}

wxString CPageDebt::BuildPrintHtml() const
{
    const int client = SelectedClient();
    return PrintDocument(_(L"Должники и кредиторы"), client != 0 ? StatementHtml(client) : ClientsHtml());
}

// The heading needs the article's record and is left out when it is not found. The rows are copied
// from the operations list, so the printout has the order, numbers and amounts on screen.
wxString CPageDebt::StatementHtml(int client) const
{
    wxString html;
    if (const TBill* bill = FindBill(client))
    {
        html += "<table width='100%' border='0'><tr><th>" + EscapeHtml(_(L"Клиент: ")) +
                EscapeHtml(bill->NAME) + "</th><th>" + EscapeHtml(_(L"Нам должен: ")) +
                PrintedAmount(bill->DebetTotal) + "</th><th>" + EscapeHtml(_(L"Мы должны: ")) +
                PrintedAmount(bill->CreditTotal) + "</th></tr></table><hr>";
    }
    html += "<table width='100%' border='0'>" + HtmlHeadingRow({{"right", "#"},
                                                                {"right", _(L"Дата")},
                                                                {"left", _(L"Операция")},
                                                                {"right", _(L"Сумма")},
                                                                {"left", _(L"Примечания")}});
    // One entry per heading above, in the same order; the loop's limit of 5 must match both.
    const char* aligns[] = {"right", "right", "left", "right", "left"};
    for (long row = 0; row < m_operations->GetItemCount(); ++row)
    {
        html += "<tr>";
        for (int column = 0; column < 5; ++column)
            html += wxString("<td align='") + aligns[column] + "'>" + EscapedCell(m_operations, row, column) +
                    "</td>";
        html += "</tr>";
    }
    return html + "</table>";
}

// Takes the row order from the sorted list but the amounts from the records, so the totals are
// summed as integers and not parsed back from text. A client whose record is gone is left out of
// rows and totals alike.
wxString CPageDebt::ClientsHtml() const
{
    wxString html =
        "<table width='100%' border='0'>" +
        HtmlHeadingRow({{"left", _(L"Клиент")}, {"right", _(L"Нам должны")}, {"right", _(L"Мы должны")}});
    int64_t debet = 0;
    int64_t credit = 0;
    for (int row = 0; row < m_clients->GetItemCount(); ++row)
    {
        const TBill* bill = FindBill(static_cast<int>(m_clients->GetItemData(row)));
        if (!bill)
            continue;
        html += "<tr><td>&nbsp;&nbsp;" + EscapeHtml(bill->NAME) + "</td><td align='right'>" +
                PrintedAmount(bill->DebetTotal) + "</td><td align='right'>" +
                PrintedAmount(bill->CreditTotal) + "</td></tr>";
        debet += bill->DebetTotal;
        credit += bill->CreditTotal;
    }
    html += "<tr><th align='left'>" + EscapeHtml(_(L"Итого")) + ":</th><th align='right'>" +
            PrintedAmount(debet) + "</th><th align='right'>" + PrintedAmount(credit) + "</th></tr></table>";
    return html;
}

void CPageDebt::OnPrint(wxCommandEvent&)
{
    // A printing object of the page's own: the application's carries another page's header.
    if (!m_printing)
        m_printing = std::make_unique<CHtmlPrinting>(_(L"Печать дерева статей"), this);
    PreviewPaged(*m_printing, BuildPrintHtml());
}
