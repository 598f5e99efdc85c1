// CPageMoney: the notebook page "Валюты": the currencies in a list sorted by name (the base currency
// in red, without a rate), added and edited with TMoneyDialog, deleted after a question, printed as
// an HTML table. The base currency and a currency an account is held in cannot be deleted.
// Each row carries its currency's UID; records are looked up again for every action.
#pragma once

#include "pages/listpage.h"

struct TMoney;

class CPageMoney : public CListPage
{
public:
    // REQUIRES: the database is open (the list is filled by RefreshData).
    CPageMoney(wxWindow* parent, wxWindowID id);

    void RefreshData() override;
    void ReleaseData() override;
    wxString BuildPrintHtml() const override;

private:
    void AddRecord() override;
    void EditSelected() override;
    void DeleteSelected() override;
    void ShowTotals();
    void RunEditor(TMoney* money);
};
