// CPageAnalyze: the notebook page "Анализ": a panel of analysis parameters on the left, the chart on
// the right. Every change of a parameter runs the analysis engine into the chart again and redraws it;
// the chart is saved as a picture (PNG, JPEG or BMP) and printed from the tool row. The sash position
// is kept in the settings; the parameters start from their defaults on every start.
//
// The page reads the database only through the two tree popups (refilled on RefreshData, keeping the
// choice) and the engine.
#pragma once

#include "pages/page.h"

class CChart;
class CComboTree;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxComboCtrl;
class wxDatePickerCtrl;
class wxDateEvent;
class wxSizer;
class wxSplitterWindow;
class wxStaticBoxSizer;
class wxStaticText;

class CPageAnalyze : public CPage
{
public:
    // REQUIRES: the database is open (the tree popups are filled here).
    CPageAnalyze(wxWindow* parent, wxWindowID id);

    // Refills the tree popups and runs the analysis.
    void RefreshData() override;
    // Runs the analysis with the current parameters and redraws the chart.
    void RefreshView() override;
    bool LoadLayout() override;
    bool SaveLayout() override;
    // Empties the chart and the tree popups.
    void ReleaseData() override;

    CChart* GetChart() const { return m_chart; }
    wxSplitterWindow* GetSplitter() const { return m_splitter; }
    wxChoice* GetTypeChoice() const { return m_type; }
    wxChoice* GetPeriodChoice() const { return m_period; }
    wxChoice* GetIntervalChoice() const { return m_interval; }
    wxDatePickerCtrl* GetDatePicker() const { return m_date; }
    wxComboCtrl* GetAccountCombo() const { return m_accountCombo; }
    wxComboCtrl* GetBillCombo() const { return m_billCombo; }
    CComboTree* GetAccountTree() const { return m_accountTree; }
    CComboTree* GetBillTree() const { return m_billTree; }
    // The option boxes in the order of their bits: with debts, highlight profit, percent, average, trend.
    wxCheckBox* GetOption(int index) const;
    wxStaticBoxSizer* GetParamSizer() const { return m_paramSizer; }

    // The parameters the page passes to the engine now.
    int GetFlags() const;
    int GetInterval() const;
    int GetUid() const;

private:
    void BuildToolRow(wxSizer* sizer);
    wxWindow* BuildPanel();
    void FillTrees();
    void FillIntervals();
    void ShowRowsOfKind();

    void OnSave(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnTypeChanged(wxCommandEvent& event);
    void OnPeriodChanged(wxCommandEvent& event);
    void OnParameter(wxCommandEvent& event);
    void OnDateChanged(wxDateEvent& event);

    wxSplitterWindow* m_splitter = nullptr;
    CChart* m_chart = nullptr;
    wxChoice* m_type = nullptr;
    wxDatePickerCtrl* m_date = nullptr;
    wxChoice* m_period = nullptr;
    wxChoice* m_interval = nullptr;
    wxCheckBox* m_withDebts = nullptr;
    wxCheckBox* m_highlightProfit = nullptr;
    wxCheckBox* m_showPercent = nullptr;
    wxCheckBox* m_showAverage = nullptr;
    wxCheckBox* m_showTrend = nullptr;
    wxBoxSizer* m_panelSizer = nullptr;
    wxStaticBoxSizer* m_paramSizer = nullptr;
    wxComboCtrl* m_accountCombo = nullptr;
    CComboTree* m_accountTree = nullptr;
    wxComboCtrl* m_billCombo = nullptr;
    wxStaticText* m_subjectCaption = nullptr; // "Анализировать": the caption of the combo shown
    CComboTree* m_billTree = nullptr;

    wxDECLARE_EVENT_TABLE();
};
