#pragma once
/// What the advanced search pane shows and its rules, without windows: the
/// text boxes, check boxes, date range, production group, the values the
/// criteria tree offers per category, the selected-criteria list, and the
/// roads from there to the global criteria list, a search, a save and back.
/// The pane copies the user's changes in, calls one handler, and shows the
/// state again.
#include "src/search/SaveSearchModel.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

/// The categories of the criteria tree, in tree order.
enum AdvancedCategory
{
    kAdvStatus,
    kAdvProduct,
    kAdvAdType,
    kAdvProdMethod,
    kAdvBookingStatus,
    kAdvZone,
    kAdvAssignedTo,
    kAdvSalesRep,
    kAdvPlacement,
    kAdvSalesTeam,
    kAdvCampaignType,
    kAdvInternetUnit,
    kAdvPosition,
    kAdvComplexity,
    kAdvOrderTaker,
    kAdvCategoryCount
};

/// The untranslated tree label and the criteria key of a category.
const char* AdvancedCategoryLabel(int category);
const char* AdvancedCategoryKey(int category);

/// The check boxes of the pane.
enum AdvancedCheck
{
    kAdvOnlyPrePrint,
    kAdvOnlyInternet,
    kAdvRecentAds,
    kAdvAllAds,
    kAdvIgnorePG,
    kAdvStandBy,
    kAdvSearchFrom,
    kAdvSearchTo,
    kAdvCheckCount
};

struct AdvancedValue
{
    wxString name;
    int32_t id = 0;
};

struct AdvancedListEntry
{
    wxString text;  ///< category label + "::" + value label
    int32_t id = 0;
};

/// What a Search or a Save needs of the rest of the program.
struct AdvancedSearchHooks
{
    /// A search runs now (the Stop Search tool is enabled).
    std::function<bool()> isSearchRunning;
    /// Starts the search built from the global criteria list: the All-Ads
    /// search when the flag is set, the normal one otherwise.
    std::function<void(bool allAds)> startSearch;
};

class CAdvancedSearchModel
{
public:
    struct Check
    {
        bool checked = false;
        bool enabled = true;
    };

    /// Builds the state of a fresh pane from the lookup tables and settings.
    CAdvancedSearchModel();

    /// The user may see internet ads (read from the user's rights once).
    bool m_internetAllowed = false;

    // ---- State the pane shows and copies back -----------------------------
    wxString m_adNumber, m_customerName, m_customerNumber;
    std::array<Check, kAdvCheckCount> m_checks;
    /// Ignore Production Group is shown at all.
    bool m_ignorePGShown = true;
    /// "All" and the names of the user's production groups; index 0 is "All".
    std::vector<wxString> m_groupItems;
    int m_groupSelection = 0;
    bool m_groupEnabled = true;
    /// 0 Start Date, 1 Deadline, 2 Proof Deadline, 3 Pub Date.
    int m_searchBy = 0;
    wxDateTime m_fromDate, m_toDate;
    /// The Order Taker category exists.
    bool m_orderTakerShown = true;
    /// The values each category offers, in the order shown.
    std::array<std::vector<AdvancedValue>, kAdvCategoryCount> m_values;
    /// Counts changes of a category's values, so the view rebuilds only those.
    std::array<unsigned, kAdvCategoryCount> m_valuesVersion{};
    std::vector<AdvancedListEntry> m_list;
    bool m_deleteEnabled = false;
    /// Set by Clear: the view collapses every category.
    bool m_collapseTree = false;
    /// The loaded saved search: stored name (".kvx"), folder, general flag,
    /// and the label that shows it.
    wxString m_loadedName, m_loadedFolder, m_loadedLabel;
    bool m_loadedGeneral = false;

    // ---- Enabling ----------------------------------------------------------
    bool HasCriteria() const;
    /// Search, Save and Clear.
    bool ButtonsEnabled() const { return HasCriteria(); }
    wxString GroupText() const;

    // ---- Criteria tree and list --------------------------------------------
    void LoadGroupLists();
    void RebuildGroupCategories();
    /// A value of the tree was activated; false when nothing was added.
    bool AddCriterion(int category, int32_t id, const wxString& valueLabel);
    /// Deletes the entry at `index`; returns the entry to select next, -1 none.
    int DeleteCriterion(int index);
    void RemoveGroupDependentCriteria();
    /// Removes the entries of the given categories; true when any went.
    bool RemoveEntriesOf(std::initializer_list<int> categories);

    // ---- Handlers of the controls (the new state is already copied in) -----
    void OnIgnorePGChanged();
    void OnProdGroupChanged();
    void OnOnlyPrePrintChanged();
    void OnStandByChanged();
    void OnOnlyInternetChanged();
    void OnAllAdsChanged();
    void Clear();

    // ---- Search ---------------------------------------------------------------
    /// False, after the message, when the From date is refused.
    bool ValidateDates(bool searchRunning);
    void BuildCategoryTexts();
    void CollectCriteria() const;
    void ClearCategoryTexts();
    /// The Search button.
    void Search(const AdvancedSearchHooks& hooks);

    // ---- Save and restore --------------------------------------------------
    /// The Save button: the date check, then the shared save road with this
    /// pane's criteria. The working storage is empty afterwards.
    SaveSearchOutcome Save(bool searchRunning, bool hasRight9, SaveSearchHooks hooks);

    // ---- Restore ----------------------------------------------------------------
    /// Puts the global criteria list back into the pane (the loaded name and
    /// general flag are already set, the pane cleared).
    void RestoreSearch(const wxString& folder);

    /// Working storage of a search, save or restore.
    std::array<std::vector<wxString>, kAdvCategoryCount> m_idLists;
    std::array<wxString, kAdvCategoryCount> m_valueTexts;

private:
    struct GroupList
    {
        std::vector<wxString> names;
        std::vector<int32_t> ids;
    };
    /// The seven production-group lists, indexed by category (others unused).
    std::array<GroupList, kAdvCategoryCount> m_groupLists;

    void SetValues(int category, std::vector<AdvancedValue> values, bool sort);
    void FillFromGroupList(int category, bool sort);
    void FillFixedCategories();
    bool CanSeeInternetAds() const;
    void SelectGroupById(int32_t id);
};

/// The label shown for a loaded search: "&" doubled, cut to 25 characters.
wxString LoadedSearchLabel(const wxString& storedName);
/// The signed day offset of a date from today, two hours added first.
wxString AdvancedDayOffset(const wxDateTime& date);
