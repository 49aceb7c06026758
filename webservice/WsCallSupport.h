#pragma once
// What every operation wrapper uses to fill a request and to copy an
// answer out before its call context goes.
#include "webservice/CWsCallContext.h"
#include "webservice/CWsErrorReport.h"
#include "webservice/WsOperations.h"
#include "webservice/WsResponse.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ws
{
/// The calling thread's last call is handed to an installed backend: it
/// counts as sent (see WsLastRequestLeft) unless the backend says otherwise.
void NoteBackendCall();

/// The installed backend for a call a wrapper is about to make, or null
/// (the network): the call is then noted as handed to it.
inline std::shared_ptr<IWsBackend> BackendCall()
{
    std::shared_ptr<IWsBackend> backend = IWsBackend::Instance();
    if (backend)
        NoteBackendCall();
    return backend;
}

/// The caller's text, sent even when empty. The request only reads it, and
/// the caller's string outlives the call. Every text of a request comes
/// through here, made fit for XML 1.0 (see XmlText).
inline char* Always(const std::string& text)
{
    return const_cast<char*>(XmlText(text));
}

/// The caller's text, or null (left out of the message) when it is empty.
inline char* IfAny(const std::string& text)
{
    return text.empty() ? nullptr : Always(text);
}

/// Pointers to the caller's texts for a repeated element; an empty list
/// gives no array, so nothing is written for it.
inline std::vector<char*> TextArray(const std::vector<std::string>& texts)
{
    std::vector<char*> out;
    out.reserve(texts.size());
    for (const std::string& t : texts)
        out.push_back(Always(t));
    return out;
}

inline char** ArrayOrNull(std::vector<char*>& array)
{
    return array.empty() ? nullptr : array.data();
}

/// A text of the answer; an absent one is empty.
inline std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

/// The low 32 bits of a 64-bit value of the answer.
inline int Low32(LONG64 value)
{
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

/// One typed request: `fill` sets the request record (its defaults are set
/// first), `resultOf` picks the result from the response and `read` copies
/// what the caller needs out of it, all before the call context goes.
/// Result 0, the transport's error code, or -2 when the answer came without
/// its result.
template <class Record, class Request, class Response, class Stub, class Fill, class ResultOf, class Read>
int TypedCall(const char* url, Stub stub, Fill fill, ResultOf resultOf, Read read, bool utf8Input = false)
{
    CWsCallContext ctx(url, utf8Input);
    Record record;
    record.soap_default(ctx.Soap());
    fill(record);
    Request request;
    request.objRequest = &record;
    WsResponse<Response> response;
    int rc = CallWsStub(ctx.Soap(), stub, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    const auto* answer = resultOf(response);
    if (!answer)
        return kWsNoResult;
    read(*answer);
    return SOAP_OK;
}

inline void CopyReport(const Kestrovan__response& answer, CWsErrorReport* report)
{
    if (!report)
        return;
    report->errorCode = answer.errorCode;
    report->errorDescription = Text(answer.errorDescription);
    report->isError = answer.isError;
}
}  // namespace ws
