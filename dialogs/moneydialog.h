// TMoneyDialog: the modal editor of one currency (name, code, display pattern and the rate against
// the base currency). Edit adds a new currency or changes a given one through the facade; the caller
// creates the dialog on the heap, calls Edit once and destroys it.
//
// OK refuses an empty name or code and a rate that is not a number (RefuseInput: messages in the
// status bar and by the field, the focus on the field); a shown rate must also be above zero. The record is
// written from the OK handler: when the facade refuses the write, the record is restored (a new one is
// removed again), RefuseInput says so and the dialog stays open. A rate text left as shown keeps
// the stored value, so confirming without touching the rate loses no precision.
#pragma once

#include "gui/dialogplace.h"

#include <wx/dialog.h>

struct TMoney;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class TMoneyDialog : public wxDialog
{
public:
    // The position argument is not used: the dialog opens where the last one closed.
    TMoneyDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    ~TMoneyDialog() override;

    // *rec null: a new currency, stored into *rec on success. True when the record was written; on
    // false *rec is unchanged and so is the table.
    bool Edit(TMoney** rec);

private:
    void BuildControls();
    void LoadRecord(const TMoney& money);
    bool CheckFields();
    bool CheckRate(wxTextCtrl* field, bool positive);
    void StoreFields(TMoney& money) const;
    bool Commit();

    void OnNameText(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    static wxPoint s_position;
    CDialogPlace m_place;

    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_code = nullptr;
    wxTextCtrl* m_format = nullptr;
    wxTextCtrl* m_rateA = nullptr;
    wxTextCtrl* m_rateB = nullptr;
    wxStaticText* m_baseLabel = nullptr;
    wxStaticText* m_nameLabel = nullptr;
    wxStaticBoxSizer* m_rateBox = nullptr;
    TMoney* m_record = nullptr; // the edited record; null for a new currency until it is written
    bool m_showRate = true;
    wxString m_shownA, m_shownB; // the rate texts as loaded from an edited record

    wxDECLARE_EVENT_TABLE();
};
