// The operation editor: the modal dialog in which one operation of the journal is added or changed.
//
// One dialog object serves one call of one entry point (New, Edit or NewLike); its caller creates it
// on the heap with its own window as parent and calls Destroy afterwards. Validation messages go to
// the main window's status bar and into the dialog by the control (RefuseInput) and keep the dialog
// open; a typed date that is no date is refused, never replaced.
//
// Saving happens in the OK handler, after the checks: a record is written only when every check
// passed, and a write that fails keeps the dialog open with a message, so a failure is never
// reported as a saved operation. A new record whose filling could not be written is removed again;
// an edited record whose write failed gets its former fields back. The dialog writes TYPE, DATE,
// SOURCE, DEST, SRCSUM, DSTSUM and COMMENTS; never UID or EVENT.
#pragma once

#include "gui/datetyping.h"
#include "gui/dialogplace.h"
#include <wx/datetime.h>

#include <wx/dialog.h>

#include <cstdint>

class CComboTree;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboCtrl;
class wxDatePickerCtrl;
class wxFlexGridSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;
struct TAccount;
struct TMoney;
struct TOperation;

class COperDialog : public wxDialog
{
public:
    // Builds the controls; the date control shows today and no kind is chosen. The dialog opens
    // where the previous COperDialog was closed (centred the first time).
    COperDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~COperDialog() override;

    // A new operation preset with `date` (invalid: today), the kind `type` (no kind code: none
    // chosen) and the `source` and `dest` UIDs (0: that side empty). Runs modally. Returns the new
    // operation's UID once it is stored, -1 when cancelled (nothing is stored then).
    int New(const wxDateTime& date, int type, int source, int dest);
    // Shows `op` and, on OK, writes the controls back into it. True when UpdateOperation succeeded;
    // false on Cancel, with `op` untouched. REQUIRES: op is a live record of the journal.
    bool Edit(TOperation* op);
    // As Edit, but OK only writes the controls into `op` in memory; the caller saves it.
    bool Fill(TOperation* op);
    // New with today's date and op's kind, source and destination (amounts and note stay empty).
    // True when the new operation was stored.
    bool NewLike(const TOperation* op);

    // Copies the controls into `op` and saves it with UpdateOperation; when that fails the fields
    // of `op` are put back as they were. Its result is that of UpdateOperation.
    bool Store(TOperation* op);
    // Copies the controls into `op` only; false when no kind is chosen.
    bool CopyControls(TOperation* op);

private:
    // Position of the kind choice; -1 when nothing or a separator is chosen.
    int GetKindPosition() const;
    // The account chosen on a side that is an account side at the current kind; null otherwise.
    const TAccount* GetSourceAccount() const;
    const TAccount* GetDestAccount() const;
    // The currency of each side: the chosen account's, else the base currency.
    const TMoney* GetSourceMoney() const;
    const TMoney* GetDestMoney() const;
    // Whether the second amount is asked for: the account side is not in the base currency, or the
    // two accounts of a transfer are in different currencies.
    bool NeedsExchange() const;

    void BuildControls();
    void SetKindByType(int type);
    void FillSides();
    void UpdateScheduleBox();
    void UpdateExchangeRow();
    void Relayout();
    bool Validate();
    // Saves the controls after a passed validation: into a new record (New) or into the edited one.
    bool Commit();
    // Runs after a new lending or borrowing was stored with the schedule box ticked.
    void ScheduleRepayment(const TOperation* op);
    void AddRecord(bool sourceSide);

    void OnTypeChanged(wxCommandEvent& event);
    void OnAccountChanged(wxCommandEvent& event);
    void OnAddSource(wxCommandEvent& event);
    void OnAddDestination(wxCommandEvent& event);
    void OnExchange(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxBoxSizer* m_exchangeRow = nullptr;
    wxFlexGridSizer* m_grid = nullptr;
    wxDatePickerCtrl* m_date = nullptr;
    CDateTyping m_dateTyping;
    wxChoice* m_kind = nullptr;
    wxComboCtrl* m_source = nullptr;
    wxComboCtrl* m_dest = nullptr;
    wxTextCtrl* m_amount = nullptr;
    wxStaticText* m_sourceMoney = nullptr;
    wxButton* m_exchange = nullptr;
    wxTextCtrl* m_amount2 = nullptr;
    wxStaticText* m_destMoney = nullptr;
    wxTextCtrl* m_note = nullptr;
    wxCheckBox* m_schedule = nullptr;
    bool m_editMode = false;
    bool m_fillOnly = false; // Fill: OK writes nothing to the file
    CComboTree* m_sourceTree = nullptr;
    CComboTree* m_destTree = nullptr;
    // The record being edited (Edit) or the one stored by the OK handler (New).
    TOperation* m_record = nullptr;
    bool m_stored = false;

    static wxPoint s_position;
    CDialogPlace m_place{this, s_position};

    wxDECLARE_EVENT_TABLE();
};
