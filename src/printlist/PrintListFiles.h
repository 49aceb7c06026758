#pragma once
// Small steps the print list's file commands share.

#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"

#include <wx/filefn.h>
#include <wx/string.h>

#include <cstdint>

/// Whether the file a Windows path names exists on the mapped drives.
inline bool WindowsFileExists(const wxString& windowsPath)
{
    return wxFileExists(CPathMap::ToLocal(windowsPath));
}

/// Makes the group's settings the current ones of the preferences.
inline void SelectProdGroupPrefs(int32_t groupId)
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SelectProdGroup(groupId);
}
