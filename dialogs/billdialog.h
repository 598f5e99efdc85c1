// The article editor: the modal dialog in which one article (an income, expense or debt category)
// or one article group is added or changed. Built and used like the account editor
// (accountdialog.h): one Edit per dialog object, validation through RefuseInput, saving in the OK
// handler, a failed write never reported as saved.
//
// The dialog writes GROUP (new records only), TYPE (from the three kind boxes, also for a group,
// whose hidden boxes keep its TYPE), NAME, COLOR, CREDIT, DEBET and ENABLE; never UID.
#pragma once

#include "dialogs/recorddialog.h"

class wxBoxSizer;
class wxCheckBox;
class wxStaticBoxSizer;
class wxTextCtrl;
struct TBill;

class CBillDialog : public CTreeRecordDialog
{
public:
    // Builds the controls. The dialog opens where the previous CBillDialog was closed (centred the first
    // time); `pos` is not used.
    CBillDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~CBillDialog() override;

    // The arguments and the result as CAccountDialog::Edit, for articles (a new record from NewBill).
    // The amounts row ("Мы должны", "Нам должны") is shown for an edited debt article, and follows
    // the "Кредит" box, which resets both amounts to "0" whenever it is clicked.
    bool Edit(TBill** rec, TBill* parent, bool isGroup);

private:
    void BuildControls();
    void ShowDebtRow(bool show);
    void LoadRecord(const TBill& record);
    bool CheckFields() override;
    void StoreFields(TBill& record) const;
    bool Commit() override;

    void OnCreditCheck(wxCommandEvent& event);

    wxBoxSizer* m_main = nullptr;
    wxStaticBoxSizer* m_typeBox = nullptr;
    wxCheckBox* m_creditFlag = nullptr;
    wxCheckBox* m_incomeFlag = nullptr;
    wxCheckBox* m_expenseFlag = nullptr;
    wxBoxSizer* m_debtRow = nullptr;
    wxTextCtrl* m_credit = nullptr; // "Мы должны": the amount we owe
    wxTextCtrl* m_debet = nullptr;  // "Нам должны": the amount owed to us
    wxCheckBox* m_enable = nullptr;

    TBill* m_record = nullptr; // the edited record, or the new one once stored

    static wxPoint s_position;

    wxDECLARE_EVENT_TABLE();
};
