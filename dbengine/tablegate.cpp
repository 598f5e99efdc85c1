#include "dbengine/tablegate.h"

#include <wx/debug.h>

#include <atomic>
#include <mutex>

namespace
{
std::mutex& Gate(int id)
{
    static std::mutex gates[TABLE_COUNT];
    return gates[id];
}

std::atomic<TTableWaitHandler> g_WaitHandler{nullptr};

// The gates this thread holds, one bit per table.
thread_local unsigned t_Held = 0;

// Takes the gates of `wanted` that this thread does not hold yet, in TTableId order; the ones taken.
// `tell`: a gate found held is reported to the wait handler.
unsigned TakeGates(unsigned wanted, bool tell)
{
    const unsigned take = wanted & ~t_Held;
    wxASSERT_MSG(take == 0 || (t_Held >> __builtin_ctz(take)) == 0, "table gates taken out of order");
    const TTableWaitHandler handler = tell ? g_WaitHandler.load() : nullptr;
    bool waited = false;
    for (int id = 0; id < TABLE_COUNT; ++id)
    {
        if ((take & (1u << id)) == 0)
            continue;
        if (!Gate(id).try_lock())
        {
            if (handler && !waited)
                handler(true);
            waited = true;
            Gate(id).lock();
        }
    }
    if (handler && waited)
        handler(false);
    t_Held |= take;
    return take;
}

void ReleaseGates(unsigned taken)
{
    for (int id = TABLE_COUNT - 1; id >= 0; --id)
    {
        if ((taken & (1u << id)) != 0)
            Gate(id).unlock();
    }
    t_Held &= ~taken;
}
} // namespace

void SetTableWaitHandler(TTableWaitHandler handler)
{
    g_WaitHandler = handler;
}

TTableWaitHandler GetTableWaitHandler()
{
    return g_WaitHandler;
}

CTableGateLock::CTableGateLock(int id)
    : m_Taken(id >= 0 && id < TABLE_COUNT ? TakeGates(1u << id, false) : 0u)
{
}

CTableGateLock::~CTableGateLock()
{
    ReleaseGates(m_Taken);
}

CTableWriteLock::CTableWriteLock(TTableId id) : m_Taken(TakeGates(1u << id, true)) {}

CTableWriteLock::CTableWriteLock(TTableId first, TTableId second)
    : m_Taken(TakeGates((1u << first) | (1u << second), true))
{
}

CTableWriteLock::~CTableWriteLock()
{
    ReleaseGates(m_Taken);
}
