/*
 * Builds the share paths of an ad's folders, finds its document, final outputs and manuscript
 * there, and words the time left. The folder functions that start from a row check it first and,
 * except for GetAdFolderForNumber, switch the shared settings to its group, which stays current
 * afterwards. FindAdDocumentFile holds the one search for the layout document, and
 * GetAdDocumentPath and the three-argument BuildAdFolderPath rest on it. GetTimeLeftValue gives
 * minutes as text, the form FormatTimeLeft parses.
 */
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "Common/Base/Prompt.h"
#include "Common/Files/ShareHandOff.h"
#include "Common/Files/ShellUtils.h"
#include "src/printlist/PrintListFiles.h"

#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"
#include "platform/Clock.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/intl.h>
#include <wx/log.h>

namespace
{
/// The row's folder under the root or the archive, with the customer name as given.
wxString RowFolder(int32_t row, bool archive)
{
    CPrintAdController* rows = CPrintAdController::Instance();
    // A row of -1, meaning nothing selected, ends here with an empty path and leaves the current
    // group as it was.
    if (row < 0 || !rows->IsInside(row))
        return wxString();
    const CPrintAdSearch& ad = rows->GetRow(row);
    SelectProdGroupPrefs(ad.m_nProdGroupId);
    return BuildAdFolderPath(ad.m_strAdNumber, ad.m_strCustomerName, ad.m_nProdGroupId, archive);
}

// "00123" gives "123"; a text of zeros only gives an empty one.
wxString WithoutLeadingZeros(const wxString& text)
{
    size_t k = 0;
    while (k < text.length() && text[k] == '0')
        ++k;
    return text.Mid(k);
}

/// The image of a time left between one and nine hours, from h.mm read as a number.
int HoursImage(double x)
{
    if (x >= 9)
        return 19;
    // The digits after the point are minutes, not a fraction: 3.00 to 3.59 give image 13, and 8.59
    // gives 18.
    if (x >= 3)
        return 13 + static_cast<int>(x) - 3;
    struct Step
    {
        double from;
        int image;
    };
    // The steps must stay in falling order, since the first one reached wins: 2.15 (2 h 15 min)
    // passes over 2.38 and 2.22 and takes image 10 at 2.12.
    static const Step steps[] = {{2.38, 12}, {2.22, 11}, {2.12, 10}, {1.5, 9}, {1.38, 8}, {1.22, 7}, {1.12, 6}};
    for (const Step& step : steps)
        if (x >= step.from)
            return step.image;
    // Reached below 1.12, that is for 61 to 71 minutes.
    return 5;
}
}  // namespace

wxString GetAdFolder(int32_t row)
{
    CPrintAdController* rows = CPrintAdController::Instance();
    if (row < 0 || !rows->IsInside(row))
        return wxString();
    const CPrintAdSearch& ad = rows->GetRow(row);
    SelectProdGroupPrefs(ad.m_nProdGroupId);
    // A copy is made fit for the path, so the row keeps the stored name.
    wxString customer = ad.m_strCustomerName;
    SanitizeFileName(customer);
    const wxString folder = BuildAdFolderPath(ad.m_strAdNumber, customer, ad.m_nProdGroupId, false);
    // Only the last level is made: a missing parent means the share is not there.
    if (!ShareMakeLastFolder(folder))
        wxLogWarning("Could not create the ad folder %s", folder);
    // The path is returned even when the folder could not be made, so a path that is not empty
    // does not prove that the folder exists.
    return folder;
}

wxString GetOutputFolder(int32_t row)
{
    return RowFolder(row, false);
}

wxString GetArchivedAdFolder(int32_t row)
{
    return RowFolder(row, true);
}

wxString GetAdFolderForNumber(const wxString& adNumber, int32_t firstSelectedRow)
{
    CPrintAdController* rows = CPrintAdController::Instance();
    if (firstSelectedRow < 0 || !rows->IsInside(firstSelectedRow))
        return wxString();
    // Only the customer and group come from the row; the settings are not switched to that group.
    const CPrintAdSearch& ad = rows->GetRow(firstSelectedRow);
    return BuildAdFolderPath(adNumber, ad.m_strCustomerName, ad.m_nProdGroupId, false);
}

bool FindAdDocumentFile(const wxString& adNumber, const wxString& customerName, int32_t groupId, wxString* path,
                        int32_t* application)
{
    static const struct
    {
        const char* extension;
        int32_t application;
    } kinds[] = {{".qxp", 0}, {".qxd", 0}, {".indd", 1}};
    // The ad folder is searched for every kind before the archive, so a ".indd" there wins over a
    // ".qxp" in the archive.
    for (bool archive : {false, true})
    {
        // The number is appended directly, so the four-argument BuildAdFolderPath has to return a
        // path ending in a backslash.
        const wxString base = BuildAdFolderPath(adNumber, customerName, groupId, archive) + adNumber;
        for (const auto& kind : kinds)
        {
            const wxString candidate = FindShareFileAnyExtensionCase(base + kind.extension);
            if (candidate.empty())
                continue;
            if (path)
                *path = candidate;
            if (application)
                *application = kind.application;
            // False here means found in the ad folder, the same answer as for no document; a
            // caller tells the two apart by whether `path` was set.
            return archive;
        }
    }
    return false;
}

wxString GetAdDocumentPath(const wxString& adNumber, const wxString& customerName, int32_t groupId,
                           int32_t* application)
{
    wxString path;
    // The result is ignored on purpose: `path` stays empty unless a document is found, in either
    // place.
    FindAdDocumentFile(adNumber, customerName, groupId, &path, application);
    return path;
}

wxString BuildAdFolderPath(const wxString& adNumber, const wxString& customerName, int32_t groupId)
{
    const wxString path = GetAdDocumentPath(adNumber, customerName, groupId);
    // Searches from the end, so "R:\Ads\123\123.indd" gives "R:\Ads\123"; an empty path has no
    // backslash and is returned as it is.
    const int slash = path.Find('\\', true);
    return slash == wxNOT_FOUND ? path : path.Left(static_cast<size_t>(slash));
}

bool HasFinalOutputFiles(const std::vector<int32_t>& selectedRows, std::vector<ShareBlock>* notFollowed)
{
    CPrintAdController* rows = CPrintAdController::Instance();
    if (selectedRows.empty())
        return false;
    // Stops at the first row without a file, so `notFollowed` tells about that row only, and the
    // group of the last row looked at stays current.
    for (int32_t row : selectedRows)
    {
        if (!rows->IsInside(row))
            return false;
        const CPrintAdSearch& ad = rows->GetRow(row);
        SelectProdGroupPrefs(ad.m_nProdGroupId);
        // For a preprint only the first page is asked for; the later pages are not checked.
        const wxString base = BuildAdFolderPath(ad.m_strAdNumber, ad.m_strCustomerName, ad.m_nProdGroupId, false) +
                              ad.m_strAdNumber + (ad.m_bPreprint ? "_Final_P1" : "_Final");
        if (ShareFileExistsAnyExtensionCase(base + ".pdf") || ShareFileExistsAnyExtensionCase(base + ".eps"))
            continue;
        // Both names are asked, so a PDF and an EPS that are each blocked are both reported; plain
        // absence is left out.
        for (const char* ext : {".pdf", ".eps"})
            if (const ShareBlock block = ShareBlockOfAnyExtensionCase(base + ext);
                notFollowed && block.why != ShareRefusal::Missing && block.Stops())
                notFollowed->push_back(block);
        return false;
    }
    return true;
}

bool OpenManuscript(const wxString& adNumber)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString folder = prefs ? prefs->GetPrefPath() : wxString();
    if (folder.empty() || adNumber.empty())
        return false;
    // Drops the last three characters: "0012345-01" gives "0012345". A number of three characters
    // or fewer gives an empty text.
    const wxString shortNumber = adNumber.length() > 3 ? adNumber.Left(adNumber.length() - 3) : wxString();
    // The order decides which file opens. For "0012345-01" the names tried are "45\0012345",
    // "0012345-01", "0012345", "12345-01" and "12345", each with ".pdf".
    const wxString candidates[] = {
        folder + "\\" + shortNumber.Right(2) + "\\" + shortNumber + ".pdf",
        folder + "\\" + adNumber + ".pdf",
        folder + "\\" + shortNumber + ".pdf",
        folder + "\\" + WithoutLeadingZeros(adNumber) + ".pdf",
        folder + "\\" + WithoutLeadingZeros(shortNumber) + ".pdf",
    };
    // No manuscript is no message; one that stands there and is not opened
    // (a link, a name that is not plain) is told, in one box.
    CShareLookups lookups;
    for (const wxString& candidate : candidates)
        if (const wxString found = lookups.Find(candidate); !found.empty())
        {
            // The manuscript is only read: its viewer gets a copy of its own.
            wxString why;
            // A manuscript that is found but cannot be shown ends the search; the remaining names
            // are not tried.
            if (!ViewWithShell(found, &why))
            {
                ShowMessage(why, _("Start Ad Error"), wxOK | wxCENTRE);
                return false;
            }
            return true;
        }
    // Reached only when no name was found; `lookups` has gathered what was refused across all of
    // them.
    if (!lookups.NotFollowed().empty())
        ShowMessage(ShareBlockLines(lookups.NotFollowed()), _("Start Ad Error"), wxOK | wxCENTRE);
    return false;
}

wxString GetTimeLeftValue(const CPrintAdSearch& row)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    // Without settings the computed time counts as on; only "0" turns it off.
    const bool computed = !prefs || prefs->GetPrefsAppTimeLeftOn() != "0";
    if (!row.m_dtDeadline.IsValid() || !computed)
        return row.m_strTimeLeft;
    const int64_t ms = CClock::MillisecondsBetween(CClock::Now(), row.m_dtDeadline);
    wxString text;
    // Whole minutes, cut towards zero: 90 seconds give 1, and a deadline passed by 30 seconds
    // gives 0, not yet a negative value.
    text << (ms / 1000 / 60);
    return text;
}

wxString FormatTimeLeft(const wxString& value, int& image)
{
    // A time left that is no whole number of minutes is shown as none.
    int32_t m = 0;
    if (!ParseDbInteger(value, m))
        return wxString();
    // Whole days only, the rest is dropped: 4319 minutes show as "2 day(s)".
    if (m >= 1440)
    {
        image = 19;
        wxString text;
        text << (m / 1440) << " day(s)";
        return text;
    }
    if (m > 60)
    {
        const int32_t h = m / 60;
        const int32_t r = m % 60;
        wxString t;
        // The zero keeps the minutes two digits wide, or 2 h 5 min would read as 2.5 and rank
        // above 2 h 38 min. So 125 minutes become "2.05", image 9 and "2 h 05 min".
        t << h << "." << (r >= 1 && r <= 9 ? "0" : "") << r;
        double x = 0;
        // ToCDouble expects a point whatever the user's locale, matching the one put in above.
        t.ToCDouble(&x);
        image = HoursImage(x);
        t.Replace(".", " h ");
        return t + " min";
    }
    // A full hour reads as minutes: the hours images begin above one hour.
    if (m >= 1)
    {
        image = 5;
        return value + " min";
    }
    if (m < 0)
    {
        image = 20;
        return _("Deadline has passed");
    }
    // Exactly 0 minutes: no text, and `image` keeps what the caller had in it.
    return wxString();
}
