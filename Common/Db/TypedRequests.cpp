#include "Common/Db/TypedRequests.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"
#include "Common/Base/Prompt.h"
#include "webservice/WsOperations.h"

#include <wx/translation.h>

namespace
{
std::string Endpoint()
{
    return SevenBitText(GetDbServiceUrl());
}
}  // namespace

WriteCall HandleRestartAdCall(const wxString& adId, int32_t newStatusId, const wxString& comment, int32_t actionId,
                              int32_t isPreprint)
{
    CRestartAdCall call;
    call.AdInfoId = SevenBitText(adId);
    call.Comments = SevenBitText(comment);
    call.WorkStation = SevenBitText(WorkStationName());
    call.userId = std::to_string(LoggedInUserId.load());
    call.ActionId = actionId;
    call.NewStatusId = newStatusId;
    call.IsPreprint = isPreprint;
    return WriteCall::Request("WS_HandleRestartAd", [call] {
        int returned = 0;
        CWsErrorReport report;
        WriteResult result = WriteResultOf(WsHandleRestartAd(Endpoint().c_str(), call, returned, &report), &report);
        if (!result.IsLanded())
            return result;
        // No history id: the service did not restart it.
        if (returned <= 0)
            return WriteResult::RefusedWith(report.errorDescription);
        return WriteResult::Done({CProcOutputPair{"HistoryId", std::to_string(returned)}});
    });
}

WriteResult RevertStatus(int32_t& historyId, int32_t& statusId, int32_t adId, const wxString& workStation,
                         int32_t userId, bool preprint, const Settle& settle)
{
    CRevertStatusCall call;
    call.adInfoId = adId;
    call.preprintFlag = preprint ? 1 : 0;
    call.workStation = SevenBitText(workStation);
    call.userId = std::to_string(userId);
    CRevertStatusResult result;
    const WriteResult reverted = RunWrite(WriteCall::Request("WS_RevertStatus",
                                                             [&] {
                                                                 CWsErrorReport report;
                                                                 result = CRevertStatusResult();
                                                                 const int status = WsRevertStatus(
                                                                     Endpoint().c_str(), call, result, &report);
                                                                 CountServiceFailure(status);
                                                                 WriteResult r = WriteResultOf(status, &report);
                                                                 // An answer without a history id is its refusal.
                                                                 if (r.IsLanded() && result.historyId < 0)
                                                                     return WriteResult::RefusedWith(
                                                                         result.errorDescription);
                                                                 if (r.IsRefused() && !result.errorDescription.empty())
                                                                     r.serviceWords = result.errorDescription;
                                                                 return r;
                                                             }),
                                          settle);
    if (reverted.IsLanded() && !reverted.settled)
    {
        historyId = result.historyId;
        statusId = result.statusId;
    }
    return reverted;
}

bool DoComponentPreflight(int32_t& code, const wxString& componentId, int32_t applicationId, int32_t preflightStatus,
                          const wxString& actionName)
{
    CCompPreflightCall call;
    call.applicationId = applicationId;
    call.componentId = DbToInt(componentId);
    call.preflightStatus = preflightStatus;
    call.userId = std::to_string(LoggedInUserId.load());
    call.actionName = SevenBitText(actionName);
    CCompPreflightResult result;
    if (WsDoCompPreflight(Endpoint().c_str(), call, result) != 0)
        ShowWebserviceError();
    if (result.isUpdated == 1)
    {
        code = result.historyId;
        return true;
    }
    code = result.errorCode;
    if (code == -2)
        ShowMessage(wxGetTranslation("No scenario is set for the component : ") + componentId,
                    wxGetTranslation("Preflight Error"), wxOK | wxICON_INFORMATION);
    return false;
}
