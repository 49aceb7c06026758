#include "src/printlist/PluginReports.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/TypedRequests.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/PrintRowNotices.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Text/CodePage.h"
#include "Common/Text/NumberText.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/AdFileLookups.h"

#include <wx/datetime.h>
#include <wx/translation.h>

#include <algorithm>
#include <vector>

namespace
{
const char* const kCreateOutput = "Create Output";
const char* const kSkipProof = "Skip Proof";
const char* const kComments = "Comments";

const char* const kAdStatusAfterWrite = "SELECT ProdStatusId as COL from AoAdInfo where AdNumber = '^1'";
const char* const kPreprintStatusAfterWrite =
    "SELECT MA.ProdStatusId as COL from KV_PREPRINTINFO MA INNER JOIN AOPREPRINTINFO A ON A.ID = MA.PREPRINTINFOID "
    "AND A.PreprintNumber = '^1'";
const char* const kCommentAdId = "SELECT ID as COL From AOADINFO WHERE ADNUMBER IN ('^1')";
// A close's status goes in only over a status that is neither final nor the
// proof status, tested when it is written: the rule holds against whatever
// another workstation set after the document was unlocked.
const char* const kAdStatusUnlessKept =
    "UPDATE AOADINFO SET PRODSTATUSID = ^1 WHERE ID = ^2 AND (PRODSTATUSID IS NULL OR PRODSTATUSID NOT IN (^3))";
const char* const kPreprintStatusUnlessKept = "UPDATE KV_PREPRINTINFO SET PRODSTATUSID = ^1 WHERE PREPRINTINFOID = ^2 "
                                              "AND (PRODSTATUSID IS NULL OR PRODSTATUSID NOT IN (^3))";
const char* const kCommentPreprintId = "SELECT ID as COL From AOPREPRINTINFO WHERE PREPRINTNUMBER = '^1'";

/// The reported ad as the database knows it.
struct CReportedAd
{
    wxString number;
    bool preprint = false;
    wxString recordId;
    wxString statusName;
    wxString groupId;
};

wxString UserName()
{
    return CUsrUsersTbl::Instance()->GetFirstLastName(LoggedInUserId);
}

/// The plug-in's texts are Windows-1252.
wxString Widen(const std::string& text)
{
    return FromSystemCodePage(text);
}

/// The reported ad's number and kind. False when the order hasn't an ad
/// number's form: it names the ad in SQL.
bool ReadReportedAd(const CChangeStatusRequest& request, CReportedAd& ad)
{
    ad.number = Widen(request.m_order);
    if (!IsAdNumberForm(ad.number))
    {
        KVLOG("Plug-in report refused: Order is not an ad number", ad.number);
        return false;
    }
    ad.preprint = request.m_isPrePrint != 0;
    return true;
}

/// A notice with an entry for the History page (shown when the page shows
/// that ad).
CPrintRowNotice HistoryNotice(const wxString& adNumber, bool preprint, const wxDateTime& time,
                              const wxString& workStation, const wxString& action, const wxString& comment)
{
    CPrintRowNotice notice(adNumber, preprint);
    notice.historyEntry = CPrintRowNotice::HistoryEntry{time, UserName(), workStation, action, comment};
    return notice;
}

/// The status the database has for the ad now; -1 when it can't be read.
int32_t StatusNow(const CReportedAd& ad)
{
    wxString statusText;
    RunScalarQuery(FillSqlTemplate(ad.preprint ? kPreprintStatusAfterWrite : kAdStatusAfterWrite,
                                   {SqlEscape(ad.number)}),
                   statusText);
    return statusText.empty() ? -1 : DbToInt(statusText);
}

enum class ClosingStatus
{
    Set,
    Kept,   ///< the ad has the final or the proof status by now
    Failed
};

/// A close's status: set unless the ad has the final or the proof status by now.
ClosingStatus SetClosingStatus(const CReportedAd& ad, int32_t newStatus)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    wxString recordId;
    if (!prefs || !SqlCheckedInt(ad.recordId, recordId))
        return ClosingStatus::Failed;
    std::vector<int32_t> kept;
    for (const wxString& name : {prefs->GetFinalStatus(), prefs->GetProofStatus()})
    {
        const int32_t id = name.empty() ? -1 : CAoAdProdStatusTbl::Instance()->GetIndexedId(name);
        if (id >= 0)
            kept.push_back(id);
    }
    if (kept.empty())
        kept.push_back(-1);
    const wxString sql = FillSqlTemplate(ad.preprint ? kPreprintStatusUnlessKept : kAdStatusUnlessKept,
                                         {SqlInt(newStatus), recordId, SqlIntList(kept)});
    // One more try when no answer came and the status is still neither.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const bool answered = RunWriteQuery(sql);
        const int32_t now = StatusNow(ad);
        if (now == newStatus)
        {
            RecordStatusWrittenHere(recordId, ad.preprint, newStatus);
            return ClosingStatus::Set;
        }
        if (std::find(kept.begin(), kept.end(), now) != kept.end())
        {
            KVLOG("Closing an Ad: the ad keeps its final or proof status", ad.number);
            return ClosingStatus::Kept;
        }
        if (answered)
            break;
    }
    return ClosingStatus::Failed;
}

bool RefuseUnknownAd(const CReportedAd& ad)
{
    if (!ad.recordId.empty())
        return false;
    // Without an id the write would name no ad at all (",").
    KVLOG("Plug-in report dropped: the ad is neither listed nor in the database", ad.number);
    return true;
}
}  // namespace

void ChangeStatusByAdNumber(const CChangeStatusRequest* request)
{
    if (!request)
        return;
    CReportedAd ad;
    if (!ReadReportedAd(*request, ad))
        return;
    wxString status;
    LookUpAdByNumber(ad.number, ad.preprint, ad.recordId, status, ad.groupId);
    if (!status.empty())
        ad.statusName = ProdStatusName(DbToInt(status));

    // The ad's own group decides, also for an ad that isn't listed.
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs)
        prefs->SelectProdGroup(DbToInt(ad.groupId));
    const bool autoStatus = prefs && DbToInt(prefs->GetIsAutoStatusAssignChk()) != 0;
    const wxString action = Widen(request->m_action);
    const wxString idleTime = Widen(request->m_adIdleTime);

    const bool closing = action == kActionClosingAnAd;
    if (closing)
    {
        if (request->m_revert == "true" && prefs && DbToInt(prefs->GetPrefsIsOpenAdCheck()) != 0 && autoStatus &&
            !FindOutputFile(ad.number, ad.preprint))
        {
            UpdateStatusInList(ad.number, ad.recordId, status, ad.preprint);
            UpdateAdAfterDocClose(ad.number, idleTime, ad.preprint);
            return;
        }
        UpdateAdAfterDocClose(ad.number, idleTime, ad.preprint);
        if (!IsAutoStatusChangeAllowed(kActionClosingAnAd, ad.statusName))
            return;
    }
    else if (action == kCreateOutput && autoStatus &&
             !(ad.preprint && request->m_prePrintPage > 0 && request->m_preflightDone != "1"))
        UpdateAdAfterDocClose(ad.number, idleTime, ad.preprint);

    if (RefuseUnknownAd(ad))
        return;
    if (action == kCreateOutput && request->m_skipProof == "1")
        WriteSkipProofHistory(ad.recordId, ad.number, ad.preprint);

    // Preflight reports keep the status: only the comment and history go in.
    const int32_t newStatus = request->m_preflightDone == "1"
                                  ? -1
                                  : CAoAdProdStatusTbl::Instance()->GetIndexedId(Widen(request->m_prodStatus));
    const wxString comment = Widen(request->m_prodComments);
    // A close's status is set by the guarded write; the procedure then only
    // records it (with -1 it keeps the status, whatever came since).
    const ClosingStatus set = closing && newStatus != -1 ? SetClosingStatus(ad, newStatus) : ClosingStatus::Set;
    if (set == ClosingStatus::Kept)
        return;
    int32_t historyId = 0;
    if (set == ClosingStatus::Failed || !ChangeAdStatus(historyId, ad.recordId + ",", closing ? -1 : newStatus, comment,
                                                        GetProdActionId(action), ad.preprint ? 1 : 0, 0))
    {
        ShowDatabaseFailure(wxGetTranslation("Unable to Update Comments in Database"));
        return;
    }
    const int32_t statusNow = StatusNow(ad);
    const wxString statusNameNow = ProdStatusName(statusNow);
    SendAdCommentUpdate({ad.number}, ad.statusName, statusNameNow, comment, action, CurrentDateText(), "NA");
    CPrintRowNotice notice(ad.number, ad.preprint);
    notice.statusId = statusNow;
    notice.statusName = statusNameNow;
    if (historyId >= 0)
    {
        notice.latestHistoryId = static_cast<unsigned long>(historyId);
        notice.recordId = ad.recordId;
    }
    PostPrintRowNotice(std::move(notice));
}

void AddCommentByAdNumber(const CChangeStatusRequest* request)
{
    if (!request || request->m_prodComments.empty())
        return;
    CReportedAd ad;
    if (!ReadReportedAd(*request, ad))
        return;
    RunScalarQuery(FillSqlTemplate(ad.preprint ? kCommentPreprintId : kCommentAdId, {SqlEscape(ad.number)}),
                   ad.recordId);
    if (RefuseUnknownAd(ad))
        return;

    const wxString comment = Widen(request->m_prodComments);
    const wxString workStation = WorkStationName();
    int32_t historyId = 0;
    if (!ChangeAdStatus(historyId, ad.recordId + ",", -1, comment, GetProdActionId(kComments), ad.preprint ? 1 : 0,
                        0))
    {
        ShowDatabaseFailure(wxGetTranslation("Unable to Update Comments in Database"));
        return;
    }
    SendAdCommentUpdate({ad.number}, wxString(), "NA", comment, Widen(request->m_action), CurrentDateText(), "NA");
    PostPrintRowNotice(HistoryNotice(ad.number, ad.preprint, wxDateTime::Now(), workStation, kComments, comment));
}

void WriteSkipProofHistory(const wxString& recordId, const wxString& adNumber, bool preprint)
{
    const wxString workStation = WorkStationName();
    const wxString comment = wxGetTranslation("Warning! Proofing step skipped.");
    const wxDateTime now = wxDateTime::Now();
    int32_t historyId = 0;
    const bool written =
        preprint ? InsertPrePrintHistory(historyId, DbToInt(recordId), LoggedInUserId, GetProdActionId(kSkipProof),
                                         comment, 1, workStation, -1, -1, -1)
                 : InsertAdHistory(historyId, DbToInt(recordId), LoggedInUserId, kSkipProof, comment, 1, workStation,
                                   -1);
    if (!written)
        return;
    SendAdCommentUpdate({adNumber}, wxString(), wxString(), comment, kSkipProof, CurrentDateText(), "NA");
    PostPrintRowNotice(HistoryNotice(adNumber, preprint, now, workStation, kSkipProof, comment));
}
