/*
 * Carries the rules that tie the quick search panel's controls together and turns their state into
 * search criteria. The constructor fills the lists from the lookup-table singletons; after that
 * SetText, Select, SelectProdGroup and SetChecked change the state. Texts, filters and most boxes
 * end in AfterChange, which sets the buttons by HasCriteria. LoadGroupLists rebuilds the three
 * lists that depend on the production group and puts them back on their first entry. The lists
 * hold names without ids, so CollectCriteria looks each id up again from the selected name.
 * Selection 0 means "no filter" throughout.
 */
#include "src/search/SearchPanelModel.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoAdTypeTbl.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CAoZonesTbl.h"
#include "Common/RefData/CKvProdGroupAdTypeTbl.h"
#include "Common/RefData/CKvProdGroupProdMethodTbl.h"
#include "Common/RefData/CKvProdGroupProductTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Text/CUtils.h"
#include "platform/Clock.h"

#include <algorithm>

// The position is what counts: CollectCriteria writes the chosen index and not the text, so "Proof
// Deadline" goes out as 2. Reordering the entries would change what a written search means.
const char* const CSearchPanelModel::kSearchByEntries[4] = {"Start Date", "Deadline", "Proof Deadline", "Pub Date"};
// One space rather than an empty text. GetSelectedText gives this for a filter left on entry 0,
// and an empty text only for an index outside the list.
const wxString CSearchPanelModel::kBlank = " ";

namespace
{
// Sorted lists keep their entries in alphabetical order; the blank sorts
// before any name, so it stays first.
void SortEntries(std::vector<wxString>& entries)
{
    // Names that differ only in case compare equal, and the stable sort leaves them in the order
    // the table gave.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; });
}

// Shifts every name up by one: names[0] becomes entry 1, which is why a selection above 0 means a
// real choice.
std::vector<wxString> WithBlank(const std::vector<wxString>& names)
{
    std::vector<wxString> entries{CSearchPanelModel::kBlank};
    entries.insert(entries.end(), names.begin(), names.end());
    return entries;
}

// Copies the texts the pointers lead to, so the panel's entries do not depend on the tables'
// storage. A null pointer gives an empty text and keeps its place.
std::vector<wxString> Texts(const std::vector<const wxString*>& names)
{
    std::vector<wxString> out;
    for (const wxString* name : names)
        out.push_back(name ? *name : wxString());
    return out;
}

// Any spelling of case matches, such as "Default" or "DEFAULT". LoadGroupLists takes a group of
// this name as one that does not limit the lists.
bool IsDefaultGroup(const wxString& name)
{
    return name.Lower() == "default";
}

wxString IdText(int32_t id)
{
    wxString out;
    return LongToString(out, id);
}

// The filter criteria carry their id in this form: id 7 becomes "(7)".
wxString InParens(int32_t id)
{
    return "(" + IdText(id) + ")";
}

// The offset the search builder reads: the day of the picker's value moved
// two hours on, so that a clock change in between does not move the day.
wxString OffsetOf(const wxDateTime& date)
{
    return FormatDayOffsetFromToday(date + wxTimeSpan::Hours(2));
}
}  // namespace

CSearchPanelModel::CSearchPanelModel(bool canAccessInternetAds, const wxString& allLabel)
    : m_canAccessInternetAds(canAccessInternetAds)
{
    // The two enabled arrays have no initializer in the class, unlike the checked and selection
    // arrays, so they must be filled before anything reads them.
    std::fill(std::begin(m_filterEnabled), std::end(m_filterEnabled), true);
    std::fill(std::begin(m_checkEnabled), std::end(m_checkEnabled), true);
    m_from = m_to = CClock::Now();

    // The label takes index 0, so group i of the table sits at entry i + 1. LoadGroupLists
    // subtracts that one again.
    m_prodGroups.push_back(allLabel);
    for (const wxString& name : CKvProdGroupUsersTbl::Instance()->GetGroupNames())
        m_prodGroups.push_back(name);
    LoadGroupLists();

    std::vector<wxString> names;
    std::vector<int32_t> ids;
    CAoAdProdStatusTbl::Instance()->GetNamesAndIds(names, ids);
    // Status stays in the table's order; the other three lists filled here are sorted below.
    m_entries[Status] = WithBlank(names);
    names.clear();
    ids.clear();
    CUsrUsersTbl::Instance()->GetAssignableUsers(names, ids);
    m_entries[AssignedTo] = WithBlank(names);
    m_entries[Zone] = WithBlank(CAoZonesTbl::Instance()->GetNames());
    CAoAdOrderStatusTbl::Instance()->GetNamesAndIds(names, ids);
    m_entries[BookingStatus] = WithBlank(names);
    for (Filter f : {AssignedTo, Zone, BookingStatus})
        SortEntries(m_entries[f]);

    // Takes back the general "enabled" set above when the user has no access to internet ads.
    m_checkEnabled[OnlyInternet] = m_canAccessInternetAds;
    UpdateButtons(false);
}

wxString CSearchPanelModel::GetSelectedText(Filter which) const
{
    const int i = m_selection[which];
    return i >= 0 && static_cast<size_t>(i) < m_entries[which].size() ? m_entries[which][i] : wxString();
}

void CSearchPanelModel::SetText(Text which, const wxString& text)
{
    m_texts[which] = text;
    AfterChange();
}

// An index outside the list, such as -1 for "nothing selected", is ignored and the old choice
// stays. With five entries, 0 to 4 are accepted.
void CSearchPanelModel::Select(Filter which, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries[which].size())
        return;
    m_selection[which] = index;
    AfterChange();
}

// Reloading the group lists also drops the choices made in ad type, production method and product.
void CSearchPanelModel::SelectProdGroup(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_prodGroups.size())
        return;
    m_prodGroup = index;
    LoadGroupLists();
}

void CSearchPanelModel::SetChecked(Check which, bool on)
{
    // Stored before the cases run, because UpdateInternetOption, HasCriteria and LoadGroupLists
    // all read the new value from here.
    m_checked[which] = on;
    switch (which)
    {
    case OnlyPrePrint:
        if (on)
        {
            // CollectCriteria looks at values and not at the enabled flags, so the list is emptied
            // as well as disabled; otherwise a choice the user can no longer change would still
            // limit the search.
            ResetFilter(AdType);
            m_filterEnabled[AdType] = false;
            SetCheck(JointAds, false, false);
            SetCheck(ResizeAds, false, false);
            SetCheck(OnlyInternet, false, false);
            SetCheck(AllAds, false, false);
        }
        else
        {
            // Unchecking only makes the controls usable again. The ad type and the boxes cleared
            // by checking do not get their earlier values back.
            m_filterEnabled[AdType] = m_filterEnabled[ProdMethod] = true;
            m_checkEnabled[JointAds] = m_checkEnabled[ResizeAds] = m_checkEnabled[AllAds] = true;
            m_checkEnabled[OnlyInternet] = m_canAccessInternetAds;
        }
        AfterChange();
        break;
    case OnlyInternet:
        if (on)
        {
            SetCheck(ColorAds, false, false);
            ResetFilter(AdType);
            m_filterEnabled[AdType] = false;
            SetCheck(JointAds, false, false);
            ResetFilter(ProdMethod);
            SetCheck(ResizeAds, false, false);
            SetCheck(OnlyPrePrint, false, false);
            SetCheck(AllAds, false, false);
            ResetFilter(Zone);
            m_filterEnabled[Zone] = false;
        }
        else
        {
            for (Check c : {ColorAds, JointAds, ResizeAds, OnlyPrePrint, AllAds})
                m_checkEnabled[c] = true;
            m_filterEnabled[AdType] = m_filterEnabled[ProdMethod] = m_filterEnabled[Zone] = true;
        }
        AfterChange();
        break;
    case AllAds:
        // The boxes disabled here keep their check marks, so they count again as before once All
        // Ads is unchecked.
        m_checkEnabled[OnlyInternet] = !on && m_canAccessInternetAds;
        m_checkEnabled[OnlyPrePrint] = m_checkEnabled[ResizeAds] = m_checkEnabled[JointAds] = !on;
        AfterChange();
        if (!on)
        {
            // The line above has just enabled these boxes, so the rules of the boxes still checked
            // are applied again. With ColorAds checked, OnlyInternet is enabled above and disabled
            // here.
            if (m_checked[ColorAds])
                m_checkEnabled[OnlyInternet] = false;
            if (m_checked[ResizeAds] || m_checked[JointAds])
                m_checkEnabled[OnlyInternet] = m_checkEnabled[OnlyPrePrint] = false;
        }
        break;
    case ColorAds:
        // While All Ads is checked it keeps OnlyInternet disabled; updating the option here could
        // enable it when ColorAds is unchecked.
        if (!m_checked[AllAds])
            UpdateInternetOption();
        // The row says no more; the buttons follow the criteria as everywhere.
        AfterChange();
        break;
    case JointAds:
    case ResizeAds:
    {
        UpdateInternetOption();
        AfterChange();
        // Either of the two boxes blocks OnlyPrePrint, so it comes back only when both are off.
        // With both checked, unchecking JointAds leaves it disabled until ResizeAds is unchecked
        // too.
        const Check other = which == JointAds ? ResizeAds : JointAds;
        if (on)
            m_checkEnabled[OnlyPrePrint] = false;
        else if (!m_checked[other])
            m_checkEnabled[OnlyPrePrint] = true;
        break;
    }
    case MyAds:
        if (on)
        {
            // Both controls choose whose ads are found, so checking My Ads gives up the chosen
            // user.
            ResetFilter(AssignedTo);
            m_filterEnabled[AssignedTo] = false;
        }
        else
        {
            m_filterEnabled[AssignedTo] = true;
        }
        AfterChange();
        break;
    case SearchFrom:
        AfterChange();
        m_fromEnabled = on;
        break;
    case SearchTo:
        AfterChange();
        m_toEnabled = on;
        break;
    case RecentAds:
        AfterChange();
        break;
    case IgnorePG:
        // Reads the IgnorePG flag stored above: checked, the lists come from the full tables. The
        // chosen group itself is kept and limits them again after unchecking.
        LoadGroupLists();
        m_prodGroupEnabled = !on;
        break;
    case CheckCount:
        break;
    }
}

// Besides enabling the box, this writes a preference that StartSearch reads: with the flag off, a
// search that is neither All Ads nor internet only leaves the internet ads out.
void CSearchPanelModel::UpdateInternetOption()
{
    const bool none = !m_checked[ColorAds] && !m_checked[JointAds] && !m_checked[ResizeAds];
    m_checkEnabled[OnlyInternet] = none;
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetFlag(CReadPrefs::PrefsIsSearchInternetAd, none);
}

bool CSearchPanelModel::HasCriteria() const
{
    for (const wxString& text : m_texts)
        if (!text.empty())
            return true;
    for (int i : m_selection)
        if (i > 0)
            return true;
    for (Check c : {MyAds, ColorAds, JointAds, OnlyPrePrint, OnlyInternet, RecentAds, ResizeAds, SearchFrom, SearchTo,
                    AllAds})
        if (m_checked[c])
            return true;
    return false;
}

void CSearchPanelModel::FillGroupList(Filter which, const std::vector<wxString>& names)
{
    m_entries[which] = WithBlank(names);
    SortEntries(m_entries[which]);
    // The old index could point at a different name in the new list.
    m_selection[which] = 0;
}

void CSearchPanelModel::LoadGroupLists()
{
    const CKvProdGroupUsersTbl& users = *CKvProdGroupUsersTbl::Instance();
    std::vector<const wxString*> names[3];  // ad types, production methods, products
    std::vector<int32_t> ids[3];

    bool everything = m_checked[IgnorePG];
    std::vector<int32_t> groups;
    if (!everything)
    {
        const std::vector<int32_t>& groupIds = users.GetGroupIds();
        const std::vector<wxString>& groupNames = users.GetGroupNames();
        if (m_prodGroup == 0)
        {
            // With the first entry chosen, the lists offer what all groups together allow, but one
            // default group among them is enough to lift the limit.
            everything = std::any_of(groupNames.begin(), groupNames.end(), IsDefaultGroup);
            groups = groupIds;
        }
        else if (static_cast<size_t>(m_prodGroup - 1) < groupIds.size() &&
                 static_cast<size_t>(m_prodGroup - 1) < groupNames.size())
        {
            // Entry 2 of the panel is groupIds[1], because entry 0 is the "all" label.
            everything = IsDefaultGroup(groupNames[m_prodGroup - 1]);
            groups = {groupIds[m_prodGroup - 1]};
        }
        else
        {
            // A choice with no matching group offers the full lists instead of empty ones.
            everything = true;
        }
    }

    const CKvProdGroupAdTypeTbl& adTypes = *CKvProdGroupAdTypeTbl::Instance();
    const CKvProdGroupProdMethodTbl& methods = *CKvProdGroupProdMethodTbl::Instance();
    const CKvProdGroupProductTbl& products = *CKvProdGroupProductTbl::Instance();
    // Each kind decides for itself whether the groups limit it.
    if (!everything && adTypes.ContainsAll(groups))
        adTypes.UnionGroupAdTypes(groups, names[0], ids[0]);
    else
        CAoAdTypeTbl::Instance()->GetNamesAndIds(names[0], ids[0]);
    if (!everything && methods.ContainsAll(groups))
        methods.UnionGroupProdMethods(groups, names[1], ids[1]);
    else
        CAoProdMethodTbl::Instance()->GetNamesAndIds(names[1], ids[1]);
    if (!everything && products.ContainsAll(groups))
        products.UnionGroupProducts(groups, names[2], ids[2]);
    else
        CAoProductsTbl::Instance()->GetNamesAndIds(names[2], ids[2]);

    // The three arguments have the same type, so a swapped order would compile and fill the wrong
    // lists.
    FillGroupCombos(Texts(names[0]), Texts(names[1]), Texts(names[2]));
}

void CSearchPanelModel::FillGroupCombos(const std::vector<wxString>& adTypes, const std::vector<wxString>& methods,
                                        const std::vector<wxString>& products)
{
    FillGroupList(ProdMethod, methods);
    FillGroupList(Product, products);
    FillGroupList(AdType, adTypes);
}

void CSearchPanelModel::ClearCriteria()
{
    for (wxString& text : m_texts)
        text.clear();
    for (int& i : m_selection)
        i = 0;
    m_filterEnabled[ProdMethod] = m_filterEnabled[Zone] = m_filterEnabled[AdType] = true;
    // Sets the boxes directly and not through SetChecked, whose cases would write the internet
    // preference and disable or enable other controls on the way.
    for (Check c : {MyAds, ColorAds, ResizeAds, JointAds, OnlyPrePrint, OnlyInternet, AllAds, SearchFrom, SearchTo,
                    RecentAds})
        SetCheck(c, false, true);
    m_checkEnabled[OnlyInternet] = m_canAccessInternetAds;
    m_filterEnabled[AssignedTo] = true;
    m_from = m_to = CClock::Now();
    m_fromEnabled = m_toEnabled = false;
    m_loadedSearchName.clear();
    m_prodGroup = 0;
    m_prodGroupEnabled = true;
    SetCheck(IgnorePG, false, true);
    m_restored = false;
    // Must follow the resets of the group and of IgnorePG, since both decide which entries are
    // loaded.
    LoadGroupLists();
    UpdateButtons(false);
}

bool CSearchPanelModel::ValidateDates(bool searchRunning)
{
    if (!m_checked[SearchFrom] || searchRunning || !m_checked[SearchTo])
        return true;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    // Any value but 0 switches the check off; without preferences the check is made.
    if (prefs && prefs->Int(CReadPrefs::ValidateCalender) != 0)
        return true;
    // Validity is tested first because wxDateTime must not compare invalid dates.
    if (!m_from.IsValid() || !m_to.IsValid() || m_from == m_to || !m_from.IsLaterThan(m_to))
        return true;
    // From 12 May and To 10 May become 10 May for both, so a repeated call passes.
    m_from = m_to;
    return false;
}

std::vector<CSearchCriterion> CSearchPanelModel::CollectCriteria() const
{
    std::vector<CSearchCriterion> list;
    auto add = [&list](const char* key, const wxString& value) {
        CSearchCriterion c;
        c.key = key;
        c.value = value;
        list.push_back(c);
    };
    // Written for every search, whatever the user entered, so the list is never empty. Despite its
    // key, the value is the "Search by" index.
    add("Deadline", IdText(m_searchBy));
    if (!m_texts[AdNumber].empty())
        add("AdNumber", m_texts[AdNumber]);
    if (!m_texts[CustomerName].empty())
        add("CustomerName", m_texts[CustomerName]);
    if (!m_texts[CustomerNumber].empty())
        add("CustomerNumber", m_texts[CustomerNumber]);
    if (m_checked[IgnorePG])
        add("IgnorePG", "1");
    else
    {
        // The group is found by its label; an index outside the list looks up an empty text.
        const wxString group =
            static_cast<size_t>(m_prodGroup) < m_prodGroups.size() ? m_prodGroups[m_prodGroup] : wxString();
        add("ProductionGroup", IdText(CKvProdGroupUsersTbl::Instance()->GetIndexedId(group)));
    }
    if (m_checked[AllAds])
        add("AllAds", "1");
    if (m_selection[Status] > 0)
        add("Status", InParens(CAoAdProdStatusTbl::Instance()->GetIndexedId(GetSelectedText(Status))));
    if (m_selection[Product] > 0)
        add("ProductId", InParens(CAoProductsTbl::Instance()->FindIdByName(GetSelectedText(Product))));
    if (m_selection[AdType] > 0)
        add("AdType", InParens(CAoAdTypeTbl::Instance()->FindIdByName(GetSelectedText(AdType))));
    if (m_selection[ProdMethod] > 0)
        add("ProdMethod", InParens(CAoProdMethodTbl::Instance()->FindIdByName(GetSelectedText(ProdMethod))));
    if (m_selection[BookingStatus] > 0)
        add("BookingStatus",
            InParens(CAoAdOrderStatusTbl::Instance()->GetIndexedId(GetSelectedText(BookingStatus))));
    if (m_selection[Zone] > 0)
        add("Zone", InParens(CAoZonesTbl::Instance()->GetIndexedId(GetSelectedText(Zone))));
    // Only one of the two user criteria is written, and My Ads goes first.
    if (m_checked[MyAds])
        add("IsMyAds", InParens(LoggedInUserId));
    else if (m_selection[AssignedTo] > 0)
        add("LoginName", InParens(CUsrUsersTbl::Instance()->FindIdByName(GetSelectedText(AssignedTo))));
    if (m_checked[ColorAds])
        add("ColorAds", "1");
    if (m_checked[JointAds])
        add("CollectionAds", "1");
    if (m_checked[ResizeAds])
        add("ResizedAds", "1");
    if (m_checked[OnlyPrePrint])
        add("Preprint", "1");
    if (m_checked[OnlyInternet])
        add("Internet", "1");
    if (m_checked[RecentAds])
        add("RecentAds", "1");
    if (m_checked[SearchFrom] || m_checked[SearchTo])
    {
        // An end that is not used stays empty but the comma remains, so with only To checked the
        // value begins with the comma.
        const wxString from = m_checked[SearchFrom] ? OffsetOf(m_from) : wxString();
        const wxString to = m_checked[SearchTo] ? OffsetOf(m_to) : wxString();
        add("Dates", from + "," + to);
    }
    return list;
}
