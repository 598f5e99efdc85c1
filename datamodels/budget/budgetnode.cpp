/*
 * Keeps the budget tree's figures in step with the bills and the budget table, and writes an
 * edited plan back. Only article rows read figures; SetSums passes each change of theirs up the
 * parent chain, so group rows and the root are never summed on their own. RecalcBudgetTree has to
 * total the journal first, because Recalc takes an article's facts from its bill's working totals.
 */
#include "datamodels/budget/budgetnode.h"

#include "core/moneyutils.h"
#include "datamodels/budget/budgetcalc.h"
#include "dbengine/database.h"
#include "reports/billturnover.h"

#include <algorithm>

namespace
{
// a + d with the wrap-around of unsigned arithmetic: a group's sum is exact whenever the true sum fits,
// and never undefined when it does not.
int64_t AddWrapping(int64_t a, int64_t d)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(d));
}

// Wraps like AddWrapping, so adding the result back to `before` gives `now` exactly, even when the
// true difference does not fit 64 bits.
int64_t Difference(int64_t now, int64_t before)
{
    return static_cast<int64_t>(static_cast<uint64_t>(now) - static_cast<uint64_t>(before));
}

wxString AmountText(int64_t amount)
{
    return amount == 0 ? wxString() : FormatMoney(amount, wxString());
}
} // namespace

// The kind of row is settled here once; a later SetBill does not change it. A row without a record
// counts as a group.
CBudgetNode::CBudgetNode(CBudgetNode* parent, TBill* bill)
    : m_isGroup(bill == nullptr || bill->UID <= 0), m_parent(parent), m_bill(bill)
{
}

CBudgetNode::~CBudgetNode() = default;

CBudgetNode* CBudgetNode::AppendChild(TBill* bill)
{
    // Each row is allocated separately, so its address stays the same when the vector grows; child
    // rows and view items hold that address.
    m_children.push_back(std::make_unique<CBudgetNode>(this, bill));
    return m_children.back().get();
}

bool CBudgetNode::RemoveChild(const CBudgetNode* child)
{
    const auto it =
        std::find_if(m_children.begin(), m_children.end(),
                     [child](const std::unique_ptr<CBudgetNode>& node) { return node.get() == child; });
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

void CBudgetNode::ClearSums()
{
    IncomePlan = IncomeFact = ExpensePlan = ExpenseFact = 0;
}

// A row is reported once it is in m_children and before the rows below it, so a listener already
// knows the parent it is given.
void CBudgetNode::BuildChildren(const Notify& added)
{
    // A level is taken whole before any group below it: each group's list replaces the table's shared one.
    for (TBill* bill : GetBudgetMembers(m_bill->UID))
        added(this, AppendChild(bill));
    for (const auto& child : m_children)
    {
        if (child->IsGroup())
            child->BuildChildren(added);
    }
}

void CBudgetNode::RecalcChildren(int year, int period, const Notify& changed)
{
    for (const auto& child : m_children)
    {
        // A group's own sums move while the rows below it are recomputed, so they are copied
        // before the recursion and compared after it. Rows are therefore reported before the group
        // that contains them.
        const int64_t before[4] = {child->IncomePlan, child->IncomeFact, child->ExpensePlan,
                                   child->ExpenseFact};
        if (child->IsGroup())
            child->RecalcChildren(year, period, changed);
        else
            child->Recalc(year, period);
        // A row that shows what it showed is not reported: every report costs the view a re-measure.
        const int64_t after[4] = {child->IncomePlan, child->IncomeFact, child->ExpensePlan,
                                  child->ExpenseFact};
        if (!std::equal(before, before + 4, after))
            changed(this, child.get());
    }
}

void CBudgetNode::SetSums(int64_t incomePlan, int64_t incomeFact, int64_t expensePlan, int64_t expenseFact)
{
    // All four differences are taken before the loop, whose first step overwrites this row. An
    // article going from 300 to 500 gives 200, which turns its own 300 into 500 and a group's 1000
    // into 1200.
    const int64_t d[4] = {Difference(incomePlan, IncomePlan), Difference(incomeFact, IncomeFact),
                          Difference(expensePlan, ExpensePlan), Difference(expenseFact, ExpenseFact)};
    for (CBudgetNode* node = this; node; node = node->m_parent)
    {
        node->IncomePlan = AddWrapping(node->IncomePlan, d[0]);
        node->IncomeFact = AddWrapping(node->IncomeFact, d[1]);
        node->ExpensePlan = AddWrapping(node->ExpensePlan, d[2]);
        node->ExpenseFact = AddWrapping(node->ExpenseFact, d[3]);
    }
}

void CBudgetNode::Recalc(int year, int period)
{
    if (m_isGroup || !m_bill)
        return;
    const TBudget plan = GetBudget(year, m_bill->UID);
    // A UID of -1 means no plan is stored for that year: both plans become 0, while the facts are
    // still taken from the bill.
    const bool stored = plan.UID != -1;
    SetSums(stored ? SumPeriod(plan.PROFIT, period) : 0, m_bill->DebetTotal,
            stored ? SumPeriod(plan.DEPENSE, period) : 0, m_bill->CreditTotal);
}

wxString CBudgetNode::GetIncomePlanText() const
{
    return AmountText(IncomePlan);
}

wxString CBudgetNode::GetIncomeFactText() const
{
    return AmountText(IncomeFact);
}

wxString CBudgetNode::GetExpensePlanText() const
{
    return AmountText(ExpensePlan);
}

wxString CBudgetNode::GetExpenseFactText() const
{
    return AmountText(ExpenseFact);
}

wxString CBudgetNode::GetIncomeExecText() const
{
    return FormatIncomeExec(IncomePlan, IncomeFact);
}

wxString CBudgetNode::GetExpenseExecText() const
{
    return FormatExpenseExec(ExpensePlan, ExpenseFact);
}

std::vector<TBill*> GetBudgetMembers(int groupUid)
{
    // This refills the list shared by all callers, so the members are copied out and the caller
    // may ask for another group while using them.
    BuildBillGroup(groupUid);
    std::vector<TBill*> members;
    for (int i = 0; i < GetBillGroupCount(); ++i)
    {
        TBill* bill = GetBillGroupItem(i);
        if (!bill || (bill->TYPE & BILL_CREDIT))
            continue;
        // Year 0 asks for a plan of any year. The table is searched for disabled bills only.
        if (!bill->ENABLE && GetBudget(0, bill->UID).UID == -1)
            continue;
        members.push_back(bill);
    }
    return members;
}

void RecalcBudgetTree(CBudgetNode& root, int year, int period, const CBudgetNode::Notify& changed)
{
    SumBillTurnover(GetPeriodStart(year, period), GetPeriodLastMoment(year, period));
    root.RecalcChildren(year, period, changed);
}

TBudgetStore StoreBudgetPlan(int year, int period, int article, bool income, int64_t amount)
{
    TBudget plan = GetBudget(year, article);
    int64_t* months = income ? plan.PROFIT : plan.DEPENSE;
    // Sums are compared, not months: typing 1000.00 over a quarter holding 333.33, 333.33 and
    // 333.34 writes nothing and leaves the months as they are.
    if (SumPeriod(months, period) == amount)
        return BUDGET_UNCHANGED;
    // The spread works on the local plan, so an amount that does not fit is dropped before
    // anything is saved. Months of 100, 200 and 300 set to 1200 become 200, 400 and 600.
    if (!SpreadPlan(months, period, amount))
        return BUDGET_OUT_OF_RANGE;
    return SaveBudget(plan) ? BUDGET_STORED : BUDGET_SAVE_FAILED;
}
