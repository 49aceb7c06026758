/*
 * Answers yes-or-no questions about one row's files by turning its number, customer and group into
 * share paths and probing them. Most look-ups follow one order: find the row, make its production
 * group current in the shared CReadPrefs object, check that group's root, then build and test the
 * paths. The order counts, because settings are read from whichever group is current.
 * FindAdDocument and FindOutputFile select no group, so their callers have to set it beforehand.
 */
#include "src/printlist/AdFileLookups.h"
#include "src/printlist/PrintListFiles.h"
#include "Common/Text/CUtils.h"

#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/dialogmodels/RevertToVersion.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"

namespace
{
// Null for a row outside, so each look-up can refuse it by testing the pointer.
const CPrintAdSearch* RowOf(int32_t row)
{
    CPrintAdController* rows = CPrintAdController::Instance();
    return rows->IsInside(row) ? &rows->GetRow(row) : nullptr;
}

// The group stays current after the look-up returns, so later reads of the settings see it too.
CReadPrefs* SelectGroupOf(const CPrintAdSearch& ad)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs)
        prefs->SelectProdGroup(ad.m_nProdGroupId);
    return prefs;
}

bool RootIsThere(const CReadPrefs* prefs)
{
    // Null settings give an empty root and so false; the length test comes first, so the share is
    // not asked about a shorter text.
    const wxString root = prefs ? prefs->GetRootPath() : wxString();
    return root.length() >= 3 && ShareFolderExists(root);
}

/// p + ".eps" or p + ".pdf"; p itself when the convention drops extensions.
bool OutputExists(const wxString& p, bool withExtension)
{
    // Only the names with an extension are matched in any letter case.
    return withExtension ? ShareFileExistsAnyExtensionCase(p + ".eps") || ShareFileExistsAnyExtensionCase(p + ".pdf")
                         : ShareFileExists(p);
}
}  // namespace

wxString FinalOutputName(const wxString& adNumber, const wxString& convention, size_t cutAt, bool& withExtension)
{
    withExtension = true;
    // With `cutAt` 10, "0001234567-01" gives "0001234567"; with 0 the cut is at the first dash,
    // and a number without a dash stays whole.
    if (convention == "OrderNumber")
        return cutAt > 0 ? adNumber.Left(cutAt) : adNumber.BeforeFirst('-');
    if (convention == "BaseNumber")
    {
        // "0012345-01" becomes "12345-01": the part after the dash stays, and a number of zeros
        // only becomes empty.
        withExtension = false;
        size_t k = 0;
        while (k < adNumber.length() && adNumber[k] == '0')
            ++k;
        return adNumber.Mid(k);
    }
    return adNumber;
}

bool GetReminderSettings(int32_t row, wxString& overrule, wxString& period)
{
    const CPrintAdSearch* ad = RowOf(row);
    CReadPrefs* prefs = ad ? SelectGroupOf(*ad) : nullptr;
    if (!prefs)
        return false;
    // Both texts are filled even when the answer is false; they are left alone only when the row
    // or the settings are not there.
    overrule = prefs->GetReminderOverrule();
    period = prefs->GetReminderPeriod();
    return overrule == "0";
}

bool HasVersionFolders(int32_t row)
{
    const CPrintAdSearch* ad = RowOf(row);
    if (!ad || !RootIsThere(SelectGroupOf(*ad)))
        return false;
    const wxString folder = BuildAdFolderPath(ad->m_strAdNumber, ad->m_strCustomerName, ad->m_nProdGroupId, false);
    return !ListVersionFolders(folder, ad->m_strAdNumber).empty();
}

bool IsAdDocumentPresent(int32_t row)
{
    const CPrintAdSearch* ad = RowOf(row);
    if (!ad || !RootIsThere(SelectGroupOf(*ad)))
        return false;
    // Tests the path, not FindAdDocumentFile's result, which is false for a document in the ad
    // folder.
    return !GetAdDocumentPath(ad->m_strAdNumber, ad->m_strCustomerName, ad->m_nProdGroupId).empty();
}

bool FindAdDocument(int32_t row, int32_t& application)
{
    const CPrintAdSearch* ad = RowOf(row);
    // The root checked is the current group's, while the path below is built with the row's own
    // group.
    if (!ad || !RootIsThere(CReadPrefs::Instance()))
        return false;
    return !GetAdDocumentPath(ad->m_strAdNumber, ad->m_strCustomerName, ad->m_nProdGroupId, &application).empty();
}

bool HasAdFiles(int32_t row)
{
    const CPrintAdSearch* ad = RowOf(row);
    const CReadPrefs* prefs = ad ? SelectGroupOf(*ad) : nullptr;
    if (!ad || !RootIsThere(prefs))
        return false;
    // GetOutputFolder selects the row's group again, so `prefs` still holds the right settings
    // afterwards.
    const wxString base = JoinWindowsPath(GetOutputFolder(row), ad->m_strAdNumber);
    for (const char* ending : {".indd", ".qxp", ".qxd", ".eps", ".pdf", "_P1.pdf", "_P1.eps"})
        if (ShareFileExistsAnyExtensionCase(base + ending))
            return true;
    bool withExtension = true;
    const wxString name = FinalOutputName(ad->m_strAdNumber, prefs->GetPrefsFinalNamingConvn(), 0, withExtension);
    // A page count of 0 counts as one page; otherwise the loop below would test nothing.
    const int32_t pages = ad->m_nPageCount == 0 ? 1 : ad->m_nPageCount;
    // An empty folder setting is skipped: it would name the file system's root.
    auto anyPage = [&](const wxString& folder) {
        if (folder.empty())
            return false;
        // A preprint of two pages is looked for as "_P1", then "_P2"; one page found is enough.
        for (int32_t n = 1; n <= pages; ++n)
            if (OutputExists(JoinWindowsPath(folder, name) + (ad->m_bPreprint ? wxString::Format("_P%d", n) : wxString()),
                             withExtension))
                return true;
        return false;
    };
    if (anyPage(prefs->GetSpecifiedPath()))
        return true;
    const wxString blackAndWhite = prefs->GetPrefsFinalBWPath();
    // Preprints are not looked for in the black-and-white folder.
    if (!ad->m_bPreprint && !blackAndWhite.empty() && OutputExists(JoinWindowsPath(blackAndWhite, name), withExtension))
        return true;
    return anyPage(prefs->GetPrefsFinalColorPath());
}

bool FindOutputFile(const wxString& name, bool firstPage)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return false;
    bool withExtension = true;
    const wxString searched = FinalOutputName(name, prefs->GetPrefsFinalNamingConvn(), 10, withExtension);
    // The page suffix is used in the Specified and colour folders only; the black-and-white folder
    // is searched for the bare name.
    const struct
    {
        wxString folder;
        bool pageSuffix;
    } folders[] = {{prefs->GetSpecifiedPath(), firstPage},
                   {prefs->GetPrefsFinalBWPath(), false},
                   {prefs->GetPrefsFinalColorPath(), firstPage}};
    for (const auto& f : folders)
        if (!f.folder.empty() && OutputExists(JoinWindowsPath(f.folder, searched) + (f.pageSuffix ? "_P1" : ""), withExtension))
            return true;
    return false;
}
