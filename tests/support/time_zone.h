// A test's time zone: the process's TZ is set for the test and put back as it was afterwards.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

class CTimeZoneGuard
{
public:
    CTimeZoneGuard()
    {
        const char* old = std::getenv("TZ");
        m_hadTz = old != nullptr;
        m_oldTz = old ? old : "";
    }
    ~CTimeZoneGuard()
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CTimeZoneGuard(const CTimeZoneGuard&) = delete;
    CTimeZoneGuard& operator=(const CTimeZoneGuard&) = delete;

    // Makes `tz` ("Europe/Berlin") the process's time zone until the guard ends.
    void Set(const char* tz)
    {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};
