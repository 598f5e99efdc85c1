// The account editor: the modal dialog in which one account or account group is added or changed.
//
// One dialog object serves one call of Edit; its caller creates it on the heap with its own window
// as parent and calls Destroy afterwards. Validation messages go to the main window's status bar
// and into the dialog by the field (RefuseInput) with the focus on the field, and keep the dialog open.
//
// Saving happens in the OK handler, after the checks: a write that fails keeps the dialog open with
// a message, so a failed save is never reported as a saved record. A new record whose filling could
// not be written is removed again; an edited record whose write failed gets its former fields back.
// The dialog writes GROUP (new records only), NAME, COLOR, MONEY, CREDIT and ENABLE; never UID.
#pragma once

#include "dialogs/recorddialog.h"

#include <vector>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;
struct TAccount;

class CAccountDialog : public CTreeRecordDialog
{
public:
    // Builds the controls. The dialog opens where the previous CAccountDialog was closed (centred the
    // first time); `pos` is not used.
    CAccountDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~CAccountDialog() override;

    // *rec null: on OK a new account (a group when isGroup) is created under `parent` and stored in
    // *rec. *rec set: that record is edited; isGroup is then taken from its UID (0 or less: a group).
    // With no record and no parent the "Группа" row lets the user choose the group (the root row
    // first). True when the dialog ended with OK and the record was written; false on Cancel, with
    // nothing created or changed. REQUIRES: rec is not null; *rec and parent are live records.
    bool Edit(TAccount** rec, TAccount* parent, bool isGroup);

private:
    void BuildControls();
    // Shows or hides the grid's cells [first, last].
    void ShowCells(size_t first, size_t last, bool show);
    void LoadRecord(const TAccount& record);
    void SelectMoney(int uid);
    bool CheckFields() override;
    // Copies the controls into `record` (GROUP only for a new record).
    void StoreFields(TAccount& record) const;
    // Saves the controls: into a new record or into the edited one. False when nothing was saved.
    bool Commit() override;

    wxChoice* m_money = nullptr;
    wxTextCtrl* m_credit = nullptr;
    wxCheckBox* m_enable = nullptr;
    // Currency UIDs in the order of the choice's entries.
    std::vector<int> m_moneyUids;

    TAccount* m_record = nullptr; // the edited record, or the new one once stored

    static wxPoint s_position;
};
