// CBillTable: the articles ("bills") of bill.table against which money comes in and goes out (income,
// expense and debt articles) and the groups that arrange them under the root row "Все статьи" (UID 0).
// The table pattern and its failure rules are those of tablebase.h; the tree operations those of
// treetable.h.
#pragma once

#include "dbengine/tables/treetable.h"

// Kind flags of TBill::TYPE, combined by OR.
enum
{
    BILL_CREDIT = 1,  // debt article: a debtor or creditor
    BILL_INCOME = 2,  // income article
    BILL_EXPENSE = 4, // expense article
};

// An article, an article group (negative UID) or the root row (UID 0).
struct TBill
{
    int32_t UID = 0;
    int32_t TYPE = 0;   // kind flags; 0 on groups and the root row
    int32_t GROUP = 0;  // UID of the parent group; 0 for the top level and the root row
    wxString NAME;      // the root row's always holds the translation of "Все статьи"
    int64_t CREDIT = 0; // opening amount the user owes, hundredths
    int64_t DEBET = 0;  // opening amount owed to the user, hundredths
    // Colour packed as 0x00BBGGRR (red in the low byte): wxColour(COLOR) and wxColour::GetRGB() convert.
    wxUint32 COLOR = 0;
    bool ENABLE = false;
    // Working totals, never stored; zero after a load or New.
    int64_t DebetTotal = 0;
    int64_t CreditTotal = 0;
};

using TBillArray = TRecordArray<TBill>;
using TBillGroup = std::vector<TBill*>;

class CBillTable : public CTreeTableBase<CBillTable, TBill>
{
    using Base = CTreeTableBase<CBillTable, TBill>;
    friend CTableBase<CBillTable, TBill, SignedUidOrder>;
    friend Base;

public:
    // The file bill.table of the database folder; nothing is touched yet.
    CBillTable();
    ~CBillTable() override;

    // Load() (tablebase.h) also makes sure of the root row.
    // New(isGroup) with GROUP, NAME and TYPE set, in one write. Null when New fails.
    TBill* Add(int32_t group, const wxString& name, int32_t type, bool isGroup);

private:
    bool UpgradeColumns();
    void LookupColumns();
    static wxString RootName();
    void ReadRecord(TBill& record) const;
    bool WriteRecord(const TBill& record);
    void InitNewRecord(TBill& record, bool isGroup) const;

    short m_ColType = -1;
    short m_ColCredit = -1;
    short m_ColDebet = -1;
};
