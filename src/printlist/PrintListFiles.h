#pragma once
// Small steps the print list's file commands share.

#include "Common/Prefs/CReadPrefs.h"

#include <wx/string.h>

#include <cstdint>

/// Makes the group's settings the current ones of the preferences.
inline void SelectProdGroupPrefs(int32_t groupId)
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SelectProdGroup(groupId);
}
