// A test's time zone: TZ set for the length of a scope, and put back as it was afterwards.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Sets TZ for the length of a scope.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_HadOld = old != nullptr;
        if (m_HadOld)
            m_Old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_HadOld)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_HadOld = false;
    std::string m_Old;
};
