#pragma once
/// Which ad commands of the menu bar are enabled, worked out each time a menu
/// opens from the selections of the lists, the catalog page and a few
/// settings. The frame hands in what it sees and applies what comes back;
/// items the rules do not touch keep the state they have.
#include <wx/string.h>

#include <functional>
#include <map>

/// What the rules read. The row predicates ask about the first selected
/// print row; they may reach the file system or the database, so they are
/// called only where a rule needs them, in the order the rules name them.
struct KvMenuInputs
{
    int firstSelected = -1;      ///< s: first selected print row, -1 when none
    int selectedCount = 0;       ///< n: selected print rows
    int page = 0;                ///< p: catalog page (0 All Ads, 1 print, 2 internet)
    int printRows = 0;           ///< c: rows of the print list
    bool pluginsEnabled = false; ///< PrefsAppIsDisablePlugins reads "0"
    bool showPriority = false;   ///< PrefsAppShowPriority is on
    bool showComplexity = false; ///< PrefsAppShowComplexity is not "0"

    std::function<bool()> stationActionAllowed;   ///< st, for the selection
    std::function<bool()> adContentExists;
    std::function<bool()> adDocumentExists;
    std::function<bool()> hasVersionFolders;
    std::function<bool()> isDocumentOpen;
    std::function<bool()> canMarkResolved;
    std::function<bool()> isReminderDue;
    std::function<bool()> reminderSettings;       ///< makes the row's group current
    std::function<bool()> hasBleed;
    std::function<bool()> isPreprint;
    std::function<bool()> isOutsideGroups;        ///< the row came from outside the user's groups
    std::function<bool()> anySelectedPreprint;
    std::function<bool()> noSelectedRowOutsideGroups;

    int internetSelectedCount = 0;                ///< m
    int internetFirstSelected = -1;               ///< f
    std::function<bool()> noInternetRowOutsideGroups;  ///< k
    std::function<bool()> internetAdFolderPresent;
    std::function<bool()> internetHasProofFile;
};

/// What the rules set: the enabled state of each item they touch, and the
/// untranslated label of Start Ad when they set it (empty: left as it is).
struct KvMenuStates
{
    std::map<int, bool> enabled;
    wxString startAdLabel;
};

extern const char* const kStartAdLabel;  ///< "Start Ad\tAlt-B"
extern const char* const kOpenAdLabel;   ///< "Open Ad\tAlt-B"

KvMenuStates MenuStatesOnOpen(const KvMenuInputs& in);
