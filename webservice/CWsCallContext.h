#pragma once
/// The SOAP context of one web-service call, set up the one way every call
/// needs it: runtime defaults, answers read whole whatever their number of
/// rows or their size (memory is the only bound), 600-second time-outs, the
/// authentication header, the number formats of the message contract and,
/// for https, the peer's certificate checked against the system's trusted
/// store. Everything read during the call lives in the context and dies with
/// this object.
#include "soapH.h"
#include "webservice/WsSettlingCalls.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <signal.h>
#include <string>

/// The fixed identification text of the authentication header of every call.
extern const char* const kWsAuthUser;

/// Test seam: while set, each new call context is handed to this function
/// after its set-up, so a test can put a fake transport under it.
using WsTransportHook = void (*)(struct soap*);
/// Installs `hook` (null: the network again); returns the previous one.
WsTransportHook ReplaceWsTransportHook(WsTransportHook hook);

/// Result of a call that AbandonWsCalls cut off or refused.
constexpr int kWsCallAbandoned = 1900;

/// Result of a call whose wait the user ended (IWsCallWait).
constexpr int kWsCallCancelled = 1901;

/// For a program that quits: every call in flight fails at once with
/// kWsCallAbandoned (its connection is shut down), and so does every call
/// begun afterwards on any thread but this one, so the workers the quit
/// joins end without waiting out a stalled service. The quitting thread's
/// own later calls (saving the user's settings) still go out and wait as
/// its other calls do: a slow service that answers keeps what the user
/// changed, and the thread's wait (the UI thread's shows it, with Cancel)
/// lets the user end them.
void AbandonWsCalls();
/// True from AbandonWsCalls until ResumeWsCalls.
bool WsCallsAbandoned();
/// True when the calling thread's calls are refused or cut off by
/// AbandonWsCalls (every thread but the quitting one, while abandoned).
bool WsCallsAbandonedForThisThread();
/// Calls go out again, from every thread (a new session).
void ResumeWsCalls();

/// What a thread does while one of its calls waits on the service: the UI
/// thread shows the wait and lets the user end it. The transport then waits
/// on the connection in short slices and asks between them.
class IWsCallWait
{
public:
    virtual ~IWsCallWait() = default;
    /// Asked as a call begins: false fails it at once with kWsCallCancelled
    /// (the user ended the wait of the work this call belongs to).
    virtual bool MayCall() = 0;
    /// Asked between slices while a call waits, with the time since the call
    /// began; false ends the call with kWsCallCancelled. Never asked again
    /// from within itself (a call made meanwhile waits without asking).
    virtual bool Waiting(std::chrono::milliseconds waited) = 0;
    /// The call that was Waiting is over, however it ended.
    virtual void WaitOver() = 0;
};
/// Installs `wait` for the calling thread's calls only (null: none);
/// returns the previous one. The caller keeps it alive while installed.
IWsCallWait* ReplaceThreadCallWait(IWsCallWait* wait);
/// The wait installed for the calling thread; null when there is none or
/// the thread is within its Waiting. Other waits of the thread on a server
/// (an FTP transfer) are shown and ended through it as a call's are.
IWsCallWait* ThreadCallWait();

/// A worker thread's calls, while this lives on it, end soon after `stop`
/// is set on another thread (a Stop the user gave): a call begun after it
/// fails at once, a call in flight within a slice of its wait, both with
/// kWsCallCancelled, which the failure box leaves untold. Nothing is shown:
/// the thread that set the flag shows its own wait for the worker's end.
class CWsCallsStopWhen : public IWsCallWait
{
public:
    explicit CWsCallsStopWhen(const std::atomic<bool>& stop) : m_stop(stop), m_previous(ReplaceThreadCallWait(this)) {}
    ~CWsCallsStopWhen() override
    {
        if (IWsCallWait* current = ReplaceThreadCallWait(m_previous); current != this)
            ReplaceThreadCallWait(current);
    }
    CWsCallsStopWhen(const CWsCallsStopWhen&) = delete;
    CWsCallsStopWhen& operator=(const CWsCallsStopWhen&) = delete;

    bool MayCall() override { return !m_stop.load(); }
    bool Waiting(std::chrono::milliseconds) override { return !m_stop.load(); }
    void WaitOver() override {}

private:
    const std::atomic<bool>& m_stop;
    IWsCallWait* m_previous;
};

/// A call made on the window's thread whose answer takes long to read (a
/// list's thousands of rows, read on the window's thread, held it for
/// seconds without a repaint): it runs on a worker of its own, and the
/// window's thread waits for it as for any call of its own, its window kept
/// drawn, its wait shown after a moment with Cancel, which ends the call
/// (kWsCallCancelled). On any other thread, or where the thread's work was
/// ended already, `call` runs where it is. Returns what `call` returned.
int CallOffTheWindowThread(const std::function<int()>& call);

/// What the calling thread waits on, while this lives, when it is not the
/// web service (a file downloaded from a server, an archive unpacked): the
/// thread's wait says it (UTF-8) instead of the service's words, so a user
/// who ends the wait knows what is ended.
class CWaitSubject
{
public:
    explicit CWaitSubject(std::string text);
    ~CWaitSubject();
    CWaitSubject(const CWaitSubject&) = delete;
    CWaitSubject& operator=(const CWaitSubject&) = delete;

    /// The calling thread's; empty while it waits on the web service.
    static const std::string& Current();

private:
    std::string m_previous;
};

/// Local work of the calling thread that may run long (an archive read
/// through, unpacked to the share) waits as a call does: the thread's wait
/// shows it once it lasts and lets the user end it. Asked between slices of
/// the work; a thread without a wait always goes on.
class CLocalWorkWait
{
public:
    /// `subject`: what the wait says it waits on (CWaitSubject).
    explicit CLocalWorkWait(std::string subject = std::string());
    ~CLocalWorkWait();
    CLocalWorkWait(const CLocalWorkWait&) = delete;
    CLocalWorkWait& operator=(const CLocalWorkWait&) = delete;

    /// False once the user ended the work (here, or in the wait of a call
    /// of the same work, before or meanwhile); then it stays false.
    bool GoOn();
    /// A call of the work follows, which shows its own wait: this one is
    /// over until the next GoOn, and counts its time from there.
    void Pause();

private:
    IWsCallWait* m_wait;
    const std::string m_subject;
    std::chrono::steady_clock::time_point m_began;
    std::chrono::steady_clock::time_point m_lastAsked;
    bool m_asked = false;
    bool m_paused = false;
    bool m_ended = false;
};

/// Whether any byte of the calling thread's last call's request left for
/// the service: its transport (or TLS) took at least one. False from the
/// moment a call context is made until then, so a call that failed to
/// connect, was refused by TLS (its handshake or the peer's certificate),
/// or was cancelled, timed out or abandoned before its first byte reads
/// false: it did not run. True for a call that sent and lost its answer:
/// whether it ran is not known. A call a wrapper hands to an installed
/// IWsBackend reads true, whatever its result, unless the backend calls
/// WsNoteRequestNotSent during it.
bool WsLastRequestLeft();
/// The calling thread's last call sent nothing: for a backend whose call
/// fails as one that never left, and for a call refused before it reached
/// the transport (a statement the caller would not send).
void WsNoteRequestNotSent();
/// For a fake transport put under a context by the transport hook: its send
/// took bytes of the request, as the network's does (see WsLastRequestLeft).
void WsNoteRequestSent(struct soap* soap);

/// Why the calling thread's last call failed, for the main log: the HTTP
/// status, the refused certificate and why, the refused connection, the
/// time-out, the user's cancel. Empty when that call succeeded.
std::string LastWsCallFailure();

namespace ws
{
/// `text` as a request may carry it: XML 1.0 has no place for the control
/// characters other than tab, LF and CR, not even as a character reference
/// (the toolkit would write one, and a service's parser refuses the whole
/// request), so they are left out, as the program's other XML leaves them
/// out. Points into `text` when it holds none; otherwise to a copy that
/// lives until the thread's outermost call context is gone.
const char* XmlText(const std::string& text);
}  // namespace ws

class CWsCallContext
{
public:
    /// `url` is the endpoint the call will use (https needs TLS set up);
    /// `utf8Input` keeps incoming texts as UTF-8 bytes.
    explicit CWsCallContext(const char* url, bool utf8Input = false);
    ~CWsCallContext();
    CWsCallContext(const CWsCallContext&) = delete;
    CWsCallContext& operator=(const CWsCallContext&) = delete;

    struct soap* Soap() { return &m_soap; }

private:
    /// Holds SIGPIPE back on this thread while the call lives: a connection
    /// AbandonWsCalls shut down fails its writes (TLS ones too), and the
    /// signal would end the program. First member: made first, gone last.
    class PipeSignalHold
    {
    public:
        PipeSignalHold();
        ~PipeSignalHold();
        PipeSignalHold(const PipeSignalHold&) = delete;
        PipeSignalHold& operator=(const PipeSignalHold&) = delete;

    private:
        sigset_t m_previous;
        bool m_wasPending = false;
    };

    PipeSignalHold m_pipeSignalHold;
    struct soap m_soap;
    std::string m_user;
    Kestrovan__KVUserAuthInfo m_auth;
    SOAP_ENV__Header m_header;
};
