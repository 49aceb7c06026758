#pragma once
/// What OK does with the user's pages, without the window: the values the
/// pages hold, the change tests taken before anything is applied, the
/// per-setting savers, the apply step the lists also use, and which lists
/// are rebuilt afterwards.
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CColumnWorkingCopy;

/// The state of the "Config", "View" and "Columns" controls as read back.
struct CPrefsUserValues
{
    // Config
    bool overrideMaxResults = false;
    wxString maxResults;
    wxString toDoSearch;
    wxString quickSearchOperator;
    wxString searchOrderBy;
    bool searchPreprints = false;
    bool searchInternetAds = false;
    bool promptMoreResults = false;
    bool exactChildAd = false;
    bool autoRefresh = false;
    wxString refreshInterval;
    int inDesignVersion = 0;
    int quarkVersion = 0;
    int photoshopVersion = 0;
    // View
    wxString depthUnits;
    wxString decimalPos;
    int validateCalendar = 0;
    bool unpublishableAds = false;
    bool quoteAds = false;
    bool preprintBackground = false;
    bool standbyBackground = false;
    bool showArchivedAds = false;
    bool localeError = false;
    bool ghostscriptError = false;
    /// The notebook page on view.
    int currentPage = 0;
};

/// The change tests, against the preferences as they stand.
bool IsDepthUnitsChanged(const CPrefsUserValues& values);
bool IsDecimalPosChanged(const CPrefsUserValues& values);
bool AreListOptionsChanged(const CPrefsUserValues& values);

/// The savers of OK that only store a changed text. SaveToDoSearchOn returns
/// true when the to-do basis changed (the search tree relabels its node).
bool SaveToDoSearchOn(const CPrefsUserValues& values);
void SaveQuickSearchOperator(const CPrefsUserValues& values);
void SaveSearchOrderByOperator(const CPrefsUserValues& values);
/// Copies "Search by Preprints"; true when it changed.
bool SavePreprintSearchFlag(const CPrefsUserValues& values);

/// What the automatic refresh's timer has to do after OK.
enum class AutoRefreshChange
{
    None,
    Stop,
    Restart
};
/// Stores the flag and the interval the user changed from what the dialog
/// showed (`shown`); one left as shown keeps its stored text. `minutes` gets
/// the interval to restart with: 1 for a stored one below 1.
AutoRefreshChange SaveAutoRefresh(const CPrefsUserValues& values, const CPrefsUserValues& shown, int& minutes);

/// Copies both column layouts and the user's values that differ from what
/// the dialog showed (`shown`) into the preferences, sets the process-wide
/// values (a stored maximum out of range gives the default, named in the log
/// once) and writes the plug-in preference file.
int ApplyPrefsSettings(const CPrefsUserValues& values, const CPrefsUserValues& shown,
                       const CColumnWorkingCopy& print, const CColumnWorkingCopy& internet);

/// What OK corrects in the numbers of the user's pages, before anything is
/// applied; the dialog shows the corrections in their fields, and what they
/// show is stored and used. A maximum of search results that is no positive
/// number (empty, 0, -5), typed or left as stored, becomes "100"; with "Auto
/// Refresh" checked and the refresh pair changed from `shown`, an interval
/// that is no positive number becomes "1" (minute): an unchanged pair stays
/// as stored.
struct UserValueCorrections
{
    std::optional<wxString> maxResults;
    std::optional<wxString> refreshInterval;
};
UserValueCorrections CorrectUserValues(const CPrefsUserValues& values, const CPrefsUserValues& shown);

/// The user's values as the dialog would load them, for applying without a
/// window.
CPrefsUserValues UserValuesAsStored();
/// A text or a list's choice the user left as the dialog showed it stays as
/// it was stored: a list shows its first item, or none, for a setting that is
/// empty or not among its items (a version another client lists), and OK
/// must not store that in its place.
void KeepUntouchedValues(CPrefsUserValues& values, const CPrefsUserValues& shown, const CPrefsUserValues& stored);
/// A list's reset command: its columns back to the built-in set and applied
/// with the user's other preferences as stored, as an unshown dialog would.
void ResetAndApplyColumns(bool internet);

/// Runs `show` (the preferences dialog, on any of its pages) unless the
/// user's settings were not read at start-up: the dialog would offer the
/// defaults as the user's own, and nothing is written back over settings
/// that were never read. Then it refuses, naming the part in one box.
/// True when shown.
bool ShowPreferencesIfSettingsRead(const std::function<void()>& show);

/// The lists' side of the refresh after OK. Each refill or fill is followed
/// by its list's reselection, which alone loads the detail pages.
struct CPrefsListRefresh
{
    std::function<std::vector<wxString>()> collectPrintSelection;
    std::function<void()> setupPrintColumns;
    std::function<void()> refillPrintRows;
    std::function<void(const std::vector<wxString>&)> reselectPrintRows;
    std::function<std::vector<wxString>()> collectInternetSelection;
    std::function<void()> insertInternetColumns;
    std::function<void()> fillInternetList;
    std::function<void(const std::vector<wxString>&)> reselectInternetRows;
};

/// The change flags OK takes before applying.
struct CPrefsChanges
{
    bool printColumns = false;     ///< P
    bool internetColumns = false;  ///< I
    bool depthUnits = false;       ///< D
    bool decimalPos = false;       ///< N
    bool listOptions = false;      ///< S
};
/// Rebuilds and refills the lists as the changes ask; the internet rows are
/// reselected by the internet list's own campaign numbers.
void RefreshListsAfterPrefs(const CPrefsChanges& changes, const CPrefsListRefresh& lists);

/// Selects again the rows of `numbers` (`findRow` gives -1 for a number not
/// shown); row 0 when none is found.
void ReselectRows(const std::vector<wxString>& numbers, const std::function<int(const wxString&)>& findRow,
                  const std::function<void()>& clearSelection, const std::function<void(int)>& selectRow);
