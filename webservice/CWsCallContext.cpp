#include "webservice/CWsCallContext.h"
#include "webservice/WsCallTimeout.h"

#include <wx/thread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <limits>
#include <list>
#include <mutex>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unordered_map>
#include <utility>

const char* const kWsAuthUser = "Kestrovan";

namespace
{
std::atomic<WsTransportHook> g_transportHook{nullptr};
int (*g_runtimePostHeader)(struct soap*, const char*, const char*) = nullptr;

// The HTTP head the service contract names: no compression offer, and the
// user agent the service has always been sent.
int PostHeader(struct soap* soap, const char* key, const char* value)
{
    if (key && std::strcmp(key, "Accept-Encoding") == 0)
        return SOAP_OK;
    if (key && std::strcmp(key, "User-Agent") == 0)
        value = "gSOAP/2.7";
    return g_runtimePostHeader(soap, key, value);
}

using Clock = std::chrono::steady_clock;

// How long one slice of a watched wait is: the wait is asked between slices.
constexpr std::chrono::milliseconds kWaitSlice{50};
// A connect is tried in attempts this long, the wait asked between them: no
// request has gone out yet, so a new attempt repeats nothing.
constexpr std::chrono::milliseconds kConnectSlice{1000};
// A watched call sends its request in parts this size, each once the
// connection can take it, so that a service that reads nothing holds no part.
constexpr size_t kSendPart = 4096;

thread_local IWsCallWait* t_callWait = nullptr;
// Whether this thread is in its wait's Waiting: a call made from there
// waits without asking.
thread_local bool t_askingWait = false;
thread_local std::string t_waitSubject;
thread_local std::string t_lastFailure;
// Whether the thread's last call sent any byte of its request.
thread_local bool t_requestLeft = false;
// How many CWsSettlingCalls the thread has open, and whether the user ended
// a wait of theirs.
thread_local int t_settling = 0;
thread_local bool t_settlingCancelled = false;
// The call contexts open on this thread, and the request texts made fit for
// XML while they are (see ws::XmlText); a list, so that no text moves.
thread_local int t_openContexts = 0;
thread_local std::list<std::string> t_xmlTexts;

bool OutsideXml(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// The calls in flight, so that a quitting program can cut them off, and how
// each one waits.
struct LiveCall
{
    SOAP_SOCKET socket = SOAP_INVALID_SOCKET;
    bool abandoned = false;
    bool cancelled = false;
    bool timedOut = false;
    // Whether any byte of its request went out.
    bool sent = false;
    // Its thread's wait, asked between slices, and whether it was asked.
    IWsCallWait* wait = nullptr;
    bool asked = false;
    Clock::time_point began;
};
struct LiveCalls
{
    std::mutex lock;
    std::unordered_map<const struct soap*, LiveCall> calls;
    bool abandoned = false;
    std::thread::id quitter;
};
LiveCalls& Live()
{
    static LiveCalls live;
    return live;
}
SOAP_SOCKET (*g_runtimeOpen)(struct soap*, const char*, const char*, int) = nullptr;
int (*g_runtimeCloseSocket)(struct soap*, SOAP_SOCKET) = nullptr;
int (*g_runtimeSend)(struct soap*, const char*, size_t) = nullptr;
size_t (*g_runtimeReceive)(struct soap*, char*, size_t) = nullptr;

bool Refused(LiveCalls& live)
{
    return live.abandoned && std::this_thread::get_id() != live.quitter;
}

// What a watched wait needs of its call, read once.
struct CallView
{
    IWsCallWait* wait = nullptr;
    Clock::time_point began;
    bool Watched() const { return wait != nullptr; }
};

CallView ViewOf(const struct soap* soap)
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    auto it = live.calls.find(soap);
    if (it == live.calls.end())
        return {};
    return {it->second.wait, it->second.began};
}

// The call ends as `error`; its connection, if any, is shut so that nothing
// more of it goes out or is read.
void EndCall(struct soap* soap, int error)
{
    {
        LiveCalls& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        LiveCall& call = live.calls[soap];
        (error == kWsCallCancelled ? call.cancelled : call.timedOut) = true;
        if (soap_valid_socket(call.socket))
            shutdown(call.socket, SHUT_RDWR);
    }
    if (error == kWsCallCancelled && t_settling > 0)
        t_settlingCancelled = true;
    soap->errnum = 0;
    soap->error = error;
}

// Asks the call's wait whether to go on; true when there is none to ask.
bool GoOnWaiting(const struct soap* soap, const CallView& view)
{
    if (!view.wait || t_askingWait)
        return true;
    {
        LiveCalls& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        live.calls[soap].asked = true;
    }
    t_askingWait = true;
    const bool goOn = view.wait->Waiting(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - view.began));
    t_askingWait = false;
    return goOn;
}

// Waits in slices until the connection is ready for `events` (or reports
// an error the runtime then reads), asking the call's wait between slices.
// False when the call ended meanwhile: cancelled, or past `timeoutSeconds`
// (soap->error says which).
bool WaitForConnection(struct soap* soap, const CallView& view, short events, int timeoutSeconds)
{
    Clock::time_point limit = Clock::time_point::max();
    if (timeoutSeconds > 0)
        limit = std::min(limit, Clock::now() + std::chrono::seconds(timeoutSeconds));
    for (;;)
    {
        // Bytes TLS has already taken off the connection are not seen by poll.
        if ((events & POLLIN) && soap->ssl && SSL_pending(soap->ssl) > 0)
            return true;
        pollfd ready{soap->socket, events, 0};
        const int n = poll(&ready, 1, static_cast<int>(kWaitSlice.count()));
        if (n > 0 || (n < 0 && errno != EINTR))
            return true;
        if (Clock::now() >= limit)
        {
            EndCall(soap, SOAP_EOF);
            return false;
        }
        if (!GoOnWaiting(soap, view))
        {
            EndCall(soap, kWsCallCancelled);
            return false;
        }
    }
}

// A watched connect: attempts of kConnectSlice, the wait asked between
// them, until it connects, fails otherwise, or runs out of time.
SOAP_SOCKET OpenWatched(struct soap* soap, const CallView& view, const char* endpoint, const char* host, int port)
{
    const int timeout = soap->connect_timeout;
    Clock::time_point limit = Clock::time_point::max();
    if (timeout > 0)
        limit = std::min(limit, view.began + std::chrono::seconds(timeout));
    SOAP_SOCKET socket = SOAP_INVALID_SOCKET;
    for (;;)
    {
        const Clock::time_point attempt = Clock::now();
        if (attempt >= limit)
        {
            EndCall(soap, SOAP_EOF);
            break;
        }
        const auto slice = std::min<Clock::duration>(kConnectSlice, limit - attempt);
        // A negative time-out is in microseconds to the runtime.
        soap->connect_timeout =
            -static_cast<int>(std::max<long long>(1000, std::chrono::duration_cast<std::chrono::microseconds>(slice).count()));
        socket = g_runtimeOpen(soap, endpoint, host, port);
        // Connected, or refused at once: no time-out of this attempt.
        if (soap_valid_socket(socket) || Clock::now() - attempt < slice * 9 / 10)
            break;
        if (!GoOnWaiting(soap, view))
        {
            EndCall(soap, kWsCallCancelled);
            break;
        }
        soap->error = SOAP_OK;
    }
    soap->connect_timeout = timeout;
    return socket;
}

SOAP_SOCKET OpenCall(struct soap* soap, const char* endpoint, const char* host, int port)
{
    LiveCalls& live = Live();
    {
        std::lock_guard<std::mutex> hold(live.lock);
        if (Refused(live))
        {
            live.calls[soap].abandoned = true;
            soap->error = kWsCallAbandoned;
            return SOAP_INVALID_SOCKET;
        }
    }
    const CallView view = ViewOf(soap);
    // A settling call goes out after the work's Cancel, not after its own.
    const bool mayCall = t_settling > 0 ? !t_settlingCancelled : view.wait && view.wait->MayCall();
    if (view.wait && !t_askingWait && !mayCall)
    {
        EndCall(soap, kWsCallCancelled);
        return SOAP_INVALID_SOCKET;
    }
    const SOAP_SOCKET socket =
        view.Watched() ? OpenWatched(soap, view, endpoint, host, port) : g_runtimeOpen(soap, endpoint, host, port);
    if (!soap_valid_socket(socket))
        return socket;
    std::lock_guard<std::mutex> hold(live.lock);
    LiveCall& call = live.calls[soap];
    call.socket = socket;
    // Abandoned while it connected: cut off before its first byte.
    if (Refused(live))
    {
        call.abandoned = true;
        shutdown(socket, SHUT_RDWR);
    }
    return socket;
}

int CloseCallSocket(struct soap* soap, SOAP_SOCKET socket)
{
    {
        // Forgotten before it closes: its number may be reused at once.
        LiveCalls& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        auto it = live.calls.find(soap);
        if (it != live.calls.end() && it->second.socket == socket)
            it->second.socket = SOAP_INVALID_SOCKET;
    }
    return g_runtimeCloseSocket(soap, socket);
}

// The error a call ended by this program reports, or 0 when none did.
int EndedAs(const struct soap* soap)
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    auto it = live.calls.find(soap);
    if (it == live.calls.end())
        return 0;
    if (it->second.abandoned)
        return kWsCallAbandoned;
    if (it->second.cancelled)
        return kWsCallCancelled;
    if (it->second.timedOut)
        return SOAP_EOF;
    return 0;
}

void NoteSent(const struct soap* soap)
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    auto it = live.calls.find(soap);
    if (it != live.calls.end())
        it->second.sent = true;
}

// The runtime's send of `n` bytes (n > 0). A failed one may have handed
// some of them on before it failed: the request counts as gone then too, so
// that a lost answer is never taken for a call that did not run.
int SendPart(struct soap* soap, const char* data, size_t n)
{
    const int rc = g_runtimeSend(soap, data, n);
    NoteSent(soap);
    return rc;
}

int SendCall(struct soap* soap, const char* data, size_t n)
{
    // A call this program ended before its first byte (abandoned while it
    // connected) sends nothing: it did not run.
    if (const int ended = EndedAs(soap))
        return soap->error = ended;
    if (n == 0)
        return SOAP_OK;
    const CallView view = ViewOf(soap);
    int rc = SOAP_OK;
    if (!view.Watched())
        rc = SendPart(soap, data, n);
    else
        while (rc == SOAP_OK && n > 0)
        {
            if (!WaitForConnection(soap, view, POLLOUT, soap->send_timeout))
                return soap->error;
            const size_t part = std::min(n, kSendPart);
            rc = SendPart(soap, data, part);
            data += part;
            n -= part;
        }
    if (rc == SOAP_OK)
        return rc;
    const int ended = EndedAs(soap);
    return ended ? ended : rc;
}

size_t ReceiveCall(struct soap* soap, char* data, size_t n)
{
    const CallView view = ViewOf(soap);
    if (view.Watched() && !WaitForConnection(soap, view, POLLIN, soap->recv_timeout))
        return 0;
    const size_t got = g_runtimeReceive(soap, data, n);
    // The end of the answer the runtime then reports is this error.
    if (got == 0)
        if (const int ended = EndedAs(soap))
            soap->error = ended;
    return got;
}

std::string OneLine(const char* text)
{
    std::string line = text ? text : "";
    std::replace(line.begin(), line.end(), '\n', ' ');
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// The cause of a failed call in words an administrator can tell apart.
std::string DescribeFailure(struct soap* soap, int ended)
{
    if (ended == kWsCallCancelled)
        return "the user ended the wait for the service";
    if (ended == kWsCallAbandoned)
        return "cut off as the program quits";
    char detail[1024] = "";
    soap_sprint_fault(soap, detail, sizeof detail);
    std::string cause;
    const int error = soap->error;
    if (ended == SOAP_EOF)
        cause = "no answer in time (time-out)";
    else if (error >= 100 && error < 600)
        cause = "the service answered HTTP status " + std::to_string(error);
    else if (error == SOAP_SSL_ERROR)
        cause = "the service's certificate or TLS connection was refused";
    else if (error == SOAP_TCP_ERROR)
        cause = "the connection to the service failed (refused, unreachable or timed out)";
    else if (error == SOAP_EOF)
        cause = "the service closed the connection or did not answer in time";
    else if (error == SOAP_NO_TAG || error == SOAP_TAG_MISMATCH || error == SOAP_SYNTAX_ERROR)
        cause = "the answer is not the service's SOAP message";
    else
        cause = "SOAP error " + std::to_string(error);
    return cause + ": " + OneLine(detail);
}

bool IsHttps(const char* url)
{
    return url && strncasecmp(url, "https:", 6) == 0;
}
}  // namespace

void AbandonWsCalls()
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    live.abandoned = true;
    live.quitter = std::this_thread::get_id();
    for (auto& [soap, call] : live.calls)
    {
        call.abandoned = true;
        if (soap_valid_socket(call.socket))
            shutdown(call.socket, SHUT_RDWR);
    }
}

bool WsCallsAbandoned()
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    return live.abandoned;
}

bool WsCallsAbandonedForThisThread()
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    return Refused(live);
}

void ResumeWsCalls()
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    live.abandoned = false;
}

CWsSettlingCalls::CWsSettlingCalls()
{
    if (t_settling++ == 0)
        t_settlingCancelled = false;
}

CWsSettlingCalls::~CWsSettlingCalls()
{
    --t_settling;
}

bool CWsSettlingCalls::Cancelled() const
{
    return t_settlingCancelled;
}

bool CWsSettlingCalls::ThreadSettles()
{
    return t_settling > 0 && !t_settlingCancelled;
}

bool CWsSettlingCalls::WorkCancelled()
{
    return t_callWait && !t_askingWait && !t_callWait->MayCall();
}

IWsCallWait* ReplaceThreadCallWait(IWsCallWait* wait)
{
    IWsCallWait* previous = t_callWait;
    t_callWait = wait;
    return previous;
}

CWaitSubject::CWaitSubject(std::string text) : m_previous(std::move(t_waitSubject))
{
    t_waitSubject = std::move(text);
}

CWaitSubject::~CWaitSubject()
{
    t_waitSubject = std::move(m_previous);
}

const std::string& CWaitSubject::Current()
{
    return t_waitSubject;
}

CLocalWorkWait::CLocalWorkWait(std::string subject)
    : m_wait(t_askingWait ? nullptr : t_callWait)
    , m_subject(std::move(subject))
    , m_began(std::chrono::steady_clock::now())
    , m_lastAsked(m_began)
{
    m_ended = m_wait && !m_wait->MayCall();
}

CLocalWorkWait::~CLocalWorkWait()
{
    Pause();
}

bool CLocalWorkWait::GoOn()
{
    // A call of the same work whose wait the user ended (a history row
    // written between two files) ends the work as well.
    if (!m_ended && m_wait && !t_askingWait && !m_wait->MayCall())
        m_ended = true;
    if (m_ended || !m_wait)
        return !m_ended;
    const auto now = std::chrono::steady_clock::now();
    if (m_asked && now - m_lastAsked < kWaitSlice)
        return true;
    if (m_paused)
        m_began = now;
    m_paused = false;
    m_asked = true;
    m_lastAsked = now;
    t_askingWait = true;
    const CWaitSubject subject(m_subject);
    m_ended = !m_wait->Waiting(std::chrono::duration_cast<std::chrono::milliseconds>(now - m_began));
    t_askingWait = false;
    return !m_ended;
}

void CLocalWorkWait::Pause()
{
    m_paused = true;
    if (!m_asked)
        return;
    m_asked = false;
    m_wait->WaitOver();
}

int CallOffTheWindowThread(const std::function<int()>& call)
{
    IWsCallWait* const wait = t_askingWait ? nullptr : t_callWait;
    // A settling call goes out after the work's Cancel, by the rules of its
    // own thread; a call of ended work is refused there, as it should be.
    if (!wait || !wxThread::IsMain() || t_settling > 0 || !wait->MayCall())
        return call();
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> stop{false};
    int result = 0;
    std::string failure;
    bool requestLeft = false;
    std::thread worker([&] {
        {
            const CWsCallsStopWhen stopped(stop);
            result = call();
        }
        failure = t_lastFailure;
        requestLeft = t_requestLeft;
        const std::lock_guard<std::mutex> hold(lock);
        done = true;
        ended.notify_one();
    });
    // The window's thread waits as its own calls wait on their connection.
    const auto began = Clock::now();
    bool asked = false;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> hold(lock);
            if (ended.wait_for(hold, kWaitSlice, [&] { return done; }))
                break;
        }
        if (stop.load())
            continue;
        asked = true;
        t_askingWait = true;
        const bool goOn = wait->Waiting(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began));
        t_askingWait = false;
        if (!goOn)
            stop.store(true);
    }
    worker.join();
    if (asked)
        wait->WaitOver();
    // What the call left on its thread is the caller's to read.
    t_lastFailure = std::move(failure);
    t_requestLeft = requestLeft;
    return result;
}

IWsCallWait* ThreadCallWait()
{
    return t_askingWait ? nullptr : t_callWait;
}

bool WsLastRequestLeft()
{
    return t_requestLeft;
}

void WsNoteRequestNotSent()
{
    t_requestLeft = false;
}

void WsNoteRequestSent(struct soap* soap)
{
    NoteSent(soap);
}

namespace ws
{
const char* XmlText(const std::string& text)
{
    if (std::none_of(text.begin(), text.end(), [](char c) { return OutsideXml(static_cast<unsigned char>(c)); }))
        return text.c_str();
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (!OutsideXml(static_cast<unsigned char>(c)))
            kept += c;
    t_xmlTexts.push_back(std::move(kept));
    return t_xmlTexts.back().c_str();
}

void NoteBackendCall()
{
    t_requestLeft = true;
}
}  // namespace ws

std::string LastWsCallFailure()
{
    return t_lastFailure;
}

WsTransportHook ReplaceWsTransportHook(WsTransportHook hook)
{
    return g_transportHook.exchange(hook);
}

CWsCallContext::PipeSignalHold::PipeSignalHold()
{
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &m_previous);
}

CWsCallContext::PipeSignalHold::~PipeSignalHold()
{
    sigset_t pending;
    sigpending(&pending);
    if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1)
    {
        // Taken here, so that unblocking does not deliver it.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        const timespec now{0, 0};
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

CWsCallContext::CWsCallContext(const char* url, bool utf8Input) : m_user(kWsAuthUser)
{
    ++t_openContexts;
    soap_init(&m_soap);
    soap_set_namespaces(&m_soap, namespaces);
    static std::once_flag once;
    std::call_once(once, [this] {
        g_runtimePostHeader = m_soap.fposthdr;
        g_runtimeOpen = m_soap.fopen;
        g_runtimeCloseSocket = m_soap.fclosesocket;
        g_runtimeSend = m_soap.fsend;
        g_runtimeReceive = m_soap.frecv;
        soap_ssl_init();
    });
    m_soap.fposthdr = PostHeader;
    m_soap.fopen = OpenCall;
    m_soap.fclosesocket = CloseCallSocket;
    m_soap.fsend = SendCall;
    m_soap.frecv = ReceiveCall;
    t_lastFailure.clear();
    t_requestLeft = false;
    {
        LiveCalls& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        LiveCall& call = live.calls[&m_soap];
        call.began = Clock::now();
        // The quitting thread's own calls wait as its others do: its wait
        // shows them, and the user's Cancel ends them.
        call.wait = t_callWait;
    }
    m_soap.recv_timeout = kWsCallTimeoutSeconds;
    m_soap.send_timeout = kWsCallTimeoutSeconds;
    m_soap.connect_timeout = kWsCallTimeoutSeconds;
    m_soap.accept_timeout = kWsCallTimeoutSeconds;
    // Every answer is read whole, however many rows or entries it lists and
    // however long it is: only memory bounds it, never the toolkit's default
    // counts (100,000 elements, 2 GB), past which the whole answer would be
    // refused.
    m_soap.maxoccurs = std::numeric_limits<size_t>::max();
    m_soap.recv_maxlength = 0;
    m_soap.float_format = "%G";
    m_soap.double_format = "%lG";
    if (utf8Input)
        soap_set_imode(&m_soap, SOAP_C_UTFSTRING);
    if (IsHttps(url))
    {
        // A failure here leaves no TLS context: the connect then fails with
        // SOAP_SSL_ERROR, never falls back to an unchecked connection.
        soap_ssl_client_context(&m_soap, SOAP_SSL_DEFAULT, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    m_auth.soap_default(&m_soap);
    m_auth.m_strUser = m_user.data();
    m_header.KVUserAuthInfo = &m_auth;
    m_soap.header = &m_header;
    if (WsTransportHook hook = g_transportHook.load())
        hook(&m_soap);
}

CWsCallContext::~CWsCallContext()
{
    LiveCall call;
    {
        // Forgotten before its socket closes, however the runtime closes it.
        LiveCalls& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        auto it = live.calls.find(&m_soap);
        if (it != live.calls.end())
        {
            call = it->second;
            live.calls.erase(it);
        }
    }
    const int ended = call.abandoned ? kWsCallAbandoned : call.cancelled ? kWsCallCancelled : call.timedOut ? SOAP_EOF : 0;
    if (m_soap.error != SOAP_OK || ended)
        t_lastFailure = DescribeFailure(&m_soap, ended);
    t_requestLeft = call.sent;
    if (call.asked && call.wait)
        call.wait->WaitOver();
    soap_destroy(&m_soap);
    soap_end(&m_soap);
    soap_done(&m_soap);
    if (--t_openContexts == 0)
        t_xmlTexts.clear();
}
