/*
 * Decides when the application's timers may act, and runs the automatic refresh and the round over
 * queued plug-in requests. Both can be entered again from the event loop of a box they show, so
 * each passes a re-entry guard first: one static flag shared by all callers for the refresh, a
 * member flag for the requests. Handlers are looked up by request type, so they must be set before
 * the round that needs them.
 */
#include "src/shell/CAppTimers.h"
#include "src/layoutapps/LayoutAppsState.h"

#include "Common/Base/ReentryGuard.h"
#include "Common/Base/SessionState.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/layoutapps/PluginRequests.h"

#include <limits>

TimerIntervals& CAppTimers::Intervals()
{
    static TimerIntervals intervals;
    return intervals;
}

bool CAppTimers::WantRequestTimer(bool documentOpen, bool requestsWaiting)
{
    return documentOpen && requestsWaiting;
}

bool CAppTimers::MayAutoRefresh(bool frameExists, bool frameActive, bool searchRunning)
{
    return (!frameExists || frameActive) && !searchRunning;
}

int CAppTimers::AutoRefreshDelayMs(int minutes)
{
    // The 64-bit product can't overflow before the cap is tested: at 60000 ms a minute, 35791
    // gives 2147460000 and fits, while 35792 gives 2147520000 and is cut to 2147483647. Zero or
    // negative minutes count as one.
    const long long ms = static_cast<long long>(minutes < 1 ? 1 : minutes) * Intervals().minuteMs;
    return ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

void CAppTimers::RunAutomaticRefresh(const std::function<void()>& refresh,
                                     const std::function<bool()>& searchRunning)
{
    // A refresh that shows a box lets the timers run inside it.
    static bool refreshing = false;
    CReentryGuard guard(refreshing);
    if (!guard.Entered())
        return;
    g_bAutoRefreshing = true;
    if (refresh)
        refresh();
    if (!searchRunning || !searchRunning())
        g_bAutoRefreshing = false;
}

void CAppTimers::SetHandler(int type, Handler handler)
{
    m_handlers[type] = std::move(handler);
}

void CAppTimers::SetDocumentOpenTest(std::function<bool()> test)
{
    m_documentOpen = std::move(test);
}

bool CAppTimers::IsDocumentOpen() const
{
    return m_documentOpen && m_documentOpen();
}

int CAppTimers::HandleQueuedRequests(bool boxesMayOpen)
{
    // A handler that shows a box lets the request timer tick inside it; what
    // arrives meanwhile waits for the tick after this round.
    CReentryGuard guard(m_handling);
    if (!guard.Entered() || !boxesMayOpen)
        return 0;
    int handled = 0;
    try
    {
        auto requests = PluginRequestQueue.TakeAll();
        for (auto& request : requests)
        {
            auto handler = m_handlers.find(request->GetType());
            if (handler != m_handlers.end())
            {
                // The tick may come inside a command's box: its group stays.
                const CProdGroupKeeper keepGroup;
                handler->second(*request);
                ++handled;
            }
            request.reset();
        }
    }
    catch (...)
    {
        // The count rises only after a handler returns, so if the third of five requests throws,
        // the result is 2.
        KVLOG("Plug-in request failed", "remaining requests dropped");
    }
    return handled;
}
