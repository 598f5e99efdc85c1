// CTreePage: what the accounts page and the articles page share. Both show one tree table (the
// root row, its groups and members) through a CTreeModel in a wxDataViewCtrl, with a tool row, a
// popup menu, add / edit / delete, moving rows into another group by drag and drop, a print
// preview of the tree and the counts in the main window's status bar.
//
// A derived page supplies its identifiers, texts and columns (TreePageSetup) and the few steps
// that touch its table or its editor (the pure virtual functions below); the base does the rest.
// Records are always looked up again by UID for each action; the model's nodes hold the record
// pointers and are rebuilt by RefreshData and dropped by ReleaseData.
//
// Drag and drop: a drag remembers the dragged record's UID, not a tree item, so a drag that ends
// without a drop, or a rebuild in between, leaves nothing to act on but a record that is looked up
// again; RefreshData and ReleaseData forget the drag. A drop is carried out only onto a group row
// of the current tree that is neither the dragged row nor below it, and only when it carries the
// page's drag text.
#pragma once

#include "gui/namecolumn.h"
#include "pages/page.h"

#include <memory>
#include <vector>
#include <wx/dataview.h>
#include <wx/string.h>

class CTreeModel;
class wxHtmlEasyPrinting;
class wxMenu;

// One column of the view.
struct TreePageColumn
{
    enum Kind
    {
        ICON_TEXT,
        BITMAP,
        TEXT
    };
    wxString title;
    Kind kind;
    unsigned int modelColumn;
    int widthOption; // the settings entry that holds the width; -1 for a fixed width
    int width;       // the fixed width (widthOption -1)
    wxAlignment align;
};

// A column of the print preview beside the name: its title and the model's text column.
struct TreePagePrintColumn
{
    wxString title;
    unsigned int modelColumn;
    bool alignRight;
};

struct TreePageSetup
{
    // Control identifiers: the view, the add-group button and the four popup items.
    wxWindowID viewId, addGroupId, menuAddGroupId, menuAddId, menuEditId, menuDeleteId;
    // Translated texts.
    wxString addCaption;                             // caption under "tool_add"
    wxString menuAddText;                            // popup item beside "группу"
    wxString menuAddHelp;                            //   and its help
    wxString menuEditHelp;                           // help of "Изменить"
    wxString menuDeleteHelp;                         // help of "Удалить"
    wxString dragText;                               // the text a drag carries (not translated)
    wxString dragHint;                               // status text while dragging
    wxString usageGroup, usageOperation, usageEvent; // refusals of a delete, by usage code
    wxString askDeleteGroup, askDeleteItem;          // questions with the NAME for %s
    wxString deleteCaption;
    wxString statusFormat; // "%i" members, then "%i" groups
    wxString printTitle;   // the preview's heading
    wxString printHeader;  // the page header of the printout
    std::vector<TreePageColumn> columns;
    std::vector<TreePagePrintColumn> printColumns;
};

class CTreePage : public CPage
{
public:
    ~CTreePage() override;

    // Rebuilds the model from the table, shows the root's children with every group closed, then
    // RefreshView.
    void RefreshData() override;
    // Shows the counts of members (UID > 0) and groups (UID < 0) of the table in the status bar.
    void RefreshView() override;
    // Makes the columns (widths from the settings).
    bool LoadLayout() override;
    // Stores the widths of the columns that have a settings entry.
    bool SaveLayout() override;
    // Drops every node of the model (and the drag); RefreshData builds them again.
    void ReleaseData() override;

    wxDataViewCtrl* GetView() const { return m_dataView; }
    CTreeModel* GetModel() const { return m_model; }

    // The commands, on the view's selection.
    // Adds a record (a group when isGroup) under the selected group, the group of the selected
    // member, or the root row when nothing is selected.
    void AddItem(bool isGroup);
    // True for a row other than the root; otherwise the status bar says why nothing happens.
    bool CanChange(const wxDataViewItem& item);
    // Edits the selected row (never the root row).
    void EditItem();
    // Deletes the selected row after the usage check and the question (never the root row).
    void DeleteItem();
    // The HTML of the print preview: every row below the root, indented by level, names escaped.
    wxString BuildPrintHtml() const;

protected:
    // REQUIRES: the database is open. Takes over `model` (the view holds the only reference).
    CTreePage(wxWindow* parent, wxWindowID id, const TreePageSetup& setup, CTreeModel* model);

    // Runs the editor for a new record under `parentUid`; on true *uid holds the stored record's UID.
    virtual bool AddRecord(int parentUid, bool isGroup, int* uid) = 0;
    // Runs the editor on the record `uid`; true when it was saved.
    virtual bool EditRecord(int uid) = 0;
    // The USAGE_* code of the record `uid`.
    virtual int GetRecordUsage(int uid) const = 0;
    // Deletes the record `uid` (and what belongs to it); true when it is gone.
    virtual bool DeleteRecord(int uid) = 0;
    // Sets the record's GROUP and saves it; false (the record as it was) when the save fails.
    virtual bool SaveRecordGroup(int uid, int group) = 0;
    // The rows of the table: their number and the UID at an index (-1 past the end is never asked).
    virtual int GetRecordCount() const = 0;
    virtual int GetRecordUid(int index) const = 0;

    // Event handlers (the derived pages bind their own identifiers to OnAdd, OnEdit and OnDelete).
    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnItemActivated(wxDataViewEvent& event);
    // The menu at the mouse (the view's item menu) or, from the keyboard, at the selected row.
    void OnContextMenu(wxDataViewEvent& event);
    void OnContextKey(wxContextMenuEvent& event);
    void OnBeginDrag(wxDataViewEvent& event);
    void OnDropPossible(wxDataViewEvent& event);
    void OnDrop(wxDataViewEvent& event);

private:
    void BuildToolRow(wxSizer* sizer);
    void BuildMenu();
    // The selected item when it is a row of the current tree; invalid otherwise.
    wxDataViewItem GetSelectedItem() const;
    // The row being dragged, found again by its record's UID; invalid when there is no drag.
    wxDataViewItem GetDragItem() const;
    // Whether the dragged row may be dropped onto `target`.
    bool CanDropOn(const wxDataViewItem& target) const;
    void ForgetDrag();
    void FitNameColumn();
    wxString NameOf(const wxDataViewItem& row) const;
    void AppendPrintRows(wxString& html, const wxDataViewItem& parent, int depth) const;
    // The application's printing object, or the page's own when there is no application object.
    wxHtmlEasyPrinting* GetPrinting();

    CTreeModel* m_model = nullptr;
    bool m_dragging = false;
    int m_dragUid = 0; // the dragged record while m_dragging
    wxDataViewCtrl* m_dataView = nullptr;
    wxMenu* m_menu = nullptr;
    TreePageSetup m_setup;
    CNameColumnFit m_nameFit{[this](const wxDataViewItem& row) { return NameOf(row); }};
    std::unique_ptr<wxHtmlEasyPrinting> m_ownPrinting;

    wxDECLARE_EVENT_TABLE();
};
