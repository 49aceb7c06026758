// The typed-request operations: preflight, status revert, password reset,
// restart, stored procedures and the long texts of an ad.
#include "webservice/WsOperations.h"

#include "webservice/WsCallSupport.h"

using namespace ws;

int WsDoCompPreflight(const char* url, const CCompPreflightCall& call, CCompPreflightResult& result,
                      CWsErrorReport* report)
{
    if (auto b = GetWsBackend())
        return b->DoCompPreflight(url, call, result, report);
    CWsCallContext ctx(url);
    Kestrovan__CompPreflightRequest record;
    record.soap_default(ctx.Soap());
    record.userId = IfAny(call.userId);
    record.componentId = call.componentId;
    record.applicationId = call.applicationId;
    record.preflightStatus = call.preflightStatus;
    record.actionName = IfAny(call.actionName);
    _Kestrovan__WS_USCOREDoCompPreflight request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCOREDoCompPreflightResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREDoCompPreflight, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    const Kestrovan__CompPreflightResponse* answer = response.WS_DoCompPreflightResult;
    if (!answer)
        return kWsNoResult;
    result.isUpdated = answer->isUpdated ? 1 : 0;
    result.errorCode = answer->errorCode;
    result.historyId = answer->historyId;
    if (answer->errorDescription)
        result.errorDescription = answer->errorDescription;
    CopyReport(*answer, report);
    return SOAP_OK;
}

int WsRevertStatus(const char* url, const CRevertStatusCall& call, CRevertStatusResult& result,
                   CWsErrorReport* report)
{
    if (auto b = GetWsBackend())
        return b->RevertStatus(url, call, result, report);
    CWsCallContext ctx(url);
    Kestrovan__RevertStatusRequest record;
    record.soap_default(ctx.Soap());
    record.userId = IfAny(call.userId);
    record.adInfoId = call.adInfoId;
    record.preprintFlag = call.preprintFlag;
    record.workStation = IfAny(call.workStation);
    _Kestrovan__WS_USCORERevertStatus request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCORERevertStatusResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCORERevertStatus, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    const Kestrovan__RevertStatusResponse* answer = response.WS_RevertStatusResult;
    if (!answer)
        return kWsNoResult;
    result.historyId = Low32(answer->historyId);
    result.statusId = Low32(answer->statusId);
    if (answer->errorDescription)
        result.errorDescription = answer->errorDescription;
    CopyReport(*answer, report);
    return SOAP_OK;
}

int WsResetContactPersonPassword(const char* url, const CResetPasswordCall& call, int& outcome,
                                 CWsErrorReport* report)
{
    if (auto b = GetWsBackend())
        return b->ResetContactPersonPassword(url, call, outcome, report);
    CWsCallContext ctx(url);
    std::vector<char*> ids = TextArray(call.contactIds);
    Kestrovan__ResetPasswordRequest record;
    record.soap_default(ctx.Soap());
    record.__sizearrContactPersonId = static_cast<int>(ids.size());
    record.arrContactPersonId = ArrayOrNull(ids);
    record.password = IfAny(call.password);
    record.bCorvexChangePassword = call.bCorvexChangePassword;
    _Kestrovan__WS_USCOREResetContactPersonPassword request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCOREResetContactPersonPasswordResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREResetContactPersonPassword, url, &request,
                        response);
    if (rc != SOAP_OK)
        return rc;
    const Kestrovan__ResetPasswordResponse* answer = response.WS_ResetContactPersonPasswordResult;
    if (!answer)
        return kWsNoResult;
    outcome = answer->retVal && answer->__sizeretVal > 0 ? Low32(answer->retVal[0]) : 0;
    CopyReport(*answer, report);
    return SOAP_OK;
}

int WsHandleRestartAd(const char* url, const CRestartAdCall& call, int& ret, CWsErrorReport* report)
{
    if (auto b = GetWsBackend())
        return b->HandleRestartAd(url, call, ret, report);
    CWsCallContext ctx(url);
    Kestrovan__RestartAdRequest record;
    record.soap_default(ctx.Soap());
    record.userId = IfAny(call.userId);
    record.AdInfoId = IfAny(call.AdInfoId);
    record.NewStatusId = call.NewStatusId;
    record.Comments = IfAny(call.Comments);
    record.WorkStation = IfAny(call.WorkStation);
    record.ActionId = call.ActionId;
    record.IsPreprint = call.IsPreprint;
    _Kestrovan__WS_USCOREHandleRestartAd request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCOREHandleRestartAdResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREHandleRestartAd, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    const Kestrovan__RestartAdResponse* answer = response.WS_HandleRestartAdResult;
    if (!answer)
        return kWsNoResult;
    ret = Low32(answer->retVal);
    CopyReport(*answer, report);
    return SOAP_OK;
}

int WsExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                              CWsErrorReport* report)
{
    if (auto b = GetWsBackend())
        return b->ExecuteProcedureRequest(url, call, outputs, report);
    CWsCallContext ctx(url);
    std::vector<char*> values = TextArray(call.values);
    Kestrovan__ExecuteProcedureReq record;
    record.soap_default(ctx.Soap());
    record.__sizeparameterValue = static_cast<int>(values.size());
    record.parameterValue = ArrayOrNull(values);
    record.procedureName = IfAny(call.procedureName);
    record.noOfOutputParams = call.noOfOutputParams;
    _Kestrovan__WS_USCOREExecuteProcedureRequest request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCOREExecuteProcedureRequestResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREExecuteProcedureRequest, url, &request,
                        response);
    if (rc != SOAP_OK)
        return rc;
    const Kestrovan__ExecuteProcedureResp* answer = response.WS_ExecuteProcedureRequestResult;
    if (!answer)
        return kWsNoResult;
    CopyReport(*answer, report);
    if (answer->isError == 1 || !answer->parameters || answer->__sizeparameters <= 0)
        return SOAP_OK;
    std::vector<CProcOutputPair> items;
    for (int i = 0; i < answer->__sizeparameters; ++i)
    {
        const Kestrovan__ResponseParameterInfo* p = answer->parameters[i];
        items.push_back({p ? Text(p->parameterName) : std::string(), p ? Text(p->parameterValue) : std::string()});
    }
    outputs.items = std::move(items);
    return SOAP_OK;
}

int WsGetAdBlobData(const char* url, const CBlobDataCall& call, CBlobTexts& texts, std::string userId,
                    CWsErrorReport* report)
{
    if (auto b = GetWsBackend())
        return b->GetAdBlobData(url, call, texts, userId, report);
    // The long texts come back as UTF-8 bytes, not one byte per character.
    CWsCallContext ctx(url, /*utf8Input=*/true);
    Kestrovan__BlobDataRequest record;
    record.soap_default(ctx.Soap());
    record.userId = IfAny(userId);
    record.adNumber = IfAny(call.adNumber);
    record.IsDigital = call.IsDigital;
    record.IsInternet = call.IsInternet;
    record.InternalNotesId = call.InternalNotesId;
    record.IsUpdate = call.IsUpdate;
    record.NotesId = call.NotesId;
    record.Notes = IfAny(call.Notes);
    record.IsKVRequest = true;
    _Kestrovan__WS_USCOREGetAdBlobData request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCOREGetAdBlobDataResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCOREGetAdBlobData, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    const Kestrovan__BlobDataResponse* answer = response.WS_GetAdBlobDataResult;
    if (!answer)
        return kWsNoResult;
    const std::pair<const char*, std::string*> fields[] = {
        {answer->adOrderMsg, &texts.adOrderMsg},         {answer->adProdComment, &texts.adProdComment},
        {answer->adKVProdComment, &texts.adKVProdComment}, {answer->adOrderNotes, &texts.adOrderNotes},
        {answer->adKVOrderNotes, &texts.adKVOrderNotes},   {answer->adOrderInvText, &texts.adOrderInvText},
        {answer->adContentText, &texts.adContentText},     {answer->adManusText, &texts.adManusText},
    };
    for (const auto& f : fields)
        if (f.first)
            *f.second = f.first;
    CopyReport(*answer, report);
    return SOAP_OK;
}
