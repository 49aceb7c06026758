#include "src/actions/AdLockStatus.h"
#include "Common/Db/PrintAdFields.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "src/actions/ProdActionIds.h"
#include "src/dblayer/AdLocks.h"

#include <wx/intl.h>

const char* const kPreflightLockReason = "Preflight";

namespace
{

wxString ForcedCheckinComment()
{
    return "Forced Checkin by user : " + CUsrUsersTbl::Instance()->GetFirstLastName(LoggedInUserId);
}

bool ForceCheckinInternet(const AdReference& ad, int32_t actionId)
{
    if (!ad.IsInternet() || !ad.IsAd())
        return false;
    const wxString campaign = SqlInt(ad.internet.campaignId);
    const wxString unit = SqlInt(ad.internet.campaignUnitId);
    RunWriteQuery(FillSqlTemplate("DELETE FROM KV_LOCKOBJECT WHERE ObjectType =2 AND ObjectId = ^1 AND ISPREPRINT = 2 "
                                  "AND CAMPAIGNUNITID = ^2",
                                  {campaign, unit}));
    if (LockInternetAdForEditing(ad.internet.campaignId, ad.internet.campaignUnitId) != AdLockResult::Locked)
        return false;
    int32_t historyId = 0;
    ChangeInternetAdStatus(historyId, campaign + ",", unit + ",", -1, ForcedCheckinComment(), actionId);
    return true;
}

bool ForceCheckinPrint(const AdReference& ad, int32_t actionId)
{
    if (!ad.IsPrint() || !ad.IsAd())
        return false;
    const bool preprint = ad.print.preprint;
    int32_t sessionKey = 0;
    if (UnlockAndEndSession(ad.print.Field(PrintAdField::AdNumber), wxString(), preprint, true, &sessionKey) &&
        sessionKey > 0)
        if (const auto history = ShownHistoryPage())
            history->LoadSessions(sessionKey, preprint);
    if (LockAdForEditing(ad.print.Field(PrintAdField::AdNumber), ad.print.Field(PrintAdField::AdId), preprint) !=
        AdLockResult::Locked)
        return false;
    int32_t historyId = 0;
    ChangeAdStatus(historyId, ad.print.Field(PrintAdField::AdId) + ",", -1, ForcedCheckinComment(), actionId,
                   preprint ? 1 : 0, 0);
    return true;
}
}  // namespace

wxString AdLockNoticeText(const wxString& reason)
{
    return reason == kPreflightLockReason
               ? wxGetTranslation("The Ad you are trying to open is locked,\n because it's being preflighted.")
               : wxGetTranslation("The Ad you are trying to open is locked,\n because it's opened by other user.");
}

AdLockActions AdLockActionsFor(const wxString& reason, bool hasRight9, bool internet)
{
    const bool preflight = reason == kPreflightLockReason;
    AdLockActions actions;
    actions.forceCheckin = !preflight && hasRight9;
    actions.abortPreflight = preflight && !internet;
    return actions;
}

bool UserHasRight9()
{
    const CUser* user = CUser::Get();
    return user && user->HasRight9();
}

bool ForceCheckin(const AdReference& ad)
{
    const int32_t actionId = ProdActionIdOrNone("Force Checkin");
    return ad.IsInternet() ? ForceCheckinInternet(ad, actionId)
                           : ForceCheckinPrint(ad, actionId);
}

AbortPreflightOutcome AbortPreflightOfSelected(const AdReference& ad, bool hasRight9, CAdRowChanges& changes)
{
    if (!hasRight9)
    {
        ShowMessage(wxGetTranslation("User doesn't have sufficient Privileges to Abort Preflight"),
                    wxGetTranslation("Privilege Error"), wxOK | wxICON_INFORMATION);
        return AbortPreflightOutcome::NotDone;
    }
    if (!ad.IsPrint() || !ad.IsAd())
        return AbortPreflightOutcome::NotDone;
    const wxString recordId = ad.print.Field(PrintAdField::AdId);
    long id = 0;
    if (!recordId.ToLong(&id))
        return AbortPreflightOutcome::Failed;
    const bool preprint = ad.print.preprint;
    int32_t historyId = -1;
    if (!AbortPreflight(historyId, static_cast<int32_t>(id), preprint ? 1 : 0))
        return AbortPreflightOutcome::Failed;
    CAdRowChange change(ad);
    change.lockedByText = CUsrUsersTbl::Instance()->GetFullName(LoggedInUserId);
    changes.push_back(change);
    if (ShownHistoryPage() && historyId >= 0)
        HistoryPage()->AppendLatestHistory(historyId, preprint, recordId);
    return AbortPreflightOutcome::Aborted;
}
