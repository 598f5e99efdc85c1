// The journal page, the first page of the main window: a tool row (add, edit, delete, print), a
// filter bar (date, period, account, article, remark search) and a splitter with the balance side
// panel on the left and the journal list on the right; a slide button hides and shows the side
// panel.
//
// The page owns no data: the filter lives in the journal list panel's members, which the filter
// controls write before asking for a refill. Every refill of the list sends EVT_JURNAL_REFRESHED,
// on which the page updates the side panel. The page and its panels are owned by the notebook.
#pragma once

#include "pages/page.h"

#include <memory>

class CComboTree;
class CPanelJurnal;
class CPanelStatus;
class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxComboCtrl;
class wxDateEvent;
class wxDatePickerCtrl;
class wxHtmlEasyPrinting;
class wxSearchCtrl;
class wxSplitterWindow;

class CPageJurnal : public CPage
{
public:
    CPageJurnal(wxWindow* parent, wxWindowID id);
    ~CPageJurnal() override;

    // Refills both filter trees, puts the filter into the controls (a filter account or article
    // that no longer exists is reset to all first) and refills the list, which updates the side
    // panel.
    void RefreshData() override;
    // The list's columns and filter, the side panel's lists, then the side panel's width and
    // whether it is shown. Always true.
    bool LoadLayout() override;
    // The same back into the settings: the sash position when the side panel is shown, minus the
    // remembered width when it is hidden. Always true.
    bool SaveLayout() override;
    // Empties the list, the side panel and the filter trees; the filter members are kept.
    void ReleaseData() override;

    // The journal as one HTML document, in the list's order; every text taken from the database or
    // the filter controls is escaped.
    wxString BuildPrintHtml() const;

    CPanelJurnal* GetJurnal() const { return m_jurnal; }
    CPanelStatus* GetStatus() const { return m_status; }
    wxSplitterWindow* GetSplitter() const { return m_splitter; }
    // The filter controls.
    wxDatePickerCtrl* GetDatePicker() const { return m_date; }
    wxChoice* GetPeriodChoice() const { return m_period; }
    wxComboCtrl* GetAccountCombo() const { return m_account; }
    wxComboCtrl* GetBillCombo() const { return m_bill; }
    wxSearchCtrl* GetSearch() const { return m_search; }
    wxButton* GetSlideButton() const { return m_slide; }

private:
    void BuildToolRow(wxBoxSizer* page);
    void BuildFilterBar(wxBoxSizer* page);
    void SetSlideBitmap(const wxString& name);
    // Widens the balance panel to its header buttons while its width is still the default one.
    void FitStatusWidth();
    // The panel width to keep: the stored one while the sash stands where FitStatusWidth put it.
    int StatusWidthToKeep() const;
    // The application's printing object, or the page's own when there is no application object.
    wxHtmlEasyPrinting* GetPrinting();

    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnSlide(wxCommandEvent& event);
    void OnJurnalRefreshed(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchCancel(wxCommandEvent& event);
    void OnDate(wxDateEvent& event);
    void OnPeriod(wxCommandEvent& event);
    void OnAccount(wxCommandEvent& event);
    void OnBill(wxCommandEvent& event);

    wxBoxSizer* m_sizer = nullptr;
    wxChoice* m_period = nullptr;
    wxDatePickerCtrl* m_date = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxComboCtrl* m_account = nullptr;
    CComboTree* m_accountTree = nullptr;
    CComboTree* m_billTree = nullptr;
    wxComboCtrl* m_bill = nullptr;
    wxSearchCtrl* m_search = nullptr;
    wxButton* m_slide = nullptr;
    int m_statusWidth = 100;
    int m_fittedWidth = -1; // the sash position FitStatusWidth set, -1 when it set none
    CPanelJurnal* m_jurnal = nullptr;
    CPanelStatus* m_status = nullptr;
    std::unique_ptr<wxHtmlEasyPrinting> m_ownPrinting;
};
