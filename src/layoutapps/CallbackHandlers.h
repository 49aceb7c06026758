#pragma once
/// What the program does with the messages the plug-ins send it. The
/// callback server and the socket server answer the plug-in on their own
/// threads from the message alone, then hand the message to one of these
/// handlers on the UI thread and go on without waiting for it: the handlers
/// touch the lists, the History pane and the current group, show boxes, and
/// may themselves call a plug-in that is waiting for its own answer. Only
/// so many messages wait for the UI thread; beyond them one is refused, and
/// the plug-in is told so, never answered as if it had been taken.
#include "Common/Base/WorkerMailbox.h"
#include "src/layoutapps/PluginRequests.h"

#include <cstddef>
#include <functional>
#include <memory>

struct CCallbackHandlers
{
    /// Kind 4: a status change reported by a plug-in.
    std::function<void(const CChangeStatusRequest&)> changeStatus;
    /// Kind 5: a comment written in a plug-in.
    std::function<void(const CChangeStatusRequest&)> addComment;
    /// Kind 8: a layout application quit.
    std::function<void(const CQxpIndnQuitRequest&)> applicationQuit;
    /// Kind 9: a document was closed.
    std::function<void(const CQxpIndnDocQuitRequest&)> documentQuit;
    /// Kind 12 (command 4444) and 14 (command 5555); the handler owns the
    /// message. One that hands it on to run later asks ReportCanRunLater.
    std::function<void(std::unique_ptr<CImportRequest>)> importComponent;
    std::function<void(std::unique_ptr<CMailRequest>)> eproofMail;
    /// Whether a report may run now: no modal box is open and no other work
    /// (a wait on the service, a progress box) runs around the caller. A
    /// report taken meanwhile waits, with those after it, for
    /// RunReportsHeldForLater. Empty: always.
    std::function<bool()> nothingElseRuns;

    /// The handlers this area has itself (the two quits); the others empty.
    static CCallbackHandlers Defaults();
};

/// Installs the handlers; UI thread, where they run. Until then, and for a
/// slot left empty, a message is logged as having no handler and dropped.
/// Reports are taken from then on, until the program quits.
void InstallCallbackHandlers(CCallbackHandlers handlers);

/// The close that quits, while the windows the handlers need are still
/// there; UI thread. From now on every report is refused as PostToCallbackHandler
/// refuses one beyond the bound (the plug-in is told the server is busy), and
/// those already taken run here, oldest first. One that cannot run now (a
/// drain under way further up has a box open) is logged as not handled.
void RunWaitingReportsBeforeQuit();
/// As RunWaitingReportsBeforeQuit, once the windows are gone: every report
/// still waiting is logged as not handled, none runs.
void LogWaitingReportsAtQuit();
/// Logs `message`, with what it held, as a report not handled because the
/// program quit.
void LogReportNotHandledAtQuit(const ARequest& message);
/// Whether a report handed on now to run later (a list's command event, its
/// timer) can still run; UI thread. Once the program quits nothing runs
/// later: the report is logged as not handled, and the answer is false.
bool ReportCanRunLater(const ARequest& message);
const CCallbackHandlers& InstalledCallbackHandlers();

/// Runs the reports that wait for a box or other work to end, oldest first,
/// as long as nothing else runs; UI thread. A timer of this module ticks it
/// while reports wait. Inside a box one of them shows, the rest keep waiting
/// behind it. The plug-in was told they were taken: each runs once, later.
void RunReportsHeldForLater();
/// Whether reports wait for RunReportsHeldForLater; UI thread.
bool ReportsHeldForLater();
/// Has `tell` (what the callback side tells the user: a box) run on the UI
/// thread as a report does: after those taken before it, once nothing else
/// runs; any thread.
void PostCallbackNotice(std::function<void()> tell);

/// The most reports that wait for the UI thread: beyond them a report is
/// refused, so a plug-in that reports faster than its reports are handled
/// is told to wait instead of piling them up.
constexpr size_t kMaxWaitingReports = 256;

/// Queues `message` for its handler on the UI thread and returns at once;
/// any thread. False when kMaxWaitingReports wait already (in the mailbox
/// or held for later), or once the program quits: the message is not taken
/// (it is destroyed here). A kind without a handler slot is dropped, as
/// logged.
bool PostToCallbackHandler(std::unique_ptr<ARequest> message);

/// The mailbox the handlers run from: the application drains it by itself;
/// a test without one drains it on its own thread.
CWorkerMailbox& CallbackMailbox();
