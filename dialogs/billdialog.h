// The article editor: the modal dialog in which one article (an income, expense or debt category)
// or one article group is added or changed. Built and used like the account editor
// (accountdialog.h): one Edit per dialog object, validation in the status bar, saving in the OK
// handler, a failed write never reported as saved.
//
// The dialog writes GROUP (new records only), TYPE (from the three kind boxes, also for a group,
// whose hidden boxes keep its TYPE), NAME, COLOR, CREDIT, DEBET and ENABLE; never UID.
#pragma once

#include <wx/dialog.h>

class CComboTree;
class wxBoxSizer;
class wxCheckBox;
class wxColourPickerCtrl;
class wxComboCtrl;
class wxFlexGridSizer;
class wxStaticBoxSizer;
class wxTextCtrl;
struct TBill;

class CBillDialog : public wxDialog
{
public:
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
    bool CheckFields();
    void StoreFields(TBill& record) const;
    bool Commit();

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCreditCheck(wxCommandEvent& event);

    bool m_centre; // no position remembered yet: centre once the size is known
    wxBoxSizer* m_main = nullptr;
    wxFlexGridSizer* m_grid = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    wxStaticBoxSizer* m_typeBox = nullptr;
    wxCheckBox* m_creditFlag = nullptr;
    wxCheckBox* m_incomeFlag = nullptr;
    wxCheckBox* m_expenseFlag = nullptr;
    wxBoxSizer* m_debtRow = nullptr;
    wxTextCtrl* m_credit = nullptr; // "Мы должны": the amount we owe
    wxTextCtrl* m_debet = nullptr;  // "Нам должны": the amount owed to us
    wxCheckBox* m_enable = nullptr;
    wxComboCtrl* m_groupCombo = nullptr;
    CComboTree* m_groupTree = nullptr;

    TBill* m_record = nullptr; // the edited record, or the new one once stored
    bool m_isNew = true;
    bool m_isGroup = false;
    int m_parentUid = -1; // the given parent's UID; -1 when the user chooses the group

    static wxPoint s_position;

    wxDECLARE_EVENT_TABLE();
};
