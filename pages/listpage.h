// CListPage: what the list pages (currencies, events, users) share. Each shows one list of records
// under a tool row (add, edit, delete and, where the page prints, print), with a popup menu of the
// same three commands, activation as edit, Insert and Delete on the list where the page has them,
// column widths in the settings and a print preview of the page's HTML.
//
// A derived page supplies its differences as data (ListPageSetup) and the steps that touch its table
// and editor (the pure virtual functions below). Each row stands for one record's UID; records are
// looked up again for every action.
#pragma once

#include "pages/listcolumns.h"
#include "pages/page.h"

#include <memory>

class wxHtmlEasyPrinting;
class wxListCtrl;
class wxMenu;
class wxSizer;

struct ListPageSetup
{
    const wchar_t* accessibleName; // what a screen reader calls the list (untranslated)
    const char* windowName;        // the list's window name
    long style;                    // the list's style; with wxLC_VIRTUAL the cells come from GetCellText
    wxSize size;                   // the list's initial size
    ListColumns columns;           // none for a list that is not a report
    const wchar_t* menuHelp[3]; // help texts of the popup's add, edit and delete (untranslated); may be null
    bool printable;             // the print button and the preview, headed printHeader (untranslated)
    const wchar_t* printHeader;
    bool listKeys; // Insert adds and Delete deletes in the list
};

// The tool row of a list page: add, edit, delete and, when `printable`, a gap and print. The parent
// owns the controls; the caller adds the sizer.
wxSizer* MakeListToolRow(wxWindow* parent, bool printable);

class CListPage : public CPage
{
public:
    ~CListPage() override;

    bool LoadLayout() override;
    bool SaveLayout() override;

    wxListCtrl* GetList() const { return m_list; }
    // The text of a cell of a virtual list; empty out of range.
    virtual wxString GetCellText(long row, long column) const;
    // The document the print button previews.
    virtual wxString BuildPrintHtml() const;

protected:
    // REQUIRES: the database is open when the page is refreshed (the constructor fills nothing).
    CListPage(wxWindow* parent, wxWindowID id, const ListPageSetup& setup);

    // The commands: add a record, edit and delete the selected one.
    virtual void AddRecord() = 0;
    virtual void EditSelected() = 0;
    virtual void DeleteSelected() = 0;

    // The UID of row `row` (the row's item data), -1 for none; the row of `uid`, -1 for none.
    virtual int RowUid(long row) const;
    virtual long RowOfUid(int uid) const;
    // The selected row's UID, -1 when none is selected.
    int SelectedUid() const;
    // Selects and focuses the row of `uid` and scrolls it into view; nothing when it is not listed.
    void SelectUid(int uid);

private:
    void BuildMenu();
    void BindCommands();
    void OnListKeyDown(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPrint(wxCommandEvent& event);

    ListPageSetup m_setup;
    wxListCtrl* m_list = nullptr;
    wxMenu* m_menu = nullptr;                          // owned
    std::unique_ptr<wxHtmlEasyPrinting> m_ownPrinting; // only when the application has none
};
