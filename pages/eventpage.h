// CPageEvent: the notebook page "Планирование": the scheduled payments in table order with their amount
// (in the format of the account side's currency) and next due date ("нет" for a finished event), added
// and edited with CEventDialog, deleted after a question (their operations stay, unlinked), printed as an
// HTML table. The list is virtual: a refill keeps the rows' UIDs in table order and the painted rows build
// their texts from the records; records are looked up again for every action.
#pragma once

#include "pages/page.h"

#include <memory>
#include <vector>

class wxHtmlEasyPrinting;
class wxListCtrl;
class wxListEvent;
class wxMenu;
struct TEvent;

class CPageEvent : public CPage
{
public:
    // REQUIRES: the database is open (the list is filled by RefreshData).
    CPageEvent(wxWindow* parent, wxWindowID id);
    ~CPageEvent() override;

    void RefreshData() override;
    void ReleaseData() override;
    bool LoadLayout() override;
    bool SaveLayout() override;

    wxListCtrl* GetList() const { return m_list; }
    // The text of a cell as the list shows it; empty out of range.
    wxString GetCellText(long row, long column) const;
    // The document the print button previews: the rows as the list shows them.
    wxString BuildPrintHtml() const;

private:
    void ShowTotals();
    int SelectedUid() const; // -1 when no row is selected
    void SelectUid(int uid);
    // Runs the editor on `event` (null: a new one); true when it stored.
    bool RunEditor(TEvent* event);

    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);

    wxListCtrl* m_list = nullptr;
    std::vector<int> m_rows;                           // event UIDs
    wxMenu* m_menu = nullptr;                          // owned
    std::unique_ptr<wxHtmlEasyPrinting> m_ownPrinting; // only when the application has none

    wxDECLARE_EVENT_TABLE();
};
