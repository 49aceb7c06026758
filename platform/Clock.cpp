#include "platform/Clock.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace
{
std::mutex g_clockLock;
std::function<wxDateTime()> g_now;
bool g_serviceKnown = false;
/// The server's wall time, counted as if it were UTC, less the workstation's
/// UTC time, in milliseconds.
int64_t g_serviceOffsetMs = 0;

/// The wall time's fields counted as milliseconds of a UTC calendar.
int64_t WallMilliseconds(const wxDateTime& time)
{
    const wxDateTime::Tm tm = time.GetTm();
    std::tm parts{};
    parts.tm_year = tm.year - 1900;
    parts.tm_mon = tm.mon;
    parts.tm_mday = tm.mday;
    parts.tm_hour = tm.hour;
    parts.tm_min = tm.min;
    parts.tm_sec = tm.sec;
    return static_cast<int64_t>(timegm(&parts)) * 1000 + tm.msec;
}

int64_t UtcMilliseconds(const wxDateTime& time)
{
    return time.GetValue().GetValue();
}
}  // namespace

wxDateTime CClock::WorkstationNow()
{
    std::function<wxDateTime()> now;
    {
        std::lock_guard<std::mutex> guard(g_clockLock);
        now = g_now;
    }
    return now ? now() : wxDateTime::Now();
}

wxDateTime CClock::Now()
{
    const wxDateTime workstation = WorkstationNow();
    int64_t offset = 0;
    {
        std::lock_guard<std::mutex> guard(g_clockLock);
        if (!g_serviceKnown)
            return workstation;
        offset = g_serviceOffsetMs;
    }
    if (!workstation.IsValid())
        return workstation;
    const int64_t ms = UtcMilliseconds(workstation) + offset;
    const int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (!gmtime_r(&at, &parts))
        return workstation;
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(parts.tm_mday), static_cast<wxDateTime::Month>(parts.tm_mon),
                      parts.tm_year + 1900, static_cast<wxDateTime::wxDateTime_t>(parts.tm_hour),
                      static_cast<wxDateTime::wxDateTime_t>(parts.tm_min),
                      static_cast<wxDateTime::wxDateTime_t>(parts.tm_sec),
                      static_cast<wxDateTime::wxDateTime_t>(ms - seconds * 1000));
}

int64_t CClock::MillisecondsBetween(const wxDateTime& from, const wxDateTime& to)
{
    return WallMilliseconds(to) - WallMilliseconds(from);
}

bool CClock::KeepServiceTime(const wxString& serverTime)
{
    std::tm parts{};
    const std::string text = serverTime.Left(19).ToStdString();
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &rest) != 6 ||
        parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 ||
        parts.tm_min > 59 || parts.tm_sec > 60)
        return false;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t server = timegm(&parts);
    if (server == static_cast<std::time_t>(-1))
        return false;
    const wxDateTime workstation = WorkstationNow();
    if (!workstation.IsValid())
        return false;
    const int64_t offset = static_cast<int64_t>(server) * 1000 - UtcMilliseconds(workstation);
    std::lock_guard<std::mutex> guard(g_clockLock);
    g_serviceOffsetMs = offset;
    g_serviceKnown = true;
    return true;
}

void CClock::ForgetServiceTime()
{
    std::lock_guard<std::mutex> guard(g_clockLock);
    g_serviceKnown = false;
    g_serviceOffsetMs = 0;
}

void CClock::Replace(std::function<wxDateTime()> now)
{
    std::lock_guard<std::mutex> guard(g_clockLock);
    g_now = std::move(now);
}
