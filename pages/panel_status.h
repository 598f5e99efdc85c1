// The balance side panel of the journal page: three collapsible lists under header buttons — the
// account tree with its balances and bold group totals, the articles that owe the user money
// (debtors) and those the user owes (creditors). Each header carries its list's total in the base
// currency.
//
// UpdateBalances recomputes every balance from the journal up to the end of today (RecalcBalances)
// and rebuilds each of the three lists whose rows changed since it was last filled. An account row shows its
// balance in its own currency; group rows and headers show base-currency totals (each amount times
// its currency's Rate, cut toward zero to whole hundredths).
#pragma once

#include <wx/scrolwin.h>
#include <wx/string.h>

#include <vector>

class wxBoxSizer;
class wxButton;
class wxListCtrl;

// Too short for its buttons and a row of each shown list, the panel scrolls rather than overlap them.
class CPanelStatus : public wxScrolledWindow
{
public:
    CPanelStatus(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Shows or hides each list by its setting. Always true.
    virtual bool LoadLayout();
    // Stores 1 for each shown list and 0 for each hidden one (in memory). Always true.
    virtual bool SaveLayout();

    // Recomputes the balances and rebuilds the three lists and the header labels.
    void UpdateBalances();
    // Empties the three lists without touching the database.
    void ReleaseRows();

    // The three header buttons and lists, in order: accounts, debtors, creditors.
    wxButton* GetHeader(int index) const;
    wxListCtrl* GetList(int index) const;
    // The width the three header buttons need to show their whole labels.
    int GetHeadersWidth() const;

private:
    // One row of a list as shown: name (indented), amount text, UID as item data, bold for a group.
    struct TRow
    {
        wxString name;
        wxString amount;
        int uid;
        bool bold;
        bool operator==(const TRow& o) const
        {
            return uid == o.uid && bold == o.bold && name == o.name && amount == o.amount;
        }
    };
    using TRows = std::vector<TRow>;

    // The children of `group` (groups first, then by name), one indent per depth, each group followed
    // by its own; returns the group's total in base-currency hundredths. Depth 0 starts afresh.
    double CollectAccountRows(int group, int depth, TRows& rows);
    // Debtors (debtors true) or creditors by name; returns their total.
    double CollectDebtRows(bool debtors, TRows& rows);
    // True when list `index` shows exactly these rows already.
    bool Unchanged(int index, const TRows& rows) const;
    // Fills the list with the rows unless it shows them already.
    void ShowAccountRows(const TRows& rows);
    void ShowDebtRows(int index, const TRows& rows);
    void SetHeader(int index, const wxString& label);
    // Name column = list width - amount column - 15.
    void FitNameColumn(wxListCtrl* list);
    // Makes the list at least two of its rows high, as the toolkit draws them, with its frame.
    void FitListHeight(wxListCtrl* list);
    // Widens the amount column of `list` to `text` followed by "00" in `font`.
    void WidenAmountColumn(wxListCtrl* list, const wxString& text, const wxFont& font);

    void OnHeaderButton(wxCommandEvent& event);
    void OnListSize(wxSizeEvent& event);

    wxButton* m_headers[3] = {};
    wxListCtrl* m_lists[3] = {};
    wxBoxSizer* m_sizer = nullptr;
    TRows m_shown[3]; // what each list was last filled with
    bool m_filled[3] = {};
};
