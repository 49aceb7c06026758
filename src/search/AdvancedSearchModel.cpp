/*
 * Keeps the state behind the advanced search form and turns it into search criteria and back. The
 * production group and the ignore check decide the group lists, these feed the values offered per
 * category, and picked values land in the criteria list as a text with an id. Searching and saving
 * gather that list into per-category texts and store key/value criteria in the shared
 * CSearchState; restoring runs the same way backwards. The id lists and texts are scratch, emptied
 * once a search, save or restore has used them. The check handlers read the check's new state, so
 * it must be set before they run.
 */
#include "src/search/AdvancedSearchModel.h"

#include "Common/Base/Prompt.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/LookupTables.h"
#include "Common/Session/CUser.h"
#include "platform/Clock.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTreeModel.h"
#include "platform/WallTime.h"
#include "Common/Prefs/SettingNumbers.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace
{
// The label is translated for display, while the key names the category inside stored criteria and
// is not translated.
struct CategoryInfo
{
    const char* label;
    const char* key;
};

// Indexed by category number, so the rows must follow the order of the category constants.
// Restoring compares stored keys with these, so a renamed key would leave criteria stored under
// the former one unrecognised.
const CategoryInfo kCategories[kAdvCategoryCount] = {
    {"Status", "Status"},
    {"Product", "ProductId"},
    {"AdType", "AdType"},
    {"Prod Method", "ProdMethod"},
    {"BookingStatus", "BookingStatus"},
    {"Zone", "Zone"},
    {"Assigned To", "LoginName"},
    {"Sales Rep", "SalesRep"},
    {"Placement", "Placement"},
    {"Sales Team", "SalesTeam"},
    {"Campaign Type", "CampaignTypeId"},
    {"Internet Unit", "InternetUnitId"},
    {"Position", "PositionId"},
    {"Complexity", "Complexity"},
    {"Order Taker", "OrderTaker"},
};

/// The order in which the criteria list receives the categories.
const int kCollectOrder[kAdvCategoryCount] = {
    kAdvStatus,     kAdvProduct,    kAdvAdType,     kAdvProdMethod,    kAdvBookingStatus,
    kAdvZone,       kAdvAssignedTo, kAdvSalesRep,   kAdvOrderTaker,    kAdvPlacement,
    kAdvComplexity, kAdvSalesTeam,  kAdvCampaignType, kAdvInternetUnit, kAdvPosition};

/// The order in which a restored search refills the list.
const int kRestoreOrder[kAdvCategoryCount] = {
    kAdvStatus,    kAdvProduct,   kAdvAdType,       kAdvProdMethod,   kAdvBookingStatus,
    kAdvZone,      kAdvAssignedTo, kAdvSalesRep,    kAdvPlacement,    kAdvSalesTeam,
    kAdvCampaignType, kAdvInternetUnit, kAdvOrderTaker, kAdvPosition, kAdvComplexity};

// Translated anew at each call. Entry texts are built with it and later recognised by it, so both
// must happen under the same language.
wxString Label(int category)
{
    return wxGetTranslation(kCategories[category].label);
}

/// The category of a list entry: its text before the first ':', leading blanks removed.
int CategoryOfEntry(const wxString& text)
{
    // "Status::Open" gives "Status" when the labels are untranslated, and so the status category.
    // The text is cut at the first colon, so a label must not contain one itself.
    wxString category = text.BeforeFirst(':');
    category.Trim(false);
    for (int c = 0; c < kAdvCategoryCount; ++c)
        if (category == Label(c))
            return c;
    // No label matched; callers must test for -1 before using the result as an index.
    return -1;
}

/// A number of a restored criterion read whole; none when it is no whole
/// number ("12x" is no id 12), and the criterion is then not restored.
std::optional<int32_t> CriterionNumber(const wxString& text)
{
    int32_t value = 0;
    if (!ParseDbInteger(text, value))
        return std::nullopt;
    return value;
}

// Only the exact text "0" switches a setting off: an empty text counts as on, and so do missing
// preferences.
bool SettingNotZero(CReadPrefs::Key key)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    return !prefs || prefs->Text(key) != "0";
}

// Pairs names and ids by position and stops at the shorter list: three names with two ids give two
// values.
std::vector<AdvancedValue> FromTexts(const std::vector<wxString>& names, const std::vector<int32_t>& ids)
{
    std::vector<AdvancedValue> values;
    for (size_t i = 0; i < names.size() && i < ids.size(); ++i)
        values.push_back({names[i], ids[i]});
    return values;
}

// Gives the table that names the ids of a category when a search is restored. The three categories
// that hold people share the users table; an unknown category gives null, which the caller has to
// handle.
const ACorvexTable* ReferenceTable(int category)
{
    switch (category)
    {
    case kAdvStatus: return CAoAdProdStatusTbl::Instance();
    case kAdvProduct: return CAoProductsTbl::Instance();
    case kAdvAdType: return CAoAdTypeTbl::Instance();
    case kAdvProdMethod: return CAoProdMethodTbl::Instance();
    case kAdvBookingStatus: return CAoAdOrderStatusTbl::Instance();
    case kAdvZone: return CAoZonesTbl::Instance();
    case kAdvAssignedTo:
    case kAdvSalesRep:
    case kAdvOrderTaker: return CUsrUsersTbl::Instance();
    case kAdvPlacement: return CAoPlacementsTbl::Instance();
    case kAdvSalesTeam: return CSalesTeamNameTbl::Instance();
    case kAdvCampaignType: return CFinCampaignTypeTbl::Instance();
    case kAdvInternetUnit: return CFinUnitTypeTbl::Instance();
    case kAdvPosition: return CAoPositionsTbl::Instance();
    case kAdvComplexity: return CKVProductionComplexityTbl::Instance();
    default: return nullptr;
    }
}
}  // namespace

// Returns the untranslated label, unlike Label, and an empty text instead of failing for a number
// out of range.
const char* AdvancedCategoryLabel(int category)
{
    return category >= 0 && category < kAdvCategoryCount ? kCategories[category].label : "";
}

const char* AdvancedCategoryKey(int category)
{
    return category >= 0 && category < kAdvCategoryCount ? kCategories[category].key : "";
}

wxString LoadedSearchLabel(const wxString& storedName)
{
    // The name as the tree shows it, not as it is stored.
    wxString label = SearchNameShown(storedName);
    // A single '&' in a control's label marks a shortcut letter, so it is doubled to be shown. The
    // limit of 25 is applied afterwards and therefore counts the doubled characters.
    label.Replace("&", "&&");
    return label.Left(25);
}

wxString AdvancedDayOffset(const wxDateTime& date)
{
    return FormatDayOffsetFromToday(date + wxTimeSpan::Hours(2));
}

// The order matters: the settings and the internet access are read before the fills that depend on
// them, and the group names are in place before the group lists are loaded.
CAdvancedSearchModel::CAdvancedSearchModel()
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    // Needs preferences that say exactly "0"; without preferences it stays false, whereas the
    // order taker setting below then counts as on.
    m_ignorePGShown = prefs && prefs->GetPrefsAppIsDisableIgnorePG() == "0";
    m_orderTakerShown = SettingNotZero(CReadPrefs::PrefsAppShowOrderTaker);
    // Item 0 stands for all groups, which shifts the others by one: the group at index 0 of the
    // table is item 1. LoadGroupLists takes the one off again.
    m_groupItems.push_back("All");
    for (const wxString& name : CKvProdGroupUsersTbl::Instance()->GetGroupNames())
        m_groupItems.push_back(name);
    m_fromDate = m_toDate = CClock::Now();
    const CUser* user = CUser::Get();
    // Without a user there is no internet access. The answer is kept from here on, so a later
    // change of user does not reach this model.
    m_internetAllowed = user && user->CanAccessInternetAds();
    LoadGroupLists();
    FillFixedCategories();
    m_checks[kAdvOnlyInternet].enabled = CanSeeInternetAds();
}

bool CAdvancedSearchModel::CanSeeInternetAds() const
{
    return m_internetAllowed;
}

wxString CAdvancedSearchModel::GroupText() const
{
    // A selection outside the items, such as -1, gives an empty text rather than an invalid
    // access.
    return m_groupSelection >= 0 && static_cast<size_t>(m_groupSelection) < m_groupItems.size()
               ? m_groupItems[static_cast<size_t>(m_groupSelection)]
               : wxString();
}

// The production group, the ignore check and the deadline choice do not count: a search narrowed
// by nothing but its group has no criteria here.
bool CAdvancedSearchModel::HasCriteria() const
{
    if (!m_adNumber.empty() || !m_customerName.empty() || !m_customerNumber.empty() || !m_list.empty())
        return true;
    for (int check : {kAdvSearchFrom, kAdvSearchTo, kAdvOnlyPrePrint, kAdvOnlyInternet, kAdvRecentAds, kAdvAllAds,
                      kAdvStandBy})
        if (m_checks[check].checked)
            return true;
    return false;
}

// ---- Criteria tree and list ---------------------------------------------------

void CAdvancedSearchModel::SetValues(int category, std::vector<AdvancedValue> values, bool sort)
{
    // The tree sorts by its labels, case-sensitively.
    if (sort)
        std::stable_sort(values.begin(), values.end(),
                         [](const AdvancedValue& a, const AdvancedValue& b) { return a.name.compare(b.name) < 0; });
    m_values[category] = std::move(values);
    // Goes up on each call, even when the new values equal the old ones, so a reader comparing
    // versions notices a refill.
    ++m_valuesVersion[category];
}

// The group lists stay as loaded, so a category that a check had emptied can be refilled without
// reading the tables again.
void CAdvancedSearchModel::FillFromGroupList(int category, bool sort)
{
    SetValues(category, FromTexts(m_groupLists[category].names, m_groupLists[category].ids), sort);
}

// These categories depend on neither the group nor the checks. RebuildGroupCategories leaves them
// alone, so filling them at construction is enough.
void CAdvancedSearchModel::FillFixedCategories()
{
    std::vector<wxString> names;
    std::vector<int32_t> ids;
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    // Unsorted on purpose of the last argument: statuses keep the order their table gives, while
    // the other categories here are sorted by name.
    SetValues(kAdvStatus, FromTexts(statuses->GetAllStatusNames(), statuses->GetAllStatusIds()), false);

    CUsrUsersTbl::Instance()->GetAssignableUsers(names, ids);
    SetValues(kAdvAssignedTo, FromTexts(names, ids), true);
    names.clear();
    ids.clear();
    CUsrUsersTbl::Instance()->GetActiveUsers(names, ids);
    SetValues(kAdvSalesRep, FromTexts(names, ids), true);
    // Offers the same active users as the sales rep category, so it has to come before names and
    // ids are reused for the booking statuses.
    if (m_orderTakerShown)
        SetValues(kAdvOrderTaker, FromTexts(names, ids), true);
    CAoAdOrderStatusTbl::Instance()->GetNamesAndIds(names, ids);
    SetValues(kAdvBookingStatus, FromTexts(names, ids), true);

    // With the setting off, the category is never filled here and offers no values.
    if (SettingNotZero(CReadPrefs::PrefsAppShowComplexity))
    {
        const CKVProductionComplexityTbl* complexities = CKVProductionComplexityTbl::Instance();
        std::vector<const wxString*> all;
        complexities->GetAllNames(all);
        std::vector<AdvancedValue> values;
        // The table hands out names alone here, so the id is looked up again by name.
        for (const wxString* name : all)
            values.push_back({*name, complexities->FindIdByName(*name)});
        SetValues(kAdvComplexity, values, true);
    }
}

// Chooses between the mappings of the selected groups and the whole reference tables, then
// rebuilds the offered values. It reads the ignore check and the group selection, so both must be
// up to date before the call.
void CAdvancedSearchModel::LoadGroupLists()
{
    for (GroupList& list : m_groupLists)
        list = GroupList();
    // Stays true when groups are ignored or the selection lies beyond the known groups; the whole
    // tables are offered then.
    bool fullTables = true;
    std::vector<int32_t> groups;
    if (!m_checks[kAdvIgnorePG].checked)
    {
        const CKvProdGroupUsersTbl* users = CKvProdGroupUsersTbl::Instance();
        const std::vector<wxString>& names = users->GetGroupNames();
        const std::vector<int32_t>& ids = users->GetGroupIds();
        // A negative selection is treated like item 0, all groups.
        const size_t chosen = static_cast<size_t>(std::max(0, m_groupSelection));
        if (chosen > 0 && chosen <= names.size() && chosen <= ids.size())
        {
            // Selection 2 means the group at index 1. A group called "default", in whatever case,
            // stands for the whole tables and needs no mapping.
            fullTables = names[chosen - 1].Lower() == "default";
            if (!fullTables)
                groups.push_back(ids[chosen - 1]);
        }
        else if (chosen == 0)
        {
            // With all groups chosen, one default group among them is enough to offer the whole
            // tables; otherwise the mappings of all groups are united.
            fullTables = std::any_of(names.begin(), names.end(),
                                     [](const wxString& name) { return name.Lower() == "default"; });
            if (!fullTables)
                groups = ids;
        }
    }

    // A category follows the groups' mappings when every group has some;
    // otherwise it offers its whole reference table.
    auto load = [&](int category, const auto& full, const auto& mapping, auto unite) {
        // The method that unites a mapping is passed as a member pointer because it has a
        // different name in each mapping table.
        std::vector<const wxString*> names;
        std::vector<int32_t> ids;
        // Decided separately for each category: products may follow the mappings while ad types
        // offer their whole table, because one group has no ad types mapped.
        if (!fullTables && mapping.ContainsAll(groups))
            (mapping.*unite)(groups, names, ids);
        else
            full.GetNamesAndIds(names, ids);
        for (size_t i = 0; i < names.size() && i < ids.size(); ++i)
        {
            // A null name becomes an empty text instead of being skipped, which keeps names and
            // ids at matching positions.
            m_groupLists[category].names.push_back(names[i] ? *names[i] : wxString());
            m_groupLists[category].ids.push_back(ids[i]);
        }
    };
    load(kAdvProduct, *CAoProductsTbl::Instance(), *CKvProdGroupProductTbl::Instance(),
         &CKvProdGroupProductTbl::UnionGroupProducts);
    load(kAdvAdType, *CAoAdTypeTbl::Instance(), *CKvProdGroupAdTypeTbl::Instance(),
         &CKvProdGroupAdTypeTbl::UnionGroupAdTypes);
    load(kAdvProdMethod, *CAoProdMethodTbl::Instance(), *CKvProdGroupProdMethodTbl::Instance(),
         &CKvProdGroupProdMethodTbl::UnionGroupProdMethods);
    load(kAdvPlacement, *CAoPlacementsTbl::Instance(), *CKvProdGroupPlacementTbl::Instance(),
         &CKvProdGroupPlacementTbl::UnionGroupPlacements);
    load(kAdvCampaignType, *CFinCampaignTypeTbl::Instance(), *CKvProdGroupCampaignTypeTbl::Instance(),
         &CKvProdGroupCampaignTypeTbl::UnionGroupCampaignTypes);
    load(kAdvInternetUnit, *CFinUnitTypeTbl::Instance(), *CKvProdGroupInternetUnitTbl::Instance(),
         &CKvProdGroupInternetUnitTbl::UnionGroupInternetUnits);
    load(kAdvPosition, *CAoPositionsTbl::Instance(), *CKvProdGroupAdPositionTbl::Instance(),
         &CKvProdGroupAdPositionTbl::UnionGroupAdPositions);
    // Comes last because the offered values are copied from the lists just filled.
    RebuildGroupCategories();
}

// Empties the group-related categories first and then refills those the current checks allow. A
// category passed over below therefore stays empty instead of keeping values from the previous
// mode.
void CAdvancedSearchModel::RebuildGroupCategories()
{
    for (int category : {kAdvProduct, kAdvAdType, kAdvPlacement, kAdvProdMethod, kAdvSalesTeam, kAdvZone,
                         kAdvCampaignType, kAdvInternetUnit, kAdvPosition})
        SetValues(category, {}, false);
    // Sales teams and zones have no group mapping here, so they come whole from their tables
    // whatever group is selected.
    auto fillTables = [this] {
        std::vector<wxString> names;
        std::vector<int32_t> ids;
        CSalesTeamNameTbl::Instance()->GetNamesAndIds(names, ids);
        SetValues(kAdvSalesTeam, FromTexts(names, ids), true);
        const CAoZonesTbl* zones = CAoZonesTbl::Instance();
        SetValues(kAdvZone, FromTexts(zones->GetNames(), zones->GetIds()), true);
    };
    // For internet ads the ad types, placements, sales teams, zones and positions stay empty.
    if (m_checks[kAdvOnlyInternet].checked)
    {
        FillFromGroupList(kAdvProdMethod, true);
        if (!m_checks[kAdvOnlyPrePrint].checked)
        {
            FillFromGroupList(kAdvCampaignType, true);
            FillFromGroupList(kAdvInternetUnit, true);
        }
    }
    else
    {
        FillFromGroupList(kAdvProdMethod, true);
        FillFromGroupList(kAdvAdType, true);
        FillFromGroupList(kAdvPlacement, true);
        fillTables();
        // Stand-by ads are offered neither campaign types nor internet units.
        if (!m_checks[kAdvStandBy].checked)
        {
            FillFromGroupList(kAdvCampaignType, true);
            FillFromGroupList(kAdvInternetUnit, true);
        }
        FillFromGroupList(kAdvPosition, true);
    }
    FillFromGroupList(kAdvProduct, true);
}

// Returns false for a category out of range or an entry already listed, and the list is then
// unchanged.
bool CAdvancedSearchModel::AddCriterion(int category, int32_t id, const wxString& valueLabel)
{
    if (category < 0 || category >= kAdvCategoryCount)
        return false;
    // Gives "Status::Open", for example. RestoreSearch builds the same form, so a restored entry
    // is recognised as a duplicate too. The comparison uses the text alone, so two values of one
    // category with equal names count as one even if their ids differ.
    const wxString text = Label(category) + "::" + valueLabel;
    for (const AdvancedListEntry& entry : m_list)
        if (entry.text == text)
            return false;
    m_list.push_back({text, id});
    return true;
}

// Returns the index to select next, or -1 for a bad index or an emptied list.
int CAdvancedSearchModel::DeleteCriterion(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_list.size())
        return -1;
    m_list.erase(m_list.begin() + index);
    if (m_list.empty())
    {
        m_deleteEnabled = false;
        return -1;
    }
    // The entry that moved up takes the selection, or the new last one: deleting index 2 of three
    // entries leaves two and returns 1.
    return std::min(index, static_cast<int>(m_list.size()) - 1);
}

// An entry does not store its category, so it is found again from the label in its text. The
// result tells whether anything was removed.
bool CAdvancedSearchModel::RemoveEntriesOf(std::initializer_list<int> categories)
{
    const size_t before = m_list.size();
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(),
                                [&](const AdvancedListEntry& entry) {
                                    const int category = CategoryOfEntry(entry.text);
                                    return std::find(categories.begin(), categories.end(), category) !=
                                           categories.end();
                                }),
                 m_list.end());
    return m_list.size() != before;
}

// Drops picked values that the newly chosen group might not offer. It goes by category and does
// not test whether a particular value is still available.
void CAdvancedSearchModel::RemoveGroupDependentCriteria()
{
    if (m_list.empty())
        return;
    const wxString group = GroupText().Lower();
    // The default group offers the whole tables, so picked values can stay.
    if (group == "default")
        return;
    if (group == "all")
    {
        const std::vector<wxString>& names = CKvProdGroupUsersTbl::Instance()->GetGroupNames();
        if (names.empty() || names.back().Lower() == "default")
            return;
    }
    RemoveEntriesOf({kAdvProduct, kAdvAdType, kAdvPlacement, kAdvPosition});
}

// ---- Handlers -------------------------------------------------------------------

void CAdvancedSearchModel::OnIgnorePGChanged()
{
    // Must precede the removal below so that offered values already match the new choice.
    LoadGroupLists();
    m_groupEnabled = !m_checks[kAdvIgnorePG].checked;
    // While groups are ignored the whole tables are offered, so picked values need removing only
    // when a group counts again.
    if (m_groupEnabled)
        RemoveGroupDependentCriteria();
}

void CAdvancedSearchModel::OnProdGroupChanged()
{
    LoadGroupLists();
    RemoveGroupDependentCriteria();
}

// Setting the other checks here does not run their handlers, so this method itself brings their
// enabled states and the offered values into line.
void CAdvancedSearchModel::OnOnlyPrePrintChanged()
{
    const bool c = m_checks[kAdvOnlyPrePrint].checked;
    m_checks[kAdvOnlyInternet].checked = false;
    // Turning this check off must not enable internet ads for a user without access.
    m_checks[kAdvOnlyInternet].enabled = !c && CanSeeInternetAds();
    m_checks[kAdvAllAds].enabled = !c;
    m_checks[kAdvStandBy].enabled = !c;
    // Has to follow the changes to the checks, because the rebuild reads them.
    RebuildGroupCategories();
    // Entries go only on ticking; unticking does not bring them back.
    if (c)
        RemoveEntriesOf({kAdvAdType, kAdvPlacement, kAdvCampaignType, kAdvInternetUnit, kAdvPosition});
}

void CAdvancedSearchModel::OnStandByChanged()
{
    const bool c = m_checks[kAdvStandBy].checked;
    // The shared flag follows the check at once, and Search writes it again before a search
    // starts.
    CSearchState::Instance().SetStandbyOnlySearch(c);
    m_checks[kAdvOnlyInternet].checked = false;
    m_checks[kAdvOnlyPrePrint].checked = false;
    m_checks[kAdvOnlyInternet].enabled = !c && CanSeeInternetAds();
    m_checks[kAdvOnlyPrePrint].enabled = !c;
    m_checks[kAdvAllAds].enabled = !c;
    // Stand-by also locks the recent ads check, which the pre-print and internet handlers leave
    // alone.
    m_checks[kAdvRecentAds].enabled = !c;
    RebuildGroupCategories();
    if (c)
        RemoveEntriesOf({kAdvCampaignType, kAdvInternetUnit});
}

void CAdvancedSearchModel::OnOnlyInternetChanged()
{
    const bool c = m_checks[kAdvOnlyInternet].checked;
    m_checks[kAdvOnlyPrePrint].checked = false;
    m_checks[kAdvOnlyPrePrint].enabled = !c;
    m_checks[kAdvStandBy].enabled = !c;
    m_checks[kAdvAllAds].enabled = !c;
    RebuildGroupCategories();
    // Removes picked values that have no place in an internet search, so that they cannot narrow
    // it unseen.
    if (c)
        RemoveEntriesOf({kAdvAdType, kAdvPlacement, kAdvZone, kAdvSalesTeam, kAdvPosition, kAdvComplexity});
}

// Only locks or frees the other checks: ticks, offered values and picked entries stay, so no
// rebuild is needed.
void CAdvancedSearchModel::OnAllAdsChanged()
{
    const bool all = m_checks[kAdvAllAds].checked;
    m_checks[kAdvOnlyInternet].enabled = !all && CanSeeInternetAds();
    m_checks[kAdvOnlyPrePrint].enabled = !all;
    m_checks[kAdvStandBy].enabled = !all;
}

void CAdvancedSearchModel::Clear()
{
    m_adNumber.clear();
    m_customerNumber.clear();
    m_customerName.clear();
    m_checks[kAdvSearchFrom].checked = false;
    m_checks[kAdvSearchTo].checked = false;
    m_deleteEnabled = false;
    m_list.clear();
    m_fromDate = m_toDate = CClock::Now();
    m_loadedName.clear();
    m_groupSelection = 0;
    m_groupEnabled = true;
    // A fresh Check resets the tick and the enabled state together. The internet check is handled
    // apart because its enabled state depends on the user's access.
    for (int check : {kAdvIgnorePG, kAdvRecentAds, kAdvOnlyPrePrint, kAdvAllAds, kAdvStandBy})
        m_checks[check] = Check();
    m_checks[kAdvOnlyInternet].checked = false;
    m_checks[kAdvOnlyInternet].enabled = CanSeeInternetAds();
    // Needs the group selection and the checks already reset, or it would load the lists of the
    // previous choice.
    LoadGroupLists();
    m_loadedLabel.clear();
    m_collapseTree = true;
}

// ---- Search -----------------------------------------------------------------------

bool CAdvancedSearchModel::ValidateDates(bool searchRunning)
{
    if (!m_checks[kAdvSearchFrom].checked || searchRunning || !m_checks[kAdvSearchTo].checked)
        return true;
    CReadPrefs* prefs = CReadPrefs::Instance();
    // A non-zero setting skips the comparison; without preferences the comparison takes place.
    if (prefs && ReadSettingInt("ValidateCalender", prefs->GetValidateCalender(), 0) != 0)
        return true;
    const wxDateTime from = WallTime::Day(m_fromDate);
    const wxDateTime to = WallTime::Day(m_toDate);
    if (from == to || !from.IsLaterThan(to))
        return true;
    ShowMessage(_("Search From should be less than or equal to Search To"), _("Message"), wxOK | wxCENTRE);
    // The start is moved to the end date but this attempt still fails; unless the dates change
    // again, the next one passes.
    m_fromDate = m_toDate;
    return false;
}

// Gathers the picked ids by category into bracketed lists: two status entries with ids 3 and 7
// give "(3,7)", in list order. A category without entries keeps an empty text, and CollectCriteria
// leaves it out.
void CAdvancedSearchModel::BuildCategoryTexts()
{
    for (auto& ids : m_idLists)
        ids.clear();
    for (const AdvancedListEntry& entry : m_list)
    {
        const int category = CategoryOfEntry(entry.text);
        // Entries whose label is not recognised are skipped, since -1 is no valid index.
        if (category >= 0)
            m_idLists[category].push_back(wxString::Format("%d", entry.id));
    }
    for (int c = 0; c < kAdvCategoryCount; ++c)
    {
        m_valueTexts[c].clear();
        if (m_idLists[c].empty())
            continue;
        m_valueTexts[c] = "(";
        for (size_t i = 0; i < m_idLists[c].size(); ++i)
            m_valueTexts[c] += (i ? "," : "") + m_idLists[c][i];
        m_valueTexts[c] += ")";
    }
}

// Writes the form's state to the shared CSearchState, although it leaves the model itself
// unchanged. BuildCategoryTexts must run first, or the picked categories would be missing.
void CAdvancedSearchModel::CollectCriteria() const
{
    std::vector<CSearchCriterion> criteria;
    auto add = [&criteria](const wxString& key, const wxString& value) {
        CSearchCriterion entry;
        entry.key = key;
        entry.value = value;
        criteria.push_back(entry);
    };
    add("Deadline", wxString::Format("%d", m_searchBy));
    if (!m_adNumber.empty())
        add("AdNumber", m_adNumber);
    if (!m_customerName.empty())
        add("CustomerName", m_customerName);
    if (!m_customerNumber.empty())
        add("CustomerNumber", m_customerNumber);
    // Either the ignore mark or the group is written, not both; RestoreSearch takes a missing
    // group as the sign that groups were ignored.
    if (m_checks[kAdvIgnorePG].checked)
        add("IgnorePG", "1");
    else
        add("ProductionGroup", wxString::Format("%d", CKvProdGroupUsersTbl::Instance()->GetIndexedId(GroupText())));
    const std::pair<int, const char*> flags[] = {{kAdvOnlyPrePrint, "Preprint"}, {kAdvOnlyInternet, "Internet"},
                                                 {kAdvRecentAds, "RecentAds"},   {kAdvAllAds, "AllAds"},
                                                 {kAdvStandBy, "StandByAds"}};
    for (const auto& [check, key] : flags)
        if (m_checks[check].checked)
            add(key, "1");
    for (int category : kCollectOrder)
        if (!m_valueTexts[category].empty())
            add(kCategories[category].key, m_valueTexts[category]);
    const bool from = m_checks[kAdvSearchFrom].checked;
    const bool to = m_checks[kAdvSearchTo].checked;
    // The comma is written even if one end is missing, so that restoring can tell a lone start
    // from a lone end. The dates are kept as offsets from today, so a saved search moves along
    // with the calendar.
    if (from || to)
        add("Dates", (from ? AdvancedDayOffset(m_fromDate) : wxString()) + "," +
                         (to ? AdvancedDayOffset(m_toDate) : wxString()));
    CSearchState::Instance().SetSearchCriteria(criteria);
}

// RestoreSearch appends to the id lists without emptying them first, so ids left behind here would
// come back as extra criteria.
void CAdvancedSearchModel::ClearCategoryTexts()
{
    for (int c = 0; c < kAdvCategoryCount; ++c)
    {
        m_idLists[c].clear();
        m_valueTexts[c].clear();
    }
}

void CAdvancedSearchModel::Search(const AdvancedSearchHooks& hooks)
{
    // A hook that is not set counts as no search running, so the dates are then checked.
    if (!ValidateDates(hooks.isSearchRunning && hooks.isSearchRunning()))
        return;
    CSearchState::Instance().SetStandbyOnlySearch(m_checks[kAdvStandBy].checked);
    BuildCategoryTexts();
    CollectCriteria();
    // The criteria already hold copies of the texts, so the scratch can go before the search
    // starts.
    ClearCategoryTexts();
    CSearchState::Instance().SetAllAdsSearch(m_checks[kAdvAllAds].checked);
    if (hooks.startSearch)
        hooks.startSearch(CSearchState::Instance().IsAllAdsSearch());
}

// ---- Save -----------------------------------------------------------------------------

SaveSearchOutcome CAdvancedSearchModel::Save(bool searchRunning, bool hasRight9, SaveSearchHooks hooks)
{
    // Bad dates end the save before anything is collected or stored.
    if (!ValidateDates(searchRunning))
        return SaveSearchOutcome::Cancelled;
    SaveSearchInput input;
    input.type = kSaveAdvanceSearch;
    input.loadedName = m_loadedName;
    input.loadedGeneral = m_loadedGeneral;
    input.loadedFolder = m_loadedFolder;
    input.groupIndex = m_groupSelection;
    input.groupText = GroupText();
    input.ignorePG = m_checks[kAdvIgnorePG].checked;
    input.hasRight9 = hasRight9;
    // Collecting is handed over as a hook, so it happens only if and when SaveSearch calls it. It
    // replaces any such hook the caller had set; the hooks are this method's own copy.
    hooks.collectCriteria = [this] {
        BuildCategoryTexts();
        CollectCriteria();
    };
    const SaveSearchOutcome outcome = SaveSearch(input, hooks);
    // Runs whatever the outcome, because the hook may have filled the scratch even if the save was
    // not completed.
    ClearCategoryTexts();
    return outcome;
}

// ---- Restore -------------------------------------------------------------------------

void CAdvancedSearchModel::SelectGroupById(int32_t id)
{
    const wxString* name = CKvProdGroupUsersTbl::Instance()->GetName(id);
    // An id without a name searches for an empty text, which leaves the selection alone unless
    // some item is empty.
    const wxString wanted = name ? *name : wxString();
    // A name the box does not hold leaves the selection.
    for (size_t i = 0; i < m_groupItems.size(); ++i)
        if (m_groupItems[i] == wanted)
        {
            m_groupSelection = static_cast<int>(i);
            return;
        }
}

// Rebuilds the form from the criteria in CSearchState; the loaded name must be set beforehand.
// Group and lists come first, then the plain fields and checks, and the picked entries last. The
// criteria list is appended to, not emptied, so earlier entries remain.
void CAdvancedSearchModel::RestoreSearch(const wxString& folder)
{
    m_loadedFolder = folder;
    for (wxString& text : m_valueTexts)
        text.clear();
    m_loadedLabel = LoadedSearchLabel(m_loadedName);

    // Held as a copy, because the stand-by handler called in the loop writes to the shared state.
    const std::vector<CSearchCriterion> criteria = CSearchState::Instance().GetSearchCriteria();
    // The group is sought ahead of the loop because the check handlers and the filter further down
    // work on the lists loaded for it.
    const auto group = std::find_if(criteria.begin(), criteria.end(),
                                    [](const CSearchCriterion& entry) { return entry.key == "ProductionGroup"; });
    if (group != criteria.end())
        if (const std::optional<int32_t> id = CriterionNumber(group->value))
            SelectGroupById(*id);
    m_checks[kAdvIgnorePG].checked = group == criteria.end();
    LoadGroupLists();

    // For "-3," the start becomes three days before now and is ticked, while the empty second part
    // leaves the end as it was.
    auto setDate = [](const wxString& offset, Check& check, wxDateTime& date) {
        const std::optional<int32_t> days = CriterionNumber(offset);
        if (!days)
            return;
        date = WallTime::AddDays(CClock::Now(), *days);
        check.checked = true;
    };
    for (const CSearchCriterion& entry : criteria)
    {
        const wxString& key = entry.key;
        if (key == "AdNumber")
            m_adNumber = entry.value;
        else if (key == "CustomerName")
            m_customerName = entry.value;
        else if (key == "CustomerNumber")
            m_customerNumber = entry.value;
        else if (key == "ProductionGroup")
        {
            if (const std::optional<int32_t> id = CriterionNumber(entry.value))
                SelectGroupById(*id);
        }
        else if (key == "Preprint")
        {
            m_checks[kAdvOnlyPrePrint].checked = true;
            // Setting the check does not run its handler, so it is called here. The restored
            // entries are not in the list yet, so the handler cannot remove them.
            OnOnlyPrePrintChanged();
        }
        else if (key == "Internet")
        {
            m_checks[kAdvOnlyInternet].checked = true;
            OnOnlyInternetChanged();
        }
        else if (key == "StandByAds")
        {
            m_checks[kAdvStandBy].checked = true;
            OnStandByChanged();
        }
        else if (key == "RecentAds")
            m_checks[kAdvRecentAds].checked = true;
        else if (key == "AllAds")
        {
            m_checks[kAdvAllAds].checked = true;
            m_checks[kAdvOnlyInternet] = {false, false};
            m_checks[kAdvOnlyPrePrint] = {false, false};
        }
        else if (key == "Deadline")
        {
            const std::optional<int32_t> by = CriterionNumber(entry.value);
            // Only 0 to 3 are accepted; anything else leaves the current choice.
            if (by && *by >= 0 && *by <= 3)
                m_searchBy = *by;
        }
        else if (key == "Dates")
        {
            setDate(entry.value.BeforeFirst(','), m_checks[kAdvSearchFrom], m_fromDate);
            // Text without a comma is read as a start alone.
            if (entry.value.Find(',') != wxNOT_FOUND)
                setDate(entry.value.AfterFirst(','), m_checks[kAdvSearchTo], m_toDate);
        }
        else
        {
            // Keeps the bracketed text for later, when the group lists can filter it. A key that
            // matches no category is ignored.
            for (int c = 0; c < kAdvCategoryCount; ++c)
                if (key == kCategories[c].key)
                    m_valueTexts[c] = entry.value;
        }
    }
    // The restored search keeps its group: the group box and the ignore check are locked, and
    // Clear frees the box again.
    m_groupEnabled = false;
    m_checks[kAdvIgnorePG].enabled = false;

    // Values the restored group no longer offers are dropped for the
    // group-dependent categories.
    for (int c : kRestoreOrder)
    {
        if (m_valueTexts[c].empty())
            continue;
        // "(3,7)" becomes "3,7": the text up to the opening bracket goes, then the last character,
        // whatever it is.
        wxString inner = m_valueTexts[c].AfterFirst('(');
        inner.RemoveLast();
        // Empty pieces between commas are kept by the tokenizer and drop out below, because they
        // are no number.
        wxStringTokenizer pieces(inner, ",", wxTOKEN_RET_EMPTY_ALL);
        const bool filtered =
            c == kAdvProduct || c == kAdvAdType || c == kAdvProdMethod || c == kAdvPlacement || c == kAdvPosition;
        while (pieces.HasMoreTokens())
        {
            const wxString piece = pieces.GetNextToken();
            if (filtered)
            {
                const auto& ids = m_groupLists[c].ids;
                const std::optional<int32_t> id = CriterionNumber(piece);
                // If the group offers ids 3 and 5, then "3,7" keeps 3 and loses 7.
                if (!id || std::find(ids.begin(), ids.end(), *id) == ids.end())
                    continue;
            }
            m_idLists[c].push_back(piece);
        }
    }
    for (int c : kRestoreOrder)
        for (const wxString& piece : m_idLists[c])
        {
            const std::optional<int32_t> id = CriterionNumber(piece);
            if (!id)
                continue;
            const ACorvexTable* table = ReferenceTable(c);
            const wxString* name = table ? table->GetName(*id) : nullptr;
            // An id its table no longer names still becomes an entry, with nothing after the "::",
            // so the next search keeps using it.
            m_list.push_back({Label(c) + "::" + (name ? *name : wxString()), *id});
        }
    // From here on the criteria list alone holds the picked values.
    ClearCategoryTexts();
}
