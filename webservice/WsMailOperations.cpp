// The four mail operations.
#include "webservice/WsOperations.h"

#include "webservice/WsCallSupport.h"

using namespace ws;

int WsSendMailForProofing(const char* url, const CProofMailCall& call, int& historyId)
{
    if (auto b = GetWsBackend())
        return b->SendMailForProofing(url, call, historyId);
    CWsCallContext ctx(url);
    std::vector<char*> to = TextArray(call.toList);
    std::vector<char*> cc = TextArray(call.ccList);
    std::vector<char*> bcc = TextArray(call.bccList);
    Kestrovan__SendMailProofRequest record;
    record.soap_default(ctx.Soap());
    record.userId = IfAny(call.userId);
    record.adNumber = IfAny(call.adNumber);
    record.isPreprint = call.isPreprint;
    record.sides = 0;  // no caller sets it; an unset value must not reach the service
    record.notes = IfAny(call.notes);
    record.__sizetoEmailIdList = static_cast<int>(to.size());
    record.toEmailIdList = ArrayOrNull(to);
    record.__sizeccEmailIdList = static_cast<int>(cc.size());
    record.ccEmailIdList = ArrayOrNull(cc);
    record.__sizebccEmailIdList = static_cast<int>(bcc.size());
    record.bccEmailIdList = ArrayOrNull(bcc);
    record.strCustNum = Always(call.strCustNum);
    record.IsCustLinkLogin = call.IsCustLinkLogin;
    _Kestrovan__WS_USCORESendMailForProofing request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCORESendMailForProofingResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCORESendMailForProofing, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    if (!response.WS_SendMailForProofingResult)
        return kWsNoResult;
    historyId = Low32(response.WS_SendMailForProofingResult->m_nHistoryId);
    return SOAP_OK;
}

namespace
{
int HistoryId(int rc, const Kestrovan__CMailResponse* result)
{
    if (rc != SOAP_OK || !result)
        return kWsMailFailed;
    return Low32(result->m_nHistoryId);
}
}  // namespace

int WsSendMailToSalesRep(const char* url, const char* mailXml)
{
    if (auto b = GetWsBackend())
        return b->SendMailToSalesRep(url, mailXml);
    CWsCallContext ctx(url);
    std::string xml = mailXml ? mailXml : "";
    _Kestrovan__WS_USCORESendMailToSalesRep request;
    request.strXML = Always(xml);
    WsResponse<_Kestrovan__WS_USCORESendMailToSalesRepResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCORESendMailToSalesRep, url, &request, response);
    return HistoryId(rc, response.WS_SendMailToSalesRepResult);
}

int WsSendMailToCustomer(const char* url, const CCustomerMailCall& call)
{
    if (auto b = GetWsBackend())
        return b->SendMailToCustomer(url, call);
    CWsCallContext ctx(url);
    std::vector<char*> to = TextArray(call.toList);
    std::vector<char*> cc = TextArray(call.ccList);
    std::vector<char*> bcc = TextArray(call.bccList);
    Kestrovan__SendMailCustomerRequest record;
    record.soap_default(ctx.Soap());
    record.userId = IfAny(call.userId);
    record.appId = call.appId;
    record.adNumber = IfAny(call.adNumber);
    record.isPreprint = call.isPreprint;
    record.sides = call.sides;
    record.notes = Always(call.notes);
    record.fromEmailId = IfAny(call.fromEmailId);
    record.__sizetoEmailIdList = static_cast<int>(to.size());
    record.toEmailIdList = ArrayOrNull(to);
    record.__sizeccEmailIdList = static_cast<int>(cc.size());
    record.ccEmailIdList = ArrayOrNull(cc);
    record.__sizebccEmailIdList = static_cast<int>(bcc.size());
    record.bccEmailIdList = ArrayOrNull(bcc);
    _Kestrovan__WS_USCORESendMailToCustomer request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCORESendMailToCustomerResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCORESendMailToCustomer, url, &request, response);
    return HistoryId(rc, response.WS_SendMailToCustomerResult);
}

int WsSendMailToOutsourcer(const char* url, const COutsourceMailCall& call)
{
    if (auto b = GetWsBackend())
        return b->SendMailToOutsourcer(url, call);
    CWsCallContext ctx(url);
    Kestrovan__SendMailOutsourceRequest record;
    record.soap_default(ctx.Soap());
    // The record has a userId of its own besides the inherited one, which
    // stays empty: the service reads the record's own.
    record.appId = call.appId;
    record.userId = IfAny(call.userId);
    record.outsourceaction = IfAny(call.outsourceaction);
    record.adNumber = IfAny(call.adNumber);
    record.isPreprint = call.isPreprint;
    record.ftpLocation = IfAny(call.ftpLocation);
    record.isftpUploadSuccess = call.isftpUploadSuccess;
    record.manualcomments = IfAny(call.manualcomments);
    record.ToEmailId = IfAny(call.ToEmailId);
    record.fromEmailId = IfAny(call.fromEmailId);
    record.isInternet = call.isInternet;
    _Kestrovan__WS_USCORESendMailToOutsourcer request;
    request.objRequest = &record;
    WsResponse<_Kestrovan__WS_USCORESendMailToOutsourcerResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCORESendMailToOutsourcer, url, &request, response);
    return HistoryId(rc, response.WS_SendMailToOutsourcerResult);
}
