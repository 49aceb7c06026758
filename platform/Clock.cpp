#include "platform/Clock.h"

#include "platform/WallTime.h"

#include <atomic>
#include <mutex>

namespace
{
// Read for every row a list shows or sorts: the service's offset is read
// without a lock; only a replaced workstation clock (tests) takes one.
std::mutex g_replacedLock;
std::function<wxDateTime()> g_now;
std::atomic<bool> g_replaced{false};
std::atomic<bool> g_serviceKnown{false};
/// The server's wall time, counted on the wall calendar, less the
/// workstation's UTC time, in milliseconds.
std::atomic<int64_t> g_serviceOffsetMs{0};
}  // namespace

wxDateTime CClock::WorkstationNow()
{
    if (g_replaced.load(std::memory_order_acquire))
    {
        std::function<wxDateTime()> now;
        {
            std::lock_guard<std::mutex> guard(g_replacedLock);
            now = g_now;
        }
        if (now)
            return now();
    }
    return wxDateTime::Now();
}

wxDateTime CClock::ServiceTimeOf(const wxDateTime& moment)
{
    if (!moment.IsValid())
        return moment;
    if (!g_serviceKnown.load(std::memory_order_acquire))
        return WallTime::WorkstationFields(moment);
    return WallTime::FromMilliseconds(moment.GetValue().GetValue() + g_serviceOffsetMs.load(std::memory_order_relaxed));
}

wxDateTime CClock::Now()
{
    return ServiceTimeOf(WorkstationNow());
}

int64_t CClock::MillisecondsBetween(const wxDateTime& from, const wxDateTime& to)
{
    return WallTime::Milliseconds(to) - WallTime::Milliseconds(from);
}

bool CClock::KeepServiceTime(const wxString& serverTime, const wxDateTime& askedAt)
{
    wxDateTime server;
    if (!WallTime::Parse(serverTime, true, server))
        return false;
    const wxDateTime workstation = WorkstationNow();
    if (!workstation.IsValid())
        return false;
    int64_t answeredMs = workstation.GetValue().GetValue();
    // A workstation clock stepped back during the call gives no middle.
    if (askedAt.IsValid() && askedAt.GetValue().GetValue() <= answeredMs)
        answeredMs -= (answeredMs - askedAt.GetValue().GetValue()) / 2;
    g_serviceOffsetMs.store(WallTime::Milliseconds(server) - answeredMs, std::memory_order_relaxed);
    g_serviceKnown.store(true, std::memory_order_release);
    return true;
}

void CClock::ForgetServiceTime()
{
    g_serviceKnown.store(false, std::memory_order_release);
    g_serviceOffsetMs.store(0, std::memory_order_relaxed);
}

void CClock::Replace(std::function<wxDateTime()> now)
{
    std::lock_guard<std::mutex> guard(g_replacedLock);
    g_replaced.store(static_cast<bool>(now), std::memory_order_release);
    g_now = std::move(now);
}
