/*
 * Shows account balances, debts owed to us and debts we owe as three lists, each under a button
 * that carries its total and folds it away. UpdateBalances drives the work: it recalculates the
 * balances, then for each list collects rows, shows them and sets the header. Collecting is kept
 * apart from showing so that new rows can be compared with the ones remembered in m_shown, and an
 * unchanged list is left alone. Column widths follow the texts and the list's size, while each
 * list's minimum height follows its measured row height.
 */
#include "pages/panel_status.h"

#include "core/exchange.h"
#include "core/moneyutils.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "gui/accessiblenames.h"
#include "gui/sidepanel.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

namespace
{
// Index of the headers, lists, remembered rows and kShownOptions alike, and also the order from
// top to bottom.
enum
{
    LIST_ACCOUNTS = 0,
    LIST_DEBTORS = 1,
    LIST_CREDITORS = 2
};

const int kShownOptions[3] = {OPT_PAGE_JURNAL_STATUS_ACCOUNT, OPT_PAGE_JURNAL_STATUS_DEBETOR,
                              OPT_PAGE_JURNAL_STATUS_CREDITOR};

// Works on a copy, so the shared wxNORMAL_FONT is not made bold for everybody else.
wxFont BoldFont()
{
    wxFont font = *wxNORMAL_FONT;
    font.MakeBold();
    return font;
}

// Appends a row of `name` and `amount` with `uid` as item data at `row`; returns the row.
long AppendRow(wxListCtrl* list, long row, const wxString& name, const wxString& amount, int uid)
{
    // The control returns the index it really used; the amount and the item data go to that one.
    const long item = list->InsertItem(row, name);
    list->SetItem(item, 1, amount);
    list->SetItemData(item, uid);
    return item;
}
} // namespace

CPanelStatus::CPanelStatus(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style)
    : wxScrolledWindow(parent, id, pos, size, style | wxVSCROLL, "panel")
{
    SetMinSize(wxSize(0, 0));
    ScrollVertically(this);
    m_sizer = new wxBoxSizer(wxVERTICAL);
    // The two debt headers start without text; their labels, and with them the names of their
    // lists, are set by the first UpdateBalances.
    for (int i = 0; i < 3; ++i)
    {
        m_headers[i] = new wxButton(this, wxID_ANY, i == LIST_ACCOUNTS ? _(L"Остаток на счетах") : wxString(),
                                    wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
        m_lists[i] =
            new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl");
        NameList(m_lists[i], m_headers[i]->GetLabelText()); // each list is named by the button above it
        m_lists[i]->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT);
        m_lists[i]->InsertColumn(1, wxString(), wxLIST_FORMAT_RIGHT, 15);
        // One row whole, with the list's frame; no width of their own, so the panel scrolls only up
        // and down.
        m_headers[i]->SetMinSize(wxSize(0, -1));
        // A character height of 16 gives 36. This is an estimate until FitListHeight can measure a
        // real row.
        m_lists[i]->SetMinSize(wxSize(0, 2 * m_lists[i]->GetCharHeight() + 4));
        m_sizer->Add(m_headers[i], 0, wxEXPAND | wxBOTTOM, 2);
        // Lists have proportion 1 and buttons 0, so the visible lists share the height that the
        // buttons leave.
        m_sizer->Add(m_lists[i], 1, wxEXPAND | wxBOTTOM, 2);
        m_headers[i]->Bind(wxEVT_BUTTON, &CPanelStatus::OnHeaderButton, this);
        m_lists[i]->Bind(wxEVT_SIZE, &CPanelStatus::OnListSize, this);
    }
    SetSizer(m_sizer);
}

wxButton* CPanelStatus::GetHeader(int index) const
{
    return index >= 0 && index < 3 ? m_headers[index] : nullptr;
}

wxListCtrl* CPanelStatus::GetList(int index) const
{
    return index >= 0 && index < 3 ? m_lists[index] : nullptr;
}

// Asks for the best size because the minimum width was set to 0. The answer depends on the current
// labels, so it may change after UpdateBalances.
int CPanelStatus::GetHeadersWidth() const
{
    int width = 0;
    for (const wxButton* header : m_headers)
        width = std::max(width, header->GetBestSize().GetWidth());
    return width;
}

bool CPanelStatus::LoadLayout()
{
    // Only the lists are hidden. The buttons stay, as they are the way to bring a list back.
    for (int i = 0; i < 3; ++i)
        m_lists[i]->Show(COptions::GetInt(kShownOptions[i]) != 0);
    FitInside();
    Layout();
    return true;
}

bool CPanelStatus::SaveLayout()
{
    // IsShown reports the list's own flag, so the state is stored correctly even while the whole
    // panel is hidden.
    for (int i = 0; i < 3; ++i)
        COptions::SetInt(kShownOptions[i], m_lists[i]->IsShown() ? 1 : 0);
    return true;
}

void CPanelStatus::UpdateBalances()
{
    // Has to come first: the collectors below read the balances and debt totals from the records.
    RecalcBalances(wxInvalidDateTime);

    // One buffer serves all three lists. Each collector clears it at the start, so the rows must
    // be shown before the next one is collected.
    TRows rows;
    const double total = CollectAccountRows(0, 0, rows);
    ShowAccountRows(rows);
    SetHeader(LIST_ACCOUNTS,
              wxString::Format(_(L"Остаток на счетах  -  %s"), FormatMoney(TruncateHundredths(total), "")));

    const double owedToUs = CollectDebtRows(true, rows);
    ShowDebtRows(LIST_DEBTORS, rows);
    SetHeader(LIST_DEBTORS,
              wxString::Format(_(L"Нам должны  -  %s"), FormatMoney(TruncateHundredths(owedToUs), "")));
    const double weOwe = CollectDebtRows(false, rows);
    ShowDebtRows(LIST_CREDITORS, rows);
    SetHeader(LIST_CREDITORS,
              wxString::Format(_(L"Мы должны  -  %s"), FormatMoney(TruncateHundredths(weOwe), "")));
}

void CPanelStatus::ReleaseRows()
{
    for (int i = 0; i < 3; ++i)
    {
        m_lists[i]->DeleteAllItems();
        m_shown[i].clear();
        // Without this an empty refill would match the cleared rows and count as already shown.
        // The header texts are left as they are.
        m_filled[i] = false;
    }
}

// Walks the account tree depth first and returns the group's sum in hundredths of the base
// currency. A UID above 0 is an account, any other a group. A group whose two accounts convert to
// 10000 and 2550 shows 12550 hundredths and adds the same 12550 to its parent.
double CPanelStatus::CollectAccountRows(int group, int depth, TRows& rows)
{
    if (depth == 0)
        rows.clear();
    // Four spaces a level: a row at depth 2 starts with eight.
    const wxString indent(' ', depth * 4);
    // The recursion rebuilds the facade's single child list: take the UIDs first.
    BuildAccountGroup(group);
    std::vector<int> children;
    for (int i = 0; i < GetAccountGroupCount(); ++i)
    {
        if (const TAccount* child = GetAccountGroupItem(i))
            children.push_back(child->UID);
    }

    double sum = 0;
    for (const int uid : children)
    {
        const TAccount* account = FindAccount(uid);
        if (!account)
            continue;
        rows.push_back(TRow{indent + account->NAME, wxString(), uid, uid <= 0});
        // An index, not a reference: the recursion below appends to `rows`, which may move its
        // elements. The group's row goes in before its children, and its amount is filled in once
        // they are summed.
        const size_t at = rows.size() - 1;
        if (uid > 0)
        {
            // An account without a known currency is formatted with an empty format string and
            // converted at rate 1.
            const TMoney* money = FindMoney(account->MONEY);
            rows[at].amount = FormatMoney(account->Balance, money ? money->FORMATSTR : wxString());
            sum += ToBaseHundredths(account->Balance, money ? money->Rate : 1.0);
        }
        else
        {
            const double groupSum = CollectAccountRows(uid, depth + 1, rows);
            // Truncated for display only; the full sum is passed upwards, so cut-off fractions do
            // not add up from level to level.
            rows[at].amount = FormatMoney(TruncateHundredths(groupSum), "");
            sum += groupSum;
        }
    }
    return sum;
}

// `debtors` picks DebetTotal, otherwise CreditTotal is read. Zero and negative totals are left out
// of both the rows and the sum, and an article with both totals positive appears in both lists.
double CPanelStatus::CollectDebtRows(bool debtors, TRows& rows)
{
    rows.clear();
    struct Debt
    {
        wxString name;
        int uid;
        int64_t amount;
    };
    std::vector<Debt> debts;
    double sum = 0;
    for (int i = 0; i < GetBillCount(); ++i)
    {
        const TBill* bill = GetBill(i);
        if (!bill)
            continue;
        const int64_t amount = debtors ? bill->DebetTotal : bill->CreditTotal;
        if (amount <= 0)
            continue;
        debts.push_back(Debt{bill->NAME, bill->UID, amount});
        sum += static_cast<double>(amount);
    }
    // The comparison is case-sensitive; stable sorting keeps equal names in the database's order.
    std::stable_sort(debts.begin(), debts.end(),
                     [](const Debt& a, const Debt& b) { return a.name.compare(b.name) < 0; });
    for (const Debt& debt : debts)
        rows.push_back(TRow{debt.name, FormatMoney(debt.amount, ""), debt.uid, false});
    return sum;
}

// The list keeps what it shows when the rows are the same: measuring and inserting rows is most of an
// update, and most updates (a journal refill for another period) change no balance.
bool CPanelStatus::Unchanged(int index, const TRows& rows) const
{
    // The count is compared too, so a control whose rows no longer match the remembered ones is
    // filled again.
    return m_filled[index] && m_shown[index] == rows &&
           m_lists[index]->GetItemCount() == static_cast<int>(rows.size());
}

void CPanelStatus::ShowAccountRows(const TRows& rows)
{
    if (Unchanged(LIST_ACCOUNTS, rows))
        return;
    wxListCtrl* list = m_lists[LIST_ACCOUNTS];
    list->Freeze();
    list->DeleteAllItems();
    const wxFont bold = BoldFont();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const long item = AppendRow(list, static_cast<long>(i), rows[i].name, rows[i].amount, rows[i].uid);
        if (rows[i].bold)
            list->SetItemFont(item, bold);
        // Measured in the font the row is drawn in, as bold group sums are wider than plain text.
        WidenAmountColumn(list, rows[i].amount, rows[i].bold ? bold : list->GetFont());
    }
    // Follows the amount column, because the name column gets whatever width that one leaves.
    FitNameColumn(list);
    list->Thaw();
    FitListHeight(list);
    m_shown[LIST_ACCOUNTS] = rows;
    m_filled[LIST_ACCOUNTS] = true;
}

void CPanelStatus::ShowDebtRows(int index, const TRows& rows)
{
    if (Unchanged(index, rows))
        return;
    wxListCtrl* list = m_lists[index];
    list->Freeze();
    list->DeleteAllItems();
    int widest = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        AppendRow(list, static_cast<long>(i), rows[i].name, rows[i].amount, rows[i].uid);
        widest = std::max(widest, list->GetTextExtent(rows[i].amount + "00").GetWidth());
    }
    // Set from scratch, so this column can also shrink; the accounts list only widens its own.
    // With no rows the width is 0.
    list->SetColumnWidth(1, widest);
    FitNameColumn(list);
    list->Thaw();
    FitListHeight(list);
    m_shown[index] = rows;
    m_filled[index] = true;
}

void CPanelStatus::SetHeader(int index, const wxString& label)
{
    // Both label calls treat an ampersand as plain text, so like is compared with like. The list's
    // accessible name changes together with the button.
    if (m_headers[index]->GetLabelText() != label)
    {
        m_headers[index]->SetLabelText(label);
        SetAccessibleName(m_lists[index], label);
    }
}

void CPanelStatus::WidenAmountColumn(wxListCtrl* list, const wxString& text, const wxFont& font)
{
    int width = 0, height = 0;
    // The two extra digits serve as a margin, so the amount does not fill the column to its edge.
    list->GetTextExtent(text + "00", &width, &height, nullptr, nullptr, &font);
    if (list->GetColumnWidth(1) < width)
        list->SetColumnWidth(1, width);
}

void CPanelStatus::FitNameColumn(wxListCtrl* list)
{
    // A client width of 300 and an amount column of 90 leave 195. A list only 80 wide would give
    // -25, which is raised to 0, because wxListCtrl reads some negative widths as autosize
    // requests.
    const int width = list->GetClientSize().GetWidth() - list->GetColumnWidth(1) - 15;
    list->SetColumnWidth(0, std::max(width, 0));
}

// Raises the minimum height to two measured rows plus the frame: rows of 20 and a frame of 4 give
// 44. It never lowers it, and an empty list, having no row to measure, keeps what it has.
void CPanelStatus::FitListHeight(wxListCtrl* list)
{
    wxRect row;
    if (list->GetItemCount() == 0 || !list->GetItemRect(0, row))
        return;
    const int height = 2 * row.height + list->GetSize().y - list->GetClientSize().y;
    if (height <= list->GetMinSize().y)
        return;
    list->SetMinSize(wxSize(0, height));
    FitInside();
    Layout();
}

// One handler serves all three buttons and finds the list by the event's sender. The sizer skips
// hidden lists, so after the new layout the others take over the freed height.
void CPanelStatus::OnHeaderButton(wxCommandEvent& event)
{
    for (int i = 0; i < 3; ++i)
    {
        if (event.GetEventObject() == m_headers[i])
            m_lists[i]->Show(!m_lists[i]->IsShown());
    }
    FitInside();
    Layout();
}

// The name column takes up each change of width; the amount column keeps its own.
void CPanelStatus::OnListSize(wxSizeEvent& event)
{
    if (auto* list = dynamic_cast<wxListCtrl*>(event.GetEventObject()))
        FitNameColumn(list);
    event.Skip();
}
