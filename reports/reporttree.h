// The walks over the account and article trees that the three reports share: the top-down walk that lists
// the rows, and the bottom-up walk that adds a member's amounts into the groups above it.
//
// Group sums are whole hundredths of the base currency, added as integers: a member in another currency
// is converted once (ToBaseHundredths) and that figure goes into every group above it, so with every
// level open a group's row is the sum of the rows of its subgroups and of its members' converted amounts.
#pragma once

#include "dbengine/database.h"
#include "reports/reporthtml.h"

#include <wx/arrstr.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// total + amount, held at the int64 bounds instead of overflowing.
inline int64_t AddHundredths(int64_t total, int64_t amount)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(total, amount, &sum))
        return sum;
    return amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// `amount` hundredths of the currency `money` in hundredths of the base currency, truncated toward zero
// (held at the int64 bounds). A missing currency counts at rate 1.
inline int64_t ToBaseHundredths(int64_t amount, int32_t money)
{
    const TMoney* currency = FindMoney(money);
    const double value = std::trunc(static_cast<double>(amount) * (currency ? currency->Rate : 1.0));
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Calls add(group) for every group above `record`: its GROUP, that group's GROUP and so on, up to and
// including the root row. The walk stops at a parent that is missing or not a group, and after as many
// steps as the table has rows (a GROUP cycle of a damaged file), so it always ends.
template <class Table, class Record, class Add>
void ForEachAncestor(Table& table, const Record& record, Add add)
{
    int32_t parent = record.GROUP;
    for (int steps = 0; steps < table.GetCount(); ++steps)
    {
        Record* group = parent > 0 ? nullptr : table.Find(parent);
        if (group == nullptr)
            return;
        add(*group);
        if (group->UID == 0)
            return;
        parent = group->GROUP;
    }
}

// Lists the rows of `groupUid` (at depth `level`) and of everything beneath it into `rows`: the group's own
// row at `insertAt`, before its children's rows, because it is inserted after they were walked. Children
// come in the table's child-list order (groups first, then members, each by NAME). With `expand` E
// (-1: all levels) a row of depth d is listed when E is -1 or d <= E + 1; hidden rows still count in their
// groups' sums, which the caller computed before.
//   amounts(const Record&) -> std::vector<wxString>: the amount texts of a row (member or group);
//   skip(const Record&) -> bool: a child passed over entirely (no row, a group not walked).
// Every child is reached from the root by its GROUP links, so a cycle of a damaged file is never entered.
template <class Table, class Amounts, class Skip>
void AddTreeRows(Table& table, wxArrayString& rows, size_t insertAt, int groupUid, int level, int expand,
                 const Amounts& amounts, const Skip& skip)
{
    table.BuildGroup(groupUid);
    std::vector<decltype(table.GetGroupItem(0))> children;
    for (int i = 0; i < table.GetGroupCount(); ++i)
        children.push_back(table.GetGroupItem(static_cast<unsigned int>(i)));
    for (const auto* child : children)
    {
        if (skip(*child))
            continue;
        if (child->UID < 0)
            AddTreeRows(table, rows, rows.size(), child->UID, level + 1, expand, amounts, skip);
        else if (expand == -1 || expand >= level)
            rows.Add(ReportMemberRow(level + 1, child->NAME, amounts(*child)));
    }
    if (expand != -1 && expand < level - 1)
        return;
    if (const auto* group = table.Find(groupUid))
        rows.Insert(ReportGroupRow(level, group->NAME, amounts(*group)), insertAt);
}

// The rows joined in list order.
inline wxString JoinRows(const wxArrayString& rows)
{
    size_t length = 0;
    for (const wxString& row : rows)
        length += row.length();
    wxString joined;
    joined.reserve(length);
    for (const wxString& row : rows)
        joined += row;
    return joined;
}
