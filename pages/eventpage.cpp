#include "pages/eventpage.h"

#include "core/htmltext.h"
#include "core/moneyutils.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "dbengine/eventschedule.h"
#include "dialogs/eventdialog.h"
#include "gui/accessiblenames.h"
#include "gui/columnwidths.h"
#include "gui/contextmenu.h"
#include "gui/htmlprinting.h"
#include "gui/pagetools.h"
#include "gui/statustext.h"

#include <wx/html/htmprint.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>

namespace
{
const wxWindowID ID_LIST = wxWindow::NewControlId();
const wxWindowID ID_MENU_ADD = wxWindow::NewControlId();
const wxWindowID ID_MENU_EDIT = wxWindow::NewControlId();
const wxWindowID ID_MENU_DELETE = wxWindow::NewControlId();

struct Column
{
    const wchar_t* title;
    wxListColumnFormat align;
    int option;
};
const Column kColumns[] = {
    {wxTRANSLATE(L"Событие"), wxLIST_FORMAT_LEFT, OPT_PAGE_EVENT_COLUMN_NAME},
    {wxTRANSLATE(L"Сумма"), wxLIST_FORMAT_RIGHT, OPT_PAGE_EVENT_COLUMN_VALUE},
    {wxTRANSLATE(L"Следующее"), wxLIST_FORMAT_RIGHT, OPT_PAGE_EVENT_COLUMN_DATE},
};
const int kColumnCount = static_cast<int>(WXSIZEOF(kColumns));

// FormatDay(event.NEXT), without the cost of a strftime per row.
wxString NextText(const TEvent& event)
{
    if (!event.NEXT.IsValid())
        return _(L"нет");
    const wxDateTime::Tm tm = event.NEXT.GetTm();
    return wxString::Format("%02d.%02d.%04d", tm.mday, tm.mon + 1, tm.year);
}

// The report list in virtual mode: its cells come from the page.
class CEventListCtrl : public wxListCtrl
{
public:
    explicit CEventListCtrl(CPageEvent* page)
        : wxListCtrl(page, ID_LIST, wxDefaultPosition, wxSize(300, 200),
                     wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_VIRTUAL, wxDefaultValidator, "ID_LISTCTRL"),
          m_page(page)
    {
    }

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        return m_page->GetCellText(item, column);
    }

private:
    CPageEvent* m_page;
};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CPageEvent, CPage)
    EVT_BUTTON(wxID_NEW, CPageEvent::OnAdd)
    EVT_BUTTON(wxID_EDIT, CPageEvent::OnEdit)
    EVT_BUTTON(wxID_DELETE, CPageEvent::OnDelete)
    EVT_BUTTON(wxID_PRINT, CPageEvent::OnPrint)
    EVT_MENU(ID_MENU_ADD, CPageEvent::OnAdd)
    EVT_MENU(ID_MENU_EDIT, CPageEvent::OnEdit)
    EVT_MENU(ID_MENU_DELETE, CPageEvent::OnDelete)
    EVT_CONTEXT_MENU(CPageEvent::OnContextMenu)
    EVT_LIST_KEY_DOWN(ID_LIST, CPageEvent::OnListKeyDown)
    EVT_LIST_ITEM_ACTIVATED(ID_LIST, CPageEvent::OnItemActivated)
wxEND_EVENT_TABLE()
// clang-format on

CPageEvent::CPageEvent(wxWindow* parent, wxWindowID id) : CPage(parent, id)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(MakeToolRow(this, {{wxID_NEW, "tool_add", _(L"Добавить")},
                                  {wxID_EDIT, "tool_edit", _(L"Изменить")},
                                  {wxID_DELETE, "tool_delete", _(L"Удалить")},
                                  {wxID_ANY, nullptr, wxString()},
                                  {wxID_PRINT, "tool_print", _(L"Печать")}}),
               0, wxEXPAND | wxALL, 4);
    m_list = new CEventListCtrl(this);
    for (const Column& column : kColumns)
        m_list->AppendColumn(wxGetTranslation(column.title), column.align);
    NameList(m_list, _(L"Планирование"));
    sizer->Add(m_list, 1, wxEXPAND | wxTOP, 3);
    SetSizer(sizer);

    m_menu = new wxMenu;
    m_menu->Append(ID_MENU_ADD, _(L"Добавить"), _(L"Добавить новое событие"));
    m_menu->Append(ID_MENU_EDIT, _(L"Изменить"), _(L"Редактировать параметры события"));
    m_menu->Append(ID_MENU_DELETE, _(L"Удалить"), _(L"Удалить выбранное событие"));
}

CPageEvent::~CPageEvent()
{
    delete m_menu;
}

void CPageEvent::RefreshData()
{
    std::vector<int> rows;
    const int count = GetEventCount();
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        if (const TEvent* event = GetEvent(i))
            rows.push_back(event->UID);
    }
    m_rows.swap(rows);
    const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected >= 0)
        m_list->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->SetItemCount(static_cast<long>(m_rows.size()));
    m_list->Refresh();
    ShowTotals();
}

wxString CPageEvent::GetCellText(long row, long column) const
{
    const TEvent* event =
        row >= 0 && row < static_cast<long>(m_rows.size()) ? FindEvent(m_rows[row]) : nullptr;
    if (!event)
        return wxString();
    switch (column)
    {
        case 0:
            return event->NAME;
        case 1:
            return FormatMoney(event->SUMM, GetEventMoneyFormat(*event));
        case 2:
            return NextText(*event);
        default:
            return wxString();
    }
}

void CPageEvent::ReleaseData()
{
    m_rows.clear();
    m_list->SetItemCount(0);
    m_list->Refresh();
}

void CPageEvent::ShowTotals()
{
    ShowStatusText(this, wxString::Format(_(L"Всего событий: %i"), static_cast<int>(m_rows.size())));
}

bool CPageEvent::LoadLayout()
{
    for (int i = 0; i < kColumnCount; ++i)
        LoadColumnWidth(m_list, i, kColumns[i].option);
    return true;
}

bool CPageEvent::SaveLayout()
{
    for (int i = 0; i < kColumnCount; ++i)
        SaveColumnWidth(m_list, i, kColumns[i].option);
    return true;
}

int CPageEvent::SelectedUid() const
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 || row >= static_cast<long>(m_rows.size()) ? -1 : m_rows[row];
}

void CPageEvent::SelectUid(int uid)
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), uid);
    if (found == m_rows.end())
        return;
    const long row = static_cast<long>(found - m_rows.begin());
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
}

bool CPageEvent::RunEditor(TEvent* event)
{
    auto* dialog = new CEventDialog(this, -1, wxDefaultPosition, wxDefaultSize);
    const bool stored = dialog->Edit(event, nullptr);
    dialog->Destroy();
    return stored;
}

void CPageEvent::OnAdd(wxCommandEvent&)
{
    const int before = GetEventCount();
    if (!RunEditor(nullptr))
    {
        ShowTotals();
        return;
    }
    RefreshData();
    if (GetEventCount() > before)
        SelectUid(GetEvent(GetEventCount() - 1)->UID);
}

void CPageEvent::OnEdit(wxCommandEvent&)
{
    const int uid = SelectedUid();
    TEvent* event = uid < 0 ? nullptr : FindEvent(uid);
    if (!event)
    {
        ShowSelectRowFirst(this);
        return;
    }
    if (!RunEditor(event))
        return;
    RefreshData();
    SelectUid(uid);
}

void CPageEvent::OnDelete(wxCommandEvent&)
{
    const int uid = SelectedUid();
    TEvent* event = uid < 0 ? nullptr : FindEvent(uid);
    if (!event)
    {
        ShowSelectRowFirst(this);
        return;
    }
    wxMessageDialog ask(this,
                        wxString::Format(_(L"Вы действительно хотите удалить событие '%s'?"), event->NAME),
                        _(L"Удаление события"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    event = FindEvent(uid);
    if (!event || !DeleteEvent(event))
        wxMessageBox(_(L"Не удалось удалить событие"), _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE, this);
    RefreshData();
}

void CPageEvent::OnListKeyDown(wxListEvent& event)
{
    if (event.GetKeyCode() == WXK_INSERT)
        OnAdd(event);
    else if (event.GetKeyCode() == WXK_DELETE)
        OnDelete(event);
    event.Skip();
}

void CPageEvent::OnItemActivated(wxListEvent& event)
{
    OnEdit(event);
}

void CPageEvent::OnContextMenu(wxContextMenuEvent& event)
{
    ShowContextMenu(this, m_menu, m_list, event.GetPosition());
}

wxString CPageEvent::BuildPrintHtml() const
{
    wxString html = "<html><head></head><body><h2 align='center'>" +
                    EscapeHtml(_(L"Запланированные события")) + "</h2><table width='100%' border='0'><tr>";
    for (const Column& column : kColumns)
        html +=
            wxString(column.align == wxLIST_FORMAT_LEFT ? "<th align='left'><u>" : "<th align='right'><u>") +
            EscapeHtml(wxGetTranslation(column.title)) + "</u></th>";
    html += "</tr>";
    for (long row = 0; row < static_cast<long>(m_rows.size()); ++row)
    {
        html += "<tr>";
        for (int col = 0; col < kColumnCount; ++col)
            html += wxString(col == 0 ? "<td align='left'>" : "<td align='right'>") +
                    EscapeHtml(GetCellText(row, col)) + "</td>";
        html += "</tr>";
    }
    html += "</table></body></html>";
    return html;
}

void CPageEvent::OnPrint(wxCommandEvent&)
{
    wxHtmlEasyPrinting* printing = GetPrintingFor(this, m_ownPrinting);
    if (!printing)
        return;
    printing->SetHeader(_(L"Запланированные события"), wxPAGE_ALL);
    PreviewPaged(*printing, BuildPrintHtml());
}
