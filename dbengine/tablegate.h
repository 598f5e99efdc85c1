// Gates between a backup that reads the table files and the facade's writes to them.
//
// Each of the seven table files has one gate. A backup holds a table's gate while it copies that file;
// every facade function that writes a table holds the gate for the whole write. So no write lands
// inside a copy: an archive holds each table either before or after a change, never a torn file.
// Writes run on the GUI thread and a backup may run on a worker thread; a write that finds the gate
// held tells the wait handler (which shows the user why the program pauses) and waits until that one
// table has been copied. The backup never waits for anything but the gate of the table it reads, and
// a writer holds one gate at a time, so neither can hold up the other for longer than one copy.
#pragma once

#include <wx/string.h>

enum TTableId
{
    TABLE_ACCOUNT,
    TABLE_BILL,
    TABLE_BUDGET,
    TABLE_EVENT,
    TABLE_FAMILY,
    TABLE_MONEY,
    TABLE_OPERATION,
    TABLE_COUNT
};

// The bare file name of each table ("operation.table"), in TTableId order.
extern const char* const kTableFileNames[TABLE_COUNT];
// The table of a bare file name; -1 for any other name.
int FindTableId(const wxString& fileName);

// Called on the writer's thread with true before it waits for a gate held by a backup, and with
// false once it has the gate. Null (the default): the writer waits without telling anyone.
using TTableWaitHandler = void (*)(bool waiting);
void SetTableWaitHandler(TTableWaitHandler handler);
TTableWaitHandler GetTableWaitHandler();

// Holds the gate of one table while it lives; `id` -1 holds nothing. Not copyable, not nestable for
// the same table on one thread.
class CTableGateLock
{
public:
    explicit CTableGateLock(int id);
    ~CTableGateLock();
    CTableGateLock(const CTableGateLock&) = delete;
    CTableGateLock& operator=(const CTableGateLock&) = delete;

private:
    int m_Id;
};

// The writer's side: like CTableGateLock, but a gate found held is reported to the wait handler.
class CTableWriteLock
{
public:
    explicit CTableWriteLock(TTableId id);
    ~CTableWriteLock();
    CTableWriteLock(const CTableWriteLock&) = delete;
    CTableWriteLock& operator=(const CTableWriteLock&) = delete;

private:
    TTableId m_Id;
};
