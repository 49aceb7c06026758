#pragma once
/// The toolbar's quick search without its window: from the search text, the
/// search-by, ad-kind and production-group choices and the user's operator
/// setting it works out the criteria calls, the search switches and the
/// print-list fields of one search. The frame reads its controls into the
/// inputs, applies the plan to a fresh search and starts the worker.
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CSearchAdsHelper;

/// Items of the ad-kind choice.
enum KvQuickAdKind
{
    kQuickNormalAds,
    kQuickChildAds,
    kQuickPrePrint,
    kQuickExternalAds,
    kQuickExternalAndCorvex,
    kQuickInternetAds,
    kQuickAllAds
};

struct KvQuickSearchInputs
{
    wxString text;
    /// The search-by choice as shown (translated "Ad Number", "All Customers",
    /// "Customer No." or "Order No.").
    wxString searchBy;
    int adKind = kQuickNormalAds;
    int prodGroup = 0;                ///< 0 "All", k the user's k-th group
    bool operatorEqual = false;       ///< QuickSearchOperator reads "Equal"
    std::vector<int32_t> groupIds;    ///< the user's groups, in list order
    wxString groupIdList;             ///< "(3,7,12)"
    /// The joint-ad numbers whose orders match the text: normalised and as
    /// stored. False when they could not be read: the search does not start.
    std::function<bool(const wxString& text, const wxString& searchBy, wxString& normalised, wxString& stored)>
        findJointAdNumbers;
};

/// One call on the search's criteria.
struct KvQuickSearchCall
{
    enum Kind
    {
        Criterion,   ///< AddCriterion(key, value, op, extra)
        Comparison,  ///< AddComparison(key, op, value)
        AllAds,      ///< AddQuickCriterion(value, list, stored, op, key)
        PreprintsOnly,  ///< the search's preprints-only switch goes on
        AllAdsFlag      ///< the process-wide All Ads flag goes on; later calls read it
    };
    Kind kind;
    int32_t key;
    wxString value;
    int32_t op;
    wxString list;    ///< AllAds: the normalised joint-ad numbers
    wxString stored;  ///< AllAds: the joint-ad numbers as stored

    bool operator==(const KvQuickSearchCall& o) const
    {
        return kind == o.kind && key == o.key && value == o.value && op == o.op && list == o.list &&
               stored == o.stored;
    }
};

struct KvQuickSearchPlan
{
    bool start = false;  ///< false: an empty text, or joint numbers not read; nothing happens
    std::vector<KvQuickSearchCall> calls;
    /// The worker's switches; unset ones stay as they are.
    std::optional<bool> searchInternet;
    std::optional<bool> searchPrint;
    bool fetchPreprints = false;   ///< the print list's fetch-preprints flag
    std::optional<wxString> quickAdNumber;  ///< the print list's quick-search ad number
};

KvQuickSearchPlan PlanQuickSearch(const KvQuickSearchInputs& in);
/// Makes the calls of the plan on `search`, in order (setting the All Ads
/// flag where the plan says so).
void ApplyQuickSearchPlan(const KvQuickSearchPlan& plan, CSearchAdsHelper& search);

/// The whole quick search: plans it (asking the database for the joint-ad
/// numbers unless the inputs bring their own look-up), sets the worker's
/// switches and the print-list fields and starts the worker with the search.
/// False, with nothing changed, for an empty text or while a search runs.
bool StartQuickSearch(KvQuickSearchInputs in);
