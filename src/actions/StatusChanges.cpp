#include "src/actions/StatusChanges.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/DbText.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/SqlText.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/TypedRequests.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/LoginState.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Text/CodePage.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/actions/CActionManager.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/layoutapps/NetworkClient.h"
#include "src/layoutapps/OpenDocLists.h"
#include "platform/Clock.h"
#include "Common/Text/MachineForms.h"
#include "Common/Text/NumberText.h"

#include <wx/datetime.h>
#include <wx/translation.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

const char* const kActionOpeningAnAd = "Opening an Ad";
const char* const kActionRestartAnAd = "Restart an Ad";
const char* const kActionResizeAd = "Resize Ad";
const char* const kActionEProofSent = "EProof Sent";
const char* const kActionMarkResolved = "Mark Resolved";
const char* const kActionChangeStatus = "Change Status";
const char* const kActionClosingAnAd = "Closing an Ad";

namespace
{
std::mutex g_pauseLock;
std::function<void(std::chrono::seconds)> g_pause;

void PauseBetweenApplications()
{
    std::function<void(std::chrono::seconds)> pause;
    {
        std::lock_guard<std::mutex> guard(g_pauseLock);
        pause = g_pause;
    }
    if (pause)
        pause(std::chrono::seconds(3));
    else
        std::this_thread::sleep_for(std::chrono::seconds(3));
}

wxString StatusNameOf(int32_t id)
{
    const wxString* name = CAoAdProdStatusTbl::Instance()->GetName(id);
    return name ? *name : wxString();
}

wxString ActionIdText(const wxString& actionName)
{
    wxString id;
    ProdActionIds.Find(actionName, id);
    return id;
}

bool IsOneOf(const wxString& action, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&action](const char* n) { return action == n; });
}

wxString StatusIdText(int32_t statusId)
{
    return statusId >= 0 ? wxString::Format("%d", static_cast<int>(statusId)) : wxString();
}

/// The rows of `ads` with the statuses of `stored` ("key|status" lines, the
/// key as `keyOf` gives it), for their list: the rows show what is stored.
void ShowStoredStatuses(const std::vector<AdReference>& ads, const std::vector<wxString>& stored,
                        const std::function<wxString(const AdReference&)>& keyOf, CAdRowChanges& changes)
{
    for (const AdReference& ad : ads)
        for (const wxString& line : stored)
        {
            int32_t status = -1;
            if (line.BeforeFirst('|') != keyOf(ad) || !ParseDbInteger(line.AfterFirst('|'), status))
                continue;
            CAdRowChange change(ad);
            change.statusId = status;
            change.statusName = ProdStatusName(status);
            changes.push_back(change);
        }
}

wxString PrintKey(const AdReference& ad)
{
    wxString id;
    return SqlCheckedInt(ad.print.Field(PrintAdField::AdId), id) ? id : wxString();
}

wxString InternetKey(const AdReference& ad)
{
    return wxString::Format("%d", static_cast<int>(ad.internet.campaignUnitId));
}

/// After a write whose outcome is not known: the rows show the statuses
/// stored once the service answers, also after the user ended the wait.
void ReadStatusesAgain(const CShownCopy& copy, const std::vector<AdReference>& ads,
                       const std::function<wxString(const AdReference&)>& keyOf, CAdRowChanges& changes)
{
    std::vector<wxString> stored;
    if (ReadStoredAfterUnknownWrite(copy, stored))
        ShowStoredStatuses(ads, stored, keyOf, changes);
}
}  // namespace

CShownCopy PrintStatusCopy(const std::vector<AdReference>& ads, bool preprint)
{
    CShownCopy copy;
    copy.what = ads.size() == 1 ? wxGetTranslation("the status of this ad") : wxGetTranslation("the status of these ads");
    copy.where = wxGetTranslation("the list");
    wxString ids;
    for (const AdReference& ad : ads)
    {
        const wxString id = PrintKey(ad);
        if (id.empty())
            continue;
        ids << (ids.empty() ? "" : ",") << id;
        copy.shown.push_back(ShownLine({id, StatusIdText(ad.print.statusId)}));
    }
    // Oracle takes at most 1000 ids in one IN.
    copy.read = StatementReader(
        preprint ? "SELECT PREPRINTINFOID AS COL1, PRODSTATUSID AS COL2 FROM KV_PREPRINTINFO WHERE " +
                       SqlInList("PREPRINTINFOID", ids, IsOracleDialect)
                 : "SELECT ID AS COL1, PRODSTATUSID AS COL2 FROM AOADINFO WHERE " + SqlInList("ID", ids, IsOracleDialect),
        {"COL1", "COL2"});
    return copy;
}

CShownCopy AdChangesCopy(const AdReference& ad, bool preprint)
{
    CShownCopy copy;
    copy.what = wxGetTranslation("the booking changes of this ad");
    copy.where = wxGetTranslation("the list");
    // No row, or a row without a change, is no change, as the list shows it.
    // The row's own field is the list's number text; a stored marker that is
    // no whole number is no value: the read failed.
    int32_t shown = 0;
    if (ReadAnswerIntOr(ad.print.Field(PrintAdField::AdChanges), 0, shown, "the row's booking changes",
                        DbFailure::Quiet) &&
        shown != 0)
        copy.shown.push_back(wxString::Format("%d", shown));
    const StoredReader markers =
        FirstColumnReader("SELECT HASHADCHANGES as COL From KV_ADCHANGES where AOADINFOID = " + PrintKey(ad) +
                          " AND ISDIGITALAD = " + (preprint ? "0" : "1"));
    copy.read = [markers](std::vector<wxString>& stored) {
        std::vector<wxString> read;
        const StoredRead outcome = markers(read);
        stored.clear();
        for (const wxString& value : read)
        {
            int32_t marker = 0;
            if (!ReadAnswerIntOr(value, 0, marker, "KV_ADCHANGES.HASHADCHANGES", DbFailure::Quiet))
                return StoredRead::Failed;
            if (marker != 0)
                stored.push_back(wxString::Format("%d", marker));
        }
        return outcome;
    };
    // A delete of the markers keeps one the booking stored since.
    copy.guard = copy.shown.empty() ? wxString("(HASHADCHANGES = 0 OR HASHADCHANGES IS NULL)")
                                    : "HASHADCHANGES = " + copy.shown.front();
    return copy;
}

CShownCopy InternetStatusCopy(const std::vector<AdReference>& ads)
{
    CShownCopy copy;
    copy.what = ads.size() == 1 ? wxGetTranslation("the status of this ad") : wxGetTranslation("the status of these ads");
    copy.where = wxGetTranslation("the list");
    wxString campaigns, units;
    for (const AdReference& ad : ads)
    {
        campaigns << (campaigns.empty() ? "" : ",") << wxString::Format("%d", static_cast<int>(ad.internet.campaignId));
        units << (units.empty() ? "" : ",") << InternetKey(ad);
        copy.shown.push_back(ShownLine({InternetKey(ad), StatusIdText(ad.internet.statusId)}));
    }
    copy.read = StatementReader(
        FillSqlTemplate("SELECT CAMPAIGNUNITID AS COL1, STATUSID AS COL2 FROM KV_INTERNETADINFO WHERE ^1 AND ^2",
                        {SqlInList("CAMPAIGNID", campaigns, IsOracleDialect),
                         SqlInList("CAMPAIGNUNITID", units, IsOracleDialect)}),
        {"COL1", "COL2"});
    return copy;
}

bool IsAutoStatusChangeAllowed(const wxString& actionName, const wxString& currentStatusName)
{
    if (actionName != kActionClosingAnAd)
        return true;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return true;
    return currentStatusName != prefs->GetFinalStatus() && currentStatusName != prefs->GetProofStatus();
}

wxString CurrentDateText()
{
    return MachineDateTime(CClock::Now());
}

void SetCommentUpdatePause(std::function<void(std::chrono::seconds)> pause)
{
    std::lock_guard<std::mutex> guard(g_pauseLock);
    g_pause = std::move(pause);
}

void SendAdCommentUpdate(const std::vector<wxString>& adNumbers, const wxString& oldStatus,
                         const wxString& newStatus, const wxString& comment, const wxString& actionName,
                         const wxString& dateText, const wxString& assignedTo)
{
    PruneOpenDocLists();
    const std::vector<wxString> open[] = {OpenAdsInQuark(adNumbers), OpenAdsInInDesign(adNumbers)};
    const bool reportsChange = (actionName == kActionChangeStatus || actionName == kActionMarkResolved) &&
                               !(oldStatus.empty() && newStatus.empty());
    const wxString change = reportsChange ? oldStatus + " => " + newStatus : wxString("No Change");
    const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
    const wxString user = users ? users->GetFirstLastName(LoggedInUserId) : wxString();

    for (int32_t target : {kQuarkApplication, kInDesignApplication})
    {
        const std::vector<wxString>& ads = open[target];
        if (ads.empty())
            continue;
        if (target == kInDesignApplication && !open[kQuarkApplication].empty())
            PauseBetweenApplications();
        CUpdateAdComment update;
        update.m_status = ToSystemCodePage(newStatus);
        update.m_change = ToSystemCodePage(change);
        update.m_assignedTo = ToSystemCodePage(assignedTo);
        // The plug-ins read the date and the numbers as plain ASCII.
        update.m_dateListEntry = SevenBitText(dateText);
        update.m_actionsListEntry = ToSystemCodePage(actionName);
        update.m_userListEntry = ToSystemCodePage(user);
        update.m_commentsListEntry = ToSystemCodePage(comment);
        for (const wxString& ad : ads)
            update.m_ads.push_back(SevenBitText(ad));
        NetworkClient(target).Send(&update);
    }
}

// ---- CChangeStatusModel ------------------------------------------------------

CChangeStatusModel::CChangeStatusModel(const wxString& actionName, std::vector<wxString> statusNames)
    : m_action(actionName),
      m_statusNames(std::move(statusNames)),
      m_okEnabled(actionName == kActionMarkResolved)
{
}

std::vector<wxString> CChangeStatusModel::ChoiceStatusNames()
{
    const CAoAdProdStatusTbl* table = CAoAdProdStatusTbl::Instance();
    const CUser* user = CUser::Get();
    return user && user->CanSetAnyStatus() ? table->GetAllStatusNames() : table->GetManualStatusNames();
}

void CChangeStatusModel::Select(const wxString& statusName)
{
    // As a choice control does: a name it doesn't hold leaves the selection.
    if (std::find(m_statusNames.begin(), m_statusNames.end(), statusName) != m_statusNames.end())
        m_selected = statusName;
}

bool LastInternetHistoryEntry(const wxString& campaigns, const wxString& units, wxString& last)
{
    wxString read;
    return RunScalarQuery(FillSqlTemplate("SELECT COALESCE(MAX(ID), 0) AS COL FROM KV_INTERNETADHISTORY WHERE "
                                          "^1 AND ^2",
                                          {SqlInList("CAMPAIGNID", campaigns.Left(campaigns.length() - 1),
                                                     IsOracleDialect),
                                           SqlInList("CAMPAIGNUNITID", units.Left(units.length() - 1),
                                                     IsOracleDialect)}),
                          read) &&
           SqlCheckedInt(read, last);
}

bool InternetActionRecorded(const wxString& campaigns, const wxString& units, size_t count, const wxString& last,
                            int32_t actionId, int32_t statusId, int32_t& entryId, bool workStationAsId)
{
    entryId = 0;
    std::vector<wxString> recorded, newest;
    if (!RunTwoColumnQuery(FillSqlTemplate("SELECT COUNT(*) AS COL1, MAX(ID) AS COL2 FROM KV_INTERNETADHISTORY WHERE "
                                           "^1 AND ^2 AND ID > ^3 AND USERID = ^4 "
                                           "AND ^5",
                                           {SqlInList("CAMPAIGNID", campaigns.Left(campaigns.length() - 1),
                                                      IsOracleDialect),
                                            SqlInList("CAMPAIGNUNITID", units.Left(units.length() - 1),
                                                      IsOracleDialect),
                                            last, SqlInt(LoggedInUserId),
                                            actionId > 0 ? "ACTIONID = " + SqlInt(actionId)
                                                         : wxString("(ACTIONID IS NULL OR ACTIONID < 1)")}) +
                               (statusId < 0 ? wxString() : " AND NEWPRODSTATUSID = " + SqlInt(statusId)) +
                               OwnWorkStationCondition(WorkStationColumn::Name, workStationAsId),
                           recorded, newest) ||
        recorded.empty() || recorded.front() != SqlInt(static_cast<int64_t>(count)) || newest.empty())
        return false;
    // The entry found is this workstation's own: the one a History row shows.
    return ReadAnswerInt(newest.front(), entryId, "the newest history entry") && entryId > 0;
}

WriteResult WriteInternetStatus(const std::vector<AdReference>& ads, int32_t statusId, const wxString& comment,
                                int32_t actionId, bool restart, int32_t& historyId, bool* statusWritten)
{
    if (statusWritten)
        *statusWritten = false;
    wxString campaigns, units;
    for (const AdReference& ad : ads)
    {
        campaigns += wxString::Format("%d,", ad.internet.campaignId);
        units += wxString::Format("%d,", ad.internet.campaignUnitId);
    }
    if (ads.empty())
        return WriteResult::RefusedWith("no internet ad");
    // The entry the procedure makes in the ads' history settles a lost
    // answer: what stood there before tells it from older ones. A status
    // alone can't: another workstation may have set it meanwhile, or the ads
    // had it already. After a Cancel too, the read-back goes out.
    int32_t found = 0;
    const auto ownEntry = [&](int32_t status) {
        return [&, status](const wxString& last) {
            return InternetActionRecorded(campaigns, units, ads.size(), last, actionId, status, found)
                       ? EndState::There
                       : EndState::NotThere;
        };
    };
    // Unread, the write is not stopped: only a lost answer is then not
    // known. An action without a status waits for a history that did not
    // answer; one the service refuses to read goes out all the same.
    bool markUnanswered = false;
    WriteCall status = ChangeInternetAdStatus(campaigns, units, statusId, comment, actionId);
    status.SentOnlyIf([&] {
        if (statusId != -1 || !markUnanswered)
            return true;
        KVLOG("Internet status: the history could not be read, so the action was not recorded", units);
        return false;
    });
    const WriteResult written = RunWrite(status, Settle::OwnEntryAfterMark(
                                                     [&] {
                                                         wxString before;
                                                         if (LastInternetHistoryEntry(campaigns, units, before))
                                                             return before;
                                                         markUnanswered = !LastDbCallRefused();
                                                         return wxString();
                                                     },
                                                     ownEntry(statusId)));
    if (!written.IsLanded())
        return written;
    historyId = written.settled ? found : written.FirstNumber();
    if (statusWritten)
        *statusWritten = true;
    if (!restart)
        return written;
    // The restart's record is an entry in the ads' history: what stood there
    // before it tells a lost answer's record from older ones. Unread, the
    // record still goes (the status is in): only a lost answer is then not
    // known. Sending the record again could record the restart twice.
    return RunWrite(RestartInternetAd(campaigns, units), Settle::OwnEntryAfterMark(
                                                             [&] {
                                                                 wxString last;
                                                                 return LastInternetHistoryEntry(campaigns, units, last)
                                                                            ? last
                                                                            : wxString();
                                                             },
                                                             ownEntry(-1)));
}

void CChangeStatusModel::Prepare(const wxString& currentStatus, const wxString& actionName, bool internet)
{
    m_action = actionName;
    m_internet = internet;
    if (internet)
    {
        if (m_internetAds.size() == 1)
        {
            Select(currentStatus);
            m_adLabel = m_internetAds.front().internet.campaignNumber;
            if (IsOneOf(m_action, {kActionOpeningAnAd, kActionRestartAnAd}))
                m_okEnabled = true;
        }
        return;
    }
    if (m_printAds.size() == 1)
    {
        Select(currentStatus);
        m_adLabel = m_printAds.front().print.Field(PrintAdField::AdNumber);
    }
    if (IsOneOf(m_action, {kActionEProofSent, kActionOpeningAnAd, kActionResizeAd, kActionRestartAnAd}))
    {
        m_okEnabled = true;
        m_reference.clear();
    }
    else
        m_reference = m_selected;
}

void CChangeStatusModel::ChooseStatus(const wxString& statusName)
{
    Select(statusName);
    if (m_internet)
        m_okEnabled = m_selected != m_reference;
    else if (m_action == kActionOpeningAnAd)
    {
        if (m_printAds.size() == 1)
            m_okEnabled = m_printAds.front().print.Field(PrintAdField::Status) != m_selected;
    }
    else if (m_action != kActionMarkResolved)
        m_okEnabled = m_selected != m_reference;
}

bool CChangeStatusModel::Ok()
{
    // The database takes 255 bytes of the 8-bit code page, which 255
    // characters can exceed.
    if (ToSystemCodePage(m_comment).size() > 255)
    {
        ShowMessage(wxGetTranslation("Comments size should not be more than 255 bytes"),
                    wxGetTranslation("User Error"), wxOK | wxICON_ERROR);
        return false;
    }
    m_chosenIds.push_back(CAoAdProdStatusTbl::Instance()->GetIndexedId(m_selected));
    if (m_internet)
    {
        // Made from the rows' statuses: one another workstation changed
        // meanwhile is not written over, and the rows show it.
        const CShownCopy copy = InternetStatusCopy(m_internetAds);
        std::vector<wxString> stored;
        if (!m_internetAds.empty() && !WriteGoesOn(CheckShownCopy(copy, &stored)))
        {
            ShowStoredStatuses(m_internetAds, stored, InternetKey, m_rowChanges);
            return true;
        }
        // The dialog closes either way, as the print side's does; a refusal is told.
        const WriteResult outcome = ApplyInternetStatusChange();
        m_internetWritten = outcome.IsLanded();
        WriteWords words;
        words.refused = wxGetTranslation("Unable to Update Status in Database");
        words.whether = wxGetTranslation("the status was changed");
        words.lookIn = wxGetTranslation("the ad's history");
        // A restart's status may stand while its record failed: the user
        // reads what the database holds, as the automatic rule says it, and
        // what became of the files.
        if (m_action == kActionRestartAnAd && m_internetStatusIn)
        {
            words.refused = wxGetTranslation("The status was changed, but the restart could not be recorded. The ad's "
                                             "files were kept.");
            words.caption = wxGetTranslation("Application Error");
            words.whether = wxGetTranslation("the restart was recorded");
            // Should it land later, the restart stands with the files kept.
            words.lookIn = wxGetTranslation("the ad's history (the ad's files were kept)");
            if (outcome.IsNotSent())
            {
                TellWrite(WriteResult::RefusedWith(std::string()), words);
                return true;
            }
        }
        TellWrite(outcome, words);
        if (outcome.IsUnknown() && !m_internetStatusIn)
            ReadStatusesAgain(copy, m_internetAds, InternetKey, m_rowChanges);
        return true;
    }
    if (m_action == kActionEProofSent)
        return true;

    std::vector<AdReference> preprints, ads;
    for (const AdReference& ad : m_printAds)
        (ad.print.preprint ? preprints : ads).push_back(ad);
    // Each kind of outcome is told once over both groups.
    std::optional<WriteResult> notSent, refused, notKnown;
    std::vector<std::pair<const std::vector<AdReference>*, bool>> unknownKinds;
    for (const auto& group : {std::make_pair(&preprints, true), std::make_pair(&ads, false)})
    {
        const std::vector<AdReference>& kind = *group.first;
        if (kind.empty())
            continue;
        // Mark Resolved resolves the booking changes the row showed: one
        // the booking added since is not resolved unseen, and the row shows it.
        if (m_action == kActionMarkResolved && kind.size() == 1)
        {
            std::vector<wxString> storedChanges;
            const ShownCheck changes = CheckShownCopy(AdChangesCopy(kind.front(), group.second), &storedChanges);
            if (changes == ShownCheck::Changed)
            {
                CAdRowChange change(kind.front());
                int32_t stored = 0;
                if (!storedChanges.empty())
                    ReadAnswerIntOr(storedChanges.front(), 0, stored, "KV_ADCHANGES.HASHADCHANGES", DbFailure::Quiet);
                change.adChanges = stored;
                m_rowChanges.push_back(change);
            }
            if (!WriteGoesOn(changes))
                continue;
        }
        // Made from the rows' statuses: one another workstation changed
        // meanwhile is not written over, and the rows show it.
        std::vector<wxString> stored;
        if (!WriteGoesOn(CheckShownCopy(PrintStatusCopy(kind, group.second), &stored)))
        {
            ShowStoredStatuses(kind, stored, PrintKey, m_rowChanges);
            continue;
        }
        const WriteResult outcome = ApplyStatusChange(kind, group.second);
        if (!outcome.IsLanded())
        {
            // The change markers say what the booking changed: they stay
            // until a status is written that resolves them.
            std::optional<WriteResult>& slot =
                outcome.IsUnknown() ? notKnown : outcome.IsRefused() ? refused : notSent;
            if (!slot)
                slot = outcome;
            if (outcome.IsUnknown())
                unknownKinds.push_back(group);
            continue;
        }
        // A lost answer is settled by the markers read back, never by a
        // second delete: it would take a change the booking made in between.
        CShownCopy cleared = AdChangesCopy(kind.front(), group.second);
        cleared.clears = true;
        std::vector<wxString> storedChanges;
        if (m_action == kActionMarkResolved && kind.size() == 1)
        {
            CAdRowChange change(kind.front());
            if (CActionManager::Instance()->ClearAdChanges(kind.front().print.Field(PrintAdField::AdId), group.second,
                                                           cleared, &storedChanges))
            {
                change.adChanges = 0;
                m_rowChanges.push_back(change);
            }
            else if (!storedChanges.empty())
            {
                // The booking changed the ad since: the row shows it.
                int32_t stored = 0;
                ReadAnswerIntOr(storedChanges.front(), 0, stored, "KV_ADCHANGES.HASHADCHANGES", DbFailure::Quiet);
                change.adChanges = stored;
                m_rowChanges.push_back(change);
            }
        }
        UpdateListRow(kind);
    }
    for (const std::optional<WriteResult>& outcome : {notSent, refused, notKnown})
        if (outcome)
            TellHistoryWrite(*outcome, wxGetTranslation("Unable to Update Status in Database"),
                             wxGetTranslation("the status was changed"));
    for (const auto& [kind, preprint] : unknownKinds)
        ReadStatusesAgain(PrintStatusCopy(*kind, preprint), *kind, PrintKey, m_rowChanges);
    return true;
}

void CChangeStatusModel::Cancel()
{
    if (m_internet || !IsOneOf(m_action, {kActionResizeAd, kActionOpeningAnAd}))
        return;
    if (!m_printAds.empty() && m_printAds.front().IsAd())
        WriteHistoryRows({m_printAds.front()}, true);
}

WriteResult CChangeStatusModel::ApplyStatusChange(const std::vector<AdReference>& ads, bool preprint)
{
    if (m_chosenIds.empty() || ads.empty())
        return WriteResult::RefusedWith("no status or no ad");
    const int32_t newStatus = m_chosenIds.front();
    const int32_t actionId = GetProdActionId(m_action);
    const int32_t kind = preprint ? 1 : 0;
    const int32_t manualChange = IsOneOf(m_action, {kActionResizeAd, kActionOpeningAnAd, kActionClosingAnAd}) ? 0 : 1;
    wxString idList;
    for (const AdReference& ad : ads)
        idList += ad.print.Field(PrintAdField::AdId) + ",";
    const wxString firstId = ads.front().print.Field(PrintAdField::AdId);

    int32_t historyId = 0;
    // A lost answer is settled by the ads' history, so that a status that
    // landed is neither told as failed nor written a second time.
    const WriteResult outcome =
        m_action == kActionRestartAnAd
            ? HandleRestartAdSettled(historyId, firstId, newStatus, m_comment, actionId, kind)
            : ChangeAdStatusSettled(historyId, idList, newStatus, m_comment, actionId, kind, manualChange);
    const auto history = HistoryPage();
    if (outcome.IsLanded() && ads.size() == 1 && history)
        history->AppendLatestHistory(historyId > 0 ? static_cast<unsigned long>(historyId) : 0, preprint, firstId);
    return outcome;
}

WriteResult CChangeStatusModel::ApplyInternetStatusChange()
{
    if (m_chosenIds.empty() || m_internetAds.empty())
        return WriteResult::RefusedWith("no status or no internet ad");
    const int32_t newStatus = m_chosenIds.front();
    int32_t historyId = 0;
    bool statusIn = false;
    const WriteResult outcome = WriteInternetStatus(m_internetAds, newStatus, m_comment, GetProdActionId(m_action),
                                                     m_action == kActionRestartAnAd, historyId, &statusIn);
    m_internetStatusIn = statusIn;
    // A status that went in shows, though the restart's record failed.
    if (!statusIn)
        return outcome;
    if (newStatus != -1)
        for (const AdReference& ad : m_internetAds)
        {
            CAdRowChange change(ad);
            change.statusId = newStatus;
            change.statusName = m_selected;
            m_rowChanges.push_back(change);
        }
    if (!outcome.IsLanded())
        return outcome;
    const auto history = HistoryPage();
    // Only the entry this write made: with no id the newest may be another's.
    if (m_internetAds.size() == 1 && history && historyId > 0)
        history->AppendLatestInternetHistory(static_cast<unsigned long>(historyId),
                                             static_cast<uint32_t>(m_internetAds.front().internet.campaignUnitId),
                                             wxString::Format("%d", m_internetAds.front().internet.campaignId));
    return outcome;
}

void CChangeStatusModel::UpdateListRow(const std::vector<AdReference>& ads)
{
    if (m_selected == m_reference || m_chosenIds.empty())
        return;
    std::vector<wxString> adNumbers;
    for (const AdReference& ad : ads)
    {
        CAdRowChange change(ad);
        change.statusId = m_chosenIds.front();
        change.statusName = m_selected;
        change.restarted = m_action == kActionRestartAnAd;
        m_rowChanges.push_back(change);
        adNumbers.push_back(ad.print.Field(PrintAdField::AdNumber));
    }
    SendAdCommentUpdate(adNumbers, m_reference, m_selected, m_comment, m_action, CurrentDateText(), "NA");
}

bool CChangeStatusModel::WriteHistoryRows(const std::vector<AdReference>& ads, bool withoutComment)
{
    const wxString comment = withoutComment ? wxString() : m_comment;
    const wxString workStation = WorkStationName();
    const int32_t actionId = GetProdActionId(m_action);
    int32_t previous = -1, next = -1;
    for (const AdReference& ad : ads)
    {
        // An id that is no whole number names no ad: no entry is written for another.
        int32_t recordId = 0;
        if (!ReadAnswerInt(ad.print.Field(PrintAdField::AdId), recordId, "the ad's id"))
            return false;
        previous = ad.print.statusId;
        next = m_chosenIds.empty() ? previous : m_chosenIds.front();
        int32_t historyId = 0;
        // A lost answer is settled by the history: one that may still land
        // is told so (writing it again could record it twice).
        const WriteResult entry = InsertActionHistorySettled(historyId, ad.print.preprint,
                                                             wxString::Format("%d", recordId), m_action, actionId,
                                                             comment, previous, next);
        const WriteResult written =
            !entry.IsLanded() || ad.print.preprint
                ? entry
                : CompleteAdHistoryEntry(historyId, previous, next, ActionIdText(m_action));
        if (!TellHistoryWrite(written, wxGetTranslation("Unable to Update Comments in Database"),
                              wxGetTranslation("the history entry was recorded")))
            return false;
    }
    if (m_printAds.size() == 1 && ShownHistoryPage())
    {
        const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
        HistoryPage()->InsertLatestHistoryRow(CClock::Now(), users ? users->GetFirstLastName(LoggedInUserId) : wxString(),
                                        workStation, m_action, comment, StatusNameOf(previous), StatusNameOf(next));
    }
    return true;
}
