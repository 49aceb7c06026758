#pragma once
// The workstation's time zone for one scope.
#include <cstdlib>
#include <ctime>
#include <string>

class WorkstationZone
{
public:
    explicit WorkstationZone(const char* zone)
    {
        const char* was = std::getenv("TZ");
        m_had = was != nullptr;
        if (was)
            m_was = was;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~WorkstationZone()
    {
        if (m_had)
            setenv("TZ", m_was.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    WorkstationZone(const WorkstationZone&) = delete;
    WorkstationZone& operator=(const WorkstationZone&) = delete;

private:
    bool m_had = false;
    std::string m_was;
};
