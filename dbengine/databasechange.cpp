/*
 * Starts a change whose table ids choose only the gates; the transaction covers the whole database
 * folder.
 */
#include "dbengine/databasechange.h"

#include "core/folders.h"

CDatabaseChange::CDatabaseChange(TTableId id) : m_Gates(id), m_Transaction(GetDatabaseDir()) {}

CDatabaseChange::CDatabaseChange(TTableId first, TTableId second)
    : m_Gates(first, second), m_Transaction(GetDatabaseDir())
{
}
