// CPageDebt: the notebook page "Долги": on the left the clients (every article whose debt total is
// positive either way) with what each owes us and what we owe each, on the right the debt operations
// of the chosen client sorted by date. Operations are added (preset to one of the four debt kinds),
// edited with COperDialog and deleted after a question; the client list or the chosen client's
// statement prints as HTML. Rows carry the UID of their article or operation; every action looks its
// record up again. The totals are recomputed from the journal on every RefreshData.
#pragma once

#include "pages/page.h"

#include <cstdint>
#include <memory>

class wxHtmlEasyPrinting;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxSplitterWindow;

class CPageDebt : public CPage
{
public:
    // REQUIRES: the database is open when the page is refreshed (the constructor fills nothing).
    CPageDebt(wxWindow* parent, wxWindowID id);
    ~CPageDebt() override;

    void RefreshData() override;
    void ReleaseData() override;
    bool LoadLayout() override;
    bool SaveLayout() override;

    wxListCtrl* GetClients() const { return m_clients; }
    wxListCtrl* GetOperations() const { return m_operations; }
    // The popup of the clients list: the four debt kinds.
    wxMenu* GetAddMenu() const { return m_addMenu; }
    // The document the print button previews: the chosen client's statement, or the client list.
    wxString BuildPrintHtml() const;

private:
    void BuildLists();
    void BuildMenus();
    void FillOperations();
    // While the pane's width is the default, widens it to show every column of the clients list,
    // leaving the operations their minimum width.
    void FitClientsWidth();
    int PaneWidthToKeep() const;
    int SelectedClient() const;    // 0 when none is selected
    int SelectedOperation() const; // -1 when none is selected
    wxString ClientsHtml() const;
    wxString StatementHtml(int client) const;

    void OnClientSelected(wxListEvent& event);
    void OnOperationActivated(wxListEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    wxSplitterWindow* m_splitter = nullptr;
    wxListCtrl* m_clients = nullptr;
    wxListCtrl* m_operations = nullptr;
    int m_paneWidth = 0;         // the clients pane's width as loaded
    int m_fittedWidth = -1;      // the sash position FitClientsWidth chose, -1 when it chose none
    wxMenu* m_menu = nullptr;    // owned; its "Добавить" submenu is its own copy of the kinds
    wxMenu* m_addMenu = nullptr; // owned; popup menu of the clients list
    std::unique_ptr<wxHtmlEasyPrinting> m_printing;
};
