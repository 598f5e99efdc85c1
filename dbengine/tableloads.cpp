#include "dbengine/tableloads.h"

#include "dbengine/dstable/dstable_parallel.h"
#include "dbengine/dstable/dstable_writeturn.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{

enum TLoadState
{
    LOAD_RUNNING,
    LOAD_DONE,
    LOAD_FAILED
};

// The states of the loads, and each load's turn to write.
class CLoadTurns
{
public:
    explicit CLoadTurns(size_t count) : m_States(count, LOAD_RUNNING) {}

    void Finish(size_t index, bool ok)
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_States[index] = ok ? LOAD_DONE : LOAD_FAILED;
        }
        m_Changed.notify_all();
    }
    // Waits until every load before `index` has ended; true when all of them succeeded.
    bool WaitForEarlier(size_t index)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (size_t i = 0; i < index; ++i)
        {
            m_Changed.wait(lock, [&] { return m_States[i] != LOAD_RUNNING; });
            if (m_States[i] == LOAD_FAILED)
                return false;
        }
        return true;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<TLoadState> m_States;
};

class CLoadTurn : public dstable::TWriteTurn
{
public:
    CLoadTurn(CLoadTurns& turns, size_t index) : m_Turns(turns), m_Index(index) {}
    bool WaitForTurn() override
    {
        if (!m_Asked)
        {
            m_Allowed = m_Turns.WaitForEarlier(m_Index);
            m_Asked = true;
        }
        return m_Allowed;
    }

private:
    CLoadTurns& m_Turns;
    size_t m_Index;
    bool m_Asked = false;
    bool m_Allowed = false;
};

} // namespace

bool RunTableLoads(const std::vector<std::function<bool()>>& loads)
{
    CLoadTurns turns(loads.size());
    std::unique_ptr<bool[]> results(new bool[loads.size()]());
    dstable::RunTasks(int(loads.size()),
                      [&](int task)
                      {
                          const size_t index = size_t(task);
                          CLoadTurn turn(turns, index);
                          bool ok;
                          {
                              const dstable::TWriteTurnScope scope(&turn);
                              ok = loads[index]();
                          }
                          results[index] = ok;
                          turns.Finish(index, ok);
                      });
    for (size_t i = 0; i < loads.size(); ++i)
        if (!results[i])
            return false;
    return true;
}
