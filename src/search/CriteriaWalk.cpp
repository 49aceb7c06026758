// The walk over the global criteria list and the default restrictions.
#include "src/search/CSearchAdsHelper.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/SqlText.h"
#include "Common/Base/Prompt.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "src/search/SearchState.h"
#include "Common/Text/NumberText.h"

#include <cstdlib>
#include <set>

namespace
{
const char* const kCollectionAdsQuery = "(SELECT DISTINCT AOADINFOID FROM KV_PARENTJOINTADS)";
const char* const kResizedAdsCondition =
    " ((H.ProducedAdWidth IS NOT NULL AND H.ProducedAdWidth != H.ProdAdWidth AND H.ProducedAdWidth <> 0) OR  "
    "(H.ProducedAdDepth IS NOT NULL AND H.ProducedAdDepth != H.ProdAdDepth AND H.ProducedAdDepth <> 0)) ";
const char* const kDefaultInternalType = "3 and q.internaltype < 5";

bool SettingOn(CReadPrefs::Key key)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return false;
    const wxString text = prefs->Text(key);
    return !text.empty() && text != "0";
}

/// Keys whose value is placed into the query as an id list.
bool TakesIdList(const wxString& key)
{
    static const std::set<wxString> kKeys = {"Status",    "ProductId",  "AdType",    "BookingStatus", "Zone",
                                             "SalesRep",  "OrderTaker", "SalesTeam", "Placement",     "LoginName",
                                             "IsMyAds",   "ProdMethod", "CampaignTypeId", "InternetUnitId",
                                             "PositionId", "Complexity"};
    return kKeys.count(key) != 0;
}

/// Brings the values that go into SQL without quotes to their checked form;
/// false when one of them has not the form its key takes.
bool CheckCriteria(std::vector<CSearchCriterion>& criteria, bool allAds)
{
    for (CSearchCriterion& entry : criteria)
    {
        if (TakesIdList(entry.key))
        {
            if (!IsIdListText(entry.value))
                return false;
        }
        else if (entry.key == "ProductionGroup")
        {
            wxString id;
            if (!SqlCheckedInt(entry.value, id))
                return false;
            entry.value = id;
        }
        else if (entry.key == "Dates")
        {
            const int comma = entry.value.Find(',');
            wxString from = comma == wxNOT_FOUND ? entry.value : entry.value.Left(comma);
            wxString to = comma == wxNOT_FOUND ? wxString() : entry.value.Mid(comma + 1);
            if ((!from.empty() && !CheckedDayOffset(from, from)) || (!to.empty() && !CheckedDayOffset(to, to)))
                return false;
            entry.value = comma == wxNOT_FOUND ? from : from + "," + to;
        }
        else if (entry.key == "Deadline")
        {
            // Which dates the range is of: "1x" is no kind, not kind 1.
            int32_t kind = 0;
            if (!ParseDbInteger(entry.value, kind))
                return false;
        }
        else if (entry.key == "ColorAds" && allAds)
        {
            // The All-Ads counterpart places the entry's own value.
            wxString id;
            if (SqlCheckedInt(entry.value, id))
                entry.value = id;
            else if (!entry.value.empty() && !IsIdListText(entry.value))
                return false;
        }
    }
    return true;
}

/// A number CheckCriteria found whole.
int32_t CheckedNumber(const wxString& text)
{
    int32_t value = 0;
    ParseDbInteger(text, value);
    return value;
}
} // namespace

bool CSearchAdsHelper::BuildFromCriteria()
{
    const bool allAds = CSearchState::Instance().IsAllAdsSearch();
    std::vector<CSearchCriterion> criteria = CSearchState::Instance().GetSearchCriteria();
    if (!CheckCriteria(criteria, allAds))
    {
        ShowMessage("This search is Invalid", "Search Error", wxOK | wxICON_ERROR);
        return false;
    }
    CSearchState::Instance().SetChildAdFilter(wxString());
    int32_t dateKind = kDateStart;
    bool ignoreGroup = false;
    bool prodMethodSeen = false;
    bool datesSeen = false;

    struct ListKey
    {
        const char* key;
        int32_t code;
        bool allAdsToo;
    };
    static const ListKey kListKeys[] = {
        {"Status", kCritStatus, true},          {"ProductId", kCritProduct, true},
        {"AdType", kCritAdType, true},          {"BookingStatus", kCritBookingStatus, true},
        {"Zone", kCritZone, true},              {"SalesRep", kCritSalesRep, true},
        {"OrderTaker", kCritOrderTaker, true},  {"SalesTeam", kCritSalesTeam, true},
        {"Placement", kCritPlacement, true},    {"LoginName", kCritAssignedTo, true},
        {"IsMyAds", kCritAssignedTo, true},     {"CampaignTypeId", kCritCampaignType, false},
        {"InternetUnitId", kCritInternetUnit, false}, {"PositionId", kCritPosition, true},
        {"Complexity", kCritComplexity, true}};

    for (const CSearchCriterion& entry : criteria)
    {
        const wxString& key = entry.key;
        const wxString& value = entry.value;
        if (key == "Deadline")
            dateKind = CheckedNumber(value);
        else if (key == "AdNumber" || key == "CustomerNumber")
        {
            const int32_t code = key == "AdNumber" ? kCritAdNumber : kCritCustomerNumber;
            AddCriterion(code, value);
            if (allAds)
                AddAllAdsCriterion(code, value);
        }
        else if (key == "CustomerName")
        {
            AddCriterion(kCritCustomerName, value);
            if (SettingOn(CReadPrefs::PrefsSearchOnAllCustomer))
                DropOrdererRestriction();
            if (allAds)
                AddAllAdsCriterion(kCritCustomerName, value);
        }
        else if (key == "IgnorePG")
            ignoreGroup = true;
        else if (key == "ColorAds")
        {
            CAoColorsTbl* colours = CAoColorsTbl::Instance();
            AddCriterion(kCritColour, colours ? wxString(colours->GetNoColourIdList()) : wxString());
            if (allAds)
                AddAllAdsCriterion(kCritColour, value);
        }
        else if (key == "RecentAds")
        {
            AddCriterion(kCritRecent, wxString());
            if (allAds)
                AddAllAdsCriterion(kCritRecent, value);
        }
        else if (key == "CollectionAds")
        {
            AddCriterion(kCritCollection, kCollectionAdsQuery);
            CSearchState::Instance().SetCollectionAdsSearch(true);
        }
        else if (key == "ResizedAds")
            AddCriterion(kCritResized, kResizedAdsCondition);
        else if (key == "Preprint")
            m_preprintsOnly = true;
        else if (key == "Internet")
            m_internetOnly = true;
        else if (key == "StandByAds")
            AddCriterion(kCritStandby, "1");
        else if (key == "Dates")
        {
            AddDateRange(value, dateKind);
            datesSeen = true;
        }
        else if (key == "ProdMethod")
        {
            AddCriterion(kCritProdMethod, value);
            prodMethodSeen = true;
            if (allAds)
                AddAllAdsCriterion(kCritProdMethod, value);
        }
        else if (key == "ProductionGroup")
        {
            if (value != "-1")
            {
                ignoreGroup = true;
                AddCriterion(kCritProdGroup, "(" + value + ")");
                if (allAds)
                    AddAllAdsCriterion(kCritProdGroup, value);
            }
        }
        else
        {
            for (const ListKey& listKey : kListKeys)
            {
                if (key != listKey.key)
                    continue;
                AddCriterion(listKey.code, value);
                if (allAds && listKey.allAdsToo)
                    AddAllAdsCriterion(listKey.code, value);
                break;
            }
        }
    }

    CSearchState::Instance().SetFetchPreprints(allAds || m_preprintsOnly || SettingOn(CReadPrefs::PrefsIsSearchPreprints));
    if (!ignoreGroup)
    {
        CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
        wxString list = groups ? wxString(groups->GetGroupIdList()) : wxString();
        // A user without groups sees no ads rather than a broken statement.
        if (list.empty())
            list = "(-1)";
        AddCriterion(kCritProdGroup, list);
        if (allAds)
            AddAllAdsCriterion(kCritProdGroup, list);
    }
    if (!prodMethodSeen)
    {
        AddCriterion(kCritInternalType, kDefaultInternalType);
        if (allAds)
            AddAllAdsCriterion(kCritInternalType, kDefaultInternalType);
    }
    if (!datesSeen)
    {
        const wxString now = IsOracleDialect ? "SysDate" : "GetDate()";
        if (dateKind == kDateStart)
            AddComparison(kCritStartDate, 7, now);
        else if (dateKind == kDateDeadline)
            AddComparison(kCritProdDeadline, 7, now);
        else if (dateKind == kDateProofDeadline)
            AddComparison(kCritProofDeadline, 7, now);
    }
    return true;
}
