#include "pages/moneypage.h"

#include "core/htmltext.h"
#include "gui/accessiblenames.h"
#include "gui/columnwidths.h"
#include "gui/contextmenu.h"
#include "gui/htmlprinting.h"
#include "gui/listhelpers.h"
#include "gui/pagetools.h"

#include "core/options.h"
#include "dbengine/database.h"
#include "dialogs/moneydialog.h"
#include "gui/bitmaps.h"
#include "gui/sortcallbacks.h"
#include "gui/statustext.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/html/htmprint.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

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
    int width;
};
const Column kColumns[] = {
    {wxTRANSLATE(L"Наименование"), wxLIST_FORMAT_LEFT, OPT_PAGE_MONEY_COLUMN_NAME, 175},
    {wxTRANSLATE(L"Обозначение"), wxLIST_FORMAT_RIGHT, OPT_PAGE_MONEY_COLUMN_CODE, 100},
    {wxTRANSLATE(L"Формат"), wxLIST_FORMAT_RIGHT, OPT_PAGE_MONEY_COLUMN_FORMAT, 100},
    {wxTRANSLATE(L"Курс"), wxLIST_FORMAT_RIGHT, OPT_PAGE_MONEY_COLUMN_EXCH, 100},
};

// "EXCHA : EXCHB"; empty for the base currency, which has no rate.
wxString RateText(const TMoney& money)
{
    return money.UID == 0 ? wxString() : wxString::Format("%g : %g", money.EXCHA, money.EXCHB);
}

} // namespace

CPageMoney::CPageMoney(wxWindow* parent, wxWindowID id) : CPage(parent, id)
{
    Bind(wxEVT_BUTTON, &CPageMoney::OnAdd, this, wxID_NEW);
    Bind(wxEVT_BUTTON, &CPageMoney::OnEdit, this, wxID_EDIT);
    Bind(wxEVT_BUTTON, &CPageMoney::OnDelete, this, wxID_DELETE);
    Bind(wxEVT_BUTTON, &CPageMoney::OnPrint, this, wxID_PRINT);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CPageMoney::OnItemActivated, this, ID_LIST);
    Bind(wxEVT_LIST_KEY_DOWN, &CPageMoney::OnListKeyDown, this, ID_LIST);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    BuildToolRow(sizer);
    m_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(300, 200), wxLC_REPORT | wxLC_SINGLE_SEL,
                            wxDefaultValidator, "ID_LISTCTRL");
    auto* images = new wxImageList(16, 16, true);
    for (const char* name : {"item_pointer", "item_check"})
    {
        const wxBitmap bitmap = LoadBitmap(name);
        if (bitmap.IsOk())
            images->Add(bitmap);
    }
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    NameList(m_list, _(L"Валюты"));
    for (const Column& column : kColumns)
        m_list->AppendColumn(wxGetTranslation(column.title), column.align, column.width);
    sizer->Add(m_list, 1, wxEXPAND | wxTOP, 3);
    SetSizer(sizer);
    BuildMenu();
    m_list->Bind(wxEVT_CONTEXT_MENU, &CPageMoney::OnContextMenu, this);
}

CPageMoney::~CPageMoney()
{
    delete m_menu;
}

void CPageMoney::BuildToolRow(wxSizer* sizer)
{
    sizer->Add(MakeToolRow(this, {{wxID_NEW, "tool_add", _(L"Добавить")},
                                  {wxID_EDIT, "tool_edit", _(L"Изменить")},
                                  {wxID_DELETE, "tool_delete", _(L"Удалить")},
                                  {wxID_ANY, nullptr, wxString()},
                                  {wxID_PRINT, "tool_print", _(L"Печать")}}),
               0, wxEXPAND | wxALL, 4);
}

void CPageMoney::BuildMenu()
{
    m_menu = new wxMenu;
    m_menu->Append(ID_MENU_ADD, _(L"Добавить"), _(L"Добавить новую валюту"));
    m_menu->Append(ID_MENU_EDIT, _(L"Изменить"), _(L"Редактировать параметры валюты"));
    m_menu->Append(ID_MENU_DELETE, _(L"Удалить"), _(L"Удалить выбранную валюту"));
    Bind(wxEVT_MENU, &CPageMoney::OnAdd, this, ID_MENU_ADD);
    Bind(wxEVT_MENU, &CPageMoney::OnEdit, this, ID_MENU_EDIT);
    Bind(wxEVT_MENU, &CPageMoney::OnDelete, this, ID_MENU_DELETE);
}

void CPageMoney::RefreshData()
{
    m_list->DeleteAllItems();
    for (int i = 0; i < GetMoneyCount(); ++i)
    {
        const TMoney* money = GetMoney(i);
        if (!money)
            continue;
        const long row = m_list->InsertItem(m_list->GetItemCount(), wxString(), -1);
        m_list->SetItemData(row, money->UID);
        m_list->SetItem(row, 0, money->NAME);
        m_list->SetItem(row, 1, money->CODE);
        m_list->SetItem(row, 2, money->FORMATSTR);
        m_list->SetItem(row, 3, RateText(*money));
        m_list->SetItemTextColour(row, money->UID == 0 ? ReadableRowColour(m_list, *wxRED)
                                                       : m_list->GetTextColour());
    }
    m_list->SortItems(CompareMoneyNames, 0);
    ShowTotals();
}

void CPageMoney::ReleaseData()
{
    m_list->DeleteAllItems();
}

void CPageMoney::ShowTotals()
{
    const TMoney* base = GetBaseMoney();
    ShowStatusText(this, wxString::Format(_(L"Всего валют: %i, основная валюта: %s"), GetMoneyCount(),
                                          base ? base->NAME : wxString()));
}

bool CPageMoney::LoadLayout()
{
    for (int i = 0; i < static_cast<int>(WXSIZEOF(kColumns)); ++i)
        LoadColumnWidth(m_list, i, kColumns[i].option);
    return true;
}

bool CPageMoney::SaveLayout()
{
    for (int i = 0; i < static_cast<int>(WXSIZEOF(kColumns)); ++i)
        SaveColumnWidth(m_list, i, kColumns[i].option);
    return true;
}

int CPageMoney::SelectedUid() const
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? -1 : static_cast<int>(m_list->GetItemData(row));
}

void CPageMoney::SelectUid(int uid)
{
    const long row = m_list->FindItem(-1, static_cast<wxUIntPtr>(uid));
    if (row < 0)
        return;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
}

void CPageMoney::RunEditor(TMoney* money)
{
    auto* dialog = new TMoneyDialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    if (dialog->Edit(&money) && money)
    {
        const int uid = money->UID;
        RefreshData();
        SelectUid(uid);
    }
    else
        ShowTotals();
    dialog->Destroy();
}

void CPageMoney::OnAdd(wxCommandEvent&)
{
    RunEditor(nullptr);
}

void CPageMoney::OnEdit(wxCommandEvent&)
{
    const int uid = SelectedUid();
    if (uid < 0)
    {
        ShowSelectRowFirst(this);
        return;
    }
    if (TMoney* money = FindMoney(uid))
        RunEditor(money);
}

void CPageMoney::OnDelete(wxCommandEvent&)
{
    const int uid = SelectedUid();
    TMoney* money = uid < 0 ? nullptr : FindMoney(uid);
    if (!money)
    {
        ShowSelectRowFirst(this);
        return;
    }
    if (money->UID == 0 || !IsMoneyUnused(money))
    {
        const wxString why =
            money->UID == 0 ? _(L"Это основная валюта.\nЕё невозможно удалить.")
                            : _(L"Невозможно удалить выбранную валюту.\nОна используется в одном из счетов.");
        wxMessageBox(why, _(L"Невозможно удалить..."), wxOK | wxCENTRE);
        return;
    }
    wxMessageDialog ask(this,
                        wxString::Format(_(L"Вы действительно хотите удалить валюту '%s'?"), money->NAME),
                        _(L"Удаление валюты"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    if (!DeleteMoney(money))
        wxMessageBox(_(L"Не удалось удалить запись"), _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE);
    RefreshData();
}

void CPageMoney::OnItemActivated(wxListEvent& event)
{
    OnEdit(event);
}

void CPageMoney::OnListKeyDown(wxListEvent& event)
{
    if (event.GetKeyCode() == WXK_INSERT)
        OnAdd(event);
    else if (event.GetKeyCode() == WXK_DELETE)
        OnDelete(event);
    event.Skip();
}

void CPageMoney::OnContextMenu(wxContextMenuEvent& event)
{
    ShowContextMenu(this, m_menu, m_list, event.GetPosition());
}

wxString CPageMoney::BuildPrintHtml() const
{
    wxString html = "<html><head></head><body><h2 align='center'>" + EscapeHtml(_(L"Список валют")) +
                    "</h2><table width='100%' border='0'><tr><th>" + EscapeHtml(_(L"Наименование")) +
                    "</th><th>" + EscapeHtml(_(L"Код")) + "</th><th>" + EscapeHtml(_(L"Формат")) +
                    "</th><th>" + EscapeHtml(_(L"Курс")) + "</th></tr>";
    for (int row = 0; row < m_list->GetItemCount(); ++row)
    {
        const TMoney* money = FindMoney(static_cast<int>(m_list->GetItemData(row)));
        if (!money)
            continue;
        html += "<tr><td>" + EscapeHtml(money->NAME) + "</td><td>" + EscapeHtml(money->CODE) +
                "</td><td align='right'>" + EscapeHtml(money->FORMATSTR) + "</td><td align='right'>" +
                EscapeHtml(RateText(*money)) + "</td></tr>";
    }
    html += "</table></body></html>";
    return html;
}

wxHtmlEasyPrinting* CPageMoney::GetPrinting()
{
    return GetPrintingFor(this, m_ownPrinting);
}

void CPageMoney::OnPrint(wxCommandEvent&)
{
    wxHtmlEasyPrinting* printing = GetPrinting();
    if (!printing)
        return;
    printing->SetHeader(_(L"Печать списка валют"), wxPAGE_ALL);
    PreviewPaged(*printing, BuildPrintHtml());
}
