#include "dbengine/tableloads.h"

#include "dbengine/dstable/dstable_parallel.h"
#include "dbengine/dstable/dstable_writeturn.h"

#include <condition_variable>
#include <mutex>

namespace
{

enum TLoadState
{
    LOAD_WAITING, // not claimed by any thread yet
    LOAD_RUNNING,
    LOAD_DONE,
    LOAD_FAILED
};

// The loads of one RunTableLoads: which thread runs each (the first named by the caller, the others
// claimed once, in list order), their states, and each load's turn to write. A load that waits for its turn
// first runs the earlier loads nobody has claimed yet itself, so a load started out of list order never waits
// for one that no thread would run.
class CLoadRun
{
public:
    // The first load is claimed at once, for RunFirst.
    CLoadRun(const std::vector<std::function<bool()>>& loads, size_t first)
        : m_Loads(loads), m_First(first), m_States(loads.size(), LOAD_WAITING)
    {
        m_States[first] = LOAD_RUNNING;
    }

    void RunFirst() { Run(m_First); }

    // Runs the next load in list order that no thread has claimed; nothing when all are claimed.
    void RunNext()
    {
        for (size_t index = 0; index < m_Loads.size(); ++index)
            if (Claim(index))
            {
                Run(index);
                return;
            }
    }

    // Runs the earlier loads nobody has claimed, waits until every load before `index` has ended; true
    // when all of them succeeded.
    bool WaitForEarlier(size_t index)
    {
        for (size_t i = 0; i < index; ++i)
            if (Claim(i))
                Run(i);
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (size_t i = 0; i < index; ++i)
        {
            m_Changed.wait(lock, [&] { return m_States[i] == LOAD_DONE || m_States[i] == LOAD_FAILED; });
            if (m_States[i] == LOAD_FAILED)
                return false;
        }
        return true;
    }

    bool AllSucceeded()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        for (TLoadState state : m_States)
            if (state != LOAD_DONE)
                return false;
        return true;
    }

private:
    bool Claim(size_t index)
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_States[index] != LOAD_WAITING)
            return false;
        m_States[index] = LOAD_RUNNING;
        return true;
    }

    void Run(size_t index);

    void Finish(size_t index, bool ok)
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_States[index] = ok ? LOAD_DONE : LOAD_FAILED;
        }
        m_Changed.notify_all();
    }

    const std::vector<std::function<bool()>>& m_Loads;
    const size_t m_First;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<TLoadState> m_States;
};

class CLoadTurn : public dstable::TWriteTurn
{
public:
    CLoadTurn(CLoadRun& run, size_t index) : m_Run(run), m_Index(index) {}
    bool WaitForTurn() override
    {
        if (!m_Asked)
        {
            m_Allowed = m_Run.WaitForEarlier(m_Index);
            m_Asked = true;
        }
        return m_Allowed;
    }

private:
    CLoadRun& m_Run;
    size_t m_Index;
    bool m_Asked = false;
    bool m_Allowed = false;
};

void CLoadRun::Run(size_t index)
{
    CLoadTurn turn(*this, index);
    bool ok;
    {
        const dstable::TWriteTurnScope scope(&turn); // the former turn comes back after
        ok = m_Loads[index]();
    }
    Finish(index, ok);
}

} // namespace

bool RunTableLoads(const std::vector<std::function<bool()>>& loads, size_t first)
{
    if (loads.empty())
        return true;
    CLoadRun run(loads, first < loads.size() ? first : 0);
    // As many tasks as loads, task 0 on this thread; a task finds nothing left when a load waiting for its
    // turn has run the load already.
    dstable::RunTasks(int(loads.size()),
                      [&](int task)
                      {
                          if (task == 0)
                              run.RunFirst();
                          else
                              run.RunNext();
                      });
    return run.AllSucceeded();
}
