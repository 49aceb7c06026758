// The four mail operations.
#include "webservice/WsOperations.h"

#include "webservice/WsCallSupport.h"

using namespace ws;

namespace
{
// The address lists of a mail request, pointing into the caller's texts.
struct AddressLists
{
    AddressLists(const std::vector<std::string>& toList, const std::vector<std::string>& ccList,
                 const std::vector<std::string>& bccList)
        : to(TextArray(toList)), cc(TextArray(ccList)), bcc(TextArray(bccList))
    {
    }
    template <class Record>
    void Fill(Record& r)
    {
        r.__sizetoEmailIdList = static_cast<int>(to.size());
        r.toEmailIdList = ArrayOrNull(to);
        r.__sizeccEmailIdList = static_cast<int>(cc.size());
        r.ccEmailIdList = ArrayOrNull(cc);
        r.__sizebccEmailIdList = static_cast<int>(bcc.size());
        r.bccEmailIdList = ArrayOrNull(bcc);
    }
    std::vector<char*> to, cc, bcc;
};

// The history id of a mail, or -1 when the call failed or had no result.
int HistoryIdOr(int rc, int historyId)
{
    return rc == SOAP_OK ? historyId : kWsMailFailed;
}
}  // namespace

int WsSendMailForProofing(const char* url, const CProofMailCall& call, int& historyId)
{
    if (auto b = BackendCall())
        return b->SendMailForProofing(url, call, historyId);
    AddressLists lists(call.toList, call.ccList, call.bccList);
    return TypedCall<Kestrovan__SendMailProofRequest, _Kestrovan__WS_USCORESendMailForProofing,
                     _Kestrovan__WS_USCORESendMailForProofingResponse>(
        url, soap_call___Kestrovan__WS_USCORESendMailForProofing,
        [&](Kestrovan__SendMailProofRequest& r) {
            r.userId = IfAny(call.userId);
            r.adNumber = IfAny(call.adNumber);
            r.isPreprint = call.isPreprint;
            r.sides = 0;  // no caller sets it; an unset value must not reach the service
            r.notes = IfAny(call.notes);
            lists.Fill(r);
            r.strCustNum = Always(call.strCustNum);
            r.IsCustLinkLogin = call.IsCustLinkLogin;
        },
        [](const auto& response) { return response.WS_SendMailForProofingResult; },
        [&](const Kestrovan__CApproveResponse& answer) { historyId = Low32(answer.m_nHistoryId); });
}

int WsSendMailToSalesRep(const char* url, const char* mailXml, int& historyId)
{
    if (auto b = BackendCall())
        return b->SendMailToSalesRep(url, mailXml, historyId);
    CWsCallContext ctx(url);
    std::string xml = mailXml ? mailXml : "";
    _Kestrovan__WS_USCORESendMailToSalesRep request;
    request.strXML = Always(xml);
    WsResponse<_Kestrovan__WS_USCORESendMailToSalesRepResponse> response;
    int rc = CallWsStub(ctx.Soap(), soap_call___Kestrovan__WS_USCORESendMailToSalesRep, url, &request, response);
    if (rc != SOAP_OK)
        return rc;
    const Kestrovan__CMailResponse* answer = response.WS_SendMailToSalesRepResult;
    if (!answer)
        return kWsNoResult;
    historyId = Low32(answer->m_nHistoryId);
    return SOAP_OK;
}

int WsSendMailToCustomer(const char* url, const CCustomerMailCall& call, int& historyId)
{
    if (auto b = BackendCall())
        return b->SendMailToCustomer(url, call, historyId);
    AddressLists lists(call.toList, call.ccList, call.bccList);
    return TypedCall<Kestrovan__SendMailCustomerRequest, _Kestrovan__WS_USCORESendMailToCustomer,
                     _Kestrovan__WS_USCORESendMailToCustomerResponse>(
        url, soap_call___Kestrovan__WS_USCORESendMailToCustomer,
        [&](Kestrovan__SendMailCustomerRequest& r) {
            r.userId = IfAny(call.userId);
            r.appId = call.appId;
            r.adNumber = IfAny(call.adNumber);
            r.isPreprint = call.isPreprint;
            r.sides = call.sides;
            r.notes = Always(call.notes);
            r.fromEmailId = IfAny(call.fromEmailId);
            lists.Fill(r);
        },
        [](const auto& response) { return response.WS_SendMailToCustomerResult; },
        [&](const Kestrovan__CMailResponse& answer) { historyId = Low32(answer.m_nHistoryId); });
}

int WsSendMailToOutsourcer(const char* url, const COutsourceMailCall& call, int& historyId)
{
    if (auto b = BackendCall())
        return b->SendMailToOutsourcer(url, call, historyId);
    return TypedCall<Kestrovan__SendMailOutsourceRequest, _Kestrovan__WS_USCORESendMailToOutsourcer,
                     _Kestrovan__WS_USCORESendMailToOutsourcerResponse>(
        url, soap_call___Kestrovan__WS_USCORESendMailToOutsourcer,
        [&](Kestrovan__SendMailOutsourceRequest& r) {
            // The record has a userId of its own besides the inherited one,
            // which stays empty: the service reads the record's own.
            r.appId = call.appId;
            r.userId = IfAny(call.userId);
            r.outsourceaction = IfAny(call.outsourceaction);
            r.adNumber = IfAny(call.adNumber);
            r.isPreprint = call.isPreprint;
            r.ftpLocation = IfAny(call.ftpLocation);
            r.isftpUploadSuccess = call.isftpUploadSuccess;
            r.manualcomments = IfAny(call.manualcomments);
            r.ToEmailId = IfAny(call.ToEmailId);
            r.fromEmailId = IfAny(call.fromEmailId);
            r.isInternet = call.isInternet;
        },
        [](const auto& response) { return response.WS_SendMailToOutsourcerResult; },
        [&](const Kestrovan__CMailResponse& answer) { historyId = Low32(answer.m_nHistoryId); });
}

int WsSendMailToSalesRep(const char* url, const char* mailXml)
{
    int historyId = kWsMailFailed;
    const int rc = WsSendMailToSalesRep(url, mailXml, historyId);
    return HistoryIdOr(rc, historyId);
}

int WsSendMailToCustomer(const char* url, const CCustomerMailCall& call)
{
    int historyId = kWsMailFailed;
    const int rc = WsSendMailToCustomer(url, call, historyId);
    return HistoryIdOr(rc, historyId);
}

int WsSendMailToOutsourcer(const char* url, const COutsourceMailCall& call)
{
    int historyId = kWsMailFailed;
    const int rc = WsSendMailToOutsourcer(url, call, historyId);
    return HistoryIdOr(rc, historyId);
}
