// CBudgetModel: the data view model of the budget page. It shows the tree of income and expense
// articles (the bill tree without debt articles; a disabled article only when it has a plan) and, for
// one budget year and one of its 20 periods, each row's planned and booked income and expense and how
// far each plan is fulfilled. Groups and the root row show the sums of the articles below them.
//
// Items carry their CBudgetNode's address; the invalid item is the view's invisible top, whose only
// child is the root row "Все статьи". Nodes point into the bills table's records, so the tree is built
// again by Rebuild after any change of the bills (the page's RefreshData) and dropped by Release before
// the database closes. Every recalculation sums the journal once (SumBillTurnover) and overwrites the
// bills' DebetTotal and CreditTotal with the period's income and expense.
//
// Columns: 0 icon and NAME, 1 income plan, 2 income fact, 3 income execution, 4 expense plan, 5 expense
// fact, 6 expense execution; any other column an empty text.
#pragma once

#include "datamodels/budget/budgetnode.h"

#include <map>
#include <memory>
#include <wx/bitmap.h>
#include <wx/dataview.h>

class CBudgetModel : public wxDataViewModel
{
public:
    enum
    {
        COL_NAME,
        COL_INCOME_PLAN,
        COL_INCOME_FACT,
        COL_INCOME_EXEC,
        COL_EXPENSE_PLAN,
        COL_EXPENSE_FACT,
        COL_EXPENSE_EXEC,
        COL_COUNT
    };

    // REQUIRES: the database is open. The budget year is the current year and the period that of the
    // current month; the tree is built and computed (associate the model with its view afterwards).
    CBudgetModel();
    ~CBudgetModel() override;

    // Builds the tree again from the bills table (the root's record fetched again), then Recalc.
    bool Rebuild();
    // Drops every row below the root and the root's record (the database is about to close).
    void Release();
    // Recomputes every row for the year and the period and reports the rows below the root changed.
    bool Recalc();

    void SetYear(int year); // then Rebuild
    int GetYear() const { return m_year; }
    void SetPeriod(int period); // 0 to 19; then Recalc
    int GetPeriod() const { return m_period; }

    wxDataViewItem GetRoot() const { return ItemOf(m_root.get()); }
    // The node of an item; null for the invalid item.
    CBudgetNode* GetNode(const wxDataViewItem& item) const { return static_cast<CBudgetNode*>(item.GetID()); }
    // The item whose bill has `uid`; invalid when no row has it.
    wxDataViewItem FindItem(int uid) const;
    // Removes one row with its subtree; the root row is never removed (logged as an error).
    void Delete(const wxDataViewItem& item);

    // Stores `text` (an amount) as the income or expense plan of the article row `item` for the period,
    // spread over its months, and shows the row as the table then holds it. Group rows and the root
    // are not stored (BUDGET_UNCHANGED).
    TBudgetStore SetIncomePlan(const wxDataViewItem& item, const wxString& text);
    TBudgetStore SetExpensePlan(const wxDataViewItem& item, const wxString& text);

    // wxDataViewModel.
    unsigned int GetColumnCount() const override { return COL_COUNT; }
    wxString GetColumnType(unsigned int column) const override;
    void GetValue(wxVariant& variant, const wxDataViewItem& item, unsigned int column) const override;
    // Column 1 or 4: the plan as by SetIncomePlan or SetExpensePlan; false when it was not stored.
    bool SetValue(const wxVariant& variant, const wxDataViewItem& item, unsigned int column) override;
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override;
    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;

private:
    static wxDataViewItem ItemOf(const CBudgetNode* node)
    {
        return wxDataViewItem(const_cast<CBudgetNode*>(node));
    }
    void DeleteChildren();
    TBudgetStore SetPlan(const wxDataViewItem& item, const wxString& text, bool income);
    const wxBitmap& Icon(const CBudgetNode& node) const;

    std::unique_ptr<CBudgetNode> m_root;
    int m_year;
    int m_period;
    mutable std::map<wxString, wxBitmap> m_icons; // loaded once
};
