// The five text operations: login, dialect, select, write and preview.
#include "webservice/WsOperations.h"

#include "webservice/WsCallSupport.h"
#include "webservice/WsReplyText.h"

using namespace ws;

namespace
{
// A select whose answer is result XML: `xml` changes only when the answer
// carries a text. Read as UTF-8 and handed over as KeepReplyBytes says.
template <class Request, class Response, class Stub, class ResultOf>
int XmlSelect(const char* url, const std::string& sql, Stub stub, ResultOf resultOf, std::string& xml)
{
    // ctx stands before the request and the response, so it is destroyed after both; gSOAP ties
    // the memory of a decoded answer to its context.
    CWsCallContext ctx(url, /*utf8Input=*/true);
    Request request;
    request.strQuery = Always(sql);
    WsResponse<Response> response;
    int rc = CallWsStub(ctx.Soap(), stub, url, &request, response);
    if (rc == SOAP_OK)
        if (const auto* result = resultOf(response); result && result->m_strXML)
        {
            // The assignment copies the text into the caller's string, because the characters
            // behind m_strXML belong to the soap context and don't outlast it.
            xml = result->m_strXML;
            KeepReplyBytes(xml);
        }
    // SOAP_OK alone doesn't prove that xml was set: an answer without a result record gives it
    // too, where WsDoDatabaseWrite would return kWsNoResult.
    return rc;
}
}  // namespace

// When the call fails, its code goes into retCode and kWsNoResult comes back; with SOAP_OK,
// retCode is the service's own code. An answer without a login record also gives kWsNoResult but
// leaves retCode and userOut as they were.
int WsUserLogon(const char* url, const std::string& user, const std::string& password, int& retCode,
                std::string& userOut)
{
    // When there is a backend it answers in place of the web service, and none of the SOAP steps
    // below run.
    if (auto b = BackendCall())
        return b->UserLogon(url, user, password, retCode, userOut);
    CWsCallContext ctx(url);
    _Kestrovan__WS_USCOREUserLogon request;
    request.strUser = Always(user);
    request.strPassword = Always(password);
    WsResponse<_Kestrovan__WS_USCOREUserLogonResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREUserLogon, url, &request, response);
    if (rc != SOAP_OK)
    {
        retCode = rc;
        return kWsNoResult;
    }
    const Kestrovan__CLoginResponse* result = response.WS_UserLogonResult;
    if (!result)
        return kWsNoResult;
    retCode = result->m_nRetCode;
    userOut = Text(result->m_strUser);
    return SOAP_OK;
}

int WsIsOracleDSN(const char* url, bool& isOracle)
{
    if (auto b = BackendCall())
        return b->IsOracleDSN(url, isOracle);
    CWsCallContext ctx(url);
    // No request record: the body stays empty and the action names the operation.
    WsResponse<_Kestrovan__WS_USCOREIsOracleDSNResponse> response;
    // The cast gives the null pointer the request type that the stub takes; a bare nullptr has no
    // such type to deduce.
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREIsOracleDSN, url,
                        static_cast<_Kestrovan__WS_USCOREIsOracleDSN*>(nullptr), response);
    // The result is a plain bool, so there is no record to test for null; on failure isOracle
    // keeps its value.
    if (rc == SOAP_OK)
        isOracle = response.WS_IsOracleDSNResult;
    return rc;
}

int WsExecuteSelect(const char* url, const std::string& sql, std::string& xml)
{
    if (auto b = BackendCall())
        return b->ExecuteSelect(url, sql, xml);
    return XmlSelect<_Kestrovan__WS_USCOREExecuteSelect, _Kestrovan__WS_USCOREExecuteSelectResponse>(
        url, sql, soap_call___Kestrovan__WS_USCOREExecuteSelect,
        [](const auto& response) { return response.WS_ExecuteSelectResult; }, xml);
}

int WsDoDatabaseWrite(const char* url, const std::string& sql, bool& updated)
{
    if (auto b = BackendCall())
        return b->DoDatabaseWrite(url, sql, updated);
    CWsCallContext ctx(url);
    _Kestrovan__WS_USCOREDoDatabaseWrite request;
    request.strQuery = Always(sql);
    WsResponse<_Kestrovan__WS_USCOREDoDatabaseWriteResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREDoDatabaseWrite, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    // An answer without a record is kept apart from a write that changed nothing: the first gives
    // kWsNoResult and leaves updated alone, the second gives SOAP_OK with updated false.
    if (!response.WS_DoDatabaseWriteResult)
        return kWsNoResult;
    updated = response.WS_DoDatabaseWriteResult->m_bUpdate;
    return SOAP_OK;
}

int WsGetPreview(const char* url, const std::string& sql, std::string& xml)
{
    if (auto b = BackendCall())
        return b->GetPreview(url, sql, xml);
    // XmlSelect can serve this operation as well because both result records name their text
    // m_strXML; the lambda covers the one name that differs, the result member of the response.
    return XmlSelect<_Kestrovan__WS_USCOREGetPreview, _Kestrovan__WS_USCOREGetPreviewResponse>(
        url, sql, soap_call___Kestrovan__WS_USCOREGetPreview,
        [](const auto& response) { return response.WS_GetPreviewResult; }, xml);
}
