#include "Common/Text/NumberText.h"
#include "Common/Db/CDbSelect.h"
#include "platform/AsciiCase.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/lists/HistoryPage.h"
#include "src/layoutapps/OpenDocLists.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Session/PrintRowNotices.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/TypedRequests.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/Files/CLaunchApp.h"
#include "platform/PluginConnector.h"
#include "platform/Processes.h"
#include "platform/ProgIds.h"
#include "src/layoutapps/NetworkClient.h"
#include "src/dblayer/AdLocks.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include <wx/intl.h>

#include <algorithm>

COpenDocList QuarkOpenDocs;
COpenDocList InDesignOpenDocs;

namespace
{
const bool g_reset = [] {
    RegisterSessionReset([] {
        QuarkOpenDocs.Clear();
        InDesignOpenDocs.Clear();
    });
    return true;
}();

const char* const kPreprintRow =
    "SELECT PREPRINTINFOID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP \t\t\t\t\t\t\t\t\t\tas COL3 FROM "
    "KV_PREPRINTINFO WHERE \t\t\t\t\t\t\t\t\t\tPREPRINTINFOID = (SELECT ID FROM AOPREPRINTINFO WHERE PreprintNumber "
    "= '^1')";
const char* const kAdRow =
    "SELECT ID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP as COL3 \t\t\t\t\t\t\t\t\t\tFrom AOADINFO "
    "WHERE ADNUMBER = '^1'";

std::vector<wxString> OpenAdsIn(const COpenDocList& list, const std::vector<wxString>& adNumbers)
{
    std::vector<wxString> open;
    const std::vector<COpenDocInfo> entries = list.Entries();
    for (const wxString& number : adNumbers)
        for (const COpenDocInfo& entry : entries)
            if (entry.adNumber == number)
                open.push_back(number);
    return open;
}
}  // namespace

void COpenDocList::Add(const COpenDocInfo& entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.push_back(entry);
}

std::vector<COpenDocInfo> COpenDocList::Entries() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}

bool COpenDocList::IsEmpty() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.empty();
}

bool COpenDocList::Contains(const wxString& adNumber) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const COpenDocInfo& entry : m_entries)
        if (entry.adNumber == adNumber)
            return true;
    return false;
}

bool COpenDocList::EraseFirst(const wxString& adNumber, COpenDocInfo* erased)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->adNumber == adNumber)
        {
            if (erased)
                *erased = *it;
            m_entries.erase(it);
            return true;
        }
    return false;
}

void COpenDocList::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
}

namespace
{
// An application whose plug-in answers runs, whatever its process is called
// (a stand-in, a program under Wine): the documents it reported open stay
// listed, and the quit asks about them.
bool PluginAnswers(const wxString& classId)
{
    if (classId.empty() || AsciiSameNoCase(classId, CProgIds::kNullClassId))
        return false;
    CPluginChannel channel;
    return channel.Open(classId);
}
}  // namespace

bool IsQuarkRunning()
{
    return IProcesses::Instance()->IsRunning("Quark") || PluginAnswers(NetworkClient::kQuarkBridgeClassId);
}

bool IsInDesignRunning()
{
    if (IProcesses::Instance()->IsRunning("InDesign"))
        return true;
    const char* progId = InDesignProgId(SelectedInDesignVersion.Get());
    return progId && PluginAnswers(CProgIds::ClassIdFromProgId(progId));
}

void PruneOpenDocLists()
{
    if (!QuarkOpenDocs.IsEmpty() && !IsQuarkRunning())
        QuarkOpenDocs.Clear();
    if (!InDesignOpenDocs.IsEmpty() && !IsInDesignRunning())
        InDesignOpenDocs.Clear();
}

bool IsAdOpenInLayoutApp(const wxString& adNumber, int& application)
{
    if (QuarkOpenDocs.Contains(adNumber))
    {
        application = kQuarkApplication;
        return true;
    }
    if (InDesignOpenDocs.Contains(adNumber))
    {
        application = kInDesignApplication;
        return true;
    }
    return false;
}

std::vector<wxString> OpenAdsInQuark(const std::vector<wxString>& adNumbers)
{
    return OpenAdsIn(QuarkOpenDocs, adNumbers);
}

std::vector<wxString> OpenAdsInInDesign(const std::vector<wxString>& adNumbers)
{
    return OpenAdsIn(InDesignOpenDocs, adNumbers);
}

void UpdateAdAfterDocClose(const wxString& adNumber, const wxString& idleTime, bool preprint)
{
    // Taking the entry out first means a close reported twice, on two
    // threads, ends the session once.
    COpenDocInfo entry;
    if (!QuarkOpenDocs.EraseFirst(adNumber, &entry) && !InDesignOpenDocs.EraseFirst(adNumber, &entry))
        return;
    int32_t sessionKey = 0;
    wxString markedUntil;
    switch (UnlockAndEndSession(adNumber, idleTime, preprint, false, entry.lockKey, entry.lock, &sessionKey,
                                &markedUntil))
    {
    case AdSessionEnd::Ended:
        if (sessionKey > 0)
            if (const auto history = ShownHistoryPage())
                history->LoadSessions(sessionKey, preprint);
        break;
    case AdSessionEnd::Unknown:
        // The ad stays locked in the user's name with nothing open: he is told why and until when.
        ShowSessionEndNotKnown(adNumber, markedUntil);
        break;
    case AdSessionEnd::Refused:
        // The document is closed and its lock gone; only the record is missing.
        ShowDatabaseFailure(wxString::Format(_("The editing session of ad %s could not be recorded; its lock was "
                                               "released."),
                                             adNumber));
        break;
    case AdSessionEnd::Gone:
    case AdSessionEnd::Failed:
    case AdSessionEnd::Cancelled:
    case AdSessionEnd::GiveBackNotKnown:
        break;
    }
}

bool LookUpAdByNumber(const wxString& adNumber, bool preprint, wxString& recordId, wxString& statusId,
                      wxString& groupId)
{
    // The record, status and group are numbers: an answer holding another
    // text in one of them is none, told as a broken answer.
    int32_t number = 0;
    return RunThreeScalarQuery(FillSqlTemplate(preprint ? kPreprintRow : kAdRow, {SqlEscape(adNumber)}), recordId,
                               statusId, groupId) &&
           (recordId.empty() || ReadAnswerInt(recordId, number, "the ad's record")) &&
           (statusId.empty() || ReadAnswerInt(statusId, number, "the ad's status")) &&
           (groupId.empty() || ReadAnswerInt(groupId, number, "the ad's production group"));
}

void UpdateStatusInList(const wxString& adNumber, const wxString& recordId, const wxString& currentStatus,
                        bool preprint, uint64_t writesBefore)
{
    int32_t current = 0;
    int32_t record = 0;
    if (recordId.empty() || currentStatus.empty() || !ReadAnswerInt(currentStatus, current, "the ad's status") ||
        !ReadAnswerInt(recordId, record, "the ad's record") ||
        StatusWrittenHere(recordId, preprint, writesBefore) != current)
        return;
    int32_t historyId = -1, statusId = -1;
    // A lost answer is settled by the ad's status: reverted, it is no longer
    // the one written here. Sent again, it would take back one more change.
    const Settle byStatus = Settle::ReadEndState([&] {
        wxString id, now, group;
        if (!LookUpAdByNumber(adNumber, preprint, id, now, group) || id.empty() || now.empty())
            return EndState::Unread;
        if (now == currentStatus)
            return EndState::NotThere;
        return ReadAnswerInt(now, statusId, "the ad's status", DbFailure::Quiet) ? EndState::There
                                                                                 : EndState::Unread;
    });
    const WriteResult reverted =
        RevertStatus(historyId, statusId, record, WorkStationName(), LoggedInUserId, preprint, byStatus);
    WriteWords words;
    words.caption = "Webservice Error";
    words.style = wxOK | wxICON_ERROR;
    words.whether = wxString::Format(_("the status of ad %s was put back"), adNumber);
    words.lookIn = _("the ad's history");
    if (!TellWrite(reverted, words) || statusId < 0)
        return;
    CPrintRowNotice notice(adNumber, preprint);
    notice.statusId = statusId;
    notice.statusName = ProdStatusName(statusId);
    // A revert found by its status: the ad's newest entry shows.
    notice.latestHistoryId = static_cast<unsigned long>(std::max(historyId, 0));
    notice.recordId = recordId;
    PostPrintRowNotice(std::move(notice));
}

void HandleDocQuitRequest(const CQxpIndnDocQuitRequest* request)
{
    if (!request)
        return;
    const wxString adNumber = wxString::FromUTF8(request->m_order.c_str());
    if (!IsAdNumberForm(adNumber))
    {
        KVLOG("Document-closed request refused: Order is not an ad number", adNumber);
        return;
    }
    const bool preprint = request->m_isPrePrint != 0;

    // The database names the ad's group and id, listed or not.
    wxString adId, status, groupId;
    LookUpAdByNumber(adNumber, preprint, adId, status, groupId);

    const CProdGroupKeeper keepGroup;
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs)
    {
        if (SelectAnswerGroup(prefs, groupId) && request->m_revert == "true" && prefs->Int(CReadPrefs::PrefsIsOpenAdCheck) != 0 &&
            prefs->Int(CReadPrefs::PrefsIsAutoChangeStatusCheck) != 0)
            UpdateStatusInList(adNumber, adId, status, preprint, request->m_statusWritesWhenTaken);
    }
    UpdateAdAfterDocClose(adNumber, wxString::FromUTF8(request->m_adIdleTime.c_str()), preprint);
}

void HandleQuitRequest(const CQxpIndnQuitRequest* request)
{
    if (!request)
        return;
    if (request->m_qxpIndn != 0)
        InDesignOpenDocs.Clear();
    else
        QuarkOpenDocs.Clear();
}

void HandleRefreshRequest(const CRefreshRequest*)
{
    // Plug-ins send it, but nothing is to be refreshed by it.
}
