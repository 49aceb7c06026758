#include "src/dialogmodels/RevertToVersion.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/StoredProcedures.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "platform/Clock.h"

#include <wx/intl.h>

namespace
{
const char* const kRevertAction = "Revert to Version";

/// Entry names of `folder` of one kind (a real folder or a regular file,
/// never a link) that start with `prefix`, in the order the file system
/// gives them; names that are no plain names are passed over.
std::vector<wxString> EntriesStartingWith(const CShareFolder& folder, const wxString& prefix, ShareEntry kind)
{
    std::vector<wxString> names;
    for (const wxString& name : folder.Names())
        if (name.StartsWith(prefix) && folder.Kind(name) == kind)
            names.push_back(name);
    return names;
}
}  // namespace

std::vector<wxString> ListVersionFolders(const wxString& adFolder, const wxString& adNumber)
{
    if (adNumber.empty() || adFolder.empty())
        return {};
    return EntriesStartingWith(CShareFolder::Open(adFolder), adNumber + "_", ShareEntry::Folder);
}

wxString RevertComment(const wxString& versionName)
{
    return "Ad File successfully revert to version: " + versionName;
}

bool AddRevertHistory(const CRevertHistory& history, const wxString& adId, bool preprint, int32_t statusId,
                      const wxString& comment)
{
    const wxDateTime now = CClock::Now();
    const wxString text = comment.empty() ? wxString("Revert to Version Success") : comment;
    if (!history.write || !history.write(adId, preprint, statusId, text))
    {
        ShowDatabaseFailure(_("Unable to Update Comments in Database"), "Message", wxOK);
        return false;
    }
    if (history.historyShown && history.historyShown() && history.showRow)
    {
        CHistoryRow row;
        row.time = now;
        row.userId = LoggedInUserId;
        row.workStation = WorkStationName();
        row.action = kRevertAction;
        row.comments = text;
        history.showRow(row);
    }
    return true;
}

CRevertHistory DatabaseRevertHistory(std::function<void(const CHistoryRow&)> showRow)
{
    CRevertHistory history;
    history.write = [](const wxString& adId, bool preprint, int32_t statusId, const wxString& comment) {
        int32_t historyId = 0;
        // A lost answer is settled by the ad's history, so that the revert
        // is neither told as failed nor written twice.
        const WriteResult written = ChangeAdStatusSettled(historyId, adId + ",", statusId, comment,
                                                          GetProdActionId(kRevertAction), preprint ? 1 : 0, 0);
        // One that may still land, or never left, is told so here; a refusal
        // is told by the road's own word, which stays quiet after these.
        if (!written.IsRefused())
            TellHistoryWrite(written, wxString(), _("the revert was recorded"));
        return written.IsLanded();
    };
    history.historyShown = [] {
        return ShownHistoryPage() != nullptr;
    };
    history.showRow = std::move(showRow);
    return history;
}

int RevertToVersion(const CRevertAd& ad, const wxString& versionName, const CRevertHistory& history)
{
    if (ad.adFolder.empty() || versionName.empty() || ad.adNumber.empty())
        return 0;
    // Taken, not only looked at: the version is copied over the ad's
    // document, which nobody may have open (its user's work would go) nor
    // open while the copy runs.
    const CAdLockKey key = PrintAdLockKey(ad.adId, ad.isPreprint);
    CAdLock lock;
    if (!TakeAdLockForFiles(key, kRevertLockReason, lock))
        return 0;
    const CHeldAdLock held(key, lock);
    // The version's name came from a listing of the ad folder: Sub takes it
    // only as one plain name.
    const CShareFolder adFolder = CShareFolder::Open(ad.adFolder);
    const CShareFolder versionFolder = adFolder.Sub(versionName);
    const wxString comment = RevertComment(versionName);
    // What is not copied back is told: a version or ad folder not taken as
    // it stands, an entry of the ad's that is a link or has no plain name,
    // and a file whose copy failed.
    std::vector<ShareBlock> notCopied;
    wxString versionPath = ad.adFolder;
    while (versionPath.EndsWith("\\") || versionPath.EndsWith("/"))
        versionPath.RemoveLast();
    versionPath << "\\" << versionName;
    for (const wxString& folder : {ad.adFolder, versionPath})
        if (const ShareBlock block = ShareBlockOf(folder, ShareEntry::Folder); block.Stops() && notCopied.empty())
            notCopied.push_back(block);
    std::vector<wxString> passedOver;
    int copied = 0;
    for (const wxString& name : versionFolder.Names(&passedOver))
    {
        if (!name.StartsWith(ad.adNumber))
            continue;
        const ShareEntry kind = versionFolder.Kind(name);
        if (kind == ShareEntry::Folder)
            continue;
        if (kind != ShareEntry::File || !versionFolder.CopyTo(name, adFolder, name, false, kShareCopyBound))
        {
            notCopied.push_back(ShareCopyBlock(versionFolder.PathOf(name), kShareCopyBound));
            KVLOG("Revert to Version could not copy a file back", notCopied.back().Text());
            // Ended by the user: the files after it are not begun.
            if (notCopied.back().why == ShareRefusal::Cancelled)
                break;
            continue;
        }
        ++copied;
        AddRevertHistory(history, ad.adId, ad.isPreprint, -1, comment);
    }
    for (const wxString& name : passedOver)
        if (name.StartsWith(ad.adNumber))
            notCopied.push_back({ShareRefusal::NotPlain, versionFolder.PathOf(name)});
    if (!notCopied.empty())
        ShowMessage(_("These files were not copied back:") + "\n" + ShareBlockLines(notCopied),
                    _("Revert to Version"), wxOK | wxICON_ERROR);
    return copied;
}
