#pragma once
/// The decisions of the print-ad list that its window only applies: cell
/// colours, the ad popup menu's enabling, labels and title for a selection,
/// the ad-changes image, and the checks on rows and on the selection. Rows
/// are controller indices; the selection is given in list order.
#include "src/lists/CKvListData.h"

#include <wx/string.h>
#include <cstdint>
#include <vector>

// ---- Colours ----------------------------------------------------------------

/// What decides a row's background.
struct CPrintRowLook
{
    bool preprint = false;
    bool child = false;       ///< a joint child shown under its parent
    bool publishable = true;
    bool quote = false;
    bool standby = false;
};
/// The settings that colour rows: PrefsPreprintsBGColor, PrefsStandbyBGColor
/// (on/off) and the search options UnPublishableAds and QuoteAds ("1": on).
struct CPrintRowColourSettings
{
    bool preprintColour = false;
    bool standbyColour = false;
    bool unpublishableColour = false;
    bool quoteColour = false;
};
/// The settings as the preferences hold them now.
CPrintRowColourSettings CurrentRowColourSettings();
/// The facts of controller row i.
CPrintRowLook RowLookOf(int32_t i);
/// Background of every cell but the Status cell; their text is black.
CKvColour RowBackgroundColour(const CPrintRowLook& row, const CPrintRowColourSettings& settings);

struct CCellColours
{
    CKvColour text;
    CKvColour back;
};
/// The Status cell in the colour of the status named `statusName` in the
/// production-status table: white text on dark colours (red + green + blue
/// below 384), black otherwise; black on white for an unknown status.
CCellColours StatusCellColours(const wxString& statusName);
/// The same for a known colour.
CCellColours StatusCellColours(int32_t red, int32_t green, int32_t blue);

// ---- The ad popup menu ----------------------------------------------------

/// Ids of the ad popup menu's items.
enum PrintAdMenuId : int32_t
{
    kMenuModifyAssignedTo = 2,
    kMenuModifyStatus = 3,
    kMenuAddComment = 4,
    kMenuViewSchedules = 5,
    kMenuStartAd = 8,
    kMenuRestartAd = 9,
    kMenuLocateAd = 10,
    kMenuResizeAd = 11,
    kMenuAssignComplexity = 12,
    kMenuEditPickup = 13,
    kMenuMarkResolved = 14,
    kMenuEmailProofSalesRep = 15,
    kMenuBleedInformation = 16,
    kMenuCreateFinalOutput = 17,
    kMenuAssignPriority = 18,
    kMenuChangeProdMethod = 19,
    kMenuChangePassword = 20,
    kMenuEmailProofCustomer = 21,
    kMenuSendReminder = 22,
    kMenuDisableReminder = 23,
    kMenuCameraReadyEmail = 24,
    kMenuOutsourcer = 25,
    kMenuImportJobJacket = 26,
    kMenuVersioning = 27,
    kMenuRevertToVersion = 28
};

/// Everything the popup decides on. Row facts are those of the first
/// selected row (the file facts only matter with one row or none).
struct CPrintAdMenuFacts
{
    int32_t selectedCount = 0;
    // Selection
    bool sameProdGroup = true;     ///< HaveSameProdGroup
    bool noLockOut = true;         ///< CheckNoLockOut
    bool finalOutputAllowed = false;
    // First selected row
    bool lockedOut = false;        ///< its field 47 is "1"
    bool preprint = false;
    bool quote = false;
    bool standby = false;
    bool publishable = true;
    bool child = false;
    bool joint = false;
    bool reminderPossible = false;
    bool groupAllowsReminder = false;
    bool changesToResolve = false;
    bool bleedInfoAvailable = false;
    bool documentExists = false;
    bool versionFolders = false;
    bool anyAdFiles = false;
    int32_t documentApplication = -1; ///< 0 QuarkXPress, 1 InDesign, -1 unknown
    // Settings
    bool pluginsInUse = true;      ///< PrefsAppIsDisablePlugins is "0"
    bool showComplexity = false;   ///< PrefsAppShowComplexity
    bool showPriority = false;     ///< PrefsAppShowPriority
};

/// What to change on the menu before it pops up. Items not listed keep the
/// state the previous popup left; an empty label or title changes nothing.
struct CPrintAdMenuChanges
{
    /// In the order they are to be applied (later entries win).
    std::vector<std::pair<int32_t, bool>> enable;
    wxString startAdLabel; ///< translated "Start Ad\tAlt-B" or "Open Ad\tAlt-B"
    wxString title;        ///< translated
    bool refreshDetailPanes = false; ///< for the first selected row (or none)

    /// The last state given to `id`; `fallback` when it is not listed.
    bool IsEnabled(int32_t id, bool fallback = false) const;
};
CPrintAdMenuChanges DecideAdMenu(const CPrintAdMenuFacts& facts);
/// The facts of the selected rows `selected` (list order) and the settings;
/// the same questions the main menu asks of the list.
CPrintAdMenuFacts CollectAdMenuFacts(const std::vector<int32_t>& selected);
/// The kind of ad for the title (translated): "Preprint Ad", "Quote Child Ad", ...
wxString AdMenuTitle(const CPrintAdMenuFacts& facts);

// ---- Ad-changes image and row checks ------------------------------------

/// The image index of an ad-changes value (2 blank, 21 to 31 the change kinds).
int32_t GetAdChangesImage(int32_t value);
/// Row i's changes map to the "K" image (23).
bool HasAdChangeK(int32_t i);
/// Row i's changes map to a change image other than "K".
bool HasChangesToResolve(int32_t i);
/// No selected row lies outside the user's production groups.
bool CheckNoLockOut(const std::vector<int32_t>& selected);
/// Row i lies outside the user's production groups; false for -1.
bool IsRowLockedOut(int32_t i);
/// Every selected row has the production group of the first.
bool HaveSameProdGroup(const std::vector<int32_t>& selected);
/// Reminders are on, the row is an ad, and its first run date lies ahead.
bool IsReminderPossible(int32_t i);
/// Exactly one row selected and it bleeds.
bool IsBleedInfoAvailable(const std::vector<int32_t>& selected);
/// Pages of a preprint (page count x sides, a 0 counting as 1); 0 for an ad.
int32_t GetPageCount(int32_t i);
