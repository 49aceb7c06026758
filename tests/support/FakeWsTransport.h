#pragma once
// An in-process stand-in for the network under SOAP call contexts: every
// request (HTTP head and body) is recorded and answered with the bytes a
// responder returns for it. Thread-safe: many contexts may use one fake.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct soap;

class FakeWsTransport
{
public:
    /// Gets the whole request (HTTP head and body); returns the whole reply.
    using Responder = std::function<std::string(const std::string& request)>;

    explicit FakeWsTransport(Responder responder);
    ~FakeWsTransport();
    FakeWsTransport(const FakeWsTransport&) = delete;
    FakeWsTransport& operator=(const FakeWsTransport&) = delete;

    /// Puts the fake under one context.
    void Attach(struct soap* soap);
    /// Puts the fake under every call context the wrappers create, until
    /// this object dies.
    void AttachToAllCalls();

    /// The requests of the finished exchanges, oldest first.
    std::vector<std::string> Requests() const;
    /// Number of connections opened so far.
    int Connections() const;

private:
    struct Exchange
    {
        std::string request;
        std::string reply;
        size_t replyPos = 0;
        bool answered = false;
    };
    static FakeWsTransport* Of(struct soap* soap);
    static int Open(struct soap* soap, const char* endpoint, const char* host, int port);
    static int Send(struct soap* soap, const char* data, size_t n);
    static size_t Receive(struct soap* soap, char* data, size_t n);
    static int Close(struct soap* soap);
    static void HookForAllCalls(struct soap* soap);

    Responder m_responder;
    mutable std::mutex m_lock;
    std::map<struct soap*, Exchange> m_open;
    std::vector<std::string> m_requests;
    int m_connections = 0;
    bool m_global = false;
};

/// An HTTP reply with `body`; the status line reads `status` and `reason`.
std::string HttpReply(const std::string& body, int status = 200, const std::string& reason = "OK");
/// A SOAP 1.1 envelope around `bodyContent`, with the service namespace
/// bound to the prefix "k" and `headerContent` as its header when not empty.
std::string SoapEnvelope(const std::string& bodyContent, const std::string& headerContent = "");
/// The HTTP head and the body of a recorded request.
struct HttpMessage
{
    std::string startLine;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};
HttpMessage SplitHttp(const std::string& raw);

/// A parsed XML document written as one line per node with namespace URIs in
/// place of prefixes ("{uri}local"), attributes sorted, namespace
/// declarations left out and xsi:type values resolved the same way. Two
/// documents that say the same thing give the same text; a parse error gives
/// "<not XML: ...>".
std::string CanonicalXml(const std::string& xml);
