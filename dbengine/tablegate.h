// Gates between a backup that reads the table files and the facade's writes to them.
//
// Each of the seven table files has one gate. A backup takes the tables' gates one after the other, in
// TTableId order, as it copies each file into a private snapshot, and lets them all go only when the
// last is copied; every facade function that writes a table
// holds that table's gate for the whole write, and an action that writes several tables (a payment:
// the operation and its event) holds all of their gates, taken in the same order, from its first
// write to its last. So no write lands inside a copy and no action is split by one: an archive holds
// each table, and each action across tables, either before or after it, never halfway.
// Writes run on the GUI thread and a backup may run on a worker thread; a write that finds a gate
// held tells the wait handler (which shows the user why the program pauses) and waits until the
// snapshots are made; a write to a table the backup has not reached yet passes at once. Both sides take gates
// only in TTableId order, and a thread that holds a gate passes over it when a nested write asks for it
// again, so neither can deadlock the other.
#pragma once

#include "dbengine/tables/tablelist.h"

// Called on the writer's thread with true before it waits for a gate held by a backup, and with
// false once it has the gate. Null (the default): the writer waits without telling anyone.
using TTableWaitHandler = void (*)(bool waiting);
void SetTableWaitHandler(TTableWaitHandler handler);
TTableWaitHandler GetTableWaitHandler();

// The backup's side: holds the gate of one table while it lives; `id` -1 holds nothing. A backup takes
// the gates of the tables in TTableId order and keeps each until it has copied all of them.
class CTableGateLock
{
public:
    explicit CTableGateLock(int id);
    ~CTableGateLock();
    CTableGateLock(const CTableGateLock&) = delete;
    CTableGateLock& operator=(const CTableGateLock&) = delete;

private:
    unsigned m_Taken;
};

// The writer's side: holds the gates of the tables named while it lives, taken in TTableId order; a
// gate found held by the backup is reported to the wait handler. A gate this thread holds already is
// passed over (and left to its holder). REQUIRES: the thread holds no gate of a later table than the
// ones it takes (take every gate of an action at its start).
class CTableWriteLock
{
public:
    explicit CTableWriteLock(TTableId id);
    CTableWriteLock(TTableId first, TTableId second);
    ~CTableWriteLock();
    CTableWriteLock(const CTableWriteLock&) = delete;
    CTableWriteLock& operator=(const CTableWriteLock&) = delete;

private:
    unsigned m_Taken;
};
