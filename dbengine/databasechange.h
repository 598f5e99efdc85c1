// One change of the database that writes several records or tables, all or nothing, also across a
// power cut: the gates of its tables (tablegate.h), taken at its start, and one transaction of the
// engine over the database folder (dbengine/dstable/dstable_transaction.h) that every facade write
// made while it lives joins. Commit puts all of them on the disk at once; a change that ends without
// a successful Commit leaves every table file as it was, and the records it added to or deleted from
// the tables' arrays go back with it. Field values a caller changed in memory are the caller's to put
// back, before the change ends (its writes then go nowhere).
// A change made inside another joins it: only the outermost commits.
#pragma once

#include "dbengine/dstable/dstable_transaction.h"
#include "dbengine/tablegate.h"

class CDatabaseChange
{
public:
    explicit CDatabaseChange(TTableId id);
    CDatabaseChange(TTableId first, TTableId second);
    CDatabaseChange(const CDatabaseChange&) = delete;
    CDatabaseChange& operator=(const CDatabaseChange&) = delete;

    // See TDSTransaction::Commit.
    [[nodiscard]] bool Commit() { return m_Transaction.Commit(); }

private:
    CTableWriteLock m_Gates; // before the transaction: taken first, let go last
    TDSTransaction m_Transaction;
};
