#pragma once
/// A response element object that remembers whether the reply's body held
/// it, and the one way to run a generated call stub with it: a reply without
/// the response element or a fault fails with SOAP_NO_TAG instead of passing
/// as an answer without a result.
#include "soapH.h"

template <class Element>
class WsResponse : public Element
{
public:
    /// True once the response element was read from the reply.
    bool WasRead() const { return m_read; }

    void* soap_get(struct soap* soap, const char* tag, const char* type) override
    {
        void* read = Element::soap_get(soap, tag, type);
        m_read = read != nullptr;
        return read;
    }

private:
    bool m_read = false;
};

/// Runs `stub` (a generated soap_call___... function) with the operation's
/// own SOAPAction; the result is 0 or the context's error code.
template <class Stub, class Request, class Element>
int CallWsStub(struct soap* soap, Stub stub, const char* url, Request* request, WsResponse<Element>& response)
{
    int result = stub(soap, url, nullptr, request, response);
    // The runtime reports a 2xx reply that held no SOAP answer by its HTTP
    // status, which a caller could take for success.
    if ((result == SOAP_OK && !response.WasRead()) || (result >= 200 && result <= 299))
        result = soap->error = SOAP_NO_TAG;
    return result;
}
