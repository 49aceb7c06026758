#include "src/layoutapps/CallbackHandlers.h"

#include "Common/Base/ReentryGuard.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/layoutapps/OpenDocLists.h"

#include <wx/app.h>
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

namespace
{
CCallbackHandlers& Installed()
{
    static CCallbackHandlers handlers = CCallbackHandlers::Defaults();
    return handlers;
}

void NoHandler(int32_t kind)
{
    KVLOG("Plug-in message dropped: no handler for", RequestTypeName(kind));
}

/// Whether reports are being refused; logged once for each run of refusals.
std::atomic<bool> g_refusingReports{false};

/// Taking reports and the quit that ends it: once the program quits no
/// report is queued, so none is answered as accepted after the last drain.
std::mutex g_takingLock;
bool g_quitting = false;  // guarded by g_takingLock
bool g_refusedAtQuit = false;  // guarded by g_takingLock
/// Set while the reports left at quit are logged instead of run; UI thread.
bool g_loggingLeftReports = false;

void LogLeftAtQuit(const ARequest& message)
{
    LogReportNotHandledAtQuit(message);
}

// Reports taken while a box was open or other work ran, oldest first; UI
// thread. Their handlers show boxes and waits of their own: over another box
// they would stand on work that has not ended. The count is read by the
// plug-in threads, as the held reports wait as those in the mailbox do.
std::deque<std::function<void()>>& HeldReports()
{
    static std::deque<std::function<void()>> held;
    return held;
}
std::atomic<size_t> g_heldReports{0};
// Set while a held report runs: one taken inside its box waits behind it.
bool g_runningHeld = false;

// The tick that runs the held reports, while some wait. It runs through the
// application's dispatch (a bound handler, not an override of Notify), so
// inside a wait or a box it counts as the nested work it is.
constexpr int kHeldReportsTickMs = 1000;
// Set while the held reports' tick runs its handler; UI thread.
bool g_inHeldReportsTick = false;

wxTimer*& HeldReportsTick()
{
    static wxTimer* tick = nullptr;
    return tick;
}

void TickWhileReportsWait()
{
    wxTimer*& tick = HeldReportsTick();
    if (HeldReports().empty())
    {
        if (tick && tick->IsRunning())
            tick->Stop();
        return;
    }
    if (!tick && wxAppConsole::GetInstance() && wxThread::IsMain())
    {
        tick = new wxTimer;
        tick->Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            g_inHeldReportsTick = true;
            RunReportsHeldForLater();
            g_inHeldReportsTick = false;
        });
    }
    if (tick && !tick->IsRunning())
        tick->Start(kHeldReportsTickMs, wxTIMER_CONTINUOUS);
}

bool QuittingNow()
{
    std::lock_guard<std::mutex> taking(g_takingLock);
    return g_quitting;
}

bool HeldReportsMayRun()
{
    // At quit they run in the close, or are logged once the windows are gone.
    const std::function<bool()>& free = Installed().nothingElseRuns;
    return g_loggingLeftReports || QuittingNow() || !free || free();
}

/// Runs `work` now when nothing else runs and no report waits before it;
/// else it waits for RunReportsHeldForLater.
void RunOrHold(std::function<void()> work)
{
    if (g_loggingLeftReports)
        return work();
    const bool first = HeldReports().empty();
    HeldReports().push_back(std::move(work));
    ++g_heldReports;
    RunReportsHeldForLater();
    if (first && !HeldReports().empty())
        KVLOG("Plug-in reports wait", "a dialog is open or other work runs");
    TickWhileReportsWait();
}

bool QueueReport(CWorkerMailbox::Step step, int32_t kind)
{
    std::lock_guard<std::mutex> taking(g_takingLock);
    if (g_quitting)
    {
        if (!g_refusedAtQuit)
            KVLOG("Plug-in reports refused, the program is quitting:", RequestTypeName(kind));
        g_refusedAtQuit = true;
        return false;
    }
    const size_t held = std::min(g_heldReports.load(), kMaxWaitingReports);
    if (CallbackMailbox().PostIfRoom(std::move(step), kMaxWaitingReports - held))
    {
        g_refusingReports = false;
        return true;
    }
    if (!g_refusingReports.exchange(true))
        KVLOG("Plug-in reports refused until those waiting are handled:", RequestTypeName(kind));
    return false;
}

// The outage the reports meet: while the service stays gone, the reports
// are parts of one piece of work, so the user sees one box for it however
// many reports meet it. A report that gets through without a failure ends
// it: the next failure is a new one.
std::mutex g_outageLock;
CWebserviceWork& CurrentOutage()
{
    static CWebserviceWork outage;
    return outage;
}

CWebserviceWork OutageOfReports()
{
    std::lock_guard<std::mutex> hold(g_outageLock);
    return CurrentOutage();
}

/// Runs one report's handler within the outage. A report that met a failed
/// call was taken and not (wholly) applied: it goes to the log with its
/// message, as the box tells of the outage only once.
void RunReport(int32_t kind, const std::string& xml, const std::function<void()>& handle)
{
    const unsigned failuresBefore = WebserviceFailuresTold();
    {
        // The report's own piece within the outage's: a refusal the service
        // answered with is still told, as it is no part of the outage.
        const CWebserviceErrorScope oneOutage(OutageOfReports());
        const CWebserviceErrorScope oneReport;
        // A report may run inside a command's box: the command's group stays.
        const CProdGroupKeeper keepGroup;
        handle();
    }
    if (WebserviceFailuresTold() == failuresBefore)
    {
        std::lock_guard<std::mutex> hold(g_outageLock);
        CurrentOutage() = CWebserviceWork();
        return;
    }
    KVLOG(wxString("Plug-in report taken and not applied, the service failed: ") + RequestTypeName(kind),
          wxString::FromUTF8(xml.c_str()));
}

// Each report's step runs from the mailbox, outside any event of the toolkit.
//
// std::function wants a copyable step; the message moves out of it once.
template <class T, class Handler>
bool PostOwned(std::unique_ptr<ARequest> message, Handler CCallbackHandlers::*slot)
{
    const int32_t kind = message->GetType();
    auto held = std::make_shared<std::unique_ptr<T>>(static_cast<T*>(message.release()));
    return QueueReport([held, slot] {
        RunOrHold([held, slot] {
            if (!*held)
                return;
            if (g_loggingLeftReports)
                return LogLeftAtQuit(**held);
            const Handler& handler = Installed().*slot;
            if (!handler)
                return NoHandler((*held)->GetType());
            RunReport((*held)->GetType(), (*held)->ToXml(), [&] { handler(std::move(*held)); });
        });
    }, kind);
}

template <class T, class Handler>
bool PostShared(std::unique_ptr<ARequest> message, Handler CCallbackHandlers::*slot)
{
    const int32_t kind = message->GetType();
    std::shared_ptr<const T> held(static_cast<T*>(message.release()));
    return QueueReport([held, slot] {
        RunOrHold([held, slot] {
            if (g_loggingLeftReports)
                return LogLeftAtQuit(*held);
            const Handler& handler = Installed().*slot;
            if (!handler)
                return NoHandler(held->GetType());
            RunReport(held->GetType(), held->ToXml(), [&] { handler(*held); });
        });
    }, kind);
}
}  // namespace

CCallbackHandlers CCallbackHandlers::Defaults()
{
    CCallbackHandlers handlers;
    handlers.applicationQuit = [](const CQxpIndnQuitRequest& request) { HandleQuitRequest(&request); };
    handlers.documentQuit = [](const CQxpIndnDocQuitRequest& request) { HandleDocQuitRequest(&request); };
    return handlers;
}

void InstallCallbackHandlers(CCallbackHandlers handlers)
{
    Installed() = std::move(handlers);
    std::lock_guard<std::mutex> taking(g_takingLock);
    g_quitting = false;
    g_refusedAtQuit = false;
}

void RunWaitingReportsBeforeQuit()
{
    {
        std::lock_guard<std::mutex> taking(g_takingLock);
        g_quitting = true;
    }
    // Nothing is queued from now on, so this ends after the kMaxWaitingReports
    // at most that were taken; a report's box runs here as in any batch.
    // Those held for a box run first: they came first.
    RunReportsHeldForLater();
    CallbackMailbox().Drain();
    // A drain under way further up (a report's box is open) left them.
    LogWaitingReportsAtQuit();
}

void LogWaitingReportsAtQuit()
{
    {
        std::lock_guard<std::mutex> taking(g_takingLock);
        g_quitting = true;
    }
    std::deque<CWorkerMailbox::Step> left;
    // Held ones came before those still in the mailbox.
    for (std::function<void()>& held : HeldReports())
        left.push_back(std::move(held));
    HeldReports().clear();
    g_heldReports = 0;
    // Nothing runs later from now on. A quit that comes inside a held
    // report's box is inside the tick's own handler: the toolkit touches the
    // timer again when that handler returns, so it is only stopped then.
    if (wxTimer* tick = std::exchange(HeldReportsTick(), nullptr))
    {
        if (g_inHeldReportsTick)
            tick->Stop();
        else
            delete tick;
    }
    for (CWorkerMailbox::Step& step : CallbackMailbox().TakeWaiting())
        left.push_back(std::move(step));
    struct Logging
    {
        Logging() { g_loggingLeftReports = true; }
        ~Logging() { g_loggingLeftReports = false; }
        Logging(const Logging&) = delete;
        Logging& operator=(const Logging&) = delete;
    } logging;
    for (CWorkerMailbox::Step& step : left)
        step();
}

void LogReportNotHandledAtQuit(const ARequest& message)
{
    KVLOG(wxString("Plug-in report not handled, the program quit: ") + RequestTypeName(message.GetType()),
          wxString::FromUTF8(message.ToXml().c_str()));
}

bool ReportCanRunLater(const ARequest& message)
{
    {
        std::lock_guard<std::mutex> taking(g_takingLock);
        if (!g_quitting)
            return true;
    }
    LogReportNotHandledAtQuit(message);
    return false;
}

void RunReportsHeldForLater()
{
    // Inside a held report's box the rest keep waiting behind it.
    CReentryGuard running(g_runningHeld);
    if (!running.Entered())
        return;
    while (!HeldReports().empty() && HeldReportsMayRun())
    {
        std::function<void()> work = std::move(HeldReports().front());
        HeldReports().pop_front();
        --g_heldReports;
        work();
    }
    TickWhileReportsWait();
}

bool ReportsHeldForLater()
{
    return !HeldReports().empty();
}

void PostCallbackNotice(std::function<void()> tell)
{
    CallbackMailbox().Post([tell = std::move(tell)] { RunOrHold(tell); });
}

const CCallbackHandlers& InstalledCallbackHandlers()
{
    return Installed();
}

CWorkerMailbox& CallbackMailbox()
{
    static CWorkerMailbox mailbox;
    return mailbox;
}

bool PostToCallbackHandler(std::unique_ptr<ARequest> message)
{
    if (!message)
        return true;
    // A report may wait for a box (the user's own status change among
    // them): what it takes back is only what was written before it came.
    if (message->GetType() == CHANGESTATUS_REQUEST)
        static_cast<CChangeStatusRequest&>(*message).m_statusWritesWhenTaken = StatusWritesHereSoFar();
    else if (message->GetType() == QXPINDNDOCQUIT_REQUEST)
        static_cast<CQxpIndnDocQuitRequest&>(*message).m_statusWritesWhenTaken = StatusWritesHereSoFar();
    switch (message->GetType())
    {
    case CHANGESTATUS_REQUEST:
        return PostShared<CChangeStatusRequest>(std::move(message), &CCallbackHandlers::changeStatus);
    case ADDCOMMENT_REQUEST:
        return PostShared<CChangeStatusRequest>(std::move(message), &CCallbackHandlers::addComment);
    case QXPINDNQUIT_REQUEST:
        return PostShared<CQxpIndnQuitRequest>(std::move(message), &CCallbackHandlers::applicationQuit);
    case QXPINDNDOCQUIT_REQUEST:
        return PostShared<CQxpIndnDocQuitRequest>(std::move(message), &CCallbackHandlers::documentQuit);
    case IMPORTCOMPONENT_REQUEST:
        return PostOwned<CImportRequest>(std::move(message), &CCallbackHandlers::importComponent);
    case EPROOFMAIL_REQUEST:
        return PostOwned<CMailRequest>(std::move(message), &CCallbackHandlers::eproofMail);
    default:
        NoHandler(message->GetType());
        return true;
    }
}
