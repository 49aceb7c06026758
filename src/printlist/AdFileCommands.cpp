#include "src/printlist/AdFileCommands.h"
#include "platform/AsciiCase.h"
#include "Common/Files/ShareHandOff.h"
#include "src/lists/HistoryPage.h"
#include "Common/Text/CUtils.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/SqlText.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Files/AnyCaseExtension.h"
#include "platform/FolderOpener.h"
#include "src/actions/OrderLockCheck.h"
#include "src/actions/ProdActionIds.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/lists/CommandNotAvailable.h"
#include "src/printlist/AdFileLookups.h"
#include "src/printlist/AdFileOps.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/AdLockAndGutter.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/CommandProgress.h"
#include "src/printlist/IPrintAdListView.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/SetAside.h"
#include "src/printlist/VersionFolders.h"
#include "webservice/WsSettlingCalls.h"
#include "platform/Clock.h"

#include <wx/intl.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

namespace
{
const char* const kFileServerMessage = "Please verify, FileServer Path settings in Preferences before proceeding";

CPrintAdController& Rows()
{
    return *CPrintAdController::Instance();
}

CReadPrefs& SelectedGroupPrefs(int32_t groupId)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SelectProdGroup(groupId);
    return *prefs;
}

wxString PageSuffix(bool preprint, int32_t page)
{
    return preprint ? wxString::Format("_P%d", page) : wxString();
}

bool HasRight(bool (CUser::*right)() const)
{
    const CUser* user = CUser::Get();
    return user && (user->*right)();
}

// ---- Create Final Output --------------------------------------------------------------

/// What declined a delivery of `source` to `target`: the source or the
/// target's folder not taken as it stands, or a folder at the target's name.
/// A copy the system failed stays unreported, as the road always had it.
void NoteDeliveryRefusal(const wxString& source, const wxString& target, std::vector<ShareBlock>& refused)
{
    // The user ended the copy's wait: that is why, whatever stands there.
    if (ShareCancelled())
    {
        refused.push_back(ShareCopyBlock(source));
        return;
    }
    wxString name;
    const ShareBlock blocks[] = {ShareBlockOf(source, ShareEntry::File),
                                 ShareBlockOf(target.BeforeLast('\\'), ShareEntry::Folder),
                                 CShareFolder::OpenParent(target, name).Kind(name) == ShareEntry::Folder
                                     ? ShareBlock{ShareRefusal::NotAFile, target}
                                     : ShareBlock{}};
    for (const ShareBlock& block : blocks)
        if (block.IsRefusal())
        {
            refused.push_back(block);
            return;
        }
}

/// One output file of the ad folder, "_Final" and plain.
struct CFinalFile
{
    wxString source;
    wxString plain;
};

/// Both delivered copies of one output file. True only when both are
/// there; the source keeps its "_Final" name until the ad's status is
/// written, so that a second try finds it. What the share module declined
/// goes to `refused`.
bool DeliverFile(const wxString& adFolder, const wxString& adNumber, const wxString& suffix, const wxString& ext,
                 const wxString& specified, const wxString& finalFolder, std::vector<CFinalFile>& delivered,
                 std::vector<ShareBlock>& refused)
{
    CAdFileOps& ops = *CAdFileOps::Instance();
    // The check before found the source whatever the case of its extension;
    // the delivered copies take the configured one.
    const wxString exact = adFolder + adNumber + "_Final" + suffix + ext;
    const wxString found = FindShareFileAnyExtensionCase(exact);
    const wxString source = found.empty() ? exact : found;
    const wxString name = adNumber + suffix + ext;
    for (const wxString& target : {JoinWindowsPath(specified, name), JoinWindowsPath(finalFolder, name)})
        if (!ops.Copy(source, target))
        {
            NoteDeliveryRefusal(source, target, refused);
            return false;
        }
    delivered.push_back({source, adFolder + name});
    return true;
}

/// Says which final output files were not delivered, and why.
void ShowDeliveryRefusals(const std::vector<ShareBlock>& refused)
{
    if (!refused.empty())
        ShowMessage(_("These final output files were not delivered:") + "\n" + ShareBlockLines(refused),
                    _("Create Final Output Error"), wxOK | wxICON_ERROR);
}

/// The status and history of a delivered ad; false when the write failed.
bool RecordFinalOutput(int32_t row, const CReadPrefs& prefs)
{
    CPrintAdController& rows = Rows();
    const wxString comment = "Output created from Kestrovan";
    const wxString statusName = prefs.GetPrefsCreateAdStatus();
    const int32_t statusId = CAoAdProdStatusTbl::Instance()->GetIndexedId(statusName);
    const wxString previous = rows.GetColumnText(row, PrintAdField::Status);
    const wxString adId = rows.GetColumnText(row, PrintAdField::AdId);
    const wxString adNumber = rows.GetAdNumber(row);
    const bool preprint = rows.IsPreprint(row);
    int32_t historyId = 0;
    // A lost answer is settled by the status change's own history entry: the
    // status alone may be the ad's already (a plug-in's Create Output report,
    // another workstation). One that may still land leaves the outputs where
    // they are, and is told so, not invited again.
    if (!TellHistoryWrite(ChangeAdStatusSettled(historyId, adId + ",", statusId, comment,
                                                ProdActionIdOrNone("Create Final Output"), preprint ? 1 : 0, 0),
                          _("Unable to Update Comments in Database"), _("the final output's status was set"),
                          wxOK | wxCENTRE))
    {
        KVLOG("Create Final Output: the status was not recorded", adNumber);
        return false;
    }
    // The row the ad is on now: a search may have refilled the rows while the status was waited for.
    row = rows.FindRowByAdNumberAndKind(adNumber, preprint);
    if (row < 0)
        return true;
    // No status of that name went as "no change": the row keeps its own.
    if (statusId >= 0)
    {
        rows.SetStatusId(row, statusId);
        if (IPrintAdListView* view = rows.GetView())
            view->SetCellText(row, _("Status"), ProdStatusName(statusId));
    }
    if (ShownHistoryPage())
        HistoryPage()->InsertLatestHistoryRow(CClock::Now(), CUsrUsersTbl::Instance()->GetFirstLastName(LoggedInUserId),
                                      WorkStationName(), "Create Final Output", comment, previous,
                                      statusId >= 0 ? ProdStatusName(statusId) : previous);
    return true;
}

// ---- Restart Ad --------------------------------------------------------------------

std::mutex g_seamLock;
RestartStatusStep g_restartStatus;
IOutsourcingDlg::Factory g_outsourcing;

/// Deletions of one restart in the output folders: the restart commits only
/// when something was removed and no removal failed.
struct RemovalTally
{
    int removed = 0;
    bool failed = false;
    void Add(bool ok)
    {
        if (ok)
            ++removed;
        else
            failed = true;
    }
};

/// The outputs named after the ad, its order and its stripped number in one
/// output folder; page names only where `pages` > 0. An empty setting names
/// none: it would name the file system's root.
std::vector<wxString> OutputNames(const wxString& folder, const wxString& adNumber, const wxString& orderNumber,
                                  const wxString& stripped, int32_t pages)
{
    std::vector<wxString> paths;
    if (folder.empty())
        return paths;
    for (const wxString& name : {adNumber, orderNumber})
    {
        if (name.empty())
            continue;
        for (const char* ext : {".eps", ".pdf"})
        {
            paths.push_back(JoinWindowsPath(folder, name + ext));
            for (int32_t n = 1; n <= pages; ++n)
                paths.push_back(JoinWindowsPath(folder, name + PageSuffix(true, n) + ext));
        }
    }
    if (stripped.empty())
        return paths;
    paths.push_back(JoinWindowsPath(folder, stripped));
    for (int32_t n = 1; n <= pages; ++n)
        paths.push_back(JoinWindowsPath(folder, stripped + PageSuffix(true, n)));
    return paths;
}

const char* const kRestartCaption = "Restart Ad";
const char* const kOpenElsewhere = "Ad Is Currently Open in other Application, So Restart Ad Is not possible";
}  // namespace

// ---- Create Final Output ------------------------------------------------------------------

bool CreateFinalOutput(const std::vector<int32_t>& selected)
{
    CPrintAdController& rows = Rows();
    const int32_t first = selected.empty() ? -1 : selected.front();
    if (!HasRight(&CUser::CanCreateFinalOutput))
    {
        ShowMessage(_("User doesn't have sufficient Privileges to Create Final Output"),
                    _("Create Final Output Error"), wxOK | wxICON_INFORMATION);
        return false;
    }
    std::vector<std::pair<wxString, bool>> ads;
    for (int32_t row : selected)
        if (rows.IsInside(row))
            ads.emplace_back(rows.GetAdNumber(row), rows.IsPreprint(row));
    if (!OrderLockCheck(rows.GetColumnText(first, PrintAdField::Order)))
        return false;
    // The ads' rows after the question: a search that ended while it was
    // open has refilled the rows.
    std::vector<int32_t> selectedRows;
    for (const auto& [adNumber, preprint] : ads)
    {
        const int32_t row = rows.FindRowByAdNumberAndKind(adNumber, preprint);
        if (row >= 0)
            selectedRows.push_back(row);
    }
    std::vector<ShareBlock> refused;
    if (!HasFinalOutputFiles(selectedRows, &refused))
    {
        // A file that is there but not taken as it stands is not missing.
        if (!refused.empty())
            ShowDeliveryRefusals(refused);
        else
            ShowMessage(_("Final Output file(s) is missing."), _("Create Final Output Error"), wxOK | wxICON_ERROR);
        return false;
    }
    for (const auto& [adNumber, preprint] : ads)
    {
        // Each ad's row is found when its turn comes: the service calls of
        // the ads before it may have let a search refill the rows.
        int32_t row = rows.FindRowByAdNumberAndKind(adNumber, preprint);
        if (row < 0)
            continue;
        const CPrintAdSearch ad = rows.GetRow(row);
        const CReadPrefs& prefs = SelectedGroupPrefs(ad.m_nProdGroupId);
        const wxString adFolder = BuildAdFolderPath(ad.m_strAdNumber, ad.m_strCustomerName, ad.m_nProdGroupId, false);
        const wxString specified = prefs.GetSpecifiedPath();
        const wxString finalFolder = ad.m_bPreprint || ad.m_nColorId > 0 ? prefs.GetPrefsFinalColorPath()
                                                                         : prefs.GetPrefsFinalBWPath();
        if (specified.empty() || finalFolder.empty())
        {
            ShowMessage(_(kFileServerMessage), _("Fileserver Error"), wxOK | wxCENTRE);
            return false;
        }
        const wxString workFlow = prefs.GetWorkFlow();
        std::vector<const char*> formats;
        if (workFlow == "EPS" || workFlow == "Both")
            formats.push_back(".eps");
        if (workFlow == "PDF" || workFlow == "Both")
            formats.push_back(".pdf");
        const int32_t pages = ad.m_bPreprint ? ::GetPageCount(row) : 1;
        // The ad's lock for the whole delivery: a restart can't remove the
        // outputs between their delivery and the status that speaks of them.
        // An open document's lock keeps restarts out as well, so the output
        // of an ad still open (the usual way it is made) goes ahead under it.
        const CAdLockKey key = PrintAdLockKey(rows.GetColumnText(row, PrintAdField::AdId), ad.m_bPreprint);
        CAdLock lock, holder;
        const AdLockResult locked = TakeAdLock(key, kFinalOutputLockReason, lock, &holder);
        if (locked == AdLockResult::AlreadyLocked && holder.reason != kAdOpenedLockReason)
        {
            ShowMessage(_("Ad is Locked. You can't do selected operation."), _("Operation Error"),
                        wxOK | wxICON_INFORMATION);
            return false;
        }
        if (locked == AdLockResult::NotLocked)
        {
            TellAdLockNotTaken(kFinalOutputLockReason);
            return false;
        }
        const CHeldAdLock held(key, lock);  // nothing to release under an open document's lock
        if ((row = rows.FindRowByAdNumberAndKind(adNumber, preprint)) < 0)
            continue;
        // A restart before the lock was taken may have removed them.
        if (!HasFinalOutputFiles({row}))
        {
            ShowMessage(_("Final Output file(s) is missing."), _("Create Final Output Error"), wxOK | wxICON_ERROR);
            return false;
        }
        // Each required file is delivered on its own; the ad counts as
        // delivered only when every one of them was.
        std::vector<CFinalFile> delivered;
        int32_t required = 0;
        for (int32_t n = 1; n <= pages; ++n)
            for (const char* ext : formats)
            {
                ++required;
                DeliverFile(adFolder, ad.m_strAdNumber, PageSuffix(ad.m_bPreprint, n), ext, specified, finalFolder,
                            delivered, refused);
            }
        if (required == 0 || static_cast<int32_t>(delivered.size()) != required)
            continue;
        if (!RecordFinalOutput(row, prefs))
        {
            ShowDeliveryRefusals(refused);
            return false;
        }
        for (const CFinalFile& file : delivered)
            CAdFileOps::Instance()->Move(file.source, file.plain);
    }
    ShowDeliveryRefusals(refused);
    return true;
}

// ---- Restart Ad -------------------------------------------------------------------------

RestartStatusStep SetRestartStatusStep(RestartStatusStep step)
{
    std::lock_guard<std::mutex> hold(g_seamLock);
    std::swap(g_restartStatus, step);
    return step;
}

RestartOutcome RestartAd(int32_t row)
{
    CPrintAdController& rows = Rows();
    std::unique_ptr<ICommandProgress> progress = ICommandProgress::Open(_("Restarting Ad"));
    progress->Update(0, _("Restarting Ad") + "....");
    progress->Update(2, _("Collecting information of ad...."));
    if (!rows.IsInside(row))
        return RestartOutcome::Refused;
    const CPrintAdSearch ad = rows.GetRow(row);
    const CReadPrefs& prefs = SelectedGroupPrefs(ad.m_nProdGroupId);
    const wxString adNumber = ad.m_strAdNumber;
    const int32_t pages = ad.m_bPreprint ? (ad.m_nPageCount == 0 ? 1 : ad.m_nPageCount) * (ad.m_nSides == 0 ? 1 : ad.m_nSides) : 1;
    const wxString stripped = adNumber.Mid(std::min(adNumber.find_first_not_of('0'), adNumber.length()));
    progress->Update(8, _("Creating valid file name...."));

    progress->Update(12, _("Refreshing plugins list...."));
    PruneOpenDocLists();
    int application = -1;
    if (IsAdOpenInLayoutApp(adNumber, application))
    {
        progress->Update(100, _("Restarting ad failed"));
        ShowMessage(_(kOpenElsewhere), _(kRestartCaption), wxOK | wxCENTRE);
        return RestartOutcome::Refused;
    }
    // Taken, not only looked at: nobody may open the ad while its files go.
    const CAdLockKey key = PrintAdLockKey(rows.GetColumnText(row, PrintAdField::AdId), ad.m_bPreprint);
    CAdLock lock;
    if (!TakeAdLockForFiles(key, kRestartLockReason, lock))
    {
        progress->Update(100, _("Restarting ad failed"));
        return RestartOutcome::Refused;
    }
    const CHeldAdLock held(key, lock);
    // A search that ended while the lock was waited for has refilled the rows.
    if ((row = rows.FindRowByAdNumberAndKind(adNumber, ad.m_bPreprint)) < 0)
    {
        progress->Update(100, _("Restarting ad failed"));
        return RestartOutcome::Refused;
    }

    progress->Update(15, _("Retrieving file server path....."));
    const wxString adFolder = GetOutputFolder(row);
    // What the restart takes, found before anything is taken: while any of
    // it cannot be reached (a folder that cannot be read, a link or a name
    // that is not plain in the ad's place) nothing is taken, as a restart
    // that left it behind would read as done.
    std::vector<ShareBlock> notFollowed;
    const std::vector<wxString> adFiles =
        FilesBelow(adFolder, [&](const wxString& name) { return NamesAdNumber(name, adNumber, false); }, &notFollowed);
    const int32_t pageNames = ad.m_bPreprint ? pages : 0;
    const std::vector<wxString> outputs[] = {
        OutputsThere(OutputNames(prefs.GetSpecifiedPath(), adNumber, ad.m_strOrderNumber, stripped, pageNames),
                     notFollowed),
        OutputsThere(OutputNames(prefs.GetPrefsFinalBWPath(), adNumber, ad.m_strOrderNumber, stripped, 0),
                     notFollowed),
        OutputsThere(OutputNames(prefs.GetPrefsFinalColorPath(), adNumber, ad.m_strOrderNumber, stripped, pageNames),
                     notFollowed)};
    std::vector<wxString> proofs;
    for (const wxString& folder :
         {prefs.GetPrefsEProofPath(), prefs.GetPrefsProofBWPath(), prefs.GetPrefsProofColorPath()})
        if (!folder.empty())
            for (const wxString& file : FilesBelow(
                     folder, [&](const wxString& name) { return NamesAdNumber(name, adNumber, true); }, &notFollowed))
                proofs.push_back(file);
    if (!notFollowed.empty())
    {
        progress->Update(100, _("Restarting ad failed"));
        ShowMessage(RestartNotPossibleText(notFollowed), _(kRestartCaption), wxOK | wxCENTRE);
        return RestartOutcome::Refused;
    }

    progress->Update(30, _("Cleaning Ad Folder....."));
    CSetAside aside;
    RemovalTally tally;
    for (const wxString& file : adFiles)
    {
        if (!aside.Take(file, aside.InFolderName(adFolder, file)))
        {
            ShowMessage(RestartFailedText(aside, kOpenElsewhere), _(kRestartCaption), wxOK | wxCENTRE);
            aside.PutBack();
            return RestartOutcome::Reverted;
        }
        tally.Add(true);
    }

    const auto takeOutputs = [&](const std::vector<wxString>& files) {
        for (const wxString& file : files)
            tally.Add(aside.Take(file, aside.BesideName(file)));
    };
    progress->Update(40, _("Removing from Archived Folder....."));
    takeOutputs(outputs[0]);
    progress->Update(50, _("Removing from B/W Output Folder....."));
    takeOutputs(outputs[1]);
    progress->Update(60, _("Removing from Color Output Folder....."));
    takeOutputs(outputs[2]);
    progress->Update(70, _("Removing from B/W Proof Folder....."));
    // Proofs are set aside too, so that a revert brings them back; they do
    // not decide whether the restart commits.
    for (const wxString& file : proofs)
        aside.Take(file, aside.BesideName(file));

    if (tally.removed == 0 || tally.failed)
    {
        ShowMessage(RestartFailedText(aside, kOpenElsewhere), _(kRestartCaption), wxOK | wxCENTRE);
        progress->Update(95, _("Reverting process..."));
        aside.PutBack();
        progress->Update(96, _("Restart Ad Failed"));
        return RestartOutcome::Reverted;
    }
    // The status first: a restart whose status could not be written keeps
    // the ad's files, so it can be done again.
    RestartStatusStep step;
    {
        std::lock_guard<std::mutex> hold(g_seamLock);
        step = g_restartStatus;
    }
    if (step && !step(row))
    {
        ShowDatabaseFailure(_("Operation could not be completed due to database error"), _("Application Error"),
                            wxOK | wxCENTRE);
        progress->Update(95, _("Reverting process..."));
        aside.PutBack();
        progress->Update(96, _("Restart Ad Failed"));
        return RestartOutcome::StatusFailed;
    }
    progress->Update(95, _("Removing temp files....."));
    aside.Discard();
    progress->Update(96, _("Restart Ad Completed"));
    DeleteAdVersionFolder(adFolder, adNumber);
    progress->Update(100, _("Restart Ad Completed"));
    return RestartOutcome::Committed;
}

bool RunRestartAd(const KvPrintSelection& selection, int32_t& row)
{
    CPrintAdController& rows = Rows();
    const int first = selection.First();
    const wxString adNumber = rows.GetAdNumber(first);
    const bool preprint = rows.IsPreprint(first);
    if (CheckRestartAd(selection, [&rows](int candidate) { return rows.IsInside(candidate) && ::HasAdFiles(candidate); }) < 0)
        return false;
    // The ad's row after the question: a search that ended while it was
    // open has refilled the rows.
    row = rows.FindRowByAdNumberAndKind(adNumber, preprint);
    if (row < 0)
        return false;
    const int32_t group = rows.GetProdGroupId(row);
    const wxString adId = rows.GetColumnText(row, PrintAdField::AdId);
    RestartAd(row);
    // The restart waited on the service: the ad's row may have moved, or left
    // the list, meanwhile. Its gutter size goes all the same.
    DeleteAdGutterSize(adId);
    row = rows.FindRowByAdNumberAndKind(adNumber, preprint);
    if (row < 0)
        return false;
    return SelectedGroupPrefs(group).GetGroupFlag() != "0";
}

// ---- Export PDF and Locate Ad ---------------------------------------------------------------

bool ExportPdfSelected(int32_t row, const wxString& destination)
{
    CPrintAdController& rows = Rows();
    std::unique_ptr<ICommandProgress> progress = ICommandProgress::Open(_("Exporting PDF"));
    progress->Update(0, _("Exporting PDF") + "....");
    progress->Update(10, _("Collecting information of ad...."));
    if (!rows.IsInside(row))
        return false;
    SelectedGroupPrefs(rows.GetProdGroupId(row));
    const wxString adNumber = rows.GetAdNumber(row);
    const wxString target = destination.EndsWith("/") ? destination : destination + "/";
    int32_t copied = 0;
    std::vector<wxString> failed;
    for (const wxString& folder : {GetOutputFolder(row), GetArchivedAdFolder(row)})
    {
        if (copied > 0 || folder.empty())
            break;
        const std::vector<wxString> files = FilesBelow(folder, [](const wxString&) { return true; });
        const int step = files.empty() ? 0 : 90 / static_cast<int>(files.size());
        int i = 0;
        for (const wxString& file : files)
        {
            ++i;
            const wxString name = file.AfterLast('\\');
            // The extension is what follows the name's first dot.
            const int dot = name.Find('.');
            const wxString ext = dot == wxNOT_FOUND ? wxString() : name.Mid(static_cast<size_t>(dot) + 1);
            progress->Update(10 + i * step, _("Exporting PDF") + "....");
            if (AsciiLower(ext) != "pdf" || !name.Contains(adNumber))
                continue;
            if (CAdFileOps::Instance()->Export(file, target + name))
                ++copied;
            else if (ShareCancelled())
            {
                // Ended by the user: named so, and no later file is begun.
                failed.push_back(ShareCopyBlock(file).Text());
                break;
            }
            else if (const ShareBlock block = ShareBlockOf(file, ShareEntry::File, kShareCopyBound); block.IsRefusal())
                failed.push_back(block.Text());
            else
                failed.push_back(name);
        }
    }
    if (copied > 0)
        progress->Update(100, "Exporting PDF sucessfull");
    else
        progress->Update(100, _("Exporting PDF") + "....");
    progress.reset();
    if (!failed.empty())
    {
        wxString names;
        for (const wxString& name : failed)
            names << "\n" << name;
        ShowMessage(_("These PDF files could not be copied:") + names, _("Export Error"), wxOK | wxCENTRE);
    }
    else if (copied == 0)
        ShowMessage(_("PDF file not found"), _("Export Error"), wxOK | wxCENTRE);
    return copied > 0;
}

void LocateAd(int32_t row)
{
    if (!HasRight(&CUser::HasRight9))
    {
        ShowMessage(_("User don't have sufficient Privileges to Locate Ad"), _("Locate Ad"),
                    wxOK | wxICON_INFORMATION);
        return;
    }
    const wxString root = CReadPrefs::Instance()->GetRootPath();
    if (root.length() < 3 || !ShareFolderExists(root))
        return;
    CPrintAdController& rows = Rows();
    if (!rows.IsInside(row))
        return;
    const CPrintAdSearch& ad = rows.GetRow(row);
    const wxString folder = BuildAdFolderPath(ad.m_strAdNumber, ad.m_strCustomerName, ad.m_nProdGroupId);
    // Without a folder of its own the file manager opens at its default place.
    const CShareHandOff local = folder.empty() ? CShareHandOff() : ShareHandOffPath(folder);
    if (!folder.empty() && local.IsRefused())
        ShowMessage(ShareHandOffRefusal(folder), _("Locate Ad"), wxOK | wxICON_INFORMATION);
    else if (folder.empty() ? !OpenFolderInFileManager(wxString()) : !ShowHandOffFolder(local))
        ShowMessage(_("No file manager could be started to show the ad's folder:") + "\n" + local.ShownPath(),
                    _("Locate Ad"), wxOK | wxICON_INFORMATION);
}

// ---- Outsourcing -------------------------------------------------------------------------

namespace
{
/// Stands in for the outsourcing dialog until the outsourcing area brings it.
class COutsourcingStandIn : public IOutsourcingDlg
{
public:
    void Run(const wxString&, const wxString&, const wxString&, const wxString&, const wxString&, int32_t,
             int32_t) override
    {
        ShowCommandNotAvailable(_("Outsourcer"));
    }
};
}  // namespace

IOutsourcingDlg::Factory IOutsourcingDlg::Replace(Factory factory)
{
    std::lock_guard<std::mutex> hold(g_seamLock);
    std::swap(g_outsourcing, factory);
    return factory;
}

std::unique_ptr<IOutsourcingDlg> IOutsourcingDlg::Make()
{
    Factory factory;
    {
        std::lock_guard<std::mutex> hold(g_seamLock);
        factory = g_outsourcing;
    }
    std::unique_ptr<IOutsourcingDlg> dialog = factory ? factory() : nullptr;
    if (!dialog)
        dialog = std::make_unique<COutsourcingStandIn>();
    return dialog;
}

void OutsourceAd(int32_t row)
{
    CPrintAdController& rows = Rows();
    if (!rows.IsInside(row))
        return;
    std::unique_ptr<IOutsourcingDlg> dialog = IOutsourcingDlg::Make();
    const wxString kind = rows.IsPreprint(row) ? "1" : "0";
    const wxString adNumber = rows.GetAdNumber(row);
    if (!OrderLockCheck(rows.GetColumnText(row, PrintAdField::Order)))
        return;
    // The ad's row after the question: a search that ended while it was
    // open has refilled the rows.
    row = rows.FindRowByAdNumberAndKind(adNumber, kind == "1");
    if (row < 0)
        return;
    const CPrintAdSearch& ad = rows.GetRow(row);
    // The request carries the ad's size: one that could not be read is not sent as 0.
    if (!ProducedSizeKnownOrSay(ad, _("Outsource")))
        return;
    const wxString groupId = rows.GetColumnText(row, PrintAdField::ProdGroupId);
    const wxString adId = wxString::Format("%d", ad.m_nAdId);
    const wxString customer = rows.GetColumnText(row, PrintAdField::Customer);
    SelectedGroupPrefs(ad.m_nProdGroupId);
    if (BuildAdFolderPath(ad.m_strAdNumber, customer, ad.m_nProdGroupId).empty())
    {
        ShowMessage("Please, Open Ad in Indesign/Quark First for processing the Outsource Request. ", "Doc required",
                    wxOK | wxCENTRE);
        return;
    }
    dialog->Run(groupId, adId, ad.m_strAdNumber, customer, kind, row, 0);
}
