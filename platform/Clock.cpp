#include "platform/Clock.h"

#include <mutex>

namespace
{
std::mutex g_clockLock;
std::function<wxDateTime()> g_now;
}

wxDateTime CClock::Now()
{
    std::function<wxDateTime()> now;
    {
        std::lock_guard<std::mutex> guard(g_clockLock);
        now = g_now;
    }
    return now ? now() : wxDateTime::Now();
}

void CClock::Replace(std::function<wxDateTime()> now)
{
    std::lock_guard<std::mutex> guard(g_clockLock);
    g_now = std::move(now);
}
