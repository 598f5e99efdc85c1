// Sort callbacks for wxListCtrl::SortItems over record UIDs.
#include "gui/sortcallbacks.h"
#include "dbengine/database.h"

namespace
{
// A missing record sorts before every present one.
template <class Record> int CompareNames(const Record* a, const Record* b)
{
    // With only `a` missing this gives 0 - 1 = -1; with both missing it gives 0, so two missing
    // records compare equal.
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    // Cmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    const int order = a->NAME.Cmp(b->NAME);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int Uid(wxIntPtr item)
{
    return static_cast<int>(item);
}
} // namespace

int wxCALLBACK CompareBillNames(wxIntPtr item1, wxIntPtr item2, wxIntPtr)
{
    return CompareNames(FindBill(Uid(item1)), FindBill(Uid(item2)));
}

int wxCALLBACK CompareMoneyNames(wxIntPtr item1, wxIntPtr item2, wxIntPtr)
{
    return CompareNames(FindMoney(Uid(item1)), FindMoney(Uid(item2)));
}

int wxCALLBACK CompareOperationDates(wxIntPtr item1, wxIntPtr item2, wxIntPtr)
{
    const TOperation* a = FindOperation(Uid(item1));
    const TOperation* b = FindOperation(Uid(item2));
    const bool hasA = a != nullptr && a->DATE.IsValid();
    const bool hasB = b != nullptr && b->DATE.IsValid();
    // An invalid date counts as missing, which also keeps it away from IsEarlierThan and
    // IsLaterThan: both need valid dates.
    if (!hasA || !hasB)
        return hasA - hasB;
    if (a->DATE.IsEarlierThan(b->DATE))
        return -1;
    return a->DATE.IsLaterThan(b->DATE) ? 1 : 0;
}
