// What the print list's popup menu decides on, read from the rows, the
// files and the settings through the same questions the main menu asks.
#include "src/printlist/PrintListRules.h"

#include "Common/Prefs/CReadPrefs.h"
#include "src/printlist/AdFileLookups.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/FinalOutputCheck.h"

// The selection-wide facts are gathered from all selected rows, while the per-ad facts describe
// only the first selected one. When nothing is selected, or that row is not in the controller, the
// per-ad facts keep the defaults CPrintAdMenuFacts starts with.
CPrintAdMenuFacts CollectAdMenuFacts(const std::vector<int32_t>& selected)
{
    CPrintAdMenuFacts facts;
    facts.selectedCount = static_cast<int32_t>(selected.size());
    facts.sameProdGroup = HaveSameProdGroup(selected);
    facts.noLockOut = CheckNoLockOut(selected);
    facts.finalOutputAllowed = CanCreateFinalOutput(std::vector<int>(selected.begin(), selected.end()));
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs)
    {
        // An empty text counts differently in these two: plug-ins are in use only on an exact "0",
        // while complexity is shown for anything but "0".
        facts.pluginsInUse = prefs->Text(CReadPrefs::PrefsAppIsDisablePlugins) == "0";
        facts.showComplexity = prefs->Text(CReadPrefs::PrefsAppShowComplexity) != "0";
        facts.showPriority = prefs->Flag(CReadPrefs::PrefsAppShowPriority);
    }
    // The -1 of an empty selection has to be stopped by IsInside, since GetRow indexes the rows
    // without a check.
    const int row = selected.empty() ? -1 : selected.front();
    const CPrintAdController& rows = *CPrintAdController::Instance();
    if (rows.IsInside(row))
    {
        const CPrintAdSearch& r = rows.GetRow(row);
        facts.lockedOut = IsRowLockedOut(row);
        facts.preprint = r.m_bPreprint;
        facts.quote = r.m_bQuote;
        facts.standby = r.m_bStandby;
        facts.publishable = r.m_bPublishable;
        facts.child = r.m_bJointChild;
        facts.joint = r.m_bHasJointAds;
        facts.reminderPossible = IsReminderPossible(row);
        facts.changesToResolve = HasChangesToResolve(row) && !HasAdChangeK(row);
        facts.bleedInfoAvailable = IsBleedInfoAvailable(selected);
        wxString overrule, period;
        facts.groupAllowsReminder = GetReminderSettings(row, overrule, period);
        facts.versionFolders = HasVersionFolders(row);
        facts.documentExists = IsAdDocumentPresent(row);
        int32_t application = -1;
        // The number FindAdDocument hands back counts only when it returns true; otherwise the
        // fact is -1.
        facts.documentApplication = FindAdDocument(row, application) ? application : -1;
        facts.anyAdFiles = HasAdFiles(row);
    }
    return facts;
}
