#include "dbengine/dstable/dstable_taskpool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace dstable
{

namespace
{

// One call of RunOnPool: its tasks are claimed in index order by whoever works on it.
struct TRun
{
    TRun(int taskCount, const std::function<void(int)>& fn) : count(taskCount), task(fn) {}
    void Work()
    {
        for (int i = next++; i < count; i = next++)
            task(i);
    }

    const int count;
    const std::function<void(int)>& task;
    std::atomic<int> next{0};
    int helpers = 0; // the most threads of the pool that may work at once while it is open
    int seats = 0;   // helpers still wanted (guarded by the pool's mutex)
    int active = 0;  // helpers working on it (guarded by the pool's mutex)
};

// How long a thread of the pool waits for work before it ends: the loads of one open, or of opens one
// after another, find their threads; a program that opened its database long ago holds none.
const std::chrono::milliseconds kIdle(1000);

class TTaskPool
{
public:
    void Run(int count, int helpers, const std::function<void(int)>& task)
    {
        TRun run(count, task);
        const int first = run.next++; // claimed before any helper can
        if (helpers > 0 && !m_NoThreads)
            Offer(run, helpers);
        task(first);
        run.Work();
        std::unique_lock<std::mutex> lock(m_Mutex);
        Withdraw(run);
        m_Ended.wait(lock, [&] { return run.active == 0; });
    }

    // In the child of a fork: the pool's threads are not there, and its locks may be held by one of them.
    // A child of a process that had made threads makes none (what a child of a threaded process may
    // safely do is little); it runs every task on its calling thread.
    void Forget()
    {
        new (&m_Mutex) std::mutex;
        new (&m_Wake) std::condition_variable;
        new (&m_Ended) std::condition_variable;
        m_Open.clear();
        m_NoThreads = m_NoThreads || m_Threads > 0;
        m_Threads = 0;
        m_Parked = 0;
    }

    // For tests: the threads there are, and the threads ever made.
    std::pair<int, int> Counts()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        return {m_Threads, m_Made};
    }

private:
    // Opens seats on the run and makes the threads that are missing to take them.
    void Offer(TRun& run, int helpers)
    {
        int make;
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            run.seats = helpers;
            run.helpers = helpers;
            m_Open.push_back(&run);
            // One thread more than the seats: a run made by a thread of the pool has that thread too.
            make = std::max(0, std::min(OpenSeats() - m_Parked, helpers + 1 - m_Threads));
            m_Threads += make;
            m_Made += make;
        }
        m_Wake.notify_all();
        // Made outside the lock: a thread takes its time to make, and the parked ones may start meanwhile.
        for (int i = 0; i < make; ++i)
        {
            try
            {
                std::thread([this] { Serve(); }).detach();
            }
            catch (const std::system_error&) // no thread to be had: the ones running take the rest
            {
                const std::lock_guard<std::mutex> lock(m_Mutex);
                m_Threads -= make - i;
                break;
            }
        }
    }

    void Withdraw(TRun& run)
    {
        m_Open.erase(std::remove(m_Open.begin(), m_Open.end(), &run), m_Open.end());
        run.seats = 0;
    }

    int OpenSeats() const
    {
        int seats = 0;
        for (const TRun* run : m_Open)
            seats += run->seats;
        return seats;
    }

    // A thread of the pool: takes a seat on the oldest open run, works on it, parks when none is open,
    // and ends when it has been parked for kIdle (its stack and the like are given back).
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            ++m_Parked;
            // A thread takes a seat only while fewer of the pool work than the oldest open run allows, so a
            // run and the runs nested in it keep at most its helpers and its caller busy.
            const bool woken = m_Wake.wait_for(
                lock, kIdle, [&] { return !m_Open.empty() && m_Working < m_Open.front()->helpers; });
            --m_Parked;
            if (!woken)
            {
                --m_Threads;
                return;
            }
            TRun& run = *m_Open.front();
            if (--run.seats == 0)
                m_Open.erase(m_Open.begin());
            ++run.active;
            ++m_Working;
            lock.unlock();
            run.Work();
            lock.lock();
            --m_Working;
            if (!m_Open.empty())
                m_Wake.notify_all(); // a seat left open for want of a free thread may be taken now
            if (--run.active == 0)
                m_Ended.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;  // a run opened seats
    std::condition_variable m_Ended; // a run lost its last helper
    std::vector<TRun*> m_Open;       // runs with seats left, oldest first
    int m_Threads = 0;               // made (or being made)
    int m_Parked = 0;                // waiting for a seat
    int m_Working = 0;               // on a run
    bool m_NoThreads = false;        // a child forked from a process with threads of the pool
    int m_Made = 0;                  // threads made since the process began
};

// Never destroyed: its threads wait on it until the process ends.
TTaskPool& Pool()
{
    static TTaskPool* const pool = []
    {
        auto* made = new TTaskPool;
        pthread_atfork(nullptr, nullptr, [] { Pool().Forget(); });
        return made;
    }();
    return *pool;
}

} // namespace

int PoolThreadsForTesting()
{
    return Pool().Counts().first;
}

int PoolThreadsMadeForTesting()
{
    return Pool().Counts().second;
}

void RunOnPool(int count, int helpers, const std::function<void(int)>& task)
{
    if (count <= 0)
        return;
    Pool().Run(count, std::min(helpers, count - 1), task);
}

} // namespace dstable
