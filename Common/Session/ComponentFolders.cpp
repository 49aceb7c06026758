#include "Common/Session/ComponentFolders.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/Text/NumberText.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Files/ShareFiles.h"
#include "platform/AtomicFile.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"

#include <algorithm>

namespace
{
struct FolderPattern
{
    bool groupFolder = false;
    bool twoDigitFolder = false;
};

FolderPattern PatternOf(const wxString& pattern)
{
    if (pattern == "{Root path}\\{Production Group}\\{Id}")
        return {true, false};
    if (pattern == "{Root path}\\{Production Group}\\{Group by last two digit}\\{Id}")
        return {true, true};
    if (pattern == "{Root path}\\{Group by last two digit}\\{Id}")
        return {false, true};
    return {};
}

const CCompGroupPrefs* FindByName(const wxString& groupName)
{
    for (const CCompGroupPrefs& record : CompGroupPrefsList)
        if (record.m_groupName == groupName)
            return &record;
    return nullptr;
}

const CCompGroupPrefs* FindById(const wxString& groupId)
{
    for (const CCompGroupPrefs& record : CompGroupPrefsList)
        if (record.m_groupId == groupId)
            return &record;
    return nullptr;
}

bool ListHolds(const wxString& commaList, int32_t id)
{
    std::vector<int32_t> ids;
    SplitCommaList(commaList, ids);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}

wxString GetGroupFileServerPath(const wxString& groupName)
{
    const CCompGroupPrefs* record = FindByName(groupName);
    return record ? record->m_compFileServPath : wxString();
}

bool GroupHasFileType(const wxString& groupName, const wxString& fileType)
{
    for (const CCompGroupPrefs& record : CompGroupPrefsList)
        if (record.m_groupName == groupName && record.m_fileTypesName.find(fileType) != wxString::npos)
            return true;
    return false;
}

bool IsTemplateTypeForGroup(const wxString& groupId, int32_t id)
{
    const CCompGroupPrefs* record = FindById(groupId);
    return record && ListHolds(record->m_templateType, id);
}

bool IsAssetTypeForGroup(const wxString& groupId, int32_t id)
{
    const CCompGroupPrefs* record = FindById(groupId);
    return record && ListHolds(record->m_assetType, id);
}

wxString BuildComponentFilePath(const wxString& groupName, const wxString& componentId, wxString* originalPath,
                                wxString* lowResPath, wxString* highResPath)
{
    const CCompGroupPrefs* record = FindByName(groupName);
    wxString path = record ? record->m_compFileServPath : wxString();
    const FolderPattern pattern = PatternOf(record ? record->m_compFolderStruct : wxString());
    const wxString digits = pattern.twoDigitFolder ? ComponentDigitsFolder(componentId) : wxString();
    if (pattern.twoDigitFolder && digits.empty())
    {
        // No folder: nothing is made, and every file named in it is refused.
        for (wxString* out : {originalPath, lowResPath, highResPath})
            if (out)
                out->clear();
        return wxString();
    }

    path << "\\";
    // Each level is made in the one before it, opened once; the root is the
    // group's own setting and is not made. Without one nothing is made.
    CShareFolder folder = record && !record->m_compFileServPath.empty() ? CShareFolder::Open(path) : CShareFolder();
    const auto level = [&](const wxString& name) {
        path << name << "\\";
        folder = folder.Sub(name, true);
    };
    if (pattern.groupFolder)
        level(groupName);
    if (pattern.twoDigitFolder)
        level(digits);
    level(componentId);
    for (const char* sub : {"Original", "LowRes", "HighRes"})
        if (folder.Kind(sub) != ShareEntry::Folder)
            folder.Sub(sub, true);

    const wxString original = path + "Original\\";
    const wxString lowRes = path + "LowRes\\";
    const wxString highRes = path + "HighRes\\";
    if (originalPath)
        *originalPath = original;
    if (lowResPath)
        *lowResPath = lowRes;
    if (highResPath)
        *highResPath = highRes;
    return path;
}

bool GroupNameFitsItsFolders(const wxString& groupName)
{
    const CCompGroupPrefs* record = FindByName(groupName);
    return !record || !PatternOf(record->m_compFolderStruct).groupFolder || IsPlainName(groupName);
}

bool ComponentOriginalStored(const wxString& groupName, const wxString& componentId)
{
    const CCompGroupPrefs* record = FindByName(groupName);
    if (!record || record->m_compFileServPath.empty())
        return false;
    const FolderPattern pattern = PatternOf(record->m_compFolderStruct);
    // Only looked at: a component without its folders is not given them here.
    CShareFolder folder = CShareFolder::Open(record->m_compFileServPath + "\\");
    // A store out of reach tells nothing about the component: taken as whole.
    if (!folder.IsOpen())
        return true;
    if (pattern.groupFolder)
        folder = folder.Sub(groupName);
    if (pattern.twoDigitFolder)
    {
        const wxString digits = ComponentDigitsFolder(componentId);
        // An id without a folder tells nothing of its files, as a store out of reach.
        if (digits.empty())
            return true;
        folder = folder.Sub(digits);
    }
    if (!folder.IsOpen())
        return false;
    const CShareFolder component = folder.Sub(componentId);
    const CShareFolder original = component.Sub("Original");
    for (const wxString& name : original.FileNames())
        if (!CFilePart::IsPartName(name))
            return true;
    // A run killed while it copied left its part files here, which nothing
    // else removes. Only those nobody wrote to for a long while go: a copy
    // another workstation is making now keeps touching its own.
    for (const char* sub : {"Original", "LowRes", "HighRes"})
        component.Sub(sub).RemoveLeftParts(kLeftPartFileAge);
    return false;
}

void CReadPrefs::GetGroupFolderPath(const wxString& groupName, const wxString& componentId, wxString* fullSizePath,
                                    wxString* lowResPath, wxString* highResPath) const
{
    // The archive roots are production settings of the group; without
    // component preferences for the name the user's first group stands in.
    const CCompGroupPrefs* record = FindByName(groupName);
    const FolderPattern pattern = PatternOf(record ? record->m_compFolderStruct : wxString());
    size_t position = 0;
    if (record)
    {
        const std::vector<wxString>& names = CKvProdGroupUsersTbl::Instance()->GetGroupNames();
        const auto found = std::find(names.begin(), names.end(), groupName);
        if (found != names.end())
            position = static_cast<size_t>(found - names.begin());
    }
    const CProdGroupPrefs settings =
        position < ProdGroupSettingsList.size() ? ProdGroupSettingsList[position] : CProdGroupPrefs();

    wxString tail;
    if (pattern.groupFolder)
        tail << groupName << "\\";
    if (pattern.twoDigitFolder)
    {
        const wxString digits = ComponentDigitsFolder(componentId);
        if (digits.empty())
        {
            for (wxString* out : {fullSizePath, lowResPath, highResPath})
                if (out)
                    out->clear();
            return;
        }
        tail << digits << "\\";
    }
    tail << componentId << "\\";

    if (fullSizePath)
        *fullSizePath = settings.Get(CProdGroupPrefs::PrefsCompOrigFolderArchPath) + "\\" + tail;
    if (lowResPath)
        *lowResPath = settings.Get(CProdGroupPrefs::PrefsCompLowResArchPath) + "\\" + tail;
    if (highResPath)
        *highResPath = settings.Get(CProdGroupPrefs::PrefsCompHighResFolderArchPath) + "\\" + tail;
}

// Components are spread over a hundred folders by the last two digits of their id.
wxString ComponentDigitsFolder(const wxString& componentId)
{
    // Without an id the group's own level is asked for, in "00" as always.
    // An id that is no whole number has no folder: guessed, its files would
    // be written among other components'.
    int32_t id = 0;
    if (!componentId.empty() && !ReadAnswerInt(componentId, id, "the component's id"))
        return wxString();
    return wxString::Format("%02d", static_cast<int>(id % 100));
}
