#pragma once
/// The decisions of the application's idle handler and timers: when the
/// request timer runs, how queued plug-in requests are handled, and whether
/// an auto refresh may run now. Intervals can be shortened for tests.
#include <functional>
#include <map>

class ARequest;

struct TimerIntervals
{
    int requestMs = 1000;
    int serviceStatusMs = 300000;
    int minuteMs = 60000;  ///< one auto-refresh minute
};

class CAppTimers
{
public:
    using Handler = std::function<void(ARequest&)>;

    static TimerIntervals& Intervals();

    /// The request timer runs only while a document is open and requests wait.
    static bool WantRequestTimer(bool documentOpen, bool requestsWaiting);
    /// An auto refresh runs when the main window is gone or active and no
    /// search is running.
    static bool MayAutoRefresh(bool frameExists, bool frameActive, bool searchRunning);
    /// The longest auto-refresh interval a timer can hold (its milliseconds
    /// are an int): about 24 days.
    static constexpr int kMaxAutoRefreshMinutes = 35791;
    /// The auto-refresh timer's delay for `minutes`, computed without
    /// overflow and never past what the timer holds.
    static int AutoRefreshDelayMs(int minutes);
    /// Runs `refresh` as an automatic refresh: the process-wide flag is set
    /// while it runs and cleared when it returns, unless it left a search
    /// running (then the end of that search clears it). A refresh asked for
    /// while one runs (from inside a box it shows) does not run.
    static void RunAutomaticRefresh(const std::function<void()>& refresh, const std::function<bool()>& searchRunning);

    /// Handlers by request kind; a kind without one is dropped unhandled.
    void SetHandler(int type, Handler handler);
    /// Whether a layout-application document is open (none by default).
    void SetDocumentOpenTest(std::function<bool()> test);
    bool IsDocumentOpen() const;

    /// Takes every queued request and handles it in order; each is deleted
    /// afterwards. A handler that throws ends the round: the rest are dropped.
    /// Returns the number handled; 0 when called again from inside a
    /// handler (a box's event loop), or while `boxesMayOpen` is false (a
    /// modal box is open or other work runs: the handlers' boxes would stand
    /// over it), which leaves the queue to a later round.
    int HandleQueuedRequests(bool boxesMayOpen = true);

private:
    std::map<int, Handler> m_handlers;
    std::function<bool()> m_documentOpen;
    bool m_handling = false;
};
