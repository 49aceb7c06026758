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
        // Any answer is a restart: -1 is one that changed no status (its
        // group names no restart status), so no history id of 0 or below
        // is a refusal. A refusal is the transport's or the service's error:
        // an answer flagged isError is a restart that failed, and its -1
        // would otherwise read as a restart without a status change.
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

WriteResult DoComponentPreflight(int32_t& historyId, const wxString& componentId, int32_t applicationId,
                                 int32_t preflightStatus, const wxString& actionName)
{
    CCompPreflightCall call;
    call.applicationId = applicationId;
    int32_t id = 0;
    if (!ReadAnswerInt(componentId, id, "the component's id", DbFailure::Quiet))
        return WriteResult::NeverSent();
    call.componentId = id;
    call.preflightStatus = preflightStatus;
    call.userId = std::to_string(LoggedInUserId.load());
    call.actionName = SevenBitText(actionName);
    const std::string url = Endpoint();
    // The service starts a preflight and records it in the component's
    // history; nothing it holds tells our request from another's, so a
    // lost answer is not known, and asking again could preflight twice.
    const WriteResult result = RunWrite(WriteCall::Request("WS_DoCompPreflight",
                                                           [&] {
                                                               CCompPreflightResult answer;
                                                               const int status =
                                                                   WsDoCompPreflight(url.c_str(), call, answer);
                                                               CountServiceFailure(status);
                                                               if (status != 0)
                                                                   return WriteResultOf(status);
                                                               if (answer.isUpdated == 1)
                                                                   return WriteResult::Done(
                                                                       {{"historyId", std::to_string(answer.historyId)}});
                                                               WriteResult refused =
                                                                   WriteResult::RefusedWith(answer.errorDescription);
                                                               refused.outputs = {
                                                                   {"errorCode", std::to_string(answer.errorCode)}};
                                                               return refused;
                                                           }),
                                        Settle::None());
    if (result.IsLanded())
        historyId = result.FirstNumber();
    return result;
}

int32_t PreflightErrorCode(const WriteResult& result)
{
    if (!result.IsRefused() || result.outputs.empty())
        return 0;
    return OutputNumber(result.outputs.front().parameterValue, "the preflight's error code");
}

bool TellComponentPreflight(const WriteResult& result, const wxString& componentId, const wxString& whether)
{
    WriteWords words;
    words.caption = "Preflight Error";
    if (PreflightErrorCode(result) == -2)
    {
        words.refused = wxGetTranslation("No scenario is set for the component : ") + componentId;
        words.style = wxOK | wxICON_INFORMATION;
    }
    else
    {
        words.refused = wxString::Format(wxGetTranslation("The service refused the request for component %s."),
                                         componentId);
        if (!result.serviceWords.empty())
            words.refused << "\n" << DecodeDbText(result.serviceWords.c_str());
        words.style = wxOK | wxICON_WARNING;
    }
    words.whether = whether;
    words.lookIn = wxGetTranslation("the component's history");
    return TellWrite(result, words);
}
