// The typed-request operations: preflight, status revert, password reset,
// restart, stored procedures and the long texts of an ad.
#include "webservice/WsOperations.h"

#include "webservice/WsCallSupport.h"

using namespace ws;

int WsDoCompPreflight(const char* url, const CCompPreflightCall& call, CCompPreflightResult& result,
                      CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->DoCompPreflight(url, call, result, report);
    // TypedCall is given three lambdas: the first fills the derived request, the second picks the
    // result pointer out of the response element, the third copies the answer into the caller's
    // objects. The other operations here follow the same pattern, so a new field needs a line in
    // the first or the third.
    return TypedCall<Kestrovan__CompPreflightRequest, _Kestrovan__WS_USCOREDoCompPreflight,
                     _Kestrovan__WS_USCOREDoCompPreflightResponse>(
        url, soap_call___Kestrovan__WS_USCOREDoCompPreflight,
        [&](Kestrovan__CompPreflightRequest& r) {
            r.userId = IfAny(call.userId);
            r.componentId = call.componentId;
            r.applicationId = call.applicationId;
            r.preflightStatus = call.preflightStatus;
            r.actionName = IfAny(call.actionName);
        },
        [](const auto& response) { return response.WS_DoCompPreflightResult; },
        [&](const Kestrovan__CompPreflightResponse& answer) {
            // The wire carries a bool, the result an integer flag, so true becomes 1 and false 0.
            result.isUpdated = answer.isUpdated ? 1 : 0;
            result.errorCode = answer.errorCode;
            result.historyId = answer.historyId;
            // The text is an optional element and its pointer may be null; the description already
            // in result then stays.
            if (answer.errorDescription)
                result.errorDescription = answer.errorDescription;
            CopyReport(answer, report);
        });
}

int WsRevertStatus(const char* url, const CRevertStatusCall& call, CRevertStatusResult& result,
                   CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->RevertStatus(url, call, result, report);
    return TypedCall<Kestrovan__RevertStatusRequest, _Kestrovan__WS_USCORERevertStatus,
                     _Kestrovan__WS_USCORERevertStatusResponse>(
        url, soap_call___Kestrovan__WS_USCORERevertStatus,
        [&](Kestrovan__RevertStatusRequest& r) {
            r.userId = IfAny(call.userId);
            r.adInfoId = call.adInfoId;
            r.preprintFlag = call.preprintFlag;
            r.workStation = IfAny(call.workStation);
        },
        [](const auto& response) { return response.WS_RevertStatusResult; },
        [&](const Kestrovan__RevertStatusResponse& answer) {
            // Both ids are 64-bit in the answer and go through Low32 before they are stored in the
            // result.
            result.historyId = Low32(answer.historyId);
            result.statusId = Low32(answer.statusId);
            if (answer.errorDescription)
                result.errorDescription = answer.errorDescription;
            CopyReport(answer, report);
        });
}

int WsResetContactPersonPassword(const char* url, const CResetPasswordCall& call, int& outcome,
                                 CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->ResetContactPersonPassword(url, call, outcome, report);
    // The pointer array is built here and not inside the lambda: the request only points at it,
    // and it has to be there still when the request is written, after the lambda has returned.
    std::vector<char*> ids = TextArray(call.contactIds);
    return TypedCall<Kestrovan__ResetPasswordRequest, _Kestrovan__WS_USCOREResetContactPersonPassword,
                     _Kestrovan__WS_USCOREResetContactPersonPasswordResponse>(
        url, soap_call___Kestrovan__WS_USCOREResetContactPersonPassword,
        [&](Kestrovan__ResetPasswordRequest& r) {
            // Count and array are set from the same vector, because gSOAP takes the number of
            // elements to write from the count and can't check it against the array.
            r.__sizearrContactPersonId = static_cast<int>(ids.size());
            r.arrContactPersonId = ArrayOrNull(ids);
            r.password = IfAny(call.password);
            r.bCorvexChangePassword = call.bCorvexChangePassword;
        },
        [](const auto& response) { return response.WS_ResetContactPersonPasswordResult; },
        [&](const Kestrovan__ResetPasswordResponse& answer) {
            // The service answers with a list, of which the first element counts: 5 and 8 give 5.
            // A null or empty list gives 0, which the caller can't tell from a first element of 0.
            outcome = answer.retVal && answer.__sizeretVal > 0 ? Low32(answer.retVal[0]) : 0;
            CopyReport(answer, report);
        });
}

int WsHandleRestartAd(const char* url, const CRestartAdCall& call, int& ret, CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->HandleRestartAd(url, call, ret, report);
    return TypedCall<Kestrovan__RestartAdRequest, _Kestrovan__WS_USCOREHandleRestartAd,
                     _Kestrovan__WS_USCOREHandleRestartAdResponse>(
        url, soap_call___Kestrovan__WS_USCOREHandleRestartAd,
        [&](Kestrovan__RestartAdRequest& r) {
            r.userId = IfAny(call.userId);
            // The ad id is a text in this request, while WsRevertStatus sends its adInfoId as an
            // int.
            r.AdInfoId = IfAny(call.AdInfoId);
            r.NewStatusId = call.NewStatusId;
            r.Comments = IfAny(call.Comments);
            r.WorkStation = IfAny(call.WorkStation);
            r.ActionId = call.ActionId;
            r.IsPreprint = call.IsPreprint;
        },
        [](const auto& response) { return response.WS_HandleRestartAdResult; },
        [&](const Kestrovan__RestartAdResponse& answer) {
            // retVal is a single 64-bit number here, not a list as in the password reset, so no
            // count has to be tested.
            ret = Low32(answer.retVal);
            CopyReport(answer, report);
        });
}

int WsExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                              CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->ExecuteProcedureRequest(url, call, outputs, report);
    // As with the contact ids above, the array must outlive the lambda that puts its address into
    // the request.
    std::vector<char*> values = TextArray(call.values);
    return TypedCall<Kestrovan__ExecuteProcedureReq, _Kestrovan__WS_USCOREExecuteProcedureRequest,
                     _Kestrovan__WS_USCOREExecuteProcedureRequestResponse>(
        url, soap_call___Kestrovan__WS_USCOREExecuteProcedureRequest,
        [&](Kestrovan__ExecuteProcedureReq& r) {
            r.__sizeparameterValue = static_cast<int>(values.size());
            r.parameterValue = ArrayOrNull(values);
            r.procedureName = IfAny(call.procedureName);
            r.noOfOutputParams = call.noOfOutputParams;
        },
        [](const auto& response) { return response.WS_ExecuteProcedureRequestResult; },
        [&](const Kestrovan__ExecuteProcedureResp& answer) {
            // The report is copied before the early return below, so that the caller gets it for a
            // failed procedure too.
            CopyReport(answer, report);
            // A failure the service reports, or no outputs: the caller's list stays.
            if (answer.isError == 1 || !answer.parameters || answer.__sizeparameters <= 0)
                return;
            // The pairs are collected in a local list and moved over at the end, so the caller's
            // list is replaced as a whole and old outputs don't mix with new ones.
            std::vector<CProcOutputPair> items;
            for (int i = 0; i < answer.__sizeparameters; ++i)
            {
                // A null entry still takes its place as a pair of empty texts. With three outputs
                // of which the second is null, the third stays at index 2, where a caller that
                // reads by position expects it.
                const Kestrovan__ResponseParameterInfo* p = answer.parameters[i];
                items.push_back({p ? Text(p->parameterName) : std::string(),
                                 p ? Text(p->parameterValue) : std::string()});
            }
            outputs.items = std::move(items);
        });
}

int WsGetAdBlobData(const char* url, const CBlobDataCall& call, CBlobTexts& texts, std::string userId,
                    CWsErrorReport* report)
{
    if (auto b = BackendCall())
        return b->GetAdBlobData(url, call, texts, userId, report);
    return TypedCall<Kestrovan__BlobDataRequest, _Kestrovan__WS_USCOREGetAdBlobData,
                     _Kestrovan__WS_USCOREGetAdBlobDataResponse>(
        url, soap_call___Kestrovan__WS_USCOREGetAdBlobData,
        [&](Kestrovan__BlobDataRequest& r) {
            r.userId = IfAny(userId);
            r.adNumber = IfAny(call.adNumber);
            r.IsDigital = call.IsDigital;
            r.IsInternet = call.IsInternet;
            r.InternalNotesId = call.InternalNotesId;
            r.IsUpdate = call.IsUpdate;
            r.NotesId = call.NotesId;
            r.Notes = IfAny(call.Notes);
            // This flag is fixed for each request sent from here; the caller's call record has no
            // say in it.
            r.IsKVRequest = true;
        },
        [](const auto& response) { return response.WS_GetAdBlobDataResult; },
        [&](const Kestrovan__BlobDataResponse& answer) {
            // Each text of the answer is paired with the member it goes to, so one loop can apply
            // the same null rule to them. An answer that carries just adOrderNotes changes
            // texts.adOrderNotes and leaves the other seven as they were.
            const std::pair<const char*, std::string*> fields[] = {
                {answer.adOrderMsg, &texts.adOrderMsg},         {answer.adProdComment, &texts.adProdComment},
                {answer.adKVProdComment, &texts.adKVProdComment}, {answer.adOrderNotes, &texts.adOrderNotes},
                {answer.adKVOrderNotes, &texts.adKVOrderNotes},   {answer.adOrderInvText, &texts.adOrderInvText},
                {answer.adContentText, &texts.adContentText},     {answer.adManusText, &texts.adManusText},
            };
            for (const auto& f : fields)
                if (f.first)
                    *f.second = f.first;
            CopyReport(answer, report);
        },
        // The long texts come back as UTF-8 bytes, not one byte per character.
        /*utf8Input=*/true);
}
