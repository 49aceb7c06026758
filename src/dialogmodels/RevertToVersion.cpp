#include "src/dialogmodels/RevertToVersion.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Session/StartupLoaders.h"
#include "platform/PathMap.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/intl.h>

namespace
{
const char* const kRevertAction = "Revert to Version";

/// Entry names of `folder` of one kind (wxDIR_DIRS or wxDIR_FILES) that
/// start with `prefix`, in the order the file system gives them.
std::vector<wxString> EntriesStartingWith(const wxString& folder, const wxString& prefix, int kind)
{
    std::vector<wxString> names;
    const wxString local = CPathMap::ToLocal(folder);
    if (folder.empty() || !wxDir::Exists(local))
        return names;
    wxDir dir(local);
    if (!dir.IsOpened())
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, kind | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        if (name.StartsWith(prefix))
            names.push_back(name);
    return names;
}
}  // namespace

std::vector<wxString> ListVersionFolders(const wxString& adFolder, const wxString& adNumber)
{
    if (adNumber.empty())
        return {};
    return EntriesStartingWith(adFolder, adNumber + "_", wxDIR_DIRS);
}

wxString RevertComment(const wxString& versionName)
{
    return "Ad File successfully revert to version: " + versionName;
}

bool AddRevertHistory(const CRevertHistory& history, const wxString& adId, bool preprint, int32_t statusId,
                      const wxString& comment)
{
    const wxDateTime now = wxDateTime::Now();
    const wxString text = comment.empty() ? wxString("Revert to Version Success") : comment;
    if (!history.write || !history.write(adId, preprint, statusId, text))
    {
        ShowMessage(_("Unable to Update Comments in Database"), "Message", wxOK);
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
        return ChangeAdStatus(historyId, adId + ",", statusId, comment, GetProdActionId(kRevertAction),
                              preprint ? 1 : 0, 0);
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
    const wxString versionFolder = ad.adFolder + "\\" + versionName;
    const wxString comment = RevertComment(versionName);
    int copied = 0;
    for (const wxString& name : EntriesStartingWith(versionFolder, ad.adNumber, wxDIR_FILES))
    {
        const wxString from = CPathMap::ToLocal(versionFolder + "\\" + name);
        const wxString to = CPathMap::ToLocal(ad.adFolder + "\\" + name);
        // wxCopyFile reports a failure through the log.
        if (!wxCopyFile(from, to, true))
            continue;
        ++copied;
        AddRevertHistory(history, ad.adId, ad.isPreprint, -1, comment);
    }
    return copied;
}
