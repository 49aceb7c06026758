// The checks and the small commands on the selected internet ads: the menu's
// tests, rights, the booking-order lock, the editing-lock holder, priority,
// the component-import collection and Locate Ad.
#include "src/internetads/CInternetAdController.h"
#include "Common/Files/ShareHandOff.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/DbText.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Text/CUtils.h"
#include "src/actions/OrderLockCheck.h"
#include "src/actions/ProdActionIds.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/NamedSelects.h"
#include "src/internetads/IInternetAdListView.h"
#include "src/printlist/SetAside.h"
#include "webservice/WsSettlingCalls.h"
#include "platform/Clock.h"

#include <wx/intl.h>

#include <algorithm>

namespace
{
/// The current group's root path is a folder of at least 3 characters.
bool UsableRootPath(const CReadPrefs& prefs)
{
    // The preferences answer for the production group selected last, so the caller must select the
    // row's group first, as RowWithUsableRoot does.
    const wxString root = prefs.Text(CReadPrefs::RootPath);
    // The length is tested first, so a blank or two-character root such as "S:" fails without the
    // share being asked; "S:\" is long enough and goes on to the folder test.
    return root.length() >= 3 && ShareFolderExists(root);
}

// A folder preference left blank counts as holding no file, and no search is started for it.
bool AnyFileBelow(const wxString& windowsFolder, const std::function<bool(const wxString&)>& wanted)
{
    return !windowsFolder.empty() && !FilesBelow(windowsFolder, wanted).empty();
}
}  // namespace

// Without a registered window the selection is empty, so a caller that handles an empty selection
// needs no test of its own for the window.
std::vector<int> CInternetAdController::GetSelectedRows()
{
    return m_view ? m_view->GetSelectedRows() : std::vector<int>();
}

// Changes the row in memory and neither writes to the database nor touches the list's cell. The
// index is tested here because GetRow itself does not test it.
void CInternetAdController::SetComplexityId(int32_t i, int32_t complexityId)
{
    if (IsInside(i))
        m_model.GetRow(i).m_nComplexityId = complexityId;
}

void CInternetAdController::SetOrderStatusId(int32_t i, int32_t orderStatusId)
{
    if (IsInside(i))
        m_model.GetRow(i).m_nOrderStatusId = orderStatusId;
}

void CInternetAdController::SetAssignedToId(int32_t i, int32_t userId)
{
    if (IsInside(i))
        m_model.GetRow(i).m_nAssignedToId = userId;
}

// AssignPriority calls this after its write went in; the cell in the list has to be set
// separately.
void CInternetAdController::SetPriority(int32_t i, int32_t priority)
{
    if (IsInside(i))
        m_model.GetRow(i).m_nPriority = priority;
}

// ---- The menu's tests ----------------------------------------------------------------

bool CInternetAdController::SelectionHasOneProdGroup()
{
    // Compares every row with the first one: groups 4, 4, 7 give false at the third row. An empty
    // selection never enters the loop, so front() is not reached and the answer is true.
    const std::vector<int> rows = GetSelectedRows();
    for (int row : rows)
        if (GetProdGroupId(row) != GetProdGroupId(rows.front()))
            return false;
    return true;
}

// True also for an empty selection. Rows no longer inside the model are passed over rather than
// counted as flagged.
bool CInternetAdController::NoSelectedRowWithThirdFlag()
{
    for (int row : GetSelectedRows())
        if (IsInside(row) && m_model.GetRow(row).m_bInternetOutsideUserGroups)
            return false;
    return true;
}

// Looks for the number plus ".psd" in the ad folder first and in the archive folder second; the
// first hit wins, and an empty string means neither has it. The file name is appended directly, so
// the built folder path has to end in a separator.
wxString CInternetAdController::FindAdPsdFile(const wxString& adNumber, const wxString& customerName, int32_t groupId)
{
    for (const bool archive : {false, true})
    {
        const wxString path = BuildAdFolderPath(adNumber, customerName, groupId, archive) + adNumber + ".psd";
        if (ShareFileExists(path))
            return path;
    }
    return wxString();
}

// Judges the first selected row alone: when its root is not usable the answer is -1, and later
// rows are not tried.
int CInternetAdController::FirstRowWithUsableRoot()
{
    const std::vector<int> rows = GetSelectedRows();
    return rows.empty() ? -1 : RowWithUsableRoot(rows.front());
}

// Returns the row it was given, or -1. As a side effect the row's production group stays selected
// in the shared preferences, and HasProofFile relies on that for the paths it reads afterwards.
int CInternetAdController::RowWithUsableRoot(int a)
{
    if (!IsInside(a))
        return -1;
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SelectProdGroup(GetProdGroupId(a));
    return UsableRootPath(prefs) ? a : -1;
}

// Asks for the ad's .psd document, not merely its folder, and for the first selected row alone.
bool CInternetAdController::IsAdFolderPresent()
{
    const std::vector<int> rows = GetSelectedRows();
    return !rows.empty() && HasAdDocument(rows.front());
}

// The root is tested before the file is sought, so an unusable root gives false without a look
// into the ad folders. OnStartAdLaunch takes true as the choice of Photoshop and then does not ask
// the user.
bool CInternetAdController::HasAdDocument(int a)
{
    if (RowWithUsableRoot(a) < 0)
        return false;
    return !FindAdPsdFile(GetAdNumber(a), GetCustomerName(a), GetProdGroupId(a)).empty();
}

// Searches the ad folder, the Specified folder, the two proof folders and the final colour folder
// in that order, and stops at the first hit. This call must come before the preferences are read,
// because it selects the row's production group.
bool CInternetAdController::HasProofFile()
{
    const int a = FirstRowWithUsableRoot();
    if (a < 0)
        return false;
    const CReadPrefs& prefs = *CReadPrefs::Instance();
    const wxString adNumber = GetAdNumber(a);
    const wxString prefix = CampaignPrefix(GetCampaignNumber(a));
    // The last argument is false, so the archive folder is not searched for proofs.
    const wxString folder = BuildAdFolderPath(adNumber, GetCustomerName(a), GetProdGroupId(a), false);
    // In the ad folder the number may stand anywhere in the name, while the proof folders below
    // want it at the start: for ad 1234, "proof_1234.pdf" counts here but not there.
    if (AnyFileBelow(folder, [&](const wxString& name) { return name.Contains(adNumber); }))
        return true;
    const wxString specified = prefs.Text(CReadPrefs::Specified);
    // Tries the full ad number and the campaign prefix, both as .eps and .pdf, and last the result
    // of BaseNumber with no extension added.
    if (!specified.empty())
        for (const wxString& name : {adNumber + ".eps", adNumber + ".pdf", prefix + ".eps", prefix + ".pdf",
                                     BaseNumber(adNumber)})
            if (ShareFileExistsAnyExtensionCase(JoinWindowsPath(specified, name)))
                return true;
    for (const CReadPrefs::Key key : {CReadPrefs::PrefsEProofPath, CReadPrefs::PrefsProofColorPath})
        if (AnyFileBelow(prefs.Text(key), [&](const wxString& name) { return name.StartsWith(adNumber); }))
            return true;
    // The final output is sought under the name the group's naming convention gives, not under the
    // plain ad number; a blank folder preference ends the search with false.
    const wxString finalColor = prefs.Text(CReadPrefs::PrefsFinalColorPath);
    const wxString finalName = FinalOutputName(adNumber, prefs.Text(CReadPrefs::PrefsFinalNamingConvn));
    return !finalColor.empty() && (ShareFileExistsAnyExtensionCase(JoinWindowsPath(finalColor, finalName + ".eps")) ||
                                   ShareFileExistsAnyExtensionCase(JoinWindowsPath(finalColor, finalName + ".pdf")));
}

InternetMenuState CInternetAdController::GetMenuState()
{
    // Gathers the facts and leaves the decisions to InternetMenuStateFor. The quote and
    // publishable flags come from the first selected row; with nothing selected the index is -1,
    // which lies outside the rows.
    const std::vector<int> rows = GetSelectedRows();
    const int a = rows.empty() ? -1 : rows.front();
    const CReadPrefs* prefs = CReadPrefs::Instance();
    InternetMenuInputs in;
    in.selected = static_cast<int>(rows.size());
    in.noOutsideRow = NoSelectedRowWithThirdFlag();
    in.oneProdGroup = SelectionHasOneProdGroup();
    in.adDocumentPresent = IsAdFolderPresent();
    in.hasProofFile = HasProofFile();
    in.showPriority = prefs && prefs->Flag(CReadPrefs::PrefsAppShowPriority);
    // Any text but "0" shows the complexity, a blank one included.
    in.showComplexity = prefs && prefs->Text(CReadPrefs::PrefsAppShowComplexity) != "0";
    in.quote = IsQuote(a);
    in.publishable = IsPublishable(a);
    return InternetMenuStateFor(in);
}

// ---- Rights and locks --------------------------------------------------------------------

bool CInternetAdController::CheckRight(bool (CUser::*right)() const, const wxString& message,
                                       const wxString& caption)
{
    // Having no current user counts as lacking the right. The refusal is shown here, so a caller
    // just returns on false; it passes untranslated texts, as they are translated here.
    const CUser* user = CUser::Get();
    if (user && (user->*right)())
        return true;
    ShowMessage(wxGetTranslation(message), wxGetTranslation(caption), wxOK | wxICON_INFORMATION);
    return false;
}

// Hands over the order numbers in row order and keeps duplicates: two units of one order pass its
// number twice.
bool CInternetAdController::BookingCheck(const std::vector<int>& rows)
{
    std::vector<wxString> orders;
    for (int row : rows)
        orders.push_back(GetOrderNumber(row));
    return OrderLockCheck(orders);
}

// Both dialects return the same five columns in the same order: name, telephone, lock time, user
// id and reason. The time has the form yyyy-mm-dd hh:mi:ss in both, so one reader serves either.
wxString CInternetAdController::LockHolderSql(int32_t campaignId, int32_t unitId)
{
    const wxString tabs('\t', 11);
    // With + a NULL name part would normally make the whole name NULL, and GetInternetAdLockHolder
    // would take the lock for absent; COALESCE prevents that. Oracle's || treats NULL as empty
    // text and needs no such help.
    wxString sql =
        IsOracleDialect ? "SELECT U.UserFName||' '|| U.UserMName||' '|| U.UserLName AS COL1," + tabs +
                              "U.BUSINESSTELEPHONE AS COL2, TO_CHAR(L.LockTime, 'yyyy-mm-dd hh24:mi:ss') AS COL3, "
                              "U.UserID AS COL4, L.REASON AS COL5 " +
                              tabs
                        : "SELECT COALESCE(U.UserFName, '')+' '+ COALESCE(U.UserMName, '')+' '+ COALESCE(U.UserLName, '') AS "
                          "COL1," +
                              tabs +
                              "U.BUSINESSTELEPHONE AS COL2, Convert(varchar(20), L.LockTime, 120) AS COL3, U.UserID "
                              "AS COL4, L.REASON AS COL5 " +
                              tabs;
    // The joins are inner: a lock whose user or campaign has no record gives no row, and so no
    // holder.
    sql << "FROM KV_LOCKOBJECT L INNER JOIN UsrUsers U ON L.UserId = U.UserID " << tabs
        << "INNER JOIN AoINCampaign A ON A.ID = L.ObjectId " << tabs
        << "AND L.ObjectType=2 AND L.ISPREPRINT = 2 AND L.CAMPAIGNUNITID = ^2 AND A.ID = '^1' ";
    sql.Replace("^1", wxString::Format("%ld", static_cast<long>(campaignId)));
    // The unit is written unsigned, by way of 32 bits: -1 becomes 4294967295. Cast straight to a
    // 64-bit unsigned long it would become 18446744073709551615 and match another value.
    sql.Replace("^2", wxString::Format("%lu", static_cast<unsigned long>(static_cast<uint32_t>(unitId))));
    return sql;
}

// False for a row outside the model or when no holder's name was read. The lock is filled in on
// the true path alone, and a caller that needs no lock passes null.
bool CInternetAdController::GetInternetAdLockHolder(int32_t i, wxString& name, wxString& phone, wxString& lockTime,
                                                    wxString& userId, wxString& reason,
                                                    std::optional<CAdLock>* lock)
{
    if (!IsInside(i))
        return false;
    // The time as stored is kept apart from the time handed to the caller, because the lock is
    // built from the stored one.
    wxString storedTime;
    FetchLockedAdRecord(LockHolderSql(GetCampaignId(i), GetCampaignUnitId(i)), name, phone, lockTime, userId,
                        reason, &storedTime);
    if (name.empty())
        return false;
    if (lock)
        *lock = ShownAdLockOf(userId, storedTime, reason);
    return true;
}

// ---- Priority ------------------------------------------------------------------------------

bool CInternetAdController::AssignPriority()
{
    const std::vector<int> rows = GetSelectedRows();
    // False means just that nothing was selected; a cancelled dialog and a failed write return
    // true like a success.
    if (rows.empty())
        return false;
    // The two lists run in step and end in a comma: campaigns 7 and 9 give "7,9,". The unit ids
    // are also kept as numbers, since row indexes may be stale once the dialog closes.
    wxString campaignIds, unitIds;
    std::vector<int32_t> units;
    for (int row : rows)
    {
        campaignIds << wxString::Format("%ld,", static_cast<long>(GetCampaignId(row)));
        unitIds << wxString::Format("%ld,", static_cast<long>(GetCampaignUnitId(row)));
        units.push_back(GetCampaignUnitId(row));
    }
    // A single ad offers its own number and present priority in the dialog; several ads start from
    // priority 0 and no ad text.
    int32_t priority = 0;
    wxString adText, comment;
    if (rows.size() == 1)
    {
        adText = GetAdNumber(rows.front());
        priority = m_model.GetPriority(rows.front());
    }
    // A missing window ends the method here, which is why the cells further down are written
    // without another test.
    if (!m_view || !m_view->RunAssignPriorityDlg(priority, adText, comment))
        return true;
    // Only an answer lost on its way back may have left the priority
    // written: the procedure's own entry in the ads' history tells (the
    // priority itself another workstation may have set meanwhile). Unread,
    // the write still goes; only a lost answer is then not known.
    const WriteResult r = UpdateInternetPriority(
        campaignIds, unitIds, comment, priority,
        Settle::OwnEntryAfterMark(
            [&] {
                wxString mark;
                return LastInternetHistoryEntry(campaignIds, unitIds, mark) ? mark : wxString();
            },
            [&](const wxString& mark) {
                int32_t entry = 0;
                return InternetActionRecorded(campaignIds, unitIds, units.size(), mark,
                                              ProdActionIdOrNone("Assign Priority"), -1, entry, true)
                           ? EndState::There
                           : EndState::NotThere;
            }));
    WriteWords words;
    words.refused = wxGetTranslation("Unable to Update Comments in Database");
    // It may still land: assigning again would record it twice.
    words.whether = wxGetTranslation("the priority was assigned");
    words.lookIn = wxGetTranslation("the ad's history");
    // Anything but a write known to have gone in leaves the model and the cells with the old
    // priority.
    if (!TellWrite(r, words))
        return true;
    // Priority 0 shows as an empty cell, priority 3 as "3".
    const wxString text = priority == 0 ? wxString() : wxString::Format("%ld", static_cast<long>(priority));
    // The rows of the ads: a search that ended while the dialog was open
    // has refilled them.
    for (int32_t unit : units)
    {
        // A unit the new search did not find is skipped, though its priority has been written; the
        // remaining units are still updated.
        const int row = FindRowByUnit(unit);
        if (row < 0)
            continue;
        SetPriority(row, priority);
        m_view->SetCellByColumnTitle(row, wxGetTranslation("Priority"), text);
    }
    // Counts the ads selected when the command began, not those selected now.
    if (rows.size() == 1)
    {
        if (const auto history = HistoryPage())
            // As the procedure recorded it: the workstation and the text went in seven bits.
            history->InsertLatestHistoryRow(CClock::Now(),
                                            CUsrUsersTbl::Instance()->GetFirstLastName(LoggedInUserId),
                                            wxString(SevenBitText(WorkStationName())), "Assign Priority",
                                            wxString(SevenBitText(comment)), wxString(), wxString());
    }
    return true;
}

// ---- Component import -------------------------------------------------------------------

bool CInternetAdController::CollectImportAds(std::vector<CAssociatedAdInfo>& ads, wxArrayString& adNumbers,
                                             wxArrayString& customerNames, wxString& groupId)
{
    // The lists are appended to, not cleared, so the caller passes them in empty. On false they
    // may be partly filled: groups 4, 4, 7 add three ads before the third is refused, and groupId
    // is then untouched.
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty())
        return false;
    const int32_t group = GetProdGroupId(rows.front());
    for (size_t k = 0; k < rows.size(); ++k)
    {
        const int row = rows[k];
        adNumbers.Add(GetAdNumber(row));
        customerNames.Add(GetCustomerName(row));
        CAssociatedAdInfo ad;
        ad.adNumber = GetAdNumber(row);
        ad.adId = wxString::Format("%ld", static_cast<long>(GetCampaignId(row)));
        ad.isInternet = true;
        ads.push_back(ad);
        if (k > 0 && GetProdGroupId(row) != group)
        {
            ShowMessage(wxGetTranslation("Cannot Import as Ads with Multiple Production Groups Selected"),
                        wxGetTranslation("User Error"), wxOK | wxCENTRE);
            return false;
        }
    }
    // The id is set before the group is looked up, so it can be filled although the method returns
    // false.
    groupId = wxString::Format("%ld", static_cast<long>(group));
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    if (!groups)
        return false;
    const auto ids = groups->GetGroupIds();
    // A group missing from the table's ids gives false without a message, unlike mixed groups,
    // which are told to the user above.
    return std::find(ids.begin(), ids.end(), group) != ids.end();
}

// ---- Locate Ad ------------------------------------------------------------------------------

void CInternetAdController::OnLocateAd()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || !IsInside(rows.front()))
        return;
    // The right is checked before any folder on the share is looked at.
    if (!CheckRight(&CUser::HasRight9, "User don't have sufficient Privileges to Locate Ad", "Locate Ad"))
        return;
    // An unusable root or a missing document ends the command without a message; the boxes below
    // concern the hand-over of a folder that was found.
    const int a = FirstRowWithUsableRoot();
    if (a < 0)
        return;
    const wxString psd = FindAdPsdFile(GetAdNumber(a), GetCustomerName(a), GetProdGroupId(a));
    if (psd.empty())
        return;
    // The desktop's file manager stands for Explorer; the folder goes to it
    // as one argument.
    const CShareHandOff folder = ShareHandOffPath(psd.BeforeLast('\\') + "\\");
    // A refused path is reported and never reaches the file manager. The folder is the one the
    // document was found in, live or archive: "S:\Ads\1234\1234.psd" gives "S:\Ads\1234\".
    if (folder.IsRefused())
        ShowMessage(ShareHandOffRefusal(psd.BeforeLast('\\')), _("Locate Ad"), wxOK | wxICON_INFORMATION);
    else if (!ShowHandOffFolder(folder))
        ShowMessage(_("No file manager could be started to show the ad's folder:") + "\n" + folder.ShownPath(),
                    _("Locate Ad"), wxOK | wxICON_INFORMATION);
}
