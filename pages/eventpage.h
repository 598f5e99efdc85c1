// CPageEvent: the notebook page "Планирование": the scheduled payments in table order with their amount
// (in the format of the account side's currency) and next due date ("нет" for a finished event), added
// and edited with CEventDialog, deleted after a question (their operations stay, unlinked), printed as an
// HTML table. The list is virtual: a refill keeps the rows' UIDs in table order and the painted rows build
// their texts from the records; records are looked up again for every action.
#pragma once

#include "pages/listpage.h"

#include <vector>

struct TEvent;

class CPageEvent : public CListPage
{
public:
    // REQUIRES: the database is open (the list is filled by RefreshData).
    CPageEvent(wxWindow* parent, wxWindowID id);

    void RefreshData() override;
    void ReleaseData() override;

    // The text of a cell as the list shows it; empty out of range.
    wxString GetCellText(long row, long column) const override;
    // The document the print button previews: the rows as the list shows them.
    wxString BuildPrintHtml() const override;

private:
    void AddRecord() override;
    void EditSelected() override;
    void DeleteSelected() override;
    int RowUid(long row) const override;
    long RowOfUid(int uid) const override;
    void ShowTotals();
    // Runs the editor on `event` (null: a new one); true when it stored.
    bool RunEditor(TEvent* event);

    std::vector<int> m_rows; // event UIDs
};
