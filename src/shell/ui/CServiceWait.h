#pragma once
/// The UI thread's wait on the web service and on the programs it runs (a
/// page Ghostscript draws): the busy cursor says it from its start, and a
/// call that waits more than a moment shows a small window saying so, with
/// Cancel, while the other windows stay drawn but take no input: a click or
/// key given them meanwhile is held and handed on, in order, when the work
/// that waited is over (CHeldInput), never run inside the wait nor lost,
/// and the control that had the focus has it again for them. Cancel (its
/// button, or Escape) ends the call (it fails as cancelled, a program is
/// killed) and every further call of the same event handler at once, so the
/// work fails as one piece with its one box.
#include "platform/ChildProcess.h"
#include "webservice/CWsCallContext.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CBusyNote;
class wxDialog;
class wxEventLoopBase;
class wxWindow;
class wxWindowDisabler;

class CServiceWait : public IWsCallWait, public IChildWait, public wxEventFilter
{
public:
    /// How long a call waits before its window shows.
    static constexpr std::chrono::milliseconds kShowAfter{700};

    /// Installs itself for the calling thread, which must be the UI thread.
    CServiceWait();
    ~CServiceWait() override;
    CServiceWait(const CServiceWait&) = delete;
    CServiceWait& operator=(const CServiceWait&) = delete;

    /// The one installed, or null.
    static CServiceWait* Get();

    /// An event handler of `depth` (1: called from the outermost loop)
    /// returned: the work a Cancel within it ended is over.
    void HandlerReturned(int depth);
    /// An event handler returned and handlers of `depth` run now: the work
    /// that waited within the one that returned is over, and what the user
    /// did meanwhile is handed on.
    void HandlerEnded(int depth);
    /// The start-up is over: a Cancel during it ended it.
    void WorkEnded();
    /// Whether the user ended a wait of the work still going on.
    bool Cancelled() const { return m_cancelled; }

    /// Test seam: called on the UI thread each time the window was shown and
    /// drawn, with the window (its Cancel button has the id wxID_CANCEL).
    static void SetShownHook(std::function<void(wxDialog&)> hook);

    bool MayCall() override;
    bool Waiting(std::chrono::milliseconds waited) override;
    void WaitOver() override;
    bool MayStart() override;
    bool ChildRunning(std::chrono::milliseconds waited) override;
    void ChildOver() override;
    int FilterEvent(wxEvent& event) override;

private:
    void ShowWindow();
    void CloseWindow();
    /// The work's wait is over: the cursor comes back, held input goes on.
    void EndWork();
    /// The user ended a wait of the work: its further calls are not made.
    void CancelWork();

    IWsCallWait* m_previous = nullptr;
    IChildWait* m_previousChildWait = nullptr;
    // Whether the wait is on a program rather than on the service.
    bool m_onChild = false;
    wxDialog* m_window = nullptr;
    // The window the user typed in when the wait's window showed.
    wxWeakRef<wxWindow> m_keysFor;
    // The work's note said in the window, stepped aside meanwhile.
    CBusyNote* m_note = nullptr;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    std::unique_ptr<wxEventLoopBase> m_ownLoop;
    bool m_cancelClicked = false;
    bool m_cancelled = false;
    int m_cancelDepth = 0;
    // Whether a work's wait began, and the depth of the handler it began in
    // (0: outside any handler).
    bool m_working = false;
    bool m_busy = false;
    int m_workDepth = 0;
    bool m_hookCalled = false;
    // Whether the input that came meanwhile is being taken before the window
    // shows: what it brings is filtered as while the window shows.
    bool m_takingInput = false;
    // Timer ticks held back while the window shows, for their owners.
    std::vector<std::pair<wxWeakRef<wxEvtHandler>, wxEvent*>> m_deferred;
};
