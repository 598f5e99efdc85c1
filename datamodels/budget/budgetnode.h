// The rows of the budget tree and the storing of an edited plan, without any window: CBudgetModel shows
// these rows in a data view, and the tests drive them directly.
//
// A row points to its article or group record in the bills table (not owned) for as long as the tree
// is built. An article row holds the period's plans from the budget table and the period's facts from
// the bill's DebetTotal and CreditTotal (filled by SumBillTurnover); a group row and the root hold the
// sums of every article row below them, kept by adding each change of an article row to its ancestors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <wx/string.h>

struct TBill;

class CBudgetNode
{
public:
    // Told of one row below `parent`: a row added by BuildChildren, a row recomputed by RecalcChildren.
    using Notify = std::function<void(CBudgetNode* parent, CBudgetNode* row)>;

    // A row of `bill` below `parent` (null for the root); a group row when the bill's UID is 0 or below.
    CBudgetNode(CBudgetNode* parent, TBill* bill);
    virtual ~CBudgetNode();
    CBudgetNode(const CBudgetNode&) = delete;
    CBudgetNode& operator=(const CBudgetNode&) = delete;

    bool IsGroup() const { return m_isGroup; }
    CBudgetNode* GetParent() const { return m_parent; }
    const std::vector<std::unique_ptr<CBudgetNode>>& GetChildren() const { return m_children; }
    // Null only for a root whose record was dropped (the database closed).
    TBill* GetBill() const { return m_bill; }
    void SetBill(TBill* bill) { m_bill = bill; }

    // Appends a row for `bill` as the last child; the row is owned by this one.
    CBudgetNode* AppendChild(TBill* bill);
    // Destroys the child `child` with its subtree; false when it is not a child of this row. The sums of
    // this row are not changed.
    bool RemoveChild(const CBudgetNode* child);
    // The four sums of this row to 0 (the ancestors keep theirs).
    void ClearSums();

    // REQUIRES: the database is open, the row has its bill and no children. Appends the rows of
    // GetBudgetMembers below this group row, level by level, telling `added` of each; groups stay even
    // when nothing is left under them.
    void BuildChildren(const Notify& added);
    // Recomputes every article row below this one (Recalc), telling `changed` of every row below it whose
    // sums changed.
    void RecalcChildren(int year, int period, const Notify& changed);

    // An article row's plans for `period` of `year` from the budget table and its facts from the bill's
    // working totals; every ancestor gets the differences. A group row is left alone.
    void Recalc(int year, int period);

    // Cell texts: an amount in the base currency's format, empty for 0; the execution texts of
    // FormatIncomeExec and FormatExpenseExec.
    wxString GetIncomePlanText() const;
    wxString GetIncomeFactText() const;
    wxString GetExpensePlanText() const;
    wxString GetExpenseFactText() const;
    wxString GetIncomeExecText() const;
    wxString GetExpenseExecText() const;

    int64_t IncomePlan = 0; // hundredths
    int64_t IncomeFact = 0;
    int64_t ExpensePlan = 0;
    int64_t ExpenseFact = 0;

private:
    void SetSums(int64_t incomePlan, int64_t incomeFact, int64_t expensePlan, int64_t expenseFact);

    bool m_isGroup;
    CBudgetNode* m_parent;
    std::vector<std::unique_ptr<CBudgetNode>> m_children; // in the order they were added
    TBill* m_bill;
};

// REQUIRES: the database is open. The bills to list below the group `groupUid`, in the bills table's
// group order: debt articles never, a disabled bill only when it has a budget plan in some year.
std::vector<TBill*> GetBudgetMembers(int groupUid);

// REQUIRES: the database is open. Sums the journal over `period` of `year` into the bills' DebetTotal and
// CreditTotal (SumBillTurnover, the period's last day included whatever an operation's time of day),
// then recomputes every row below `root`, telling `changed` of each row whose sums changed.
void RecalcBudgetTree(CBudgetNode& root, int year, int period, const CBudgetNode::Notify& changed);

// What StoreBudgetPlan did.
enum TBudgetStore
{
    BUDGET_STORED,       // the plan was written
    BUDGET_UNCHANGED,    // the period already holds the amount: nothing was written
    BUDGET_OUT_OF_RANGE, // the spread amount does not fit the table: nothing was written
    BUDGET_SAVE_FAILED   // the table refused the write: file and memory as before
};

// REQUIRES: the database is open. Makes the income (or expense) months of `period` in the plan of
// `article` for `year` add up to `amount`, spread as SpreadPlan does, and saves the plan; a plan whose
// months all become 0 is removed by the save.
TBudgetStore StoreBudgetPlan(int year, int period, int article, bool income, int64_t amount);
