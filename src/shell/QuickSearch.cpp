#include "src/shell/QuickSearch.h"

#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Text/CUtils.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"

#include <wx/intl.h>

namespace
{
constexpr int32_t kOpDefault = -1;
constexpr int32_t kOpLike = 1;
constexpr int32_t kOpEqual = 2;
constexpr int32_t kOpNotEqual = 8;

// Internal types 3 and 4: the builder appends the value after ">= ".
const char* const kInternalTypeRange = "3 and q.internaltype < 5";

bool Has(const wxString& text, const char* part)
{
    return text.Find(part) != wxNOT_FOUND;
}

wxString Normalized(wxString text)
{
    NormalizeAdNumber(text);
    return text;
}

wxString PadOrderNumber(const wxString& text)
{
    return text.length() < 10 ? wxString(10 - text.length(), '0') + text : text;
}

KvQuickSearchCall Criterion(int32_t key, const wxString& value, int32_t op = kOpDefault)
{
    return {KvQuickSearchCall::Criterion, key, value, op, wxString(), wxString()};
}
KvQuickSearchCall Flag(KvQuickSearchCall::Kind kind)
{
    return {kind, 0, wxString(), kOpDefault, wxString(), wxString()};
}
}  // namespace

KvQuickSearchPlan PlanQuickSearch(const KvQuickSearchInputs& in)
{
    KvQuickSearchPlan plan;
    if (in.text.empty())
        return plan;
    plan.start = true;
    wxString text = in.text;

    // "All" filters by every group of the user, never by none.
    wxString groups = in.groupIdList;
    if (in.prodGroup > 0 && static_cast<size_t>(in.prodGroup) <= in.groupIds.size())
    {
        wxString id;
        groups = "(" + LongToString(id, in.groupIds[in.prodGroup - 1]) + ")";
    }
    plan.calls.push_back(Criterion(kCritProdGroup, groups));

    bool allAds = false;
    const bool byAdNumber = in.searchBy == wxGetTranslation("Ad Number");
    const bool byOrderNumber = in.searchBy == wxGetTranslation("Order No.");
    if (in.adKind == kQuickChildAds)
    {
        wxString normalised, stored;
        // Numbers that could not be read are not "none": the search would
        // find nothing, or the wrong ads, and say so as found.
        if (in.findJointAdNumbers && !in.findJointAdNumbers(text, in.searchBy, normalised, stored))
            return KvQuickSearchPlan();
        plan.calls.push_back(Criterion(kCritAdNumberList, normalised));
        plan.searchInternet = false;
        plan.searchPrint = true;
        plan.quickAdNumber = Normalized(text);
    }
    else
    {
        int32_t key = kCritAdNumber;
        int32_t op = kOpDefault;
        if (byAdNumber)
        {
            if (in.operatorEqual)
            {
                op = kOpEqual;
                if (in.adKind < kQuickExternalAds && !Has(text, "%"))
                    NormalizeAdNumber(text);
            }
            if (text.length() == 13 && !Has(text, "_"))
                op = kOpEqual;
            if (text == "-")
                text = "--";
            key = in.adKind == kQuickExternalAds         ? kCritExternalAdNumber
                  : in.adKind == kQuickExternalAndCorvex ? kCritAdOrExternalNumber
                                                          : kCritAdNumber;
        }
        else if (in.searchBy == wxGetTranslation("All Customers"))
        {
            key = kCritCustomerName;
        }
        else if (in.searchBy == wxGetTranslation("Customer No."))
        {
            key = kCritCustomerNumber;
            op = in.operatorEqual ? kOpEqual : kOpLike;
        }
        else if (byOrderNumber)
        {
            key = kCritOrderNumber;
            op = in.operatorEqual ? kOpEqual : kOpLike;
            if (text.length() == 10 && !Has(text, "%") && !Has(text, "_"))
                op = kOpEqual;
            else if (op == kOpEqual)
            {
                if (!Has(text, "%"))
                    text = PadOrderNumber(text);
                else
                    op = kOpLike;
            }
        }
        if (in.adKind != kQuickAllAds)
            plan.calls.push_back(Criterion(key, text, op));

        switch (in.adKind)
        {
        case kQuickPrePrint:
            plan.calls.push_back(Flag(KvQuickSearchCall::PreprintsOnly));
            allAds = true;
            plan.searchInternet = false;
            plan.searchPrint = true;
            break;
        case kQuickExternalAds:
            plan.calls.push_back(Criterion(kCritJointAdNumber, "NULL"));
            plan.calls.push_back(
                {KvQuickSearchCall::Comparison, kCritExternalAdNumber, "NULL", kOpNotEqual, wxString(), wxString()});
            plan.searchPrint = true;
            break;
        case kQuickInternetAds:
            plan.searchInternet = true;
            plan.searchPrint = false;
            break;
        case kQuickAllAds:
        {
            plan.calls.push_back(Flag(KvQuickSearchCall::AllAdsFlag));
            wxString normalised, stored;
            if (in.findJointAdNumbers && !in.findJointAdNumbers(text, in.searchBy, normalised, stored))
                return KvQuickSearchPlan();
            op = in.operatorEqual ? kOpEqual : kOpLike;
            if (op == kOpEqual && byAdNumber && !Has(text, "%"))
                NormalizeAdNumber(text);
            if (op == kOpEqual && byOrderNumber && !Has(text, "%"))
                text = PadOrderNumber(text);
            plan.calls.push_back({KvQuickSearchCall::AllAds, key, text, op, normalised, stored});
            plan.quickAdNumber = Normalized(text);
            allAds = true;
            plan.searchInternet = true;
            plan.searchPrint = true;
            break;
        }
        default:  // Normal Ads, External and Corvex
            plan.calls.push_back(Criterion(kCritJointAdNumber, "NULL"));
            plan.searchPrint = true;
            break;
        }
    }
    plan.fetchPreprints = allAds;
    plan.calls.push_back(Criterion(kCritInternalType, kInternalTypeRange));
    return plan;
}

void ApplyQuickSearchPlan(const KvQuickSearchPlan& plan, CSearchAdsHelper& search)
{
    for (const KvQuickSearchCall& call : plan.calls)
    {
        switch (call.kind)
        {
        case KvQuickSearchCall::Criterion:
            search.AddCriterion(call.key, call.value, call.op, wxString());
            break;
        case KvQuickSearchCall::Comparison:
            search.AddComparison(call.key, call.op, call.value);
            break;
        case KvQuickSearchCall::AllAds:
            search.AddQuickCriterion(call.value, call.list, call.stored, call.op, call.key);
            break;
        case KvQuickSearchCall::PreprintsOnly:
            search.m_preprintsOnly = true;
            break;
        case KvQuickSearchCall::AllAdsFlag:
            CSearchState::Instance().SetAllAdsSearch(true);
            break;
        }
    }
}

bool StartQuickSearch(KvQuickSearchInputs in)
{
    // A running search keeps its switches and flags: nothing of this one is
    // set before it may start.
    if (in.text.empty() || IsSearchRunning())
        return false;
    if (!in.findJointAdNumbers)
        in.findJointAdNumbers = [](const wxString& text, const wxString& searchBy, wxString& normalised,
                                   wxString& stored) {
            return CSearchAdsHelper().GetQuickSearchJointAdLists(normalised, stored, text, searchBy);
        };
    const KvQuickSearchPlan plan = PlanQuickSearch(in);
    if (!plan.start || !PrepareSearchStart())
        return false;
    // Only the plan of the All Ads kind makes it an All-Ads search: what an
    // earlier search or read left does not carry over.
    CSearchState::Instance().SetAllAdsSearch(false);
    CSearchAdsHelper search;
    ApplyQuickSearchPlan(plan, search);
    if (plan.searchInternet)
        CSearchState::Instance().SearchingInternetAds = *plan.searchInternet;
    if (plan.searchPrint)
        CSearchState::Instance().SearchingPrintAds = *plan.searchPrint;
    CSearchState::Instance().SetFetchPreprints(plan.fetchPreprints);
    if (plan.quickAdNumber)
        CSearchState::Instance().SetQuickSearchAdNumber(*plan.quickAdNumber);
    CSearchState::Instance().SetSearchOrigin(0);
    StartSearchWorker(search, false);
    return true;
}
