// CAccountTable: the accounts of account.table (cash, bank accounts and the like) and the groups that
// arrange them in a tree under the root row "Все счета" (UID 0). The table pattern and its failure rules
// are those of tablebase.h; the tree operations those of treetable.h.
#pragma once

#include "dbengine/tables/treetable.h"

// An account, an account group (negative UID) or the root row (UID 0).
struct TAccount
{
    int32_t UID = 0;
    int32_t GROUP = 0;  // UID of the parent group; 0 for the top level and the root row
    wxString NAME;      // the root row's always holds the translation of "Все счета"
    int32_t MONEY = 0;  // UID of the currency; 0 the base currency
    int64_t CREDIT = 0; // opening balance, hundredths
    // Colour packed as 0x00BBGGRR (red in the low byte): wxColour(COLOR) and wxColour::GetRGB() convert.
    wxUint32 COLOR = 0;
    // Working amounts, never stored; zero after a load or New, set only by the balance recalculation and
    // the turnover report.
    int64_t Balance = 0;
    int64_t PeriodIncome = 0;
    int64_t PeriodExpense = 0;
    int64_t EndBalance = 0;
    bool ENABLE = false;
};

using TAccountArray = TRecordArray<TAccount>;
using TAccountGroup = std::vector<TAccount*>;

class CAccountTable : public CTreeTableBase<CAccountTable, TAccount>
{
    using Base = CTreeTableBase<CAccountTable, TAccount>;
    friend CTableBase<CAccountTable, TAccount, SignedUidOrder>;
    friend Base;

public:
    // The file account.table of the database folder; nothing is touched yet.
    CAccountTable();
    ~CAccountTable() override;

    // Load() (tablebase.h) also makes sure of the root row.
    // New(isGroup), then GROUP and NAME set and written. Null when New fails.
    TAccount* Add(int32_t group, const wxString& name, bool isGroup);

private:
    bool UpgradeColumns();
    static std::vector<wxString> ObsoleteColumns();
    void LookupColumns();
    static wxString RootName();
    void ReadRecord(TAccount& record) const;
    bool WriteRecord(const TAccount& record);
    void InitNewRecord(TAccount& record, bool isGroup) const;

    short m_ColMoney = -1;
    short m_ColCredit = -1;
};
