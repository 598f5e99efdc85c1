/*
 * Finds the table class that belongs to a file path and asks it whether its columns are damaged,
 * trying the classes of the table list in turn.
 */
#include "dbengine/tables/columncheck.h"

#include "dbengine/tables/accounttable.h"
#include "dbengine/tables/billtable.h"
#include "dbengine/tables/budgettable.h"
#include "dbengine/tables/eventtable.h"
#include "dbengine/tables/familytable.h"
#include "dbengine/tables/moneytable.h"
#include "dbengine/tables/operationtable.h"
#include "dbengine/tables/tablelist.h"

namespace
{
template <class Table> bool Damaged(const wxString& path)
{
    Table table;
    // The path is compared first, so only the matching table goes on to the column check.
    return table.GetPath() == path && table.HasDamagedColumns();
}
} // namespace

bool HasDamagedTableColumns(const wxString& path)
{
#define BELLWIG_TABLE_DAMAGED(id, type, global, file, place) Damaged<type>(path) ||
    return BELLWIG_TABLES(BELLWIG_TABLE_DAMAGED) false;
#undef BELLWIG_TABLE_DAMAGED
}
