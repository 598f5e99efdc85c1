// CAccountPage: the notebook page "Счета": the tree of account groups and accounts, edited with
// CAccountDialog. See treepage.h for what it shares with the articles page.
#pragma once

#include "dialogs/accountdialog.h"
#include "pages/recordtreepage.h"

struct AccountPageTraits
{
    using Record = TAccount;
    using Dialog = CAccountDialog;
    static TAccount* Find(int uid);
    static int Count();
    static TAccount* At(int index);
    static int Usage(const TAccount* account);
    static bool Remove(TAccount* account);
    static bool Update(TAccount* account);
};

class CAccountPage : public CRecordTreePage<AccountPageTraits>
{
public:
    // REQUIRES: the database is open. The columns are made by LoadLayout.
    CAccountPage(wxWindow* parent, wxWindowID id);

private:
    wxDECLARE_EVENT_TABLE();
};
