// Start Ad on an internet ad: the settings document the layout-side script
// reads, the Photoshop and Flash roads, and the production group's status
// rule for opening and restarting an ad.
#include "src/internetads/CInternetAdController.h"
#include "Common/Files/ShareHandOff.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/WorkerMailbox.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"
#include "Common/Files/CLaunchApp.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/ShellUtils.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Text/CUtils.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"
#include "src/actions/ProdActionIds.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/internetads/IInternetAdListView.h"
#include "src/lists/CKvListData.h"
#include "src/panes/EProofModel.h"
#include "src/actions/AdLockStatus.h"
#include "src/actions/StatusChanges.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Text/MachineForms.h"
#include "platform/Clock.h"
#include "Common/Prefs/SettingNumbers.h"

#include <wx/intl.h>

#include <memory>
#include <mutex>
#include <optional>

namespace
{
const wxChar* const kLaunchSource = wxT("src/CInternetAdController");

void LaunchLog(const wxChar* message, const wxString& text)
{
    if (CLogWriter* log = CLogWriter::Get())
        log->Write(message, -5, text, kLaunchSource, __LINE__, __func__);
}

/// The id of a status name in the status table; -1 when it holds none.
int32_t StatusIdOf(const wxString& name)
{
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    return statuses && !name.empty() ? statuses->GetIndexedId(name) : -1;
}

wxString LongText(long value)
{
    return wxString::Format("%ld", value);
}

wxString UnsignedText(int32_t value)
{
    return wxString::Format("%lu", static_cast<unsigned long>(static_cast<uint32_t>(value)));
}

wxString FourDecimals(int32_t value)
{
    wxString text;
    return DoubleToString4(text, static_cast<float>(value));
}

/// Says in a box why `application`'s script could not be opened; the texts
/// are made here, as the desktop may give up a moment later on another thread.
IShellOpen::Failed LaunchFailureBox(const wxString& application)
{
    return [start = wxString::Format(_("%s could not be started: "), application),
            caption = wxString(_("Application Error"))](const wxString& why) {
        ShowMessage(start + why + ".", caption, wxOK | wxICON_ERROR);
    };
}

/// The lock an ad was opened with, while the desktop may still give up on
/// the script that opens it: given up on the UI thread, once, by whichever
/// side learns of the failure.
struct LaunchLockWatch
{
    CAdLockKey key;
    CAdLock lock;
    std::mutex guard;
    bool returned = false;     ///< the opener's call has returned
    bool failedEarly = false;  ///< it gave up before its call returned
};
}  // namespace

CWorkerMailbox& LaunchFailureMailbox()
{
    static CWorkerMailbox mailbox;
    return mailbox;
}

namespace
{
/// The failure box, then the ad's lock given up: at once by the caller when
/// the opener gave up before its call returned, else on the UI thread.
IShellOpen::Failed LaunchFailureGivingUp(const wxString& application, std::shared_ptr<LaunchLockWatch> watch)
{
    return [box = LaunchFailureBox(application), watch](const wxString& why) {
        box(why);
        {
            std::lock_guard<std::mutex> lock(watch->guard);
            if (!watch->returned)
            {
                watch->failedEarly = true;
                return;
            }
        }
        LaunchFailureMailbox().Post([watch] { ReleaseAdLock(watch->key, watch->lock); });
    };
}
}  // namespace

// ---- Paths and addresses of the settings document ----------------------------------------

OutputPathSettings CInternetAdController::CurrentOutputSettings()
{
    const CReadPrefs& prefs = *CReadPrefs::Instance();
    OutputPathSettings s;
    s.specified = prefs.Text(CReadPrefs::Specified);
    s.finalBW = prefs.Text(CReadPrefs::PrefsFinalBWPath);
    s.finalColor = prefs.Text(CReadPrefs::PrefsFinalColorPath);
    s.finalNaming = prefs.Text(CReadPrefs::PrefsFinalNamingConvn);
    s.eproof = prefs.Text(CReadPrefs::PrefsEProofPath);
    s.proofBW = prefs.Text(CReadPrefs::PrefsProofBWPath);
    s.proofColor = prefs.Text(CReadPrefs::PrefsProofColorPath);
    s.proofNaming = prefs.Text(CReadPrefs::PrefsProofNamingConvn);
    s.proofFormat = prefs.Text(CReadPrefs::PrefsProofFormat);
    return s;
}

void CInternetAdController::BuildProofPaths(const wxString& adNumber, const wxString& customerName, wxString& eproof,
                                            wxString& proofBW, wxString& proofColor, wxString& proofAdFolder,
                                            wxString& proofFinal, const wxString& adFolder)
{
    // One name on every workstation, whatever its language or its zone.
    const wxString date = MachineDate(CClock::Now());
    const ProofPaths p = MakeProofPaths(CurrentOutputSettings(), adNumber, customerName, adFolder, date);
    eproof = p.eproof;
    proofBW = p.proofBW;
    proofColor = p.proofColor;
    proofAdFolder = p.proofAdFolder;
    proofFinal = p.proofFinal;
}

void CInternetAdController::BuildFinalPaths(const wxString& adNumber, wxString& archive, wxString& finalBW,
                                            wxString& finalColor, wxString& finalAdFolder, const wxString& adFolder)
{
    const FinalPaths p = MakeFinalPaths(CurrentOutputSettings(), adNumber, adFolder);
    archive = p.archive;
    finalBW = p.finalBW;
    finalColor = p.finalColor;
    finalAdFolder = p.finalAdFolder;
}

bool CInternetAdController::GetProofMailLists(int32_t i, int32_t customerAccountId, std::vector<wxString>& addressIds,
                                              std::vector<wxString>& customerMails,
                                              std::vector<wxString>& eproofMails,
                                              std::vector<wxString>& additionalMails)
{
    if (i < 0)
        return true;
    addressIds.clear();
    customerMails.clear();
    eproofMails.clear();
    additionalMails.clear();
    CKvListData list;
    CEProofModel proofs(list, wxString());
    CInternetRowFacts facts;
    facts.orderNumber = GetOrderNumber(i);
    facts.campaignNumber = GetCampaignNumber(i);
    facts.campaignUnitId = GetCampaignUnitId(i);
    proofs.LoadInternetDeliveries(facts);
    std::vector<wxString> deliveries;
    if (!proofs.GetProofAddressLists(deliveries, addressIds))
        return false;
    if (customerAccountId < 1)
        return true;
    // Proof addresses followed by the approving contacts', and the approving
    // contacts' alone: the first part of the one is the proof addresses.
    std::vector<wxString> proofAndApproving, approving, contacts, unused;
    if (!proofs.GetProofEmailAddresses(customerAccountId, proofAndApproving, approving, false) ||
        !proofs.GetProofEmailAddresses(customerAccountId, unused, contacts, true))
    {
        addressIds.clear();
        return false;
    }
    additionalMails.assign(proofAndApproving.begin(),
                           proofAndApproving.end() - static_cast<long>(approving.size()));
    customerMails = MergeUnique({deliveries, contacts});
    eproofMails = MergeUnique({deliveries, approving, additionalMails});
    return true;
}

std::optional<InternetAdSettings> CInternetAdController::GatherInternetAdSettings(int32_t i, wxString& adFolder)
{
    InternetAdSettings v;
    const CReadPrefs& prefs = *CReadPrefs::Instance();
    const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
    const wxString adNumber = GetAdNumber(i);
    const wxString customer = GetCustomerName(i);
    const int32_t group = GetProdGroupId(i);
    const int32_t unit = GetCampaignUnitId(i);
    // The unit's own group, not whichever the list's selection made current
    // while the launch's dialogs were open.
    CReadPrefs::Instance()->SelectProdGroup(group);

    adFolder = BuildAdFolderPath(adNumber, customer, group, false);
    if (!adFolder.empty())
        ShareMakeFolder(adFolder);

    v.adNumber = adNumber;
    v.userId = LongText(LoggedInUserId);
    v.adPath = adFolder;
    const int32_t width = GetUnitWidth(i);
    const int32_t height = GetUnitHeight(i);
    v.adWidth = FourDecimals(width);
    v.adHeight = FourDecimals(height);
    v.workStation = WorkStationName();
    v.url = prefs.GetWebserviceUrl();
    v.campaignId = LongText(GetCampaignId(i));
    v.campaignUnit = UnsignedText(GetCampaignUnitId(i));
    v.status = UnsignedText(GetStatusId(i));
    v.customerName = customer;
    const int32_t rep = GetSalesRepId(i);
    const int32_t taker = GetOrderTakerId(i);
    if (users)
    {
        v.salesRepName = users->GetFullName(rep);
        v.salesRepTel = users->GetBusinessTelephone(rep);
        v.salesRepExt = users->GetBusinessExtension(rep);
        v.salesRepEmail = users->GetEmailAddress(rep);
        v.orderEntryName = users->GetFullName(taker);
        v.orderEntryTel = users->GetBusinessTelephone(taker);
        v.orderEntryExt = users->GetBusinessExtension(taker);
        v.orderEntryEmail = users->GetEmailAddress(taker);
    }
    v.isSalesRepEmailChk = prefs.Text(CReadPrefs::SalesRepEmailFlag);
    std::vector<wxString> addressIds, customerMails, eproofMails, additionalMails;
    // Addresses that could not be read are not "none": the plug-in would
    // mail nobody, or fewer than the customer has.
    if (!GetProofMailLists(i, GetCustomerAccountId(i), addressIds, customerMails, eproofMails, additionalMails))
        return std::nullopt;
    // A search that ended while the service was waited for has refilled the rows.
    if ((i = FindRowByUnit(unit)) < 0)
        return std::nullopt;
    v.mailToCustomer = JoinMails(customerMails);
    v.eproofMails = JoinMails(eproofMails);
    v.additionalMails = JoinMails(additionalMails);
    v.assignedTo = GetAssignedToFullName(i);
    if (width > 0 && height > 0)
        v.size = wxString::Format("%ld x %ld", static_cast<long>(width), static_cast<long>(height)) + " px";
    const wxDateTime start = GetRowDate(i);
    if (start.IsValid())
        v.startDate = MachineDate(start);
    wxString orderMessage, prodComment, kvProdComment, orderNotes, kvOrderNotes, invoice, content, manuscript;
    // Notes that could not be read (the box shown) are not blank ones for the script.
    if (!GetAdBlobData(false, GetCampaignNumber(i), false, true, GetOrderKey(i), orderMessage, prodComment,
                       kvProdComment, orderNotes, kvOrderNotes, invoice, content, manuscript, 0, wxString()))
        return std::nullopt;
    v.internalNotes = prodComment;
    v.campaignNotes = orderNotes;
    const CUser* user = CUser::Get();
    v.disallowManualSetting = user && user->CanSetAnyStatus() ? "1" : "0";
    const wxString groupName = GetProdGroupName(group);
    v.clFileServerPath = BuildComponentFilePath(groupName, wxString());
    v.compFolderStruct = "0";
    for (const CCompGroupPrefs& comp : CompGroupPrefsList)
        if (comp.m_groupName == groupName)
        {
            v.compFolderStruct = CompFolderStructFlag(comp.m_compFolderStruct);
            break;
        }
    wxString archive, finalBW, finalColor, finalAdFolder;
    BuildFinalPaths(adNumber, archive, finalBW, finalColor, finalAdFolder, adFolder);
    v.archiveOutputPath = archive;
    v.finalColorPath = finalColor;
    if (prefs.Text(CReadPrefs::IsAdFolderStruct) == "1")
        v.finalAdFolderPath = finalAdFolder;
    v.finalFormat = prefs.Text(CReadPrefs::WorkFlow);
    v.finalNamingConv = prefs.Text(CReadPrefs::PrefsFinalNamingConvn);
    wxString eproof, proofBW, proofColor, proofAdFolder, proofFinal;
    BuildProofPaths(adNumber, customer, eproof, proofBW, proofColor, proofAdFolder, proofFinal, adFolder);
    v.eproofPath = eproof;
    v.proofColorPath = proofColor;
    if (prefs.Text(CReadPrefs::PrefsProofOP2AdFolder) == "1")
        v.proofAdFolderPath = proofAdFolder;
    if (prefs.Text(CReadPrefs::IsAutoCreateFinalOutput) == "1")
        v.proofFinalOutputPath = proofFinal;
    v.proofStatus = LongText(StatusIdOf(prefs.Text(CReadPrefs::PrefsProofStatus)));
    v.customerAccountNumber = GetCustomerNumber(i);
    v.customerAccountId = UnsignedText(GetCustomerAccountId(i));
    v.prodGroupId = UnsignedText(group);
    v.compStatus = prefs.Text(CReadPrefs::PrefsImportedCompStatus);
    v.isAutoStatusAssignChk = prefs.Text(CReadPrefs::PrefsIsAutoChangeStatusCheck);
    v.isCloseAdStatusChk = prefs.Text(CReadPrefs::PrefsIsCloseAdCheck);
    v.closeAdStatus = LongText(StatusIdOf(prefs.Text(CReadPrefs::PrefsCloseAdStatus)));
    v.isResizeAdStatusChk = prefs.Text(CReadPrefs::PrefsIsResizeAdCheck);
    v.resizeAdStatus = LongText(StatusIdOf(prefs.Text(CReadPrefs::PrefsResizeAdStatus)));
    v.isChangeFinalStatus = prefs.Text(CReadPrefs::PrefsIsCreateAdCheck);
    v.finalStatus = LongText(StatusIdOf(prefs.Text(CReadPrefs::PrefsCreateAdStatus)));
    v.isStopAutoStatusAfterOutput = prefs.Text(CReadPrefs::PrefsIsStopAutoStatusAfterCrtOpt);
    v.isCrcOnGroupLevel = prefs.Flag(CReadPrefs::PrefsAppIsChkCRCOnPGLevel) ? "1" : "0";
    return v;
}

// ---- The launch ------------------------------------------------------------------------------

bool CInternetAdController::BuildInternetAd(int32_t i, int launchChoice)
{
    if (launchChoice < 0 || !IsInside(i))
        return false;
    const wxString adNumber = GetAdNumber(i);
    CAdLock taken;
    wxString name, phone, lockTime, userId, reason;
    std::optional<CAdLock> shown;
    const int32_t campaignId = GetCampaignId(i);
    const int32_t unitId = GetCampaignUnitId(i);
    CAdLockKey key;
    key.objectId = wxString::Format("%d", campaignId);
    key.kind = 2;
    key.unit = wxString::Format("%d", unitId);
    // A lock taken over in the lock dialogs goes again when the ad is not opened with it.
    const auto giveUp = [&key, &taken] {
        if (taken.IsSet())
            ReleaseAdLock(key, taken);
        return false;
    };
    if (GetInternetAdLockHolder(i, name, phone, lockTime, userId, reason, &shown))
    {
        // A lock whose holder could not be read is not offered for a take-over.
        if (!shown || !m_view || m_view->ShowAdLockStatus(AdReferenceOf(i), name, phone, *shown, taken) != 1)
            return giveUp();
        // A search that ended while the lock dialogs were open has refilled the rows.
        i = FindRowByUnit(unitId);
        if (i < 0)
            return giveUp();
    }
    wxString adFolder;
    const std::optional<InternetAdSettings> settings = GatherInternetAdSettings(i, adFolder);
    if (!settings)
        return giveUp();
    const std::string document = BuildInternetAdDocument(*settings, launchChoice == 1);
    const wxString scripts = ProgramScriptFolder();

    if (launchChoice == 0)
    {
        // Photoshop opens the document itself: never through a link on the share.
        const CShareHandOff psd = ShareHandOffPath(adFolder + adNumber + ".psd");
        if (psd.IsRefused())
        {
            ShowMessage(ShareHandOffRefusal(adFolder + adNumber + ".psd"), _("Start Ad Error"), wxOK | wxICON_ERROR);
            return giveUp();
        }
        LaunchLog(wxT("calling Locate Photoshop"), adNumber);
        int32_t found = 0;
        if (!FindPhotoshop(CReadPrefs::Instance()->GetPhotoshopVersion(), &found))
        {
            ShowMessage(_("Photoshop is not installed on your machine"), _("Application Error"),
                        wxOK | wxICON_ERROR);
            LaunchLog(wxT("Failed to Locate Photoshop"), "Please Check registry entry ");
            return giveUp();
        }
        // The whole escaped document goes on the command line, however long.
        const std::string parameters = "\"" + EscapeSettingsArgument(document) + "\"";
        // Someone who loses the race for the lock must not open the ad.
        CAdLock holder;
        // The unit named by the key: the rows may have been refilled while the settings were read.
        if (!taken.IsSet() &&
            !AdLockTakenOrSay(LockInternetAdForEditing(campaignId, unitId, taken, &holder), holder))
            return false;
        // A desktop that gives up on the script, now or a moment later,
        // leaves the ad unopened: its lock goes.
        auto watch = std::make_shared<LaunchLockWatch>();
        watch->key = key;
        watch->lock = taken;
        const bool handedOver = OpenFileWithShell((scripts + "/JSFL/runjavascript.vbs").utf8_str(), psd,
                                                  parameters.c_str(), LaunchFailureGivingUp("Photoshop", watch));
        bool failedEarly = false;
        {
            std::lock_guard<std::mutex> lock(watch->guard);
            watch->returned = true;
            failedEarly = watch->failedEarly;
        }
        if (!handedOver || failedEarly)
            return giveUp();
        return true;
    }
    if (launchChoice == 1)
    {
        // The script reads the document at this fixed name in the temporary
        // folder: it is put in place whole, never written through whatever
        // another user may have left at that name.
        const wxString xml = CSystemPaths::TempFolder() + "/KestrovanInternetAd.xml";
        wxString why;
        if (!CAtomicFile::Write(xml, document, &why))
        {
            ShowMessage(wxString::Format(_("Flash could not be started: %s."), why), _("Application Error"),
                        wxOK | wxICON_ERROR);
            return giveUp();
        }
        OpenFileWithShell((scripts + "/JSFL/Kestrovan.jsfl").utf8_str(), nullptr, LaunchFailureBox("Flash"));
        return true;
    }
    return giveUp();
}

void CInternetAdController::OnStartAdLaunch()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.size() != 1)
        return;
    if (!CheckRight(&CUser::CanModifyAd, "User doesn't have sufficient Privileges to Start Ad", "Start Ad Error"))
        return;
    const int32_t unit = GetCampaignUnitId(rows.front());
    if (!BookingCheck(rows))
        return;
    // The ad's row is found again after every box and dialog: a search that
    // ended while one was open has refilled the rows.
    const int a = FindRowByUnit(unit);
    if (a < 0)
        return;
    const int choice = HasAdDocument(a) ? 0 : (m_view ? m_view->ChooseLaunchApplication() : -1);
    // The open-status rule runs whatever the launch came to: a cancelled
    // choice, a lock kept by another user or a missing application as well.
    BuildInternetAd(FindRowByUnit(unit), choice);
    ApplyOpenRestartStatus(FindRowByUnit(unit), false);
}

// ---- Status on opening and restarting ------------------------------------------------------

bool CInternetAdController::ApplyOpenRestartStatus(int32_t i, bool restart)
{
    if (!IsInside(i))
        return false;
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SelectProdGroup(GetProdGroupId(i));
    const wxString flag = prefs.Text(restart ? CReadPrefs::PrefsIsRestartAdCheck : CReadPrefs::PrefsIsOpenAdCheck);
    const wxString statusName =
        prefs.Text(restart ? CReadPrefs::PrefsRestartAdStatus : CReadPrefs::PrefsOpenAdStatus);
    const wxString action = restart ? "Restart an Ad" : "Opening an Ad";
    // Read whole; one that is none is logged and asks, as the switch off does.
    const int32_t automatic =
        ReadSettingInt("PrefsIsAutoChangeStatusCheck", prefs.Text(CReadPrefs::PrefsIsAutoChangeStatusCheck), 0);

    // The dialog writes and tells a refusal itself. Cancel writes nothing and
    // leaves the status as it is: a restart still completes, as it does
    // when the group changes no status.
    if (flag == "1" && automatic == 0)
        return m_view && m_view->ShowChangeStatus(statusName, action) != StatusDialogEnd::NotWritten;
    const int32_t statusId = flag == "1" ? StatusIdOf(statusName) : -1;
    const wxString campaignId = LongText(GetCampaignId(i));
    int32_t historyId = 0;
    bool statusIn = false;
    const Landed outcome = WriteInternetStatus({AdReferenceOf(i)}, statusId, " ",
                                                     std::max(0, ProdActionIdOrNone(action)), restart, historyId,
                                                     &statusIn)
                               .landed;
    // A status that went in shows, though the restart's record failed. No
    // status (the rule off, or a name the table lacks) leaves the row's as it was.
    if (statusIn && statusId != -1)
    {
        SetStatusId(i, statusId);
        if (m_view)
            m_view->SetCellByColumnTitle(i, wxGetTranslation("Status"), GetStatusName(statusId));
    }
    if (outcome == Landed::Unknown)
    {
        // It may still land, and doing it again could do it twice. A restart's
        // files are put back (InternetAdRestart): the user reads that too.
        if (restart)
            TellNotKnown(wxGetTranslation("the restart was recorded"),
                         wxGetTranslation("the ad's history (the ad's files were put back)"));
        else
            ShowWriteNotKnown(wxGetTranslation("the status was changed"));
        return false;
    }
    if (outcome == Landed::No && restart && statusIn)
    {
        // The status stands (the row shows it); only the restart's record was
        // refused, and the caller keeps the files: the user reads just that.
        ShowDatabaseFailure(statusId != -1 ? wxGetTranslation("The status was changed, but the restart could not be "
                                                              "recorded. The ad's files were kept.")
                                           : wxGetTranslation("The restart could not be recorded. The ad's files "
                                                              "were kept."),
                            wxGetTranslation("Application Error"), wxOK | wxCENTRE);
        return false;
    }
    if (outcome == Landed::No)
    {
        ShowDatabaseFailure(restart ? wxGetTranslation("Operation could not be completed due to database error")
                                    : wxGetTranslation("Unable to Update Status in Database"),
                            restart ? wxGetTranslation("Application Error") : wxString("Message"), wxOK | wxCENTRE);
        return false;
    }
    // Only the entry this write made: with no id the newest may be another's.
    if (ShownHistoryPage() && historyId > 0)
        HistoryPage()->AppendLatestInternetHistory(static_cast<unsigned long>(historyId),
                                           static_cast<uint32_t>(GetCampaignUnitId(i)), campaignId);
    return true;
}
