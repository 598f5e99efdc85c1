#include "dbengine/tables/columncheck.h"

#include "dbengine/tables/accounttable.h"
#include "dbengine/tables/billtable.h"
#include "dbengine/tables/budgettable.h"
#include "dbengine/tables/eventtable.h"
#include "dbengine/tables/familytable.h"
#include "dbengine/tables/moneytable.h"
#include "dbengine/tables/operationtable.h"

namespace
{
template <class Table> bool Damaged(const wxString& path)
{
    Table table;
    return table.GetPath() == path && table.HasDamagedColumns();
}
} // namespace

bool HasDamagedTableColumns(const wxString& path)
{
    return Damaged<CAccountTable>(path) || Damaged<CBillTable>(path) || Damaged<CBudgetTable>(path) ||
           Damaged<CEventTable>(path) || Damaged<CFamilyTable>(path) || Damaged<CMoneyTable>(path) ||
           Damaged<COperationTable>(path);
}
