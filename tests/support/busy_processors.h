// Threads spinning at the lowest priority while they live: the program's events then come in the orders
// a loaded machine gives them, without slowing what else runs beside the test.
#pragma once

#include <sys/resource.h>

#include <atomic>
#include <thread>
#include <vector>

class BusyProcessors
{
public:
    explicit BusyProcessors(int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back(
                [this]
                {
                    setpriority(PRIO_PROCESS, 0, 19); // this thread alone, under Linux
                    while (!m_stop.load(std::memory_order_relaxed))
                    {
                    }
                });
    }
    ~BusyProcessors()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    BusyProcessors(const BusyProcessors&) = delete;
    BusyProcessors& operator=(const BusyProcessors&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
