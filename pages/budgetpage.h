// CBudgetPage: the notebook page "Бюджет". It shows the budget tree of CBudgetModel for a year (spin
// control) and one of its 20 periods (choice), edits the selected article's plans with CBudgetDialog
// (Edit button or activating the row) and writes the period's overall execution into the main window's
// status bar. The Save and Print buttons of its tool row stand disabled: the page prints and saves
// nothing.
//
// An edit stores only the plans whose text the user changed, each spread over the period's months; a
// plan that cannot be stored is reported in a message box, and the row then shows what the table holds.
#pragma once

#include "datamodels/budget/budgetnode.h"
#include "gui/namecolumn.h"
#include "pages/page.h"

#include <wx/dataview.h>

class CBudgetModel;
class wxChoice;
class wxSpinCtrl;
class wxSpinEvent;

class CBudgetPage : public CPage
{
public:
    // REQUIRES: the database is open. The columns are made by LoadLayout.
    CBudgetPage(wxWindow* parent, wxWindowID id);
    ~CBudgetPage() override;

    // Rebuilds the tree with the root row open and every group closed, then RefreshView.
    void RefreshData() override;
    // Recomputes the rows and shows the root row's execution in the status bar.
    void RefreshView() override;
    // Makes the eight columns (widths from the settings).
    bool LoadLayout() override;
    // The widths of the name, plan, fact and execution columns into the settings.
    bool SaveLayout() override;
    // Drops the tree's rows; RefreshData builds them again.
    void ReleaseData() override;

    // Runs the cell editor on the selected article row (never on a group or the root row) and stores
    // what was changed; then RefreshView.
    void EditBudget();
    // The period's name and the year, "Январь 2024".
    wxString GetPeriodCaption() const;

    wxDataViewCtrl* GetView() const { return m_view; }
    CBudgetModel* GetModel() const { return m_model; }
    wxChoice* GetPeriodChoice() const { return m_period; }
    wxSpinCtrl* GetYearSpin() const { return m_year; }

private:
    wxSizer* BuildBar();
    // Stores one changed plan; false (after the message) when it could not be stored.
    bool StorePlan(const wxDataViewItem& item, bool income, const wxString& text);
    void ShowExecution();
    // The article's or group's name that `row` shows.
    wxString NameOf(const wxDataViewItem& row) const;

    void OnEdit(wxCommandEvent& event);
    void OnItemActivated(wxDataViewEvent& event);
    void OnSelectionChanged(wxDataViewEvent& event);
    void OnYear(wxSpinEvent& event);
    void OnPeriod(wxCommandEvent& event);

    CBudgetModel* m_model = nullptr; // held by the view
    wxDataViewCtrl* m_view = nullptr;
    wxChoice* m_period = nullptr;
    wxSpinCtrl* m_year = nullptr;
    CNameColumnFit m_nameFit{[this](const wxDataViewItem& row) { return NameOf(row); }};

    wxDECLARE_EVENT_TABLE();
};
