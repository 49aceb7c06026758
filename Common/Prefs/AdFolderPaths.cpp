#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"

#include <wx/log.h>

namespace
{
const wxString kOrderPattern = "{Root path}\\{Order}";
const wxString kCustomerOrderPattern = "{Root path}\\{Customer}\\{Order}";
const wxString kGroupOrderCustomerPattern = "{Root path}\\{Order Group}\\{Order}\\{Customer}";

wxString Setting(CReadPrefs::Key key)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->Text(key) : wxString();
}

int32_t NumberSetting(CReadPrefs::Key key)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->Int(key) : 0;
}

bool KeepsLeadingZeros() { return Setting(CReadPrefs::PrefsAppIsRemoveLeadZero) == "0"; }

/// Creates one missing folder level; the parent is expected to exist.
void MakeLevel(const wxString& windowsPath)
{
    if (!windowsPath.empty() && !ShareMakeLastFolder(windowsPath))
        wxLogError("Could not create the folder %s", windowsPath);
}

/// The ad number as folder names use it: padded to 13 characters unless
/// leading zeros are removed, without its "-" suffix when the group groups
/// by ad number.
wxString FolderAdNumber(wxString adNumber)
{
    if (KeepsLeadingZeros() && adNumber.length() <= 13)
        adNumber = wxString('0', 13 - adNumber.length()) + adNumber;
    if (NumberSetting(CReadPrefs::GroupByAdNumber) != 0)
    {
        const int times = adNumber.length() > 13 ? 2 : 1;
        for (int i = 0; i < times; ++i)
        {
            const int dash = adNumber.Find('-', true);
            adNumber = dash == wxNOT_FOUND ? wxString() : adNumber.Left(dash);
        }
    }
    return adNumber;
}

wxString OrderGroupName(const wxString& adNumber)
{
    const int k = NumberSetting(CReadPrefs::GroupBy);
    if (k <= 0 || static_cast<int>(adNumber.length()) <= k)
        return adNumber;
    return adNumber.Left(adNumber.length() - k) + wxString('x', k);
}

wxString Sanitized(wxString name)
{
    SanitizeFileName(name);
    return name;
}

/// Appends the levels of the group's pattern to `path` (which ends with
/// "\"); with `create` each level is made right after its name is added.
void AppendLevels(wxString& path, const wxString& adNumber, const wxString& customerName, bool create)
{
    const auto level = [&](const wxString& name) {
        path += name;
        if (create)
            MakeLevel(path);
        path += "\\";
    };
    const wxString pattern = Setting(CReadPrefs::AdFolderStruct);
    if (pattern == kOrderPattern)
        level(adNumber);
    else if (pattern == kCustomerOrderPattern)
    {
        level(Sanitized(customerName));
        level(adNumber);
    }
    else
    {
        level(OrderGroupName(adNumber));
        level(adNumber);
        if (pattern == kGroupOrderCustomerPattern)
            level(Sanitized(customerName));
    }
}
}  // namespace

void NormalizeAdNumber(wxString& adNumber)
{
    const int dash = adNumber.Find('-');
    wxString suffix = dash == wxNOT_FOUND ? wxString() : adNumber.Mid(dash + 1);
    suffix = (!suffix.empty() && suffix != "0") ? "-" + suffix : wxString("-01");
    const wxString base = dash == wxNOT_FOUND ? adNumber : adNumber.Left(dash);
    wxString result = base + suffix;
    if (adNumber.length() < 13 && KeepsLeadingZeros() && base.length() < 10)
        result = wxString('0', 10 - base.length()) + result;
    adNumber = result;
}

wxString BuildAdFolderPath(const wxString& adNumber, const wxString& customerName, int32_t, bool archive)
{
    wxString path = Setting(archive ? CReadPrefs::PrefsAdFolderArchivePath : CReadPrefs::RootPath) + "\\";
    AppendLevels(path, FolderAdNumber(adNumber), customerName, false);
    return path;
}

wxString BuildJobFolderPath(const wxString& adNumber, const wxString& customerName, bool* created)
{
    const bool existed = ShareFolderExists(BuildAdFolderPath(adNumber, customerName, 0, false));
    wxString path = Setting(CReadPrefs::RootPath);
    MakeLevel(path);
    path += "\\";
    AppendLevels(path, FolderAdNumber(adNumber), customerName, true);
    const bool made = ShareMakeFolder(path);
    if (created)
        *created = !existed && made;
    return path;
}
