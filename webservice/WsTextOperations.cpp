// The five text operations: login, dialect, select, write and preview.
#include "webservice/WsOperations.h"

#include "webservice/WsCallSupport.h"

using namespace ws;

int WsUserLogon(const char* url, const std::string& user, const std::string& password, int& retCode,
                std::string& userOut)
{
    if (auto b = GetWsBackend())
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
    if (auto b = GetWsBackend())
        return b->IsOracleDSN(url, isOracle);
    CWsCallContext ctx(url);
    // No request record: the body stays empty and the action names the operation.
    WsResponse<_Kestrovan__WS_USCOREIsOracleDSNResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREIsOracleDSN, url,
                        static_cast<_Kestrovan__WS_USCOREIsOracleDSN*>(nullptr), response);
    if (rc == SOAP_OK)
        isOracle = response.WS_IsOracleDSNResult;
    return rc;
}

int WsExecuteSelect(const char* url, const std::string& sql, std::string& xml)
{
    if (auto b = GetWsBackend())
        return b->ExecuteSelect(url, sql, xml);
    CWsCallContext ctx(url);
    _Kestrovan__WS_USCOREExecuteSelect request;
    request.strQuery = Always(sql);
    WsResponse<_Kestrovan__WS_USCOREExecuteSelectResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREExecuteSelect, url, &request, response);
    if (rc == SOAP_OK && response.WS_ExecuteSelectResult && response.WS_ExecuteSelectResult->m_strXML)
        xml = response.WS_ExecuteSelectResult->m_strXML;
    return rc;
}

int WsDoDatabaseWrite(const char* url, const std::string& sql, bool& updated)
{
    if (auto b = GetWsBackend())
        return b->DoDatabaseWrite(url, sql, updated);
    CWsCallContext ctx(url);
    _Kestrovan__WS_USCOREDoDatabaseWrite request;
    request.strQuery = Always(sql);
    WsResponse<_Kestrovan__WS_USCOREDoDatabaseWriteResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREDoDatabaseWrite, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    if (!response.WS_DoDatabaseWriteResult)
        return kWsNoResult;
    updated = response.WS_DoDatabaseWriteResult->m_bUpdate;
    return SOAP_OK;
}

int WsGetPreview(const char* url, const std::string& sql, std::string& xml)
{
    if (auto b = GetWsBackend())
        return b->GetPreview(url, sql, xml);
    CWsCallContext ctx(url);
    _Kestrovan__WS_USCOREGetPreview request;
    request.strQuery = Always(sql);
    WsResponse<_Kestrovan__WS_USCOREGetPreviewResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREGetPreview, url, &request, response);
    if (rc == SOAP_OK && response.WS_GetPreviewResult && response.WS_GetPreviewResult->m_strXML)
        xml = response.WS_GetPreviewResult->m_strXML;
    return rc;
}
