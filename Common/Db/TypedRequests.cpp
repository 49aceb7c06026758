#include "Common/Db/TypedRequests.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Base/Prompt.h"
#include "webservice/WsOperations.h"

#include <wx/translation.h>

namespace
{
std::string Endpoint()
{
    return SevenBitText(GetDbServiceUrl());
}

/// The service refused the operation: its own words, or the general ones
/// when it gave none.
void ShowServiceRefusal(const std::string& description)
{
    if (description.empty())
    {
        ShowWebserviceError();
        return;
    }
    ShowMessage(DecodeDbText(description.c_str()), wxGetTranslation("Webservice Error"), wxOK | wxICON_ERROR);
}
}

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

bool RevertStatus(int32_t& historyId, int32_t& statusId, int32_t adId, const wxString& workStation, int32_t userId,
                  bool preprint)
{
    CRevertStatusCall call;
    call.adInfoId = adId;
    call.preprintFlag = preprint ? 1 : 0;
    call.workStation = SevenBitText(workStation);
    call.userId = std::to_string(userId);
    CRevertStatusResult result;
    CWsErrorReport report;
    if (WsRevertStatus(Endpoint().c_str(), call, result, &report) != 0)
    {
        ShowWebserviceError();
        return false;
    }
    if (report.isError != 0 || result.historyId < 0)
    {
        ShowServiceRefusal(result.errorDescription.empty() ? report.errorDescription : result.errorDescription);
        return false;
    }
    historyId = result.historyId;
    statusId = result.statusId;
    return true;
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
