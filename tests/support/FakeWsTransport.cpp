/*
 * Runs gSOAP calls without a network by replacing the connection callbacks of a soap context.
 * Opening starts an exchange, sending collects the request, the first read passes it to the test's
 * responder, later reads drain the reply, and closing files the request. Exchanges are kept per
 * context under m_lock. The free functions build and split HTTP and SOAP texts, and turn XML into
 * a form in which prefixes and attribute order no longer matter.
 */
#include "tests/support/FakeWsTransport.h"

#include "webservice/CWsCallContext.h"

#include <tinyxml2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sstream>

namespace
{
// A number no real descriptor has: nothing can be closed by mistake.
constexpr SOAP_SOCKET kFakeSocket = 0x3FFFFFF0;
// One fake at a time serves all calls, the last one attached; atomic because calls may start on
// other threads.
std::atomic<FakeWsTransport*> g_allCalls{nullptr};

// The made-up descriptor must not reach the system's close or shutdown.
int NoCloseSocket(struct soap*, SOAP_SOCKET) { return SOAP_OK; }
int NoShutdown(struct soap*, SOAP_SOCKET, int) { return SOAP_OK; }
}  // namespace

FakeWsTransport::FakeWsTransport(Responder responder) : m_responder(std::move(responder)) {}

FakeWsTransport::~FakeWsTransport()
{
    // Contexts already attached still point to this object through soap->user, so their calls must
    // be over before it is destroyed.
    if (m_global)
    {
        ReplaceWsTransportHook(nullptr);
        g_allCalls.store(nullptr);
    }
}

void FakeWsTransport::Attach(struct soap* soap)
{
    // The static callbacks find their fake through this pointer, so nothing else may use
    // soap->user while the fake is attached.
    soap->user = this;
    soap->fopen = Open;
    soap->fsend = Send;
    soap->frecv = Receive;
    soap->fclose = Close;
    soap->fclosesocket = NoCloseSocket;
    soap->fshutdownsocket = NoShutdown;
}

void FakeWsTransport::AttachToAllCalls()
{
    m_global = true;
    // Stored before the hook is installed, so the first call through the hook already finds the
    // fake.
    g_allCalls.store(this);
    ReplaceWsTransportHook(HookForAllCalls);
}

void FakeWsTransport::HookForAllCalls(struct soap* soap)
{
    if (FakeWsTransport* fake = g_allCalls.load())
        fake->Attach(soap);
}

// A request appears here only once its connection is closed, in the order of closing.
std::vector<std::string> FakeWsTransport::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

int FakeWsTransport::Connections() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_connections;
}

FakeWsTransport* FakeWsTransport::Of(struct soap* soap)
{
    return static_cast<FakeWsTransport*>(soap->user);
}

int FakeWsTransport::Open(struct soap* soap, const char*, const char*, int)
{
    FakeWsTransport* self = Of(soap);
    std::lock_guard<std::mutex> guard(self->m_lock);
    // A fresh exchange keeps a reused context from seeing its previous request or reply.
    self->m_open[soap] = Exchange();
    ++self->m_connections;
    soap->socket = kFakeSocket;
    return kFakeSocket;
}

int FakeWsTransport::Send(struct soap* soap, const char* data, size_t n)
{
    FakeWsTransport* self = Of(soap);
    std::lock_guard<std::mutex> guard(self->m_lock);
    self->m_open[soap].request.append(data, n);
    // An empty send puts no byte out, so it does not count as sent.
    if (n > 0)
        WsNoteRequestSent(soap);
    return SOAP_OK;
}

size_t FakeWsTransport::Receive(struct soap* soap, char* data, size_t n)
{
    FakeWsTransport* self = Of(soap);
    std::unique_lock<std::mutex> guard(self->m_lock);
    Exchange& ex = self->m_open[soap];
    if (!ex.answered)
    {
        // Set before the lock is released, so the responder runs once per exchange.
        ex.answered = true;
        std::string request = ex.request;
        // The responder runs unlocked: it may call Requests() or make a call of its own, and other
        // threads are not held up.
        guard.unlock();
        std::string reply = self->m_responder(request);
        guard.lock();
        self->m_open[soap].reply = std::move(reply);
    }
    Exchange& open = self->m_open[soap];
    // A reply of 10 bytes read with n = 4 comes as 4, 4 and 2 bytes, then 0, which gSOAP takes as
    // the end of the data.
    size_t k = std::min(n, open.reply.size() - open.replyPos);
    std::memcpy(data, open.reply.data() + open.replyPos, k);
    open.replyPos += k;
    return k;
}

int FakeWsTransport::Close(struct soap* soap)
{
    FakeWsTransport* self = Of(soap);
    std::lock_guard<std::mutex> guard(self->m_lock);
    auto it = self->m_open.find(soap);
    // A close with no open exchange records nothing, so a repeated close does not file the request
    // twice.
    if (it != self->m_open.end())
    {
        self->m_requests.push_back(it->second.request);
        self->m_open.erase(it);
    }
    soap->socket = SOAP_INVALID_SOCKET;
    return SOAP_OK;
}

std::string HttpReply(const std::string& body, int status, const std::string& reason)
{
    std::ostringstream out;
    out << "HTTP/1.1 " << status << ' ' << reason << "\r\n"
        << "Content-Type: text/xml; charset=utf-8\r\n"
        << "Content-Length: " << body.size() << "\r\n"
        << "Connection: close\r\n\r\n"
        << body;
    return out.str();
}

// Both contents are inserted as they are, so they must be well-formed; they may use the prefixes
// soap, xsi, xsd and k declared here.
std::string SoapEnvelope(const std::string& bodyContent, const std::string& headerContent)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:k=\"KestrovanVelt\">";
    if (!headerContent.empty())
        xml += "<soap:Header>" + headerContent + "</soap:Header>";
    xml += "<soap:Body>" + bodyContent + "</soap:Body></soap:Envelope>";
    return xml;
}

HttpMessage SplitHttp(const std::string& raw)
{
    HttpMessage msg;
    // Without a blank line the whole text is taken as the head and the body stays empty.
    size_t end = raw.find("\r\n\r\n");
    std::string head = raw.substr(0, end);
    msg.body = end == std::string::npos ? std::string() : raw.substr(end + 4);
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    // getline cuts at the line feed only, which leaves the carriage return behind.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    msg.startLine = line;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        // "Host:  x" gives the value "x"; a value of blanks alone becomes empty, because erase
        // then runs to the end.
        value.erase(0, value.find_first_not_of(' '));
        msg.headers.emplace_back(line.substr(0, colon), value);
    }
    return msg;
}

namespace
{
using Scope = std::vector<std::pair<std::string, std::string>>;  // prefix -> uri, innermost last

// Turns a prefixed name into "{uri}local". Unprefixed attributes belong to no namespace, even
// under a default one, hence useDefault.
std::string Resolve(const Scope& scope, const std::string& qname, bool useDefault)
{
    size_t colon = qname.find(':');
    std::string prefix = colon == std::string::npos ? "" : qname.substr(0, colon);
    std::string local = colon == std::string::npos ? qname : qname.substr(colon + 1);
    if (prefix.empty() && !useDefault)
        return local;
    // Searched from the innermost declaration outwards. An empty uri cancels an outer default
    // namespace, and an undeclared prefix stays visible as "{?prefix}".
    for (auto it = scope.rbegin(); it != scope.rend(); ++it)
        if (it->first == prefix)
            return it->second.empty() ? local : "{" + it->second + "}" + local;
    return prefix.empty() ? local : "{?" + prefix + "}" + local;
}

// The scope is passed by value, so declarations made on this element reach its children but not
// its siblings.
void Write(const tinyxml2::XMLElement* e, Scope scope, int depth, std::ostringstream& out)
{
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
    {
        std::string n = a->Name();
        if (n == "xmlns")
            scope.emplace_back("", a->Value());
        else if (n.rfind("xmlns:", 0) == 0)
            scope.emplace_back(n.substr(6), a->Value());
    }
    std::vector<std::string> attrs;
    // Needs a second pass, since an attribute may use a prefix declared after it on the same
    // element.
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
    {
        std::string n = a->Name();
        if (n == "xmlns" || n.rfind("xmlns:", 0) == 0)
            continue;
        std::string name = Resolve(scope, n, false);
        std::string value = a->Value();
        // The value of xsi:type is itself a prefixed name, so it would differ between equal
        // documents if left as written.
        if (name == "{http://www.w3.org/2001/XMLSchema-instance}type")
            value = Resolve(scope, value, true);
        attrs.push_back(name + "=\"" + value + "\"");
    }
    std::sort(attrs.begin(), attrs.end());
    out << std::string(depth * 2, ' ') << Resolve(scope, e->Name(), true);
    for (const std::string& a : attrs)
        out << ' ' << a;
    out << '\n';
    // Indentation between child elements says nothing; a leaf's text is kept exactly.
    const bool hasChildElements = e->FirstChildElement() != nullptr;
    // Children keep their order, which carries meaning; nodes that are neither element nor text,
    // such as comments, are dropped.
    for (const tinyxml2::XMLNode* n = e->FirstChild(); n; n = n->NextSibling())
    {
        if (const tinyxml2::XMLElement* child = n->ToElement())
            Write(child, scope, depth + 1, out);
        else if (const tinyxml2::XMLText* text = n->ToText())
        {
            std::string value = text->Value();
            if (hasChildElements && value.find_first_not_of(" \t\r\n") == std::string::npos)
                continue;
            out << std::string(depth * 2 + 2, ' ') << "text \"" << value << "\"\n";
        }
    }
}
}  // namespace

std::string CanonicalXml(const std::string& xml)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // Bad input gives a text with the parser's error instead of an empty result, so a failed
    // comparison shows the cause.
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
        return std::string("<not XML: ") + doc.ErrorStr() + ">";
    std::ostringstream out;
    Write(doc.RootElement(), Scope(), 0, out);
    return out.str();
}
