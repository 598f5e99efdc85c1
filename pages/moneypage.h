// CPageMoney: the notebook page "Валюты": the currencies in a list sorted by name (the base currency
// in red, without a rate), added and edited with TMoneyDialog, deleted after a question, printed as
// an HTML table. The base currency and a currency an account is held in cannot be deleted.
// Each row carries its currency's UID; records are looked up again for every action.
#pragma once

#include "pages/page.h"

#include <memory>

class wxHtmlEasyPrinting;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxSizer;
struct TMoney;

class CPageMoney : public CPage
{
public:
    // REQUIRES: the database is open (the list is filled by RefreshData).
    CPageMoney(wxWindow* parent, wxWindowID id);
    ~CPageMoney() override;

    void RefreshData() override;
    void ReleaseData() override;
    bool LoadLayout() override;
    bool SaveLayout() override;

    wxListCtrl* GetList() const { return m_list; }
    // The document the print button previews.
    wxString BuildPrintHtml() const;

private:
    void BuildToolRow(wxSizer* sizer);
    void BuildMenu();
    void ShowTotals();
    void SelectUid(int uid);
    int SelectedUid() const; // -1 when no row is selected
    void RunEditor(TMoney* money);
    wxHtmlEasyPrinting* GetPrinting();

    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    wxListCtrl* m_list = nullptr;
    wxMenu* m_menu = nullptr;                          // owned
    std::unique_ptr<wxHtmlEasyPrinting> m_ownPrinting; // only when the application has none
};
