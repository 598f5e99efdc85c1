/*
 * Maps a yearly plan of monthly income and expense amounts onto one file row and keeps the array
 * of loaded plans in step with the file. Callers take a copy from GetItem or Find, change it and
 * hand it to Save, which writes the file first and touches the array only after the transaction
 * commits. LookupColumns caches the column positions that ReadRecord and WriteRecord use, so it
 * has to run before them and after UpgradeColumns.
 */
#include "dbengine/tables/budgettable.h"

#include "core/apptexts.h"
#include "dbengine/tables/tablelist.h"

#include <climits>

namespace
{
// Column names are built from the untranslated month abbreviations: PROFIT_JAN, DEPENSE_JAN, ...
wxString ProfitColumn(int month)
{
    // The month counts from 0, so 0 gives PROFIT_JAN. The name identifies a stored column: with a
    // different spelling the amounts already in a file would no longer be found.
    return L"PROFIT_" + GetMonthAbbrev(month).Upper();
}

wxString DepenseColumn(int month)
{
    return L"DEPENSE_" + GetMonthAbbrev(month).Upper();
}
} // namespace

bool TBudget::IsEmpty() const
{
    for (int m = 0; m < 12; ++m)
    {
        if (PROFIT[m] != 0 || DEPENSE[m] != 0)
            return false;
    }
    return true;
}

CBudgetTable::CBudgetTable() : Base(kTableFileNames[TABLE_BUDGET]) {}

CBudgetTable::~CBudgetTable() = default;

TBudget CBudgetTable::GetItem(unsigned int index) const
{
    const TBudget* plan = Base::GetItem(index);
    return plan != nullptr ? *plan : TBudget();
}

TBudget CBudgetTable::Find(int32_t year, int32_t article) const
{
    for (const auto& plan : m_Items)
    {
        if ((year == 0 || plan->YEAR == year) && (article == 0 || plan->ARTICLE == article))
            return *plan;
    }
    // A 0 passed as a wildcard is copied too: Find(0, 7) without a match gives a plan with YEAR 0
    // and ARTICLE 7.
    TBudget fresh;
    fresh.YEAR = year;
    fresh.ARTICLE = article;
    return fresh;
}

bool CBudgetTable::Delete(int32_t uid)
{
    return Base::Delete(uid);
}

int32_t CBudgetTable::Save(TBudget plan)
{
    if (plan.UID == -1)
    {
        // With no plans the result is the -1 passed in, which makes the first UID 0. The check
        // below keeps the addition from overflowing.
        const int32_t largest = LargestUid(-1);
        if (largest == INT32_MAX)
            return -1;
        plan.UID = largest + 1;
    }
    // Each return before Commit leaves the file change uncommitted.
    TDSTransaction change(GetFolder());
    if (!m_Table.Open(GetPath()))
        return -1;
    // 1 means the row was found, 0 that there is none; any other result leaves ok false and ends
    // in -1.
    const int found = LocateUid(plan.UID);
    bool ok = false;
    if (found == 1 && plan.IsEmpty())
    {
        ok = m_Table.Delete();
        m_Table.Close();
        ok = ok && change.Commit();
        // The array is searched separately, and only after the commit, so a failed deletion leaves
        // the plan in memory.
        const int index = IndexOf(plan.UID);
        if (ok && index >= 0)
            m_Items.erase(m_Items.begin() + index);
        return ok ? plan.UID : -1;
    }
    // A plan whose UID has no row is appended under that same UID, even when it was not new to the
    // caller.
    if (found == 1)
        ok = WriteRecord(plan) && m_Table.Update();
    else if (found == 0)
        ok = AppendRecord([&] { return WriteRecord(plan); });
    m_Table.Close();
    if (!ok || !change.Commit())
        return -1;
    Keep(plan);
    return plan.UID;
}

// The saved plan into the array: over the plan with its UID, or at its place in UID order.
void CBudgetTable::Keep(const TBudget& plan)
{
    const int index = IndexOf(plan.UID);
    if (index >= 0)
    {
        *m_Items[index] = plan;
        return;
    }
    auto copy = std::make_unique<TBudget>(plan);
    // Finds the first plan with a larger UID: among 0, 2 and 5, plan 3 goes in before 5. This
    // relies on the array being sorted by signed UID.
    auto place = std::upper_bound(m_Items.begin(), m_Items.end(), plan.UID,
                                  [](int32_t uid, const TRecordPtr<TBudget>& p) { return uid < p->UID; });
    m_Items.insert(place, std::move(copy));
}

bool CBudgetTable::UpgradeColumns()
{
    if (!EnsureField(L"UID", FT_INT) || !EnsureField(L"YEAR", FT_INT) || !EnsureField(L"ARTICLE", FT_INT))
        return false;
    for (int m = 0; m < 12; ++m)
    {
        if (!EnsureField(ProfitColumn(m), FT_MONEY) || !EnsureField(DepenseColumn(m), FT_MONEY))
            return false;
    }
    return true;
}

void CBudgetTable::LookupColumns()
{
    m_ColUid = FieldIndex(L"UID");
    m_ColYear = FieldIndex(L"YEAR");
    m_ColArticle = FieldIndex(L"ARTICLE");
    for (int m = 0; m < 12; ++m)
    {
        m_ColProfit[m] = FieldIndex(ProfitColumn(m));
        m_ColDepense[m] = FieldIndex(DepenseColumn(m));
    }
}

void CBudgetTable::ReadRecord(TBudget& record) const
{
    record.UID = m_Table.GetInt(m_ColUid);
    record.YEAR = m_Table.GetInt(m_ColYear);
    record.ARTICLE = m_Table.GetInt(m_ColArticle);
    for (int m = 0; m < 12; ++m)
    {
        record.PROFIT[m] = m_Table.GetMoney(m_ColProfit[m]);
        record.DEPENSE[m] = m_Table.GetMoney(m_ColDepense[m]);
    }
}

bool CBudgetTable::WriteRecord(const TBudget& record)
{
    bool ok = m_Table.SetInt(m_ColUid, record.UID) && m_Table.SetInt(m_ColYear, record.YEAR) &&
              m_Table.SetInt(m_ColArticle, record.ARTICLE);
    // The ok in the loop condition stops at the first failed field, so a later success cannot hide
    // it.
    for (int m = 0; ok && m < 12; ++m)
        ok = m_Table.SetMoney(m_ColProfit[m], record.PROFIT[m]) &&
             m_Table.SetMoney(m_ColDepense[m], record.DEPENSE[m]);
    return ok;
}
