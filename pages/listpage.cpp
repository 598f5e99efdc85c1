/*
 * Builds a page of tool row and list from a ListPageSetup and routes buttons, popup items,
 * activation and keys to the derived page's three commands. The constructor makes the list first
 * and binds events last, since the bindings need the list. Between list and records there are just
 * UIDs: RowUid and RowOfUid convert both ways, and the selection helpers go through them. A page
 * with a virtual list has to override that pair along with GetCellText.
 */
#include "pages/listpage.h"

#include "gui/accessiblenames.h"
#include "gui/contextmenu.h"
#include "gui/htmlprinting.h"
#include "gui/pagetools.h"

#include <wx/html/htmprint.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace
{
const wxWindowID ID_LIST = wxWindow::NewControlId();
const wxWindowID ID_MENU_ADD = wxWindow::NewControlId();
const wxWindowID ID_MENU_EDIT = wxWindow::NewControlId();
const wxWindowID ID_MENU_DELETE = wxWindow::NewControlId();

// A report list in virtual mode: its cells come from the page.
class CVirtualListCtrl : public wxListCtrl
{
public:
    CVirtualListCtrl(CListPage* page, const ListPageSetup& setup)
        : wxListCtrl(page, ID_LIST, wxDefaultPosition, setup.size, setup.style, wxDefaultValidator,
                     setup.windowName),
          m_page(page)
    {
    }

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        return m_page->GetCellText(item, column);
    }

private:
    // Not owned: the page is the list's parent window and destroys it.
    CListPage* m_page;
};

wxListCtrl* MakeList(CListPage* page, const ListPageSetup& setup)
{
    // Only the virtual style needs the subclass; an ordinary list stores its own cell texts.
    if (setup.style & wxLC_VIRTUAL)
        return new CVirtualListCtrl(page, setup);
    return new wxListCtrl(page, ID_LIST, wxDefaultPosition, setup.size, setup.style, wxDefaultValidator,
                          setup.windowName);
}

wxString Translated(const wchar_t* text)
{
    // The setup may leave a text null, for example a menu help; that becomes an empty string and
    // is not looked up in the catalogue.
    return text ? wxString(wxGetTranslation(text)) : wxString();
}
} // namespace

wxSizer* MakeListToolRow(wxWindow* parent, bool printable)
{
    if (!printable)
        return MakeToolRow(parent, {{wxID_NEW, "tool_add", _(L"Добавить")},
                                    {wxID_EDIT, "tool_edit", _(L"Изменить")},
                                    {wxID_DELETE, "tool_delete", _(L"Удалить")}});
    // The entry with wxID_ANY and no picture is the gap that sets print apart from the record
    // commands.
    return MakeToolRow(parent, {{wxID_NEW, "tool_add", _(L"Добавить")},
                                {wxID_EDIT, "tool_edit", _(L"Изменить")},
                                {wxID_DELETE, "tool_delete", _(L"Удалить")},
                                {wxID_ANY, nullptr, wxString()},
                                {wxID_PRINT, "tool_print", _(L"Печать")}});
}

// Calls none of the page's virtual functions, as the derived part does not exist yet. The tool row
// is created before the list, which also puts its buttons first in the Tab order.
CListPage::CListPage(wxWindow* parent, wxWindowID id, const ListPageSetup& setup)
    : CPage(parent, id), m_setup(setup)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(MakeListToolRow(this, m_setup.printable), 0, wxEXPAND | wxALL, 4);
    m_list = MakeList(this, m_setup);
    AppendListColumns(m_list, m_setup.columns);
    NameList(m_list, Translated(m_setup.accessibleName));
    sizer->Add(m_list, 1, wxEXPAND | wxTOP, 3);
    SetSizer(sizer);
    BuildMenu();
    BindCommands();
}

CListPage::~CListPage()
{
    // The popup is not attached to a menu bar, so no window would delete it.
    delete m_menu;
}

void CListPage::BuildMenu()
{
    m_menu = new wxMenu;
    m_menu->Append(ID_MENU_ADD, _(L"Добавить"), Translated(m_setup.menuHelp[0]));
    m_menu->Append(ID_MENU_EDIT, _(L"Изменить"), Translated(m_setup.menuHelp[1]));
    m_menu->Append(ID_MENU_DELETE, _(L"Удалить"), Translated(m_setup.menuHelp[2]));
}

void CListPage::BindCommands()
{
    // Each command from its button and its popup item.
    const struct
    {
        wxWindowID button, item;
        // A pointer to a virtual member: the call through it reaches the derived page's override,
        // although the table names CListPage.
        void (CListPage::*run)();
    } commands[] = {{wxID_NEW, ID_MENU_ADD, &CListPage::AddRecord},
                    {wxID_EDIT, ID_MENU_EDIT, &CListPage::EditSelected},
                    {wxID_DELETE, ID_MENU_DELETE, &CListPage::DeleteSelected}};
    for (const auto& command : commands)
    {
        // The lambdas take a copy of the member pointer, since the command table is gone once this
        // function returns.
        const auto run = command.run;
        Bind(
            wxEVT_BUTTON, [this, run](wxCommandEvent&) { (this->*run)(); }, command.button);
        Bind(
            wxEVT_MENU, [this, run](wxCommandEvent&) { (this->*run)(); }, command.item);
    }
    if (m_setup.printable)
        Bind(wxEVT_BUTTON, &CListPage::OnPrint, this, wxID_PRINT);
    Bind(
        wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EditSelected(); }, ID_LIST);
    if (m_setup.listKeys)
        Bind(wxEVT_LIST_KEY_DOWN, &CListPage::OnListKeyDown, this, ID_LIST);
    // Bound to the list itself, so a right click elsewhere on the page does not open the popup.
    m_list->Bind(wxEVT_CONTEXT_MENU, &CListPage::OnContextMenu, this);
}

bool CListPage::LoadLayout()
{
    LoadListColumns(m_list, m_setup.columns);
    return true;
}

bool CListPage::SaveLayout()
{
    SaveListColumns(m_list, m_setup.columns);
    return true;
}

wxString CListPage::GetCellText(long, long) const
{
    return wxString();
}

wxString CListPage::BuildPrintHtml() const
{
    return wxString();
}

int CListPage::RowUid(long row) const
{
    // GetNextItem reports "no row" as -1, and that passes through here as UID -1 without asking
    // the list for its data.
    return row < 0 ? -1 : static_cast<int>(m_list->GetItemData(row));
}

long CListPage::RowOfUid(int uid) const
{
    // Searches by item data from the first row; FindItem returns -1 when no row carries the UID. A
    // virtual list stores no item data, hence the overrides there.
    return m_list->FindItem(-1, static_cast<wxUIntPtr>(uid));
}

int CListPage::SelectedUid() const
{
    return RowUid(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CListPage::SelectUid(int uid)
{
    const long row = RowOfUid(uid);
    if (row < 0)
        return;
    // The first argument gives the new states and the second the mask of states to change, so both
    // name the same flags.
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
}

void CListPage::OnListKeyDown(wxListEvent& event)
{
    if (event.GetKeyCode() == WXK_INSERT)
        AddRecord();
    else if (event.GetKeyCode() == WXK_DELETE)
        DeleteSelected();
    // Lets the list go on with its own handling of the key; without it the arrow keys would stop
    // moving the selection.
    event.Skip();
}

void CListPage::OnContextMenu(wxContextMenuEvent& event)
{
    ShowContextMenu(this, m_menu, m_list, event.GetPosition());
}

void CListPage::OnPrint(wxCommandEvent&)
{
    // m_ownPrinting is handed over for the case that the application has no printing object; with
    // no object at all the command ends quietly.
    wxHtmlEasyPrinting* printing = GetPrintingFor(this, m_ownPrinting);
    if (!printing)
        return;
    printing->SetHeader(Translated(m_setup.printHeader), wxPAGE_ALL);
    PreviewPaged(*printing, BuildPrintHtml());
}
