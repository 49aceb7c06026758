/*
 * Turns a component's id and production group into share paths, then finds, opens or shows what
 * stands there. The path builders feed one another: the archive folders and the live folders go
 * into the original, preview and archived paths, and the locate and open lookups pick from those.
 * The lookups return an empty string when nothing usable is found, while the last three functions
 * take a path already chosen and report failures in a message box.
 */
#include "src/components/ComponentFiles.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Base/Prompt.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/ShareHandOff.h"
#include "Common/Files/ShellUtils.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Session/SharedLookups.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

namespace
{
// These are compared whole with the group's stored template, and their placeholders are not
// expanded. Any other template, or a group without a record, gives just root and id.
const char* const kByGroup = "{Root path}\\{Production Group}\\{Id}";
const char* const kByGroupAndDigits = "{Root path}\\{Production Group}\\{Group by last two digit}\\{Id}";
const char* const kByDigits = "{Root path}\\{Group by last two digit}\\{Id}";
} // namespace

void BuildComponentFolderPath(const wxString& productionGroupId, const wxString& componentId,
                              wxString* archivedOriginals, wxString* archivedLowRes, wxString* archivedHighRes)
{
    const wxString name = GetCompGroupNameById(productionGroupId);
    wxString folderTemplate;
    for (const CCompGroupPrefs& record : CompGroupPrefsList)
        if (record.m_groupName == name)
        {
            folderTemplate = record.m_compFolderStruct;
            break;
        }
    const bool byDigits = folderTemplate == kByDigits || folderTemplate == kByGroupAndDigits;
    const wxString digits = byDigits ? ComponentDigitsFolder(componentId) : wxString();
    // An id without a folder has no archive folders either.
    if (byDigits && digits.empty())
    {
        // Callers append a file name to these, so they are emptied rather than left with earlier
        // contents.
        for (wxString* out : {archivedOriginals, archivedLowRes, archivedHighRes})
            if (out)
                out->clear();
        return;
    }
    CReadPrefs* prefs = CReadPrefs::Instance();
    // The component's group, which need not be the selected ad's: the
    // current group stays as it was.
    const CProdGroupKeeper keepGroup;
    // On failure the outputs keep what the caller passed in, unlike the case above, which clears
    // them.
    if (!SelectAnswerGroup(prefs, productionGroupId))
        return;
    // Read only after the group is selected, and in the order of the three output parameters.
    wxString roots[3] = {prefs->GetPrefsCompOrigFolderArchPath() + "\\", prefs->GetPrefsCompLowResArchPath() + "\\",
                         prefs->GetPrefsCompHighResFolderArchPath() + "\\"};
    // The order of the parts is fixed: with root "A", group "News", digits folder "34" and id
    // 1234, the group-and-digits template gives "A\News\34\1234\".
    for (wxString& root : roots)
    {
        if (folderTemplate == kByGroup || folderTemplate == kByGroupAndDigits)
            root << name << "\\";
        if (byDigits)
            root << digits << "\\";
        root << componentId << "\\";
    }
    if (archivedOriginals)
        *archivedOriginals = roots[0];
    if (archivedLowRes)
        *archivedLowRes = roots[1];
    if (archivedHighRes)
        *archivedHighRes = roots[2];
}

wxString ComponentOriginalName(const CComponentRow& row)
{
    if (row.extension.empty() || row.extension == "UNKNOWN")
        return row.id;
    return row.id + "." + row.extension;
}

wxString GetComponentFilePaths(const CComponentRow& row, wxString& preview, wxString& archivedOriginal, bool highRes)
{
    wxString original, lowRes, highResFolder;
    BuildComponentFilePath(GetCompGroupNameById(row.productionGroupId), row.id, &original, &lowRes, &highResFolder);
    wxString archivedHighRes;
    // The low-resolution archive folder is not asked for, because a missing preview is looked for
    // only in the high-resolution archive.
    BuildComponentFolderPath(row.productionGroupId, row.id, &archivedOriginal, nullptr, &archivedHighRes);

    const wxString name = ComponentOriginalName(row);
    archivedOriginal += name;
    const wxString& e = row.extension;
    const bool converted = e == "pdf" || e == "eps" || e == "txt" || e == "text" || e == "psd" || e == "jpeg" ||
                           e == "jpg";
    const wxString previewName = row.id + ".jpg";
    // For id 1234 without highRes, a "pdf" takes 1234.jpg from the low-resolution folder and a
    // "tif" takes it from the high-resolution one.
    preview = (!highRes && converted ? lowRes : highResFolder) + previewName;
    // The archive path is not checked in turn, so the preview returned may name a file that does
    // not exist.
    if (!ShareFileExists(preview))
        preview = archivedHighRes + previewName;
    return original + name;
}

wxString ComponentFolderToLocate(const CComponentRow& row, wxString* notFollowed)
{
    wxString preview, archived;
    wxString path = GetComponentFilePaths(row, preview, archived, false);
    if (row.fileStatus != "0")
        path = archived;
    // Searches from the end, so "\\srv\orig\12\12.pdf" gives "\\srv\orig\12". Without a backslash
    // the result is negative and the folder stays empty.
    const int last = path.Find('\\', true);
    const wxString folder = last > 0 ? path.Left(static_cast<size_t>(last)) : wxString();
    // Rules out a bare drive such as "C:"; notFollowed is left untouched here.
    if (folder.length() < 3)
        return wxString();
    CShareLookups lookups;
    if (lookups.FolderExists(folder))
        return folder;
    if (notFollowed)
        *notFollowed = lookups.Message(wxString());
    return wxString();
}

wxString ComponentFileToOpen(const CComponentRow& row, wxString* notFollowed)
{
    wxString preview, archived;
    const wxString original = GetComponentFilePaths(row, preview, archived, false);
    return FirstComponentFile({original, archived}, notFollowed);
}

wxString FirstComponentFile(const std::vector<wxString>& paths, wxString* notFollowed)
{
    // One lookup object serves all paths, so the message is asked for only after the last has
    // failed. A hit returns without writing notFollowed.
    CShareLookups lookups;
    for (const wxString& path : paths)
        if (lookups.FileExists(path))
            return path;
    if (notFollowed)
        *notFollowed = lookups.Message(wxString());
    return wxString();
}

void OpenComponentShareFile(const wxString& path)
{
    const CShareHandOff local = ShareHandOffPath(path);
    if (local.IsRefused())
        ShowMessage(ShareHandOffRefusal(path), _("Component Error"), wxOK);
    else
        OpenHandOff(local);
}

void LocateComponentShareFolder(const wxString& folder)
{
    // The path is mapped once, and the refusal is tested before the result is handed to the file
    // manager.
    const CShareHandOff local = ShareHandOffPath(folder);
    if (local.IsRefused())
        ShowMessage(ShareHandOffRefusal(folder), _("Component Error"), wxOK);
    else if (!ShowHandOffFolder(local))
        ShowMessage(_("No file manager could be started to show the component's folder:") + "\n" + local.ShownPath(),
                    _("Locate Component"), wxOK | wxICON_INFORMATION);
}

void ViewComponentShareFile(const wxString& path)
{
    wxString why;
    if (!ViewWithShell(path, &why))
        ShowMessage(why, _("Component Error"), wxOK);
}
