#include "dbengine/tablegate.h"

#include <atomic>
#include <mutex>

const char* const kTableFileNames[TABLE_COUNT] = {"account.table",  "bill.table",   "budget.table",
                                                  "event.table",    "family.table", "money.table",
                                                  "operation.table"};

namespace
{
std::mutex& Gate(int id)
{
    static std::mutex gates[TABLE_COUNT];
    return gates[id];
}

std::atomic<TTableWaitHandler> g_WaitHandler{nullptr};
} // namespace

int FindTableId(const wxString& fileName)
{
    for (int id = 0; id < TABLE_COUNT; ++id)
    {
        if (fileName == kTableFileNames[id])
            return id;
    }
    return -1;
}

void SetTableWaitHandler(TTableWaitHandler handler)
{
    g_WaitHandler = handler;
}

TTableWaitHandler GetTableWaitHandler()
{
    return g_WaitHandler;
}

CTableGateLock::CTableGateLock(int id) : m_Id(id >= 0 && id < TABLE_COUNT ? id : -1)
{
    if (m_Id >= 0)
        Gate(m_Id).lock();
}

CTableGateLock::~CTableGateLock()
{
    if (m_Id >= 0)
        Gate(m_Id).unlock();
}

CTableWriteLock::CTableWriteLock(TTableId id) : m_Id(id)
{
    std::mutex& gate = Gate(m_Id);
    if (gate.try_lock())
        return;
    const TTableWaitHandler handler = g_WaitHandler;
    if (handler)
        handler(true);
    gate.lock();
    if (handler)
        handler(false);
}

CTableWriteLock::~CTableWriteLock()
{
    Gate(m_Id).unlock();
}
