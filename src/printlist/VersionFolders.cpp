#include "src/printlist/VersionFolders.h"

#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <vector>

namespace
{
/// Field of a print row that holds its ad or preprint number.
constexpr int32_t kAdNumberField = 1;
}  // namespace

CRevertAd RevertAdForRow(int32_t row)
{
    CRevertAd ad;
    const CPrintAdController* rows = CPrintAdController::Instance();
    if (!rows || !rows->IsInside(row))
        return ad;
    const CPrintAdSearch& data = rows->GetRow(row);
    ad.adNumber = rows->GetColumnText(row, kAdNumberField);
    ad.isPreprint = rows->IsPreprint(row);
    ad.adId = wxString::Format("%d", data.m_nAdId);
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return ad;
    prefs->SelectProdGroup(data.m_nProdGroupId);
    const wxString root = prefs->GetRootPath();
    if (root.length() < 3 || !wxDirExists(CPathMap::ToLocal(root)))
        return ad;
    ad.adFolder = BuildAdFolderPath(data.m_strAdNumber, data.m_strCustomerName, data.m_nProdGroupId);
    return ad;
}

void DeleteAdVersionFolder(const wxString& folder, const wxString& adNumber)
{
    KVLOG("DeleteAdVersionFolder " + folder, wxString());
    // Failures are only logged here, never shown.
    wxLogNull quiet;
    const wxString base = folder.EndsWith("\\") ? folder.Left(folder.length() - 1) : folder;
    wxDir dir(CPathMap::ToLocal(base));
    if (!dir.IsOpened())
        return;
    std::vector<wxString> names;
    wxString name;
    for (bool more = dir.GetFirst(&name, adNumber + "_*", wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.push_back(name);
    dir.Close();
    for (const wxString& versionName : names)
    {
        const wxString sub = base + "\\" + versionName;
        KVLOG("DeleteAdVersionFolder  0" + sub, wxString());
        wxArrayString files;
        wxDir::GetAllFiles(CPathMap::ToLocal(sub), &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for (const wxString& file : files)
        {
            KVLOG("DeleteAdVersionFolder 1" + file, wxString());
            wxRemoveFile(file);
            KVLOG("RestaDeleteAdVersionFolder 2" + file, wxString());
        }
        KVLOG("DeleteAdVersionFolder  directory 1" + sub, wxString());
        wxRmdir(CPathMap::ToLocal(sub));
        KVLOG("DeleteAdVersionFolder directory 2" + sub, wxString());
    }
}
