// The journal list: the operations that pass the journal filter, one row per operation, in date
// order, numbered, coloured by kind and with every second row shaded; a totals line in the main
// window's status bar; and the journal's commands (add, edit, repeat, delete) through COperDialog.
//
// The panel holds the journal page's working copy of the filter in its public members; the page
// writes them and calls RefreshList. Every refill ends with an EVT_JURNAL_REFRESHED command event
// (the panel's id, the panel as object) that travels up to the page.
//
// The list is virtual: a refill keeps only the shown operations' UIDs in date order, and each row's
// texts are built from the records (FindOperation by UID) when the row is painted. The commands
// look their operation up again by the row's UID.
#pragma once

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include <cstdint>
#include <vector>

class wxBoxSizer;
class wxMenu;
struct TOperation;

// Sent by CPanelJurnal after every refill.
wxDECLARE_EVENT(EVT_JURNAL_REFRESHED, wxCommandEvent);

class CPanelJurnal : public wxPanel
{
public:
    CPanelJurnal(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~CPanelJurnal() override;

    // Column widths and the saved filter (period, account, article) from the settings; Date is today
    // and Text empty. Always true.
    virtual bool LoadLayout();
    // Column widths and the filter into the settings (in memory). A filter account or article that
    // no longer names its record is stored as 0. Always true.
    virtual bool SaveLayout();

    // Checks the filter (ValidateFilter), applies it, rebuilds the rows, writes the totals line and
    // sends EVT_JURNAL_REFRESHED. REQUIRES: the database is open.
    void RefreshList();
    // Resets Account or Bill to 0 (all) when it names no record any more, or names a record other
    // than the one it was checked against before (a deleted UID given to a new record, a database
    // cleared or restored). True when something was reset.
    bool ValidateFilter();
    // Empties the list without touching the database (it may be closed); the filter is kept.
    void ReleaseRows();

    // The commands. Add opens a new expense dated Date and refills in every case; the others act on
    // the selected row and do nothing (false) without one. Results: whether something was stored.
    bool AddOperation();
    bool EditSelected();
    bool RepeatSelected();
    bool DeleteSelected();

    // The rows as last refilled, in shown order.
    long GetRowCount() const { return static_cast<long>(m_rows.size()); }
    // The UID of the operation in `row`; -1 out of range.
    int GetRowUid(long row) const;
    // The text of a cell; `column` a TJurnalColumn (pages/jurnalcolumns.h), empty for any other.
    wxString GetCellText(long row, long column) const;
    // Text colour and background of `row`: the kind's colour, every second row shaded.
    wxItemAttr* GetRowAttr(long row) const;
    // The totals line of the last refill.
    const wxString& GetTotalsText() const { return m_totals; }
    wxListCtrl* GetList() const { return m_list; }

    // The filter (see the journal filter): reference date, period code, account and article UIDs
    // (0 all) and the remark text.
    wxDateTime Date;
    int32_t Period = 0;
    int32_t Account = 0;
    int32_t Bill = 0;
    wxString Text;

private:
    struct Row
    {
        int32_t uid;
        int32_t type;
    };

    void LoadColours();
    // The row that GetNextItem finds selected first; -1 when none.
    long GetSelectedRow() const;
    // The operation of the selected row, fetched again by UID; null when none.
    TOperation* GetSelectedOperation() const;

    // While the source column has its default width, it gives way so that the amount column ends
    // inside the list (never wider than its default, never narrower than its heading).
    void FitSourceColumn();
    void OnListSize(wxSizeEvent& event);
    void OnActivated(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnMenuAdd(wxCommandEvent& event);
    void OnMenuEdit(wxCommandEvent& event);
    void OnMenuDelete(wxCommandEvent& event);
    void OnMenuRepeat(wxCommandEvent& event);

    wxListCtrl* m_list = nullptr;
    int m_fittedSource = -1; // the width FitSourceColumn gave the source column, -1 when none
    wxBoxSizer* m_sizer = nullptr;
    wxMenu* m_menu = nullptr;
    std::vector<Row> m_rows;
    wxString m_totals;
    // Row attributes by kind (income, expense, transfer) and shading (plain, shaded).
    mutable wxItemAttr m_attrs[3][2];
    // The records the filter was last checked against, by UID and name.
    int32_t m_checkedAccount = 0;
    wxString m_checkedAccountName;
    int32_t m_checkedBill = 0;
    wxString m_checkedBillName;
};
