/*
 * Runs a page that shows one table as a tree of groups and records, leaving the table and its
 * editor to virtual steps such as AddRecord and SaveRecordGroup. The sign of a uid carries the
 * row's kind through the code: negative for a group, positive for a record, zero for the root.
 * Adding, editing, deleting and moving change the table first and touch the model only on success,
 * so a failure leaves the tree as it was. Captions, ids and columns come from m_setup. A drag is
 * remembered as a uid in the page, and the other operations on rows drop it before they start.
 */
#include "pages/treepage.h"

#include "core/htmltext.h"
#include "gui/accessiblenames.h"
#include "gui/htmlprinting.h"
#include "gui/pagetools.h"

#include "core/options.h"
#include "datamodels/treemodel.h"
#include "dbengine/database.h"
#include "gui/bitmaps.h"
#include "gui/columnwidths.h"
#include "gui/contextmenu.h"
#include "gui/statustext.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dataobj.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

} // namespace

// The add-group button and the menu entries get their ids from TreePageSetup at run time, so this
// static table cannot name them.
wxBEGIN_EVENT_TABLE(CTreePage, CPage)
    EVT_BUTTON(wxID_NEW, CTreePage::OnAdd)
    EVT_BUTTON(wxID_EDIT, CTreePage::OnEdit)
    EVT_BUTTON(wxID_DELETE, CTreePage::OnDelete)
    EVT_BUTTON(wxID_PRINT, CTreePage::OnPrint)
    EVT_DATAVIEW_ITEM_ACTIVATED(wxID_ANY, CTreePage::OnItemActivated)
    EVT_DATAVIEW_ITEM_CONTEXT_MENU(wxID_ANY, CTreePage::OnContextMenu)
    EVT_CONTEXT_MENU(CTreePage::OnContextKey)
    EVT_DATAVIEW_ITEM_BEGIN_DRAG(wxID_ANY, CTreePage::OnBeginDrag)
    EVT_DATAVIEW_ITEM_DROP_POSSIBLE(wxID_ANY, CTreePage::OnDropPossible)
    EVT_DATAVIEW_ITEM_DROP(wxID_ANY, CTreePage::OnDrop)
wxEND_EVENT_TABLE()

CTreePage::CTreePage(wxWindow* parent, wxWindowID id, const TreePageSetup& setup, CTreeModel* model)
    : CPage(parent, id), m_model(model), m_setup(setup)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    BuildToolRow(sizer);
    m_dataView = new wxDataViewCtrl(this, m_setup.viewId, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "dataviewCtrl");
    SetAccessibleName(m_dataView, m_setup.printTitle);
    sizer->Add(m_dataView, 1, wxEXPAND | wxTOP, 3);
    SetSizer(sizer);

    m_dataView->AssociateModel(m_model);
    m_model->DecRef(); // the view keeps the model alive as long as the page
    m_dataView->Expand(m_model->GetRoot());
    // Source and target use the same text format, because OnBeginDrag supplies a wxTextDataObject
    // and OnDrop reads one back. The text is only a marker; the row itself is remembered by the
    // page.
    m_dataView->EnableDragSource(wxDF_UNICODETEXT);
    m_dataView->EnableDropTarget(wxDF_UNICODETEXT);
    BuildMenu();
}

CTreePage::~CTreePage()
{
    // A popup menu belongs to no menu bar or window that would free it. Deleting it also deletes
    // the submenu appended in BuildMenu.
    delete m_menu;
}

void CTreePage::BuildToolRow(wxSizer* sizer)
{
    sizer->Add(MakeToolRow(this, {{m_setup.addGroupId, "tool_add_group", _(L"Новая группа")},
                                  {wxID_NEW, "tool_add", m_setup.addCaption},
                                  {wxID_EDIT, "tool_edit", _(L"Изменить")},
                                  {wxID_DELETE, "tool_delete", _(L"Удалить")},
                                  {wxID_ANY, nullptr, wxString()},
                                  {wxID_PRINT, "tool_print", _(L"Печать")}}),
               0, wxEXPAND | wxALL, 4);
}

void CTreePage::BuildMenu()
{
    auto* add = new wxMenu;
    add->Append(m_setup.menuAddGroupId, _(L"группу"), _(L"Добавить новую группу"));
    add->Append(m_setup.menuAddId, m_setup.menuAddText, m_setup.menuAddHelp);
    m_menu = new wxMenu;
    m_menu->Append(wxID_ANY, _(L"Добавить..."), add, _(L"Добавить новый элемент"));
    m_menu->Append(m_setup.menuEditId, _(L"Изменить"), m_setup.menuEditHelp);
    m_menu->Append(m_setup.menuDeleteId, _(L"Удалить"), m_setup.menuDeleteHelp);
}

void CTreePage::RefreshData()
{
    ForgetDrag();
    m_model->Rebuild();
    // The root is asked for after Rebuild, so no item from before it is passed to the view.
    const wxDataViewItem root = m_model->GetRoot();
    m_dataView->Collapse(root);
    m_dataView->Expand(root);
    FitNameColumn();
    RefreshView();
}

void CTreePage::FitNameColumn()
{
    // The setup must have at least one column, and the first must be the name column. A negative
    // widthOption means the width is not kept in the options, and then no fitting is done.
    const TreePageColumn& names = m_setup.columns.front();
    if (names.widthOption >= 0)
        m_nameFit.Fit(m_dataView, names.title, names.widthOption);
}

wxString CTreePage::NameOf(const wxDataViewItem& row) const
{
    return m_model->GetName(row);
}

void CTreePage::RefreshView()
{
    int members = 0;
    int groups = 0;
    // The root's uid 0 counts as neither kind: uids 0, -1, 5 and 7 give 2 members and 1 group. The
    // status format must take two integers, members first.
    for (int i = 0; i < GetRecordCount(); ++i)
    {
        const int uid = GetRecordUid(i);
        if (uid > 0)
            ++members;
        else if (uid < 0)
            ++groups;
    }
    ShowStatusText(this, wxString::Format(m_setup.statusFormat, members, groups));
}

bool CTreePage::LoadLayout()
{
    // Clearing first lets the layout be loaded again without doubling the columns; the name fit is
    // reset along with the columns it was working on.
    m_dataView->ClearColumns();
    m_nameFit.Forget();
    for (const TreePageColumn& column : m_setup.columns)
    {
        // A column with an option gets its stored width. One without gets its fixed width, but
        // never less than its heading needs: a width of 40 under a heading of 55 becomes 55.
        const int width = column.widthOption >= 0
                              ? ShownColumnWidth(m_dataView, column.title, column.widthOption)
                              : std::max(column.width, HeadingWidth(m_dataView, column.title));
        switch (column.kind)
        {
            case TreePageColumn::ICON_TEXT:
                m_dataView->AppendIconTextColumn(column.title, column.modelColumn, wxDATAVIEW_CELL_INERT,
                                                 width, column.align, wxDATAVIEW_COL_RESIZABLE);
                break;
            case TreePageColumn::BITMAP:
                m_dataView->AppendBitmapColumn(column.title, column.modelColumn, wxDATAVIEW_CELL_INERT, width,
                                               column.align, wxDATAVIEW_COL_RESIZABLE);
                break;
            case TreePageColumn::TEXT:
                m_dataView->AppendTextColumn(column.title, column.modelColumn, wxDATAVIEW_CELL_INERT, width,
                                             column.align, wxDATAVIEW_COL_RESIZABLE);
                break;
        }
    }
    FitNameColumn();
    return true;
}

bool CTreePage::SaveLayout()
{
    const unsigned int count = m_dataView->GetColumnCount();
    // Columns are matched to the setup by index, which holds because LoadLayout appends them in
    // setup order. Before the first LoadLayout the view has no columns, so nothing is stored over
    // the saved widths.
    for (unsigned int i = 0; i < count && i < m_setup.columns.size(); ++i)
    {
        const TreePageColumn& column = m_setup.columns[i];
        if (column.widthOption < 0)
            continue;
        // The name column is resized by m_nameFit, so its width on screen need not be the one to
        // keep; the fit object decides. Other columns store what the view shows.
        COptions::SetInt(column.widthOption,
                         i == 0 ? m_nameFit.WidthToStore(m_dataView, column.title, column.widthOption)
                                : StoredColumnWidth(m_dataView, column.title, column.widthOption,
                                                    m_dataView->GetColumn(i)->GetWidth()));
    }
    return true;
}

void CTreePage::ReleaseData()
{
    // The drag is dropped first, since its uid refers to a row of the model being released.
    ForgetDrag();
    m_model->Release();
}

wxDataViewItem CTreePage::GetSelectedItem() const
{
    const wxDataViewItem item = m_dataView->GetSelection();
    // A selection the model does not contain counts as no selection, so callers need only test
    // IsOk.
    return m_model->Contains(item) ? item : wxDataViewItem();
}

void CTreePage::AddItem(bool isGroup)
{
    ForgetDrag();
    // A new row goes into the selected group, beside a selected record, or under the root when
    // nothing is selected. With record 7 of group -3 selected, the parent becomes -3; with -3
    // itself selected, it stays -3.
    wxDataViewItem parent = GetSelectedItem();
    if (!parent.IsOk())
        parent = m_model->GetRoot();
    else if (m_model->GetUid(parent) > 0)
        parent = m_model->GetParent(parent);
    int uid = 0;
    // False covers both a cancelled editor and a failed store; uid is then not used and the tree
    // is left alone.
    if (!AddRecord(m_model->GetUid(parent), isGroup, &uid))
        return;
    const wxDataViewItem added = m_model->AppendRecord(parent, uid);
    if (added.IsOk())
    {
        m_dataView->Expand(added);
        m_dataView->Select(added);
    }
    RefreshView();
}

// Tells the user why the row cannot be changed, so callers just return on false. Both a missing
// selection and the root, uid 0, are refused.
bool CTreePage::CanChange(const wxDataViewItem& item)
{
    if (!item.IsOk())
        ShowSelectRowFirst(this);
    else if (m_model->GetUid(item) == 0)
        ShowStatusText(this, _(L"Корневую строку нельзя изменить или удалить"));
    else
        return true;
    return false;
}

void CTreePage::EditItem()
{
    ForgetDrag();
    const wxDataViewItem item = GetSelectedItem();
    if (!CanChange(item))
        return;
    const int uid = m_model->GetUid(item);
    // Only the one row is redrawn; an edit adds or removes no record, so the counts in the status
    // bar need no refresh.
    if (EditRecord(uid))
        m_model->ItemChanged(item);
}

void CTreePage::DeleteItem()
{
    ForgetDrag();
    const wxDataViewItem item = GetSelectedItem();
    if (!CanChange(item))
        return;
    const int uid = m_model->GetUid(item);
    // Usage is checked before the question is asked, so the user does not confirm a deletion that
    // would then be refused.
    const int usage = GetRecordUsage(uid);
    if (usage != USAGE_NONE)
    {
        // Any usage other than none, group or operation falls through to the event text; a new
        // usage value needs its own branch here.
        const wxString& why = usage == USAGE_GROUP       ? m_setup.usageGroup
                              : usage == USAGE_OPERATION ? m_setup.usageOperation
                                                         : m_setup.usageEvent;
        wxMessageBox(why, _(L"Невозможно удалить..."), wxOK | wxCENTRE);
        return;
    }
    const wxString& question = uid < 0 ? m_setup.askDeleteGroup : m_setup.askDeleteItem;
    // The question is a format string that receives the row's name. No is the default button, so
    // pressing Enter deletes nothing.
    wxMessageDialog ask(this, wxString::Format(question, m_model->GetName(item)), m_setup.deleteCaption,
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    if (!DeleteRecord(uid))
    {
        wxMessageBox(_(L"Не удалось удалить запись"), _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE);
        return;
    }
    // The row leaves the model only after the table has let the record go; the counts are taken
    // after both.
    m_model->Delete(item);
    RefreshView();
}

void CTreePage::OnAdd(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Serves buttons and menu entries alike; an id that is neither of the two group ids adds a
    // record.
    AddItem(id == m_setup.addGroupId || id == m_setup.menuAddGroupId);
}

void CTreePage::OnEdit(wxCommandEvent&)
{
    EditItem();
}

void CTreePage::OnDelete(wxCommandEvent&)
{
    DeleteItem();
}

void CTreePage::OnItemActivated(wxDataViewEvent&)
{
    EditItem();
}

void CTreePage::OnContextMenu(wxDataViewEvent&)
{
    ShowContextMenu(this, m_menu, m_dataView, wxGetMousePosition());
}

void CTreePage::OnContextKey(wxContextMenuEvent& event)
{
    // The mouse's menu comes as the view's item menu; this one is the keyboard's.
    auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
    // The event may come from the view or from a window directly inside it, which can hold the
    // focus in its place. Events from elsewhere are skipped so that their own handling goes on.
    if (origin != m_dataView && !(origin && origin->GetParent() == m_dataView))
    {
        event.Skip();
        return;
    }
    // For a menu key the event carries wxDefaultPosition instead of a point on the screen.
    ShowContextMenu(this, m_menu, m_dataView, event.GetPosition());
}

// ---- Printing ----

void CTreePage::AppendPrintRows(wxString& html, const wxDataViewItem& parent, int depth) const
{
    // Two non-breaking spaces per level: depth 0 has no indent, depth 2 has four. The indent is
    // markup and is joined on after the name is escaped, or its entities would print as text.
    wxString indent;
    for (int i = 0; i < depth; ++i)
        indent += "&nbsp;&nbsp;";
    wxDataViewItemArray children;
    m_model->GetChildren(parent, children);
    for (const wxDataViewItem& child : children)
    {
        const bool group = m_model->GetUid(child) <= 0;
        html += "<tr><td>" + indent + EscapeHtml(m_model->GetName(child)) + "</td>";
        for (const TreePagePrintColumn& column : m_setup.printColumns)
        {
            html += column.alignRight ? "<td align='right'>" : "<td>";
            // A group row still gets its cells, only empty, so that each row has as many cells as
            // the heading.
            if (!group)
                html += EscapeHtml(m_model->GetText(child, column.modelColumn));
            html += "</td>";
        }
        html += "</tr>";
        // Recursing straight after the group's own row puts its children directly below it, one
        // level deeper.
        if (group)
            AppendPrintRows(html, child, depth + 1);
    }
}

wxString CTreePage::BuildPrintHtml() const
{
    wxString html = "<table width='100%' border='0'><tr><th>" + EscapeHtml(_(L"Наименование")) + "</th>";
    for (const TreePagePrintColumn& column : m_setup.printColumns)
        html += "<th>" + EscapeHtml(column.title) + "</th>";
    html += "</tr>";
    // Starts from the root's children, so the root itself is not printed.
    AppendPrintRows(html, m_model->GetRoot(), 0);
    html += "</table>";
    return PrintDocument(m_setup.printTitle, html);
}

wxHtmlEasyPrinting* CTreePage::GetPrinting()
{
    return GetPrintingFor(this, m_ownPrinting);
}

void CTreePage::OnPrint(wxCommandEvent&)
{
    wxHtmlEasyPrinting* printing = GetPrinting();
    if (!printing)
        return;
    printing->SetHeader(m_setup.printHeader, wxPAGE_ALL);
    PreviewPaged(*printing, BuildPrintHtml());
}

// ---- Drag and drop ----

void CTreePage::ForgetDrag()
{
    // A separate flag is needed because 0 is the root's uid and cannot stand for no drag.
    m_dragging = false;
    m_dragUid = 0;
}

wxDataViewItem CTreePage::GetDragItem() const
{
    // The row is looked up by uid each time, so no item is held while the drag is under way.
    return m_dragging ? m_model->FindItem(m_dragUid) : wxDataViewItem();
}

bool CTreePage::CanDropOn(const wxDataViewItem& target) const
{
    const wxDataViewItem dragged = GetDragItem();
    // Refuses a drop when no drag of this page is under way, on the dragged row itself, and on a
    // row that cannot hold others.
    if (!dragged.IsOk() || !m_model->Contains(target) || target == dragged || !m_model->IsContainer(target))
        return false;
    // Climbs from the target to the top, so a group cannot land inside itself. If -2 lies in -1,
    // dropping -1 on -2 meets -1 on the first step and is refused; otherwise the branch would
    // become a loop cut off from the root.
    for (wxDataViewItem up = m_model->GetParent(target); up.IsOk(); up = m_model->GetParent(up))
    {
        if (up == dragged)
            return false;
    }
    return true;
}

void CTreePage::OnBeginDrag(wxDataViewEvent& event)
{
    ForgetDrag();
    const wxDataViewItem item = event.GetItem();
    if (!m_model->Contains(item))
    {
        event.Veto();
        return;
    }
    m_dragging = true;
    m_dragUid = m_model->GetUid(item);
    event.SetDataObject(new wxTextDataObject(m_setup.dragText));
    ShowStatusText(this, m_setup.dragHint);
}

void CTreePage::OnDropPossible(wxDataViewEvent& event)
{
    // Judges only the rows; the dragged text is compared later, in OnDrop.
    if (!CanDropOn(event.GetItem()))
        event.Veto();
}

void CTreePage::OnDrop(wxDataViewEvent& event)
{
    wxTextDataObject data;
    if (event.GetDataBuffer() && event.GetDataSize() > 0)
        data.SetData(wxDF_UNICODETEXT, event.GetDataSize(), event.GetDataBuffer());
    const wxDataViewItem target = event.GetItem();
    // The text must be this page's marker and the page must have a drag of its own, so text
    // dragged in from elsewhere moves nothing. The target is checked again because this event is
    // separate from the one that allowed it.
    if (data.GetText() != m_setup.dragText || !CanDropOn(target))
    {
        event.Veto();
        return;
    }
    const wxDataViewItem dragged = GetDragItem();
    // The new group is stored before the model moves the row. On failure the row stays where it
    // was and the drag is over.
    if (!SaveRecordGroup(m_model->GetUid(dragged), m_model->GetUid(target)))
    {
        event.Veto();
        ForgetDrag();
        ShowStatusText(this, _(L"Не удалось переместить запись"));
        return;
    }
    const wxDataViewItem moved = m_model->Move(dragged, target);
    // The target is opened before the selection, so the moved row is visible. The item returned by
    // Move is selected, not the one from before the move.
    m_dataView->Expand(target);
    if (moved.IsOk())
        m_dataView->Select(moved);
    ForgetDrag();
    // Clears the hint that OnBeginDrag put in the status bar.
    ShowStatusText(this, wxEmptyString);
}
