// The one list of the database's tables: everything that names the seven tables one by one (their
// identifiers, files, classes, the facade's globals, the order of the loads) is derived from it.
//
// A row: the identifier (TABLE_<ID>), the table's class, the facade's global that holds it while the
// database is open, its file in the database folder, and its place in OpenDatabase's load (0 first: the
// order in which the loads write and a failed one is named). The rows' order is TTableId's, the order
// of the backup's gates and of its archives' entries. A new table is one row here plus its own class
// and facade functions.
#pragma once

#include <wx/string.h>

#include <array>

#define BELLWIG_TABLES(ROW)                                                                                  \
    ROW(ACCOUNT, CAccountTable, g_AccountTable, "account.table", 3)                                          \
    ROW(BILL, CBillTable, g_BillTable, "bill.table", 2)                                                      \
    ROW(BUDGET, CBudgetTable, g_BudgetTable, "budget.table", 6)                                              \
    ROW(EVENT, CEventTable, g_EventTable, "event.table", 4)                                                  \
    ROW(FAMILY, CFamilyTable, g_FamilyTable, "family.table", 0)                                              \
    ROW(MONEY, CMoneyTable, g_MoneyTable, "money.table", 1)                                                  \
    ROW(OPERATION, COperationTable, g_OperationTable, "operation.table", 5)

#define BELLWIG_TABLE_ID(id, type, global, file, place) TABLE_##id,
enum TTableId
{
    BELLWIG_TABLES(BELLWIG_TABLE_ID) TABLE_COUNT
};
#undef BELLWIG_TABLE_ID

// The load that takes by far the longest; it starts first (tableloads.h).
const TTableId kLongestTableLoad = TABLE_OPERATION;

#define BELLWIG_TABLE_FILE(id, type, global, file, place) file,
#define BELLWIG_TABLE_PLACE(id, type, global, file, place) place,
// The bare file name of each table ("operation.table"), in TTableId order.
inline constexpr const char* kTableFileNames[TABLE_COUNT] = {BELLWIG_TABLES(BELLWIG_TABLE_FILE)};
// Each table's place in the load, in TTableId order.
inline constexpr int kTableLoadPlaces[TABLE_COUNT] = {BELLWIG_TABLES(BELLWIG_TABLE_PLACE)};
#undef BELLWIG_TABLE_FILE
#undef BELLWIG_TABLE_PLACE

namespace tablelist_detail
{
constexpr bool PlacesAreOneEach()
{
    bool taken[TABLE_COUNT] = {};
    for (const int place : kTableLoadPlaces)
    {
        if (place < 0 || place >= TABLE_COUNT || taken[place])
            return false;
        taken[place] = true;
    }
    return true;
}

constexpr std::array<TTableId, TABLE_COUNT> LoadOrder()
{
    std::array<TTableId, TABLE_COUNT> order{};
    for (int id = 0; id < TABLE_COUNT; ++id)
        order[kTableLoadPlaces[id]] = static_cast<TTableId>(id);
    return order;
}
} // namespace tablelist_detail
static_assert(tablelist_detail::PlacesAreOneEach(), "each table needs a place of its own in the load");

// The tables in the order of the load.
inline constexpr std::array<TTableId, TABLE_COUNT> kTableLoadOrder = tablelist_detail::LoadOrder();

// The table of a bare file name; -1 for any other name.
int FindTableId(const wxString& fileName);
