#include "webservice/CWsCallContext.h"
#include "webservice/WsCallTimeout.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <strings.h>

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

bool IsHttps(const char* url)
{
    return url && strncasecmp(url, "https:", 6) == 0;
}
}  // namespace

WsTransportHook ReplaceWsTransportHook(WsTransportHook hook)
{
    return g_transportHook.exchange(hook);
}

CWsCallContext::CWsCallContext(const char* url, bool utf8Input) : m_user(kWsAuthUser)
{
    soap_init(&m_soap);
    soap_set_namespaces(&m_soap, namespaces);
    static std::once_flag once;
    std::call_once(once, [this] {
        g_runtimePostHeader = m_soap.fposthdr;
        soap_ssl_init();
    });
    m_soap.fposthdr = PostHeader;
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
    soap_destroy(&m_soap);
    soap_end(&m_soap);
    soap_done(&m_soap);
}
