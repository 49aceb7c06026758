#pragma once
// What the frame's handlers look up on every command: the print list and
// whether the layout applications' plug-ins are switched on.

#include "Common/Prefs/CReadPrefs.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/ShellPanes.h"

inline IAdListView* PrintList()
{
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    return catalog ? catalog->GetPrintPage() : nullptr;
}

inline bool PluginsEnabled()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->GetPrefsAppIsDisablePlugins() == "0";
}
