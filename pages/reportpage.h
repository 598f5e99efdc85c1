// CPageReport: the notebook page "Отчёты": a parameter panel on the left (report type, date, period, how
// far groups are opened) and the report built from it by BuildReport in an HTML window on the right. The
// report can be saved as an ".html" file or shown in a print preview. Every change of a parameter rebuilds
// the report; saving and printing build it again from the same controls. The page keeps no data.
// Controls are named "type", "date", "period", "expand", "html" and "splitter".
#pragma once

#include "pages/page.h"

#include <memory>

class wxChoice;
class wxDateEvent;
class wxDatePickerCtrl;
class wxHtmlEasyPrinting;
class wxHtmlWindow;
class wxSizer;
class wxSplitterWindow;

class CPageReport : public CPage
{
public:
    // REQUIRES: the database is open when the page is refreshed (the constructor builds no report).
    CPageReport(wxWindow* parent, wxWindowID id);
    ~CPageReport() override;

    void RefreshData() override;
    void RefreshView() override;
    bool LoadLayout() override;
    bool SaveLayout() override;

    // The document of the current parameters.
    wxString BuildCurrentReport() const;

private:
    void BuildToolRow(wxSizer* sizer);
    wxWindow* BuildParameters(wxWindow* parent);
    void ShowPeriodRow();

    void OnTypeChanged(wxCommandEvent& event);
    void OnParameterChanged(wxCommandEvent& event);
    void OnDateChanged(wxDateEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);

    wxSplitterWindow* m_splitter = nullptr;
    wxHtmlWindow* m_html = nullptr;
    wxChoice* m_type = nullptr;
    wxDatePickerCtrl* m_date = nullptr;
    wxChoice* m_period = nullptr;
    wxChoice* m_expand = nullptr;
    wxSizer* m_panelSizer = nullptr;
    wxSizer* m_boxSizer = nullptr;
    std::unique_ptr<wxHtmlEasyPrinting> m_ownPrinting; // only when the application has none

    wxDECLARE_EVENT_TABLE();
};
