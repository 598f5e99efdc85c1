// CBudgetTable: the budget plans of budget.table: for an article and a calendar year, the planned income
// and expense of each month. Plans are plain values: the table hands out copies, and a change reaches it
// only through Save. Loading, lookup and deletion follow the table pattern of tablebase.h.
#pragma once

#include "dbengine/tables/tablebase.h"

struct TBudget
{
    int32_t UID = -1; // -1 for a plan that is not stored yet
    int32_t YEAR = 0;
    int32_t ARTICLE = 0;      // UID of the bill the plan is for
    int64_t PROFIT[12] = {};  // planned income, January to December, hundredths
    int64_t DEPENSE[12] = {}; // planned expense, January to December, hundredths

    // True when all 24 amounts are 0.
    bool IsEmpty() const;
};

using TBudgetArray = TRecordArray<TBudget>;

class CBudgetTable : private CTableBase<CBudgetTable, TBudget>
{
    using Base = CTableBase<CBudgetTable, TBudget>;
    friend Base;

public:
    // The file budget.table of the database folder; nothing is touched yet.
    CBudgetTable();
    ~CBudgetTable() override;

    using Base::GetCount;
    using Base::GetPath;
    using Base::HasDamagedColumns;
    using Base::Load;

    // A copy of the plan at that position; out of range a plan with UID -1 and all other fields 0.
    TBudget GetItem(unsigned int index) const;
    // A copy of the first plan in UID order for that year and article, 0 matching any; when there is none,
    // a new plan (UID -1) for them with all amounts 0.
    TBudget Find(int32_t year, int32_t article) const;
    // Removes the first plan with that UID from the file and the array; false when there is none or a file
    // step fails.
    bool Delete(int32_t uid);
    // Stores the plan (a copy from Find or GetItem); a plan with UID -1 gets the largest UID + 1 (0 for the
    // first). A stored plan whose 24 amounts are all 0 is removed instead; a new one is stored whatever
    // its amounts. The plan's UID, or -1 when a file step fails (nothing changed then).
    int32_t Save(TBudget plan);

private:
    bool UpgradeColumns();
    void LookupColumns();
    void ReadRecord(TBudget& record) const;
    bool WriteRecord(const TBudget& record);
    void Keep(const TBudget& plan);

    short m_ColYear = -1;
    short m_ColArticle = -1;
    short m_ColProfit[12] = {};
    short m_ColDepense[12] = {};
};
