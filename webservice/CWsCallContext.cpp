#include "webservice/CWsCallContext.h"
#include "webservice/WsCallTimeout.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <pthread.h>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unordered_map>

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

// The calls in flight, so that a quitting program can cut them off.
struct LiveCall
{
    SOAP_SOCKET socket = SOAP_INVALID_SOCKET;
    bool abandoned = false;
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

bool CallAbandoned(const struct soap* soap)
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    auto it = live.calls.find(soap);
    return it != live.calls.end() && it->second.abandoned;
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
    const SOAP_SOCKET socket = g_runtimeOpen(soap, endpoint, host, port);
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

int SendCall(struct soap* soap, const char* data, size_t n)
{
    const int rc = g_runtimeSend(soap, data, n);
    return rc != SOAP_OK && CallAbandoned(soap) ? kWsCallAbandoned : rc;
}

size_t ReceiveCall(struct soap* soap, char* data, size_t n)
{
    const size_t got = g_runtimeReceive(soap, data, n);
    // The end of the answer the runtime then reports is this error.
    if (got == 0 && CallAbandoned(soap))
        soap->error = kWsCallAbandoned;
    return got;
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

void ResumeWsCalls()
{
    LiveCalls& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    live.abandoned = false;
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
    {
        LiveCalls& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        live.calls[&m_soap];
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
    {
        // Forgotten before its socket closes, however the runtime closes it.
        LiveCalls& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        live.calls.erase(&m_soap);
    }
    soap_destroy(&m_soap);
    soap_end(&m_soap);
    soap_done(&m_soap);
}
