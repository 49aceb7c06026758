#pragma once
/// What the preferences dialog asks of the rest of the program: the
/// automatic-refresh timer, the searches tree and the two result lists. The
/// application fills it when it wires its windows; an empty slot does
/// nothing, so a dialog built without a main window still works.
#include "src/prefs/PrefsApply.h"

#include <wx/string.h>

#include <functional>
#include <vector>

struct CPrefsHost
{
    /// Restarts the one-shot auto-refresh timer for `minutes`.
    std::function<void(int minutes)> restartAutoRefresh;
    /// Stops the timer when it runs.
    std::function<void()> stopAutoRefresh;
    /// The names of the saved searches in the searches tree, in its order.
    std::function<std::vector<wxString>()> savedSearchNames;
    /// Draws the default search in the tree anew.
    std::function<void()> markDefaultSearch;
    /// Relabels the tree's to-do node after its basis changed.
    std::function<void()> updateToDoLabel;
    /// The two result lists.
    CPrefsListRefresh lists;

    static CPrefsHost& Instance();
    static void Reset();
};
