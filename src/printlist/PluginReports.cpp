#include "src/printlist/PluginReports.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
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
#include "Common/Db/WriteResult.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/AdFileLookups.h"
#include "webservice/WsSettlingCalls.h"
#include "platform/Clock.h"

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
// The status an entry of the ad's history found when it was written.
const char* const kAdEntryPrevious =
    "SELECT PrevProdStatusId AS COL FROM KV_AOADHISTORY WHERE AoAdHistoryId = ^1";
const char* const kPreprintEntryPrevious = "SELECT PrevProdStatusId AS COL FROM KV_AOPREPRINTHISTORY WHERE ID = ^1";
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

/// Whether the status the lookup read (whole) is another than `status`.
bool StatusDiffers(const wxString& read, int32_t status)
{
    int32_t id = 0;
    return !ReadAnswerInt(read, id, "the ad's status") || id != status;
}

/// The status the database has for the ad now: false when it can't be
/// read; -1 for none.
bool ReadStatusNow(const CReportedAd& ad, int32_t& status)
{
    wxString statusText;
    if (!RunScalarQuery(FillSqlTemplate(ad.preprint ? kPreprintStatusAfterWrite : kAdStatusAfterWrite,
                                        {SqlEscape(ad.number)}),
                        statusText))
        return false;
    status = -1;
    return statusText.empty() || ReadAnswerInt(statusText, status, "the ad's status");
}


/// The statuses a close never replaces: the final and the proof status.
/// The final status's id; -1 when there is none.
int32_t FinalStatusId()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString name = prefs ? prefs->GetFinalStatus() : wxString();
    return name.empty() ? -1 : CAoAdProdStatusTbl::Instance()->GetIndexedId(name);
}

std::vector<int32_t> KeptStatuses()
{
    std::vector<int32_t> kept;
    if (const CReadPrefs* prefs = CReadPrefs::Instance())
        for (const wxString& name : {prefs->GetFinalStatus(), prefs->GetProofStatus()})
        {
            const int32_t id = name.empty() ? -1 : CAoAdProdStatusTbl::Instance()->GetIndexedId(name);
            if (id >= 0)
                kept.push_back(id);
        }
    return kept;
}

bool IsKept(const std::vector<int32_t>& kept, int32_t status)
{
    return status >= 0 && std::find(kept.begin(), kept.end(), status) != kept.end();
}

/// After a write of the status `written` whose entry is `historyId`: when
/// the entry found one of the `kept` statuses (another workstation set it
/// after this one looked), the procedure puts it back, so that History shows
/// both changes; not over a status set since the write (the ad no longer
/// has `written`): that is a later decision. True when it found one:
/// `historyId` then gets the entry that put it back (-1: none known), and a
/// status that could not be put back, or may not have been, has been told.
bool PutBackStatusSetMeanwhile(const CReportedAd& ad, const std::vector<int32_t>& kept, int32_t written,
                               int32_t actionId, const char* reason, int32_t& historyId)
{
    const int32_t kind = ad.preprint ? 1 : 0;
    // The entry's previous status, read once more when no answer came.
    wxString previousText;
    bool previousRead = false;
    if (historyId > 0 && !kept.empty())
    {
        const wxString sql =
            FillSqlTemplate(ad.preprint ? kPreprintEntryPrevious : kAdEntryPrevious, {SqlInt(historyId)});
        {
            const CQuietReads quiet;
            previousRead = RunScalarQuery(sql, previousText);
        }
        // Refused, it costs only the put-back: no second try, no box.
        previousRead = previousRead || (!LastDbCallRefused() && RunScalarQuery(sql, previousText));
        if (!previousRead)
            KVLOG("Plug-in report: whether a final or proof status set meanwhile was replaced is not known", ad.number);
    }
    int32_t previous = -1;
    if (previousRead && !previousText.empty() &&
        ReadAnswerInt(previousText, previous, "the status before the write", DbFailure::Quiet) &&
        IsKept(kept, previous))
    {
        // Just before the put-back: a status set since the write stays.
        // Unread, nothing is put back, and that is the one word.
        int32_t now = -1;
        bool nowRead = false;
        {
            const CQuietReads quiet;
            nowRead = ReadStatusNow(ad, now);
        }
        if (!nowRead)
        {
            ShowDatabaseFailure(wxGetTranslation("Unable to Update Status in Database"));
            return true;
        }
        if (now != written)
        {
            KVLOG("Plug-in report: the status was changed again meanwhile; the final or proof status is not put back",
                  ad.number);
            return true;
        }
        KVLOG("Plug-in report: the final or proof status set meanwhile is put back", ad.number);
        // A lost answer is settled by the put-back's own entry: the status
        // alone may be a third workstation's, or the restore still on its way.
        int32_t restoredId = 0;
        // Not landed, the report's own entry is in: what is lost is the other's status.
        if (TellHistoryWrite(ChangeAdStatusSettled(restoredId, ad.recordId + ",", previous, wxGetTranslation(reason),
                                                   actionId, kind, 0),
                             wxGetTranslation("Unable to Update Status in Database"),
                             wxString::Format(wxGetTranslation("the status another workstation set on ad %s was put back"),
                                              ad.number),
                             wxOK | wxCENTRE))
            historyId = restoredId > 0 ? restoredId : -1;
        return true;
    }
    return false;
}

/// A close's status, written by the status procedure, which records the
/// change (the entry's previous and new status, the change a revert takes
/// back). Not over the final or the proof status: the ad is read first,
/// and when another workstation set one of them between that read and the
/// write (the entry's previous status tells), the procedure puts it back,
/// so that History shows both changes. `historyId` gets the close's entry;
/// `kept` is set when the ad keeps (or got back) the final or proof status:
/// nothing more is done, and what there was to tell has been told.
WriteResult WriteClosingStatus(const CReportedAd& ad, int32_t newStatus, const wxString& comment, int32_t actionId,
                               int32_t& historyId, bool& kept)
{
    kept = false;
    const std::vector<int32_t> keptStatuses = KeptStatuses();
    int32_t before = -1;
    if (!ReadStatusNow(ad, before))
        // Nothing was sent: the close failed as one the service refused
        // (the read's own failure, when it had one, was told first).
        return WriteResult::RefusedWith(std::string());
    if (IsKept(keptStatuses, before))
    {
        KVLOG("Closing an Ad: the ad keeps its final or proof status", ad.number);
        kept = true;
        return WriteResult::Done();
    }
    // A lost answer is settled by the close's own entry in the ad's history:
    // the status alone may be another workstation's, or the ad's already.
    const WriteResult written =
        ChangeAdStatusSettled(historyId, ad.recordId + ",", newStatus, comment, actionId, ad.preprint ? 1 : 0, 0);
    if (!written.IsLanded())
        return written;
    if (PutBackStatusSetMeanwhile(ad, keptStatuses, newStatus, actionId,
                                  "Status set on another workstation during the close kept", historyId))
        kept = true;
    else
        RecordStatusWrittenHere(ad.recordId, ad.preprint, newStatus);
    return written;
}

bool RefuseUnknownAd(const CReportedAd& ad)
{
    if (!ad.recordId.empty())
        return false;
    // Without an id the write would name no ad at all (","). The plug-in was
    // told the report was taken: the user hears here that it went nowhere.
    KVLOG("Plug-in report dropped: the ad is neither listed nor in the database", ad.number);
    ShowMessage(wxString::Format(wxGetTranslation("What the layout application reported on ad %s was not applied: "
                                                  "the database holds no such ad"),
                                 ad.number),
                wxGetTranslation("Operation Error"), wxOK | wxICON_INFORMATION);
    return true;
}
/// A report whose action has no id because the production actions did not
/// come at start-up is not applied: its history would name action 0. The
/// user is told once, naming the part.
bool RefuseReportWithoutAction(const wxString& actionName, const wxString& adNumber)
{
    const wxString part = wxGetTranslation("production actions");
    if (GetProdActionId(actionName) != 0 || !StartupPartMissing(part))
        return false;
    KVLOG("Plug-in report not applied: its action is not known without the production actions", adNumber);
    return RefuseWithoutStartupPart(part);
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
    if (!LookUpAdByNumber(ad.number, ad.preprint, ad.recordId, status, ad.groupId))
    {
        KVLOG("Plug-in report not applied: the ad could not be looked up", ad.number);
        return;
    }
    // LookUpAdByNumber read the status whole.
    int32_t statusId = -1;
    if (!status.empty() && ReadAnswerInt(status, statusId, "the ad's status"))
        ad.statusName = ProdStatusName(statusId);

    // The ad's own group decides, also for an ad that isn't listed; the
    // command whose box this report may run in keeps its own.
    const CProdGroupKeeper keepGroup;
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs && !SelectAnswerGroup(prefs, ad.groupId))
        return;
    const bool autoStatus = prefs && prefs->Int(CReadPrefs::PrefsIsAutoChangeStatusCheck) != 0;
    const wxString action = Widen(request->m_action);
    const wxString idleTime = Widen(request->m_adIdleTime);

    const bool closing = action == kActionClosingAnAd;
    if (closing)
    {
        if (request->m_revert == "true" && prefs && prefs->Int(CReadPrefs::PrefsIsOpenAdCheck) != 0 && autoStatus &&
            !FindOutputFile(ad.number, ad.preprint))
        {
            UpdateStatusInList(ad.number, ad.recordId, status, ad.preprint, request->m_statusWritesWhenTaken);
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
    const bool skipProof = action == kCreateOutput && request->m_skipProof == "1";
    if ((skipProof && RefuseReportWithoutAction(kSkipProof, ad.number)) || RefuseReportWithoutAction(action, ad.number))
        return;
    if (skipProof)
        WriteSkipProofHistory(ad.recordId, ad.number, ad.preprint);

    // Preflight reports keep the status: only the comment and history go in.
    const int32_t newStatus = request->m_preflightDone == "1"
                                  ? -1
                                  : CAoAdProdStatusTbl::Instance()->GetIndexedId(Widen(request->m_prodStatus));
    const wxString comment = Widen(request->m_prodComments);
    int32_t historyId = 0;
    if (closing && newStatus != -1)
    {
        bool kept = false;
        const WriteResult closed = WriteClosingStatus(ad, newStatus, comment, GetProdActionId(action), historyId, kept);
        if (!TellHistoryWrite(closed, wxGetTranslation("Unable to Update Comments in Database"),
                              wxString::Format(wxGetTranslation("the status of ad %s was changed"), ad.number),
                              wxOK | wxCENTRE) ||
            kept)
            return;
    }
    else if (!TellHistoryWrite(ChangeAdStatusSettled(historyId, ad.recordId + ",", newStatus, comment,
                                                     GetProdActionId(action), ad.preprint ? 1 : 0, 0),
                               wxGetTranslation("Unable to Update Comments in Database"),
                               wxString::Format(wxGetTranslation("the report on ad %s was recorded"), ad.number),
                               wxOK | wxCENTRE))
        return;
    else if (action == kCreateOutput && newStatus != -1)
    {
        // A final status another workstation set after the lookup is put
        // back, as a close does: the output is recorded, and History tells both.
        const int32_t finalStatus = FinalStatusId();
        if (finalStatus >= 0 && finalStatus != newStatus && (status.empty() || StatusDiffers(status, finalStatus)))
            PutBackStatusSetMeanwhile(ad, {finalStatus}, newStatus, GetProdActionId(action),
                                      "Status set on another workstation during the output kept", historyId);
    }
    // The report is applied: a status that can't be read now is no failure
    // of it (no box), and the row keeps the status it shows.
    int32_t statusNow = -1;
    bool statusRead = false;
    {
        const CQuietReads quiet;
        statusRead = ReadStatusNow(ad, statusNow);
    }
    if (!statusRead)
        KVLOG("Plug-in report applied; the ad's status could not be read back", ad.number);
    const wxString statusNameNow = statusRead ? ProdStatusName(statusNow) : wxString();
    SendAdCommentUpdate({ad.number}, ad.statusName, statusRead ? statusNameNow : Widen(request->m_prodStatus), comment,
                        action, CurrentDateText(), "NA");
    CPrintRowNotice notice(ad.number, ad.preprint);
    if (statusRead)
    {
        notice.statusId = statusNow;
        notice.statusName = statusNameNow;
    }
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
    if (!RunScalarQuery(FillSqlTemplate(ad.preprint ? kCommentPreprintId : kCommentAdId, {SqlEscape(ad.number)}),
                        ad.recordId))
    {
        KVLOG("Plug-in report not applied: the ad could not be looked up", ad.number);
        return;
    }
    if (RefuseUnknownAd(ad) || RefuseReportWithoutAction(kComments, ad.number))
        return;

    const wxString comment = Widen(request->m_prodComments);
    int32_t historyId = 0;
    // Sent again, a comment held past the time-out would be stored twice:
    // one that may still land is told as not known.
    if (!TellHistoryWrite(ChangeAdStatusSettled(historyId, ad.recordId + ",", -1, comment, GetProdActionId(kComments),
                                                ad.preprint ? 1 : 0, 0),
                          wxGetTranslation("Unable to Update Comments in Database"),
                          wxString::Format(wxGetTranslation("the comment on ad %s was recorded"), ad.number),
                          wxOK | wxCENTRE))
        return;
    SendAdCommentUpdate({ad.number}, wxString(), "NA", comment, Widen(request->m_action), CurrentDateText(), "NA");
    // The History page reads the entry back: as stored, it holds the status
    // the ad had.
    CPrintRowNotice notice(ad.number, ad.preprint);
    notice.latestHistoryId = historyId > 0 ? static_cast<unsigned long>(historyId) : 0;
    notice.recordId = ad.recordId;
    PostPrintRowNotice(std::move(notice));
}

void WriteSkipProofHistory(const wxString& recordId, const wxString& adNumber, bool preprint)
{
    const wxString workStation = WorkStationName();
    const wxString comment = wxGetTranslation("Warning! Proofing step skipped.");
    const wxDateTime now = CClock::Now();
    int32_t historyId = 0;
    // The user hears what the history settles, not a lost answer; a warning
    // that may still land is not sent again.
    const WriteResult written =
        InsertActionHistorySettled(historyId, preprint, recordId, kSkipProof, GetProdActionId(kSkipProof), comment);
    if (written.IsNotLanded())
        KVLOG("Skip Proof: the warning is not in the history", adNumber);
    if (!TellHistoryWrite(written, wxGetTranslation("Unable to Update Comments in Database"),
                          wxString::Format(wxGetTranslation("the warning that the proof of ad %s was skipped was recorded"),
                                           adNumber),
                          wxOK | wxCENTRE))
        return;
    SendAdCommentUpdate({adNumber}, wxString(), wxString(), comment, kSkipProof, CurrentDateText(), "NA");
    PostPrintRowNotice(HistoryNotice(adNumber, preprint, now, workStation, kSkipProof, comment));
}
