// CBillPage: the notebook page "Статьи": the tree of income, expense and debt articles and their
// groups, edited with CBillDialog. See treepage.h for what it shares with the accounts page.
// Deleting an article also deletes its budget plans of every year.
#pragma once

#include "dialogs/billdialog.h"
#include "pages/recordtreepage.h"

struct BillPageTraits
{
    using Record = TBill;
    using Dialog = CBillDialog;
    static TBill* Find(int uid);
    static int Count();
    static TBill* At(int index);
    static int Usage(const TBill* bill);
    // The article's budget plans first, then the article; false (the article kept) when a plan
    // cannot be deleted.
    static bool Remove(TBill* bill);
    static bool Update(TBill* bill);
};

class CBillPage : public CRecordTreePage<BillPageTraits>
{
public:
    // REQUIRES: the database is open. The columns are made by LoadLayout.
    CBillPage(wxWindow* parent, wxWindowID id);

private:
    wxDECLARE_EVENT_TABLE();
};
