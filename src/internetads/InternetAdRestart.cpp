// Restart Ad on an internet ad: the ad's files, its final outputs and its
// proofs go, so that production starts again. The ad's lock is taken first
// (after the question), so that nobody opens the ad while its files go, and
// released at the end. Every file is set aside first (renamed) and only
// deleted for good once every removal went through and the restart status is
// written; otherwise all of them are put back. Nothing is taken while any of
// them cannot be reached.
#include "src/internetads/CInternetAdController.h"

#include "Common/Base/Prompt.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "Common/Text/CUtils.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/printlist/CommandProgress.h"
#include "src/dblayer/AdLocks.h"
#include "src/printlist/SetAside.h"

#include <wx/intl.h>

namespace
{
const char* const kInetRestartCaption = "Restart Ad";
const char* const kInetOpenElsewhere = "Ad Is Currently Open in other Application, So Restart Ad Is not possible";

void InetRestartBox(const char* message, const char* caption = kInetRestartCaption)
{
    ShowMessage(wxGetTranslation(message), wxGetTranslation(caption), wxOK | wxCENTRE);
}

/// The named outputs of one folder setting; an empty setting names none (it
/// would name the drive's root).
std::vector<wxString> InetOutputNames(const wxString& folder, const std::vector<wxString>& names)
{
    std::vector<wxString> paths;
    if (!folder.empty())
        for (const wxString& name : names)
            paths.push_back(JoinWindowsPath(folder, name));
    return paths;
}

/// Sets the files aside; false when one could not be.
bool AsideAll(CSetAside& aside, const std::vector<wxString>& files)
{
    for (const wxString& file : files)
        if (!aside.Take(file, aside.BesideName(file)))
            return false;
    return true;
}

/// Every file below a proof folder whose name begins with the ad number as a whole part.
std::vector<wxString> InetProofs(const wxString& folder, const wxString& adNumber,
                                 std::vector<ShareBlock>& notFollowed)
{
    if (folder.empty())
        return {};
    return FilesBelow(
        folder, [&](const wxString& name) { return NamesAdNumber(name, adNumber, true); }, &notFollowed);
}
}  // namespace

InternetRestartOutcome CInternetAdController::OnRestartAd()
{
    if (!CheckRight(&CUser::CanRestartAd, "User doesn't have sufficient Privileges to Restart Ad",
                    kInetRestartCaption))
        return InternetRestartOutcome::Refused;
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || !IsInside(rows.front()))
        return InternetRestartOutcome::Refused;
    const int32_t unit = GetCampaignUnitId(rows.front());
    wxString name, phone, lockTime, userId, reason;
    if (GetInternetAdLockHolder(rows.front(), name, phone, lockTime, userId, reason))
    {
        InetRestartBox("Ad Is Currently Locked, So Restart Ad Is not possible");
        return InternetRestartOutcome::Refused;
    }
    if (!BookingCheck({rows.front()}))
        return InternetRestartOutcome::Refused;
    if (!AskYesNo(_("Are you sure you want to delete all previous Ad Contents"), _(kInetRestartCaption),
                  wxYES_NO | wxCENTRE))
        return InternetRestartOutcome::Refused;
    // The files removed are the ad's, wherever its row went: a search that
    // ended while a box was open has refilled the rows.
    const int a = FindRowByUnit(unit);
    if (a < 0)
        return InternetRestartOutcome::Refused;
    // Someone may have opened the ad while the question was open.
    CAdLockKey key;
    key.objectId = wxString::Format("%d", GetCampaignId(a));
    key.kind = 2;
    key.unit = wxString::Format("%d", unit);
    CAdLock lock;
    if (!TakeAdLockForFiles(key, kRestartLockReason, lock))
        return InternetRestartOutcome::Refused;
    const CHeldAdLock held(key, lock);

    std::unique_ptr<ICommandProgress> progress = ICommandProgress::Open(_("Restarting Ad"));
    progress->Update(0, _("Restarting Ad") + "....");
    progress->Update(2, _("Collecting information of ad...."));
    const wxString adNumber = GetAdNumber(a);
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SelectProdGroup(GetProdGroupId(a));
    // One snapshot of the group's folders for the whole run.
    const OutputPathSettings folders = CurrentOutputSettings();
    progress->Update(8, _("Creating valid file name...."));
    wxString customer = GetCustomerName(a);
    SanitizeFileName(customer);
    const wxString prefix = CampaignPrefix(GetCampaignNumber(a));
    const wxString base = BaseNumber(adNumber);
    progress->Update(15, _("Retrieving file server path....."));
    const wxString adFolder = BuildAdFolderPath(adNumber, customer, GetProdGroupId(a), false);

    // What the restart takes, found before anything is taken: while any of
    // it cannot be reached nothing is taken, as a restart that left it behind
    // would read as done.
    std::vector<ShareBlock> notFollowed;
    const std::vector<wxString> adFiles = FilesBelow(
        adFolder, [&](const wxString& fileName) { return NamesAdNumber(fileName, adNumber, false); }, &notFollowed);
    const auto outputs = [&](const wxString& folder, const std::vector<wxString>& names) {
        return OutputsThere(InetOutputNames(folder, names), notFollowed);
    };
    const std::vector<wxString> specifiedAd = outputs(folders.specified, {adNumber + ".eps", adNumber + ".pdf"});
    const std::vector<wxString> specifiedCampaign = outputs(folders.specified, {prefix + ".eps", prefix + ".pdf"});
    const std::vector<wxString> specifiedBase = outputs(folders.specified, {base});
    const std::vector<wxString> colourAd = outputs(folders.finalColor, {adNumber + ".eps", adNumber + ".pdf"});
    const std::vector<wxString> colourCampaign = outputs(folders.finalColor, {prefix + ".eps", prefix + ".pdf"});
    const std::vector<wxString> colourBase = outputs(folders.finalColor, {base});
    const std::vector<wxString> eproofs = InetProofs(folders.eproof, adNumber, notFollowed);
    const std::vector<wxString> colourProofs = InetProofs(folders.proofColor, adNumber, notFollowed);
    if (!notFollowed.empty())
    {
        progress->Update(100, _("Restarting ad failed"));
        ShowMessage(RestartNotPossibleText(notFollowed), _(kInetRestartCaption), wxOK | wxCENTRE);
        return InternetRestartOutcome::Refused;
    }

    progress->Update(30, _("Cleaning Ad Folder....."));
    CSetAside aside;
    for (const wxString& file : adFiles)
    {
        if (!aside.Take(file, aside.InFolderName(adFolder, file)))
        {
            ShowMessage(RestartFailedText(aside, kInetOpenElsewhere), wxGetTranslation(kInetRestartCaption),
                        wxOK | wxCENTRE);
            aside.PutBack();
            return InternetRestartOutcome::Reverted;
        }
    }

    // The outputs and proofs follow only once the ad folder is cleared, and
    // are set aside as well so that a failure brings everything back.
    bool ok = true;
    progress->Update(40, _("Removing from Archived Folder....."));
    ok = ok && AsideAll(aside, specifiedAd);
    progress->Update(45, _("Removing from Archived Folder....."));
    ok = ok && AsideAll(aside, specifiedCampaign);
    progress->Update(50, _("Removing from Archived Folder....."));
    ok = ok && AsideAll(aside, specifiedBase);
    progress->Update(60, _("Removing from Color Output Folder....."));
    ok = ok && AsideAll(aside, colourAd);
    progress->Update(65, _("Removing from Color Output Folder....."));
    ok = ok && AsideAll(aside, colourCampaign);
    progress->Update(67, _("Removing from Color Output Folder....."));
    ok = ok && AsideAll(aside, colourBase);
    progress->Update(70, _("Removing from Color Proof Folder....."));
    ok = ok && AsideAll(aside, eproofs);
    progress->Update(75, _("Removing from Color Proof Folder....."));
    ok = ok && AsideAll(aside, colourProofs);

    if (!ok)
    {
        ShowMessage(RestartFailedText(aside, kInetOpenElsewhere), wxGetTranslation(kInetRestartCaption),
                    wxOK | wxCENTRE);
        progress->Update(95, _("Reverting process..."));
        aside.PutBack();
        progress->Update(96, _("Restart Ad Failed"));
        return InternetRestartOutcome::Reverted;
    }
    // The status and the restart's record first: a restart whose status or
    // record was refused or is not known keeps the ad's files, so it can be
    // done again; whoever refused it said so. Cancel in the group's status
    // dialog only leaves the status as it is: the restart completes.
    if (!ApplyOpenRestartStatus(a, true))
    {
        progress->Update(95, _("Reverting process..."));
        aside.PutBack();
        progress->Update(96, _("Restart Ad Failed"));
        return InternetRestartOutcome::StatusFailed;
    }
    progress->Update(95, _("Removing temp files....."));
    aside.Discard();
    progress->Update(96, _("Restart Ad Completed"));
    return InternetRestartOutcome::Committed;
}
