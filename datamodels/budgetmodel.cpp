/*
 * Presents the budget tree to a data view for one year and period, and turns every change of the
 * rows into a notification. Rebuild drops the rows, fetches the root's record, adds the rows again
 * and recomputes them, while Recalc keeps the rows and renews only their figures. An edit runs
 * from SetValue through SetPlan to the budget table, after which the row is read back and reported
 * with its ancestors. Items are plain node addresses, so one kept from before a rebuild must not
 * be used again, except the root's.
 */
#include "datamodels/budgetmodel.h"

#include "core/clock.h"
#include "core/moneyutils.h"
#include "datamodels/budget/budgetcalc.h"
#include "dbengine/database.h"
#include "gui/bitmaps.h"

#include <wx/log.h>

namespace
{
// Searches depth first, a row before its children, and returns the first match. A null result
// becomes the invalid item in FindItem.
CBudgetNode* FindNode(CBudgetNode* node, int uid)
{
    if (node->GetBill() && node->GetBill()->UID == uid)
        return node;
    for (const auto& child : node->GetChildren())
    {
        if (CBudgetNode* found = FindNode(child.get(), uid))
            return found;
    }
    return nullptr;
}

// The row must have its record; GetValue checks that first. Being disabled outranks the kind of
// row, so a disabled group gets the same icon as a disabled article.
wxString IconName(const CBudgetNode& node)
{
    if (!node.GetBill()->ENABLE)
        return "disable";
    if (!node.IsGroup())
        return "list_item";
    return node.GetChildren().empty() ? "list_close" : "list_close_full";
}
} // namespace

// Month numbers and period indexes differ after March: in April, month 3, the period starts as
// index 4, because index 3 is the first quarter.
CBudgetModel::CBudgetModel()
    : m_root(std::make_unique<CBudgetNode>(nullptr, FindBill(0))), m_year(GetNow().GetYear()),
      m_period(GetMonthPeriod(GetNow().GetMonth()))
{
    Rebuild();
}

CBudgetModel::~CBudgetModel() = default;

bool CBudgetModel::Rebuild()
{
    DeleteChildren();
    // New rows start at 0 and add their whole figures to the root as differences, so sums left
    // over from the removed rows would be counted a second time.
    m_root->ClearSums();
    // A reopened database holds new record objects: the root's record is fetched again.
    m_root->SetBill(FindBill(0));
    ItemChanged(GetRoot());
    // BuildChildren reads the record's UID, so without a record the root stays empty.
    if (m_root->GetBill())
        m_root->BuildChildren([this](CBudgetNode* parent, CBudgetNode* row)
                              { ItemAdded(ItemOf(parent), ItemOf(row)); });
    return Recalc();
}

// With its record gone the root shows empty cells, and Recalc does nothing until Rebuild finds a
// record again.
void CBudgetModel::Release()
{
    DeleteChildren();
    m_root->ClearSums();
    m_root->SetBill(nullptr);
    ItemChanged(GetRoot());
}

void CBudgetModel::DeleteChildren()
{
    // Delete shortens this very list, so the first child is fetched anew each time instead of
    // iterating over it.
    while (!m_root->GetChildren().empty())
        Delete(ItemOf(m_root->GetChildren().front().get()));
}

void CBudgetModel::Delete(const wxDataViewItem& item)
{
    CBudgetNode* node = GetNode(item);
    if (!node)
        return;
    // Read now, because RemoveChild destroys the node. The view is told only once the row has left
    // its parent's list.
    CBudgetNode* parent = node->GetParent();
    if (!parent)
    {
        wxLogError("Cannot remove the root item!");
        return;
    }
    if (parent->RemoveChild(node))
        ItemDeleted(ItemOf(parent), item);
}

bool CBudgetModel::Recalc()
{
    // After Release the database may be closed, so neither the journal nor the budget table is
    // touched.
    if (!m_root->GetBill())
        return true;
    RecalcBudgetTree(*m_root, m_year, m_period,
                     [this](CBudgetNode*, CBudgetNode* row) { ItemChanged(ItemOf(row)); });
    // The root's sums change too; it is reported last, after the rows it sums.
    ItemChanged(GetRoot());
    return true;
}

// Replaces every row below the root, so items obtained earlier become stale; SetPeriod keeps the
// rows and their items.
void CBudgetModel::SetYear(int year)
{
    m_year = year;
    Rebuild();
}

void CBudgetModel::SetPeriod(int period)
{
    m_period = period;
    Recalc();
}

wxDataViewItem CBudgetModel::FindItem(int uid) const
{
    return ItemOf(FindNode(m_root.get(), uid));
}

TBudgetStore CBudgetModel::SetIncomePlan(const wxDataViewItem& item, const wxString& text)
{
    return SetPlan(item, text, true);
}

TBudgetStore CBudgetModel::SetExpensePlan(const wxDataViewItem& item, const wxString& text)
{
    return SetPlan(item, text, false);
}

TBudgetStore CBudgetModel::SetPlan(const wxDataViewItem& item, const wxString& text, bool income)
{
    CBudgetNode* node = GetNode(item);
    // A group's plan is only the sum of its articles and has no months of its own to spread an
    // amount over.
    if (!node || node->IsGroup() || !node->GetBill())
        return BUDGET_UNCHANGED;
    const TBudgetStore result =
        StoreBudgetPlan(m_year, m_period, node->GetBill()->UID, income, StrToMoney(text));
    // The row shows what the table holds, stored or not; its facts are those of the last Recalc.
    node->Recalc(m_year, m_period);
    // Recalc has passed the plan's difference up to the root, so the amounts and execution texts
    // of all ancestors may have changed too.
    for (const CBudgetNode* row = node; row; row = row->GetParent())
        ItemChanged(ItemOf(row));
    return result;
}

wxString CBudgetModel::GetColumnType(unsigned int column) const
{
    return column == COL_NAME ? "wxDataViewIconText" : "string";
}

// Loads an icon on first use and keeps it. The returned reference stays valid as more icons are
// added, since a std::map does not move its elements.
const wxBitmap& CBudgetModel::Icon(const CBudgetNode& node) const
{
    const wxString name = IconName(node);
    auto it = m_icons.find(name);
    if (it == m_icons.end())
        it = m_icons.emplace(name, LoadBitmap(name)).first;
    return it->second;
}

void CBudgetModel::GetValue(wxVariant& variant, const wxDataViewItem& item, unsigned int column) const
{
    const CBudgetNode* node = GetNode(item);
    // A node without a record is the root after Release.
    if (!node || !node->GetBill())
    {
        // An empty value of the column's type: the view checks the type of every value.
        if (column == COL_NAME)
            variant << wxDataViewIconText();
        else
            variant = wxString();
        return;
    }
    switch (column)
    {
        case COL_NAME:
            variant << wxDataViewIconText(node->GetBill()->NAME, Icon(*node));
            return;
        case COL_INCOME_PLAN:
            variant = node->GetIncomePlanText();
            return;
        case COL_INCOME_FACT:
            variant = node->GetIncomeFactText();
            return;
        case COL_INCOME_EXEC:
            variant = node->GetIncomeExecText();
            return;
        case COL_EXPENSE_PLAN:
            variant = node->GetExpensePlanText();
            return;
        case COL_EXPENSE_FACT:
            variant = node->GetExpenseFactText();
            return;
        case COL_EXPENSE_EXEC:
            variant = node->GetExpenseExecText();
            return;
        default:
            variant = wxString();
    }
}

bool CBudgetModel::SetValue(const wxVariant& variant, const wxDataViewItem& item, unsigned int column)
{
    // Stays as it is for columns that hold no plan, so nothing is stored for them.
    TBudgetStore result = BUDGET_UNCHANGED;
    if (column == COL_INCOME_PLAN)
        result = SetIncomePlan(item, variant.GetString());
    else if (column == COL_EXPENSE_PLAN)
        result = SetExpensePlan(item, variant.GetString());
    // Reported whatever the result, so the view shows the model's figure again instead of the
    // typed text.
    if (item.IsOk())
        ItemChanged(item);
    // An amount the period already holds counts as success; an amount that does not fit or a
    // failed save gives false.
    return result == BUDGET_STORED || result == BUDGET_UNCHANGED;
}

wxDataViewItem CBudgetModel::GetParent(const wxDataViewItem& item) const
{
    const CBudgetNode* node = GetNode(item);
    // The root has no parent, which gives the invalid item, the view's invisible top.
    return node ? ItemOf(node->GetParent()) : wxDataViewItem();
}

bool CBudgetModel::IsContainer(const wxDataViewItem& item) const
{
    // The invalid item has no node, so it must be tested first. An empty group is still a
    // container.
    return !item.IsOk() || GetNode(item)->IsGroup();
}

unsigned int CBudgetModel::GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const
{
    if (!item.IsOk())
    {
        children.Add(GetRoot());
        return 1;
    }
    // Children are listed in the order they were added, and the returned count matches the items
    // appended.
    const CBudgetNode* node = GetNode(item);
    for (const auto& child : node->GetChildren())
        children.Add(ItemOf(child.get()));
    return static_cast<unsigned int>(node->GetChildren().size());
}
