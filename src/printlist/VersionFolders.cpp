#include "src/printlist/VersionFolders.h"

#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/filefn.h>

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
