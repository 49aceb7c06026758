#include "src/printlist/StatusSteps.h"
#include "Common/Db/CDbSelect.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Text/NumberText.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "platform/Clock.h"

#include <wx/datetime.h>
#include <wx/translation.h>
#include <wx/utils.h>

namespace
{
/// What an automatic step needs of the row and its group.
struct CStepRow
{
    /// Names the ad; changes nothing yet.
    CAdRowChange ad;
    bool preprint = false;
    wxString adId;
};

CStepRow SelectGroupOf(const AdReference& ad)
{
    CStepRow step;
    step.ad = CAdRowChange(ad);
    step.preprint = ad.print.preprint;
    step.adId = ad.print.Field(PrintAdField::AdId);
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        SelectAnswerGroup(prefs, ad.print.Field(PrintAdField::ProdGroupId));
    return step;
}

/// The group asks for the dialog: no automatic change, but the action's check on.
bool AsksForDialog(const CReadPrefs& prefs, int32_t actionCheck)
{
    return prefs.Int(CReadPrefs::PrefsIsAutoChangeStatusCheck) == 0 && actionCheck != 0;
}

/// The row's change after the write: a status the table has none of (the
/// group names none) went as "no change", so the row keeps the status the
/// database keeps.
CAdRowChange NewStatus(const CStepRow& step, int32_t statusId, const wxString& statusName)
{
    CAdRowChange change = step.ad;
    if (statusId < 0)
        return change;
    change.statusId = statusId;
    change.statusName = statusName;
    return change;
}
}  // namespace

bool ChangeStatusOnOpen(const AdReference& ad, const ShowStatusDialog& showDialog, CAdRowChanges& changes)
{
    const CStepRow step = SelectGroupOf(ad);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return false;
    const wxString status = prefs->GetPrefsOpenAdStatus();
    if (AsksForDialog(*prefs, prefs->Int(CReadPrefs::PrefsIsOpenAdCheck)))
    {
        if (showDialog)
            showDialog(kActionOpeningAnAd, status);
        return true;
    }
    const int32_t statusId = CAoAdProdStatusTbl::Instance()->GetIndexedId(status);
    int32_t historyId = 0;
    const WriteResult outcome = ChangeAdStatusSettled(historyId, step.adId + ",", statusId, " ",
                                                      GetProdActionId(kActionOpeningAnAd), step.preprint ? 1 : 0, 0);
    // A refusal is the caller's to tell in its words; one that never left is
    // the outage, one that may still land is told so, and the caller's
    // failure word then stays quiet.
    if (!outcome.IsLanded() && !outcome.IsRefused())
        (void)TellHistoryWrite(outcome, wxString(), wxGetTranslation("the ad's opening status was set"));
    if (!outcome.IsLanded())
        return false;
    if (historyId > 0 && statusId >= 0)
        changes.push_back(NewStatus(step, statusId, status));
    if (ShownHistoryPage())
    {
        if (historyId == -2)
            // The procedure wrote no entry of its own to fetch: the pane shows one made here.
            HistoryPage()->InsertLatestHistoryRow(CClock::Now(),
                                          CUsrUsersTbl::Instance()->GetFirstLastName(LoggedInUserId),
                                          HistoryLoginText(), kActionOpeningAnAd, wxString(), wxString(),
                                          wxString());
        else if (historyId > 0)
            HistoryPage()->AppendLatestHistory(static_cast<unsigned long>(historyId), step.preprint, step.adId);
    }
    return true;
}

bool ChangeStatusOnRestart(const AdReference& ad, const ShowStatusDialog& showDialog, CAdRowChanges& changes)
{
    if (!ad.IsAd())
        return false;
    const CStepRow step = SelectGroupOf(ad);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return false;
    const wxString status = prefs->GetPrefsRestartAdStatus();
    if (AsksForDialog(*prefs, prefs->Int(CReadPrefs::PrefsIsRestartAdCheck)))
    {
        if (showDialog)
            showDialog(kActionRestartAnAd, status);
        return true;
    }
    const int32_t statusId = CAoAdProdStatusTbl::Instance()->GetIndexedId(status);
    int32_t historyId = -1;
    // A lost answer is settled by the ad's history: a restart that landed
    // goes on to discard the files set aside, rather than put them back.
    const WriteResult outcome =
        HandleRestartAdSettled(historyId, step.adId, statusId, " ", GetProdActionId(kActionRestartAnAd),
                               step.preprint ? 1 : 0);
    // One that may still land has the caller put the files back, and the
    // user reads that: should it land, the ad is restarted with its old
    // files. Restarting again would record it twice. The caller's failure
    // word stays quiet; a refusal is told by that word alone.
    if (outcome.IsUnknown())
        TellNotKnown(wxGetTranslation("the restart was recorded"),
                     wxGetTranslation("the ad's history (the ad's files were put back)"));
    else if (outcome.IsNotSent())
        TellWrite(outcome, WriteWords());
    if (!outcome.IsLanded())
        return false;
    CAdRowChange change = historyId >= 0 ? NewStatus(step, statusId, status) : step.ad;
    change.restarted = true;
    changes.push_back(change);
    if (historyId >= 0 && ShownHistoryPage())
        HistoryPage()->AppendLatestHistory(static_cast<unsigned long>(historyId), step.preprint, step.adId);
    return true;
}
