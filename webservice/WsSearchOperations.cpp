// The three typed search selects: each row goes to the caller's sink while
// the call holds it, so the caller makes its own row straight from the record.
#include "webservice/WsOperations.h"

#include "webservice/WsCallSupport.h"

using namespace ws;

namespace
{
template <class Row>
void HandRows(Row* const* list, int count, const WsRowSink<Row>& each)
{
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        if (list[i])
            each(*list[i]);
}

// One typed select: `read` takes what the answer holds, when it holds a
// result. Texts are read as UTF-8, so no character is cut to eight bits.
template <class Request, class Response, class Stub, class Read>
int TypedSelect(const char* url, const std::string& sql, Stub stub, Read read)
{
    // A list's answer read on the window's thread held the window for
    // seconds: it is read on a worker, as a search reads it.
    return CallOffTheWindowThread([&] {
        CWsCallContext ctx(url, /*utf8Input=*/true);
        Request request;
        request.strQuery = Always(sql);
        WsResponse<Response> response;
        int rc = CallWsStub(ctx.Soap(), stub, url, &request, response);
        if (rc == SOAP_OK)
            read(response);
        return rc;
    });
}
}  // namespace

int WsExecuteDigitalSelect(const char* url, const std::string& sql,
                           const WsRowSink<Kestrovan__Digital_USCORETableRow>& each, CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->ExecuteDigitalSelect(url, sql, each, report);
    return TypedSelect<_Kestrovan__WS_USCOREExecuteDigitalSelect, _Kestrovan__WS_USCOREExecuteDigitalSelectResponse>(
        url, sql, soap_call___Kestrovan__WS_USCOREExecuteDigitalSelect, [&](const auto& response) {
            if (const auto* answer = response.WS_ExecuteDigitalSelectResult)
            {
                HandRows(answer->Digital_Table, answer->__sizeDigital_Table, each);
                CopyReport(*answer, report);
            }
        });
}

int WsExecutePrePrintSelect(const char* url, const std::string& sql,
                            const WsRowSink<Kestrovan__PrePrint_USCORETableRow>& each, CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->ExecutePrePrintSelect(url, sql, each, report);
    return TypedSelect<_Kestrovan__WS_USCOREExecutePrePrintSelect,
                       _Kestrovan__WS_USCOREExecutePrePrintSelectResponse>(
        url, sql, soap_call___Kestrovan__WS_USCOREExecutePrePrintSelect, [&](const auto& response) {
            if (const auto* answer = response.WS_ExecutePrePrintSelectResult)
            {
                HandRows(answer->PrePrint_Table, answer->__sizePrePrint_Table, each);
                CopyReport(*answer, report);
            }
        });
}

int WsExecuteInternetSelect(const char* url, const std::string& sql,
                            const WsRowSink<Kestrovan__Internet_USCORETableRow>& each, CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->ExecuteInternetSelect(url, sql, each, report);
    return TypedSelect<_Kestrovan__WS_USCOREExecuteInternetSelect,
                       _Kestrovan__WS_USCOREExecuteInternetSelectResponse>(
        url, sql, soap_call___Kestrovan__WS_USCOREExecuteInternetSelect, [&](const auto& response) {
            if (const auto* answer = response.WS_ExecuteInternetSelectResult)
            {
                HandRows(answer->Internet_Table, answer->__sizeInternet_Table, each);
                CopyReport(*answer, report);
            }
        });
}
