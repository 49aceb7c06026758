#include "src/printlist/StartAdFlow.h"

#include "Common/Base/CommandIds.h"
#include "Common/Session/StartupLoaders.h"
#include "src/lists/AdCommands.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Base/StatusTextGuard.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Files/CLaunchApp.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoPageTypeTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/ComponentChecks.h"
#include "Common/Text/LengthUnits.h"
#include "src/actions/AdLockStatus.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "src/actions/CActionManager.h"
#include "src/actions/OrderLockCheck.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/NamedSelects.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/AdFileLookups.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/AdLockAndGutter.h"
#include "src/printlist/AdNumberLookups.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/OpenAdSend.h"
#include "src/printlist/PickupStep.h"
#include "src/printlist/UnitsAndAdSize.h"

#include <wx/intl.h>

#include <optional>
#include <utility>

namespace
{
const char* const kStartAdDatabaseError = "Operation could not be completed due to database error";
const char* const kStartAdApplicationError = "Application Error";

/// The page type's double-truck gutter of the ad in twips; 0 when the page
/// type has none. No value when the page type could not be read (the box shown).
std::optional<float> PageTypeGutter(int32_t adId)
{
    const CAoPageTypeTbl* pages = CAoPageTypeTbl::Instance();
    if (!pages)
        return 0.0f;
    const std::optional<int32_t> pageType = GetAdPageTypeId(wxString::Format("%d", adId));
    if (!pageType)
        return std::nullopt;
    return pages->GetDoubleTruckGutter(*pageType);
}

bool HasGutterColumn()
{
    const CAoPageTypeTbl* pages = CAoPageTypeTbl::Instance();
    return pages && pages->m_bHasDoubleTruckGutter;
}

wxString GutterWholeNumber(float value)
{
    return wxString::Format("%ld", static_cast<long>(value));
}

/// What steps 6 and 20 know of the double-truck gutter.
struct CGutterChoice
{
    wxString text;
    wxString name;
    int id = 0;  ///< the size picked
    bool decidedNow = false;
    bool picked = false;
};

/// False when Start Ad must stop (question answered No, picker cancelled).
bool DecideGutter(int32_t row, IStartAdUi& ui, CGutterChoice& gutter)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    // A copy: a search that ends while a box is open refills the rows.
    const CPrintAdSearch ad = rows.GetRow(row);
    int32_t application = -1;
    if (!ad.m_bDoubleTruck || FindAdDocument(row, application))
        return true;
    if (HasGutterColumn())
    {
        // A page type that could not be read is no gutter of 0: Start Ad
        // stops (the failure box told why) rather than ask on a false cause.
        const std::optional<float> pageGutter = PageTypeGutter(ad.m_nAdId);
        if (!pageGutter)
            return false;
        if (*pageGutter != 0.0f)
            gutter.text = GutterWholeNumber(*pageGutter);
        else
        {
            if (!AskYesNo(_("Gutter width Setup in Product Define is zero. Do you want to continue ?"),
                          _("Missing Gutter Width"), wxYES_NO | wxICON_EXCLAMATION))
                return false;
            gutter.text = "0";
        }
        gutter.decidedNow = true;
        return true;
    }
    // Stored once the ad is the user's (see StartAd), not by a start that loses it.
    if (ui.PickGutterSize(gutter.id, gutter.text, gutter.name) != wxID_OK)
        return false;
    gutter.decidedNow = true;
    gutter.picked = true;
    return true;
}

/// The request's gutter: the stored choice, or the page type's. False when it
/// could not be read (the box shown): the request goes with no false gutter.
bool GutterForRequest(const CPrintAdSearch& ad, CGutterChoice& gutter)
{
    if (!ad.m_bDoubleTruck)
        return true;
    if (!gutter.decidedNow && !HasGutterColumn())
        return GetGutterSize(wxString::Format("%d", ad.m_nAdId), gutter.name, gutter.text);
    if (HasGutterColumn())
    {
        const std::optional<float> pageGutter = PageTypeGutter(ad.m_nAdId);
        if (!pageGutter)
            return false;
        gutter.text = GutterWholeNumber(*pageGutter);
    }
    return true;
}

bool StartAdFileServerUsable()
{
    const wxString root = CReadPrefs::Instance()->GetRootPath();
    return root.length() >= 3 && ShareFolderExists(root);
}

/// -1 cancelled, else the application to start.
int ChooseStartAdTarget(int32_t row, IStartAdUi& ui)
{
    wxString fallback = CReadPrefs::Instance()->GetApplication();
    int32_t documentApplication = -1;
    if (FindAdDocument(row, documentApplication))
        fallback.clear();
    else
        documentApplication = -1;
    if (fallback == "No Default Application")
        return ui.ChooseApplication();
    if (documentApplication == -1)
        return fallback == "Adobe InDesign" ? 1 : 0;
    return documentApplication;
}

bool IsLayoutAppInstalled(int target, const CLayoutAppLauncher& apps, int32_t& found)
{
    if (target == 0)
    {
        if (apps.findQuark(SelectedQuarkVersion.Get(), &found))
            return true;
        ShowMessage(_("QuarkXpress is not installed on your machine"), _(kStartAdApplicationError), wxOK | wxICON_ERROR);
        apps.log("Failed to Locate Quark", wxString());
        apps.log("For Quark 6", "Please Check registry entry \"HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK\\QXPPath\"");
        apps.log("For Quark 7", "Please Check registry entry "
                                "\"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App "
                                "Paths\\Quark.EXE\"");
        apps.log("For Quark 8", "Please Check registry entry \"HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK\\QuarkXPress 8\"");
        apps.log("For Quark 9", "Please Check registry entry \"HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK\\QuarkXPress 9\"");
        return false;
    }
    if (apps.findInDesign(SelectedInDesignVersion.Get(), &found))
        return true;
    apps.log("Inside Error msg Section", "NoValue");
    ShowMessage(_("InDesign is not installed on your machine"), _(kStartAdApplicationError), wxOK | wxICON_ERROR);
    apps.log("Failed to Locate InDesign", "Please Check registry entry "
                                          "\"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App "
                                          "Paths\\InDesign.exe\"");
    return false;
}

bool LaunchLayoutApp(int target, int32_t found, const CLayoutAppLauncher& apps)
{
    if (target == 0)
    {
        CStatusTextGuard status(_("Launching QuarkXpress !!"), 3);
        if (apps.launchQuark(found))
            return true;
        ShowMessage(_("Unable to open Quark"), _(kStartAdApplicationError), wxOK | wxICON_ERROR);
        return false;
    }
    CStatusTextGuard status(_("Launching InDesign !!"), 3);
    if (apps.startInDesign(SelectedInDesignVersion.Get()))
        return true;
    ShowMessage(_("Unable to open Adobe InDesign"), _(kStartAdApplicationError), wxOK | wxICON_ERROR);
    return false;
}

/// QuarkXPress refuses pages above 3456 and below 8 points.
bool FitsQuark(const CPrintAdSearch& ad)
{
    double width = 0;
    double depth = 0;
    GetAdSizePoints(ad, width, depth);
    if (width > 3456.0 || depth > 3456.0)
    {
        ShowMessage(_("Ad Size should not exceed 3456 Points"), _("Error"), wxOK | wxCENTRE);
        return false;
    }
    if (width < 8.0 || depth < 8.0)
    {
        ShowMessage(_("Ad with dimensions less than 8 Points cannot be opened in Quark"), _("Error"),
                    wxOK | wxCENTRE);
        return false;
    }
    return true;
}

void StartAdDatabaseErrorBox()
{
    ShowDatabaseFailure(_(kStartAdDatabaseError), _(kStartAdApplicationError), wxOK | wxCENTRE);
}

/// The row of the ad `row` showed before a box or dialog: a search that
/// ended while it was open has refilled the rows. -1 when the ad is gone.
int32_t RowAfterBox(const CPrintAdSearch& ad)
{
    return CPrintAdController::Instance()->FindRowByAdNumberAndKind(ad.m_strAdNumber, ad.m_bPreprint);
}

/// Steps 3 to 12: false when a check refused. `row` follows the ad.
bool StartAdPassesChecks(int32_t& row, IStartAdUi& ui, const CLayoutAppLauncher& apps, CGutterChoice& gutter,
                  bool& archived, int& target, int32_t& found)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    const CPrintAdSearch ad = rows.GetRow(row);
    if (!OrderLockCheck(ad.m_strOrderNumber) || (row = RowAfterBox(ad)) < 0)
        return false;
    CReadPrefs::Instance()->SelectProdGroup(ad.m_nProdGroupId);
    if (!DecideGutter(row, ui, gutter) || (row = RowAfterBox(ad)) < 0)
        return false;
    // What follows reads the ad's group, whatever ran inside the question.
    CReadPrefs::Instance()->SelectProdGroup(ad.m_nProdGroupId);
    if (!ProducedSizeKnownOrSay(ad, _("Start Ad")))
        return false;
    if (ad.m_nPageCount > 20)
    {
        ShowMessage(_("Page Count too big! Should not exceed 20"), _("Error"), wxOK | wxICON_INFORMATION);
        return false;
    }
    if (!StartAdFileServerUsable())
    {
        ShowMessage(_("Please verify, FileServer Path settings in Preferences before proceeding"),
                    _("Fileserver Error"), wxOK | wxCENTRE);
        return false;
    }
    PruneOpenDocLists();
    int application = -1;
    if (IsAdOpenInLayoutApp(ad.m_strAdNumber, application))
    {
        ShowMessage(_("Ad document is already opened in ") +
                        (application == kQuarkApplication ? wxString("QuarkXPress") : wxString("Adobe InDesign")),
                    _("File Error"), wxOK | wxCENTRE);
        return false;
    }
    // A history that could not be read is no live ad: the start stops
    // before any status, lock or document (the failure box told why).
    const std::optional<bool> archivedNow = CheckArchived(row);
    if (!archivedNow)
        return false;
    archived = *archivedNow;
    if (archived && !IsAdDocumentPresent(row))
    {
        ShowMessage(_("An Archived ad cannot be started"), _("Archive Ad"), wxOK | wxICON_INFORMATION);
        return false;
    }
    target = ChooseStartAdTarget(row, ui);
    if (target < 0 || (row = RowAfterBox(ad)) < 0)
        return false;
    return IsLayoutAppInstalled(target, apps, found);
}

/// Step 13: both passes of the pickup while the ad has no document yet.
/// `row` follows the ad.
bool TakeOverPickup(int32_t& row, int target)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    const CPrintAdSearch ad = rows.GetRow(row);
    const wxString adNumber = ad.m_strAdNumber;
    int32_t application = -1;
    if (FindAdDocument(row, application))
        return true;
    if (!ApplyPickup(adNumber, row, target, 0) || (row = RowAfterBox(ad)) < 0)
        return false;
    CReadPrefs::Instance()->SelectProdGroup(rows.GetProdGroupId(row));
    if (rows.GetRow(row).m_nRebillSourceOrderId != 0 && !FindAdDocument(row, application))
    {
        if (!ApplyPickup(adNumber, row, target, 1) || (row = RowAfterBox(ad)) < 0)
            return false;
        CReadPrefs::Instance()->SelectProdGroup(rows.GetProdGroupId(row));
    }
    return true;
}
/// Step 14 and the lock: the user's own lock of the ad, taken where nobody
/// holds one, or through the lock dialogs from whoever does. False (the user
/// has been told why, or cancelled) when the ad is not his to open.
bool TakeStartAdLock(int32_t row, IStartAdUi& ui, const CAdLockKey& key, CAdLock& lock)
{
    const CPrintAdSearch ad = CPrintAdController::Instance()->GetRow(row);
    wxString name, phone, lockTime, lockUser, reason;
    std::optional<CAdLock> shown;
    if (!GetAdLockDetails(row, name, phone, lockTime, lockUser, reason, &shown))
    {
        CAdLock holder;
        return AdLockTakenOrSay(LockAdForEditing(ad.m_strAdNumber, key.objectId, ad.m_bPreprint, lock, &holder),
                                holder);
    }
    // A lock whose holder could not be read is not offered for a take-over.
    if (!shown || !ui.ShowLockDialogs(name, phone, *shown, lock))
        return false;
    if (lock.IsSet())
        return true;
    // An ended preflight leaves its lock to the user: that is the lock he opens with.
    CAdLock now;
    if (!ReadAdLock(key, now))
        return AdLockTakenOrSay(AdLockResult::NotLocked, now);
    if (now.IsSet() && now.userId == LoggedInUserId && now.reason == kAdOpenedLockReason)
    {
        lock = now;
        return true;
    }
    if (now.IsSet())
        return AdLockTakenOrSay(AdLockResult::AlreadyLocked, now);
    // The preflight ended by itself meanwhile: the ad is free, and taken as any free ad is.
    CAdLock holder;
    return AdLockTakenOrSay(LockAdForEditing(ad.m_strAdNumber, key.objectId, ad.m_bPreprint, lock, &holder), holder);
}
}  // namespace

CLayoutAppLauncher CLayoutAppLauncher::System()
{
    CLayoutAppLauncher apps;
    apps.findQuark = FindQuarkXPress;
    apps.findInDesign = FindInDesign;
    apps.launchQuark = LaunchQuarkXPress;
    apps.startInDesign = StartInDesignByProgID;
    apps.log = [](const wxString& message, const wxString& detail) { KVLOG(message, detail); };
    return apps;
}

CPrintRowNotice StartAd(const std::vector<int32_t>& selected, IStartAdUi& ui, const CLayoutAppLauncher& apps)
{
    CPrintRowNotice opened;
    CPrintAdController& rows = *CPrintAdController::Instance();
    if (selected.size() != 1 || !rows.IsInside(selected.front()))
        return opened;
    const CUser* user = CUser::Get();
    if (!user || !user->CanModifyAd())
    {
        ShowMessage(_("User doesn't have sufficient Privileges to Start Ad"), _("Start Ad Error"),
                    wxOK | wxICON_INFORMATION);
        return opened;
    }
    // Opening an ad by a double click comes here without the command.
    if (RefuseWithoutStartupParts(StartupPartsNeeded(KV_ID_START_AD)))
        return opened;
    int32_t row = selected.front();
    CGutterChoice gutter;
    bool archived = false;
    int target = 0;
    int32_t found = 0;
    if (!StartAdPassesChecks(row, ui, apps, gutter, archived, target, found) || !TakeOverPickup(row, target))
        return opened;

    const CPrintAdSearch ad = rows.GetRow(row);
    const CAdLockKey key = PrintAdLockKey(rows.GetColumnText(row, PrintAdField::AdId), ad.m_bPreprint);
    CAdLock lock;
    if (!TakeStartAdLock(row, ui, key, lock))
        return opened;

    // From here on a failure must not leave the ad locked without an open document.
    const auto giveUp = [&ad, &key, &lock] { UnlockAdRow(ad.m_strAdNumber, ad.m_bPreprint, key, lock); };
    if ((row = RowAfterBox(ad)) < 0)
    {
        giveUp();
        return opened;
    }
    // What the open-ad request reads is read before anything is written: a
    // read that fails stops the start with the ad as it was (no assignment,
    // status or document type), its lock given back.
    COpenAdRequest request;
    if (!GutterForRequest(ad, gutter) || !ReadOpenAdRequest(row, archived, request))
    {
        giveUp();
        return opened;
    }
    // The gutter picked is the first thing written: a start that lost the
    // lock or could not read its request leaves the stored one alone.
    if (gutter.picked)
    {
        const WriteResult stored = SetGutterSize(wxString::Format("%d", ad.m_nAdId), gutter.id);
        WriteWords words;
        words.refused = _(kStartAdDatabaseError);
        words.caption = _(kStartAdApplicationError);
        words.whether = _("the gutter size picked was stored");
        words.lookIn = _("the gutter size the ad's next start offers");
        if (!TellWrite(stored, words))
        {
            giveUp();
            return opened;
        }
    }
    OpenManuscript(ad.m_strAdNumber);
    // Each wait on the service lets a search that ends meanwhile refill the
    // rows: every write goes to the row the ad is on after it.
    if ((row = RowAfterBox(ad)) < 0)
    {
        giveUp();
        return opened;
    }
    if (const WriteResult assigned = CActionManager::Instance()->AssignToCurrentUser(row); !assigned.IsLanded())
    {
        giveUp();
        WriteWords words;
        words.refused = _(kStartAdDatabaseError);
        words.caption = _(kStartAdApplicationError);
        words.whether = _("the ad was assigned to you");
        words.lookIn = _("the ad's Assigned To");
        TellWrite(assigned, words);
        return opened;
    }
    if (!LaunchLayoutApp(target, found, apps) || (target == 0 && !ad.m_bPreprint && !FitsQuark(ad)) ||
        (row = RowAfterBox(ad)) < 0)
    {
        giveUp();
        return opened;
    }
    wxString previousStatus;
    if (!archived)
    {
        previousStatus = wxString::Format("%d", rows.GetStatusId(row));
        if (!ui.ApplyOpeningStatus(row))
        {
            giveUp();
            StartAdDatabaseErrorBox();
            return opened;
        }
        // The status dialog may have been open: the ad opened is the one locked.
        if ((row = RowAfterBox(ad)) < 0)
        {
            giveUp();
            return opened;
        }
        GetAdFolder(row);
    }

    const wxString documentType = target == 1 ? "InDn" : "XPR3";
    // A type that could not be recorded (its box shown) is not shown on the
    // row either; the document still opens, as nothing else reads the type.
    WriteWords typeWords;
    typeWords.whether = _("the document type was recorded");
    typeWords.lookIn = _("the ad's document type");
    const bool typed = TellWrite(SetFileCreator(wxString::Format("%d", ad.m_nAdId), documentType, ad.m_bPreprint),
                                 typeWords);
    // The rows may have been refilled while the service was waited for.
    if ((row = RowAfterBox(ad)) < 0)
    {
        giveUp();
        return opened;
    }
    opened = CPrintRowNotice(ad.m_strAdNumber, ad.m_bPreprint);
    if (typed)
    {
        rows.SetDocumentType(row, documentType);
        opened.documentType = documentType;
    }
    SendOpenAdRequest(row, std::move(request), previousStatus, gutter.text, target, key, lock);
    // Recorded for the ad started, whether or not a search took its row meanwhile.
    if (gutter.picked)
        rows.AddGutterSizeHistory(gutter.name, gutter.text, wxString::Format("%d", ad.m_nAdId));
    return opened;
}
