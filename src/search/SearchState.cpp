#include "src/search/SearchState.h"

#include "Common/Base/CGuardedValue.h"
#include "src/search/SearchTemplates.h"

#include <atomic>

namespace
{
std::atomic<bool> s_standbyOnly{false};
std::atomic<bool> s_collectionAds{false};
std::atomic<bool> s_fetchNormalAds{true};
std::atomic<bool> s_fetchPreprints{false};

CGuardedValue<wxString>& ChildFilter()
{
    static CGuardedValue<wxString> filter;
    return filter;
}

CGuardedValue<std::vector<CSearchCriterion>>& Criteria()
{
    static CGuardedValue<std::vector<CSearchCriterion>> criteria;
    return criteria;
}

std::atomic<int32_t> s_searchOrigin{0};

/// The kept texts of the last successful print step, replaced as one.
struct KeptPrintSearch
{
    int32_t origin = 0;
    wxString printWhere;
    wxString preprintWhere;
};

CGuardedValue<KeptPrintSearch>& Kept()
{
    static CGuardedValue<KeptPrintSearch> kept;
    return kept;
}

CGuardedValue<wxString>& LastInternetSearch()
{
    static CGuardedValue<wxString> query;
    return query;
}

const bool s_registered = [] {
    RegisterSessionReset(ResetSearchState);
    return true;
}();

std::mutex& AppendLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

bool IsStandbyOnlySearch() { return s_standbyOnly; }
void SetStandbyOnlySearch(bool standbyOnly) { s_standbyOnly = standbyOnly; }
bool IsCollectionAdsSearch() { return s_collectionAds; }
void SetCollectionAdsSearch(bool collection) { s_collectionAds = collection; }
bool IsFetchNormalAds() { return s_fetchNormalAds; }
void SetFetchNormalAds(bool fetch) { s_fetchNormalAds = fetch; }
bool IsFetchPreprints() { return s_fetchPreprints; }
void SetFetchPreprints(bool fetch) { s_fetchPreprints = fetch; }

wxString GetChildAdFilter()
{
    return ChildFilter().Get();
}

void SetChildAdFilter(const wxString& filter)
{
    std::lock_guard<std::mutex> guard(AppendLock());
    ChildFilter().Set(filter);
}

void AppendChildAdFilter(const wxString& piece)
{
    std::lock_guard<std::mutex> guard(AppendLock());
    ChildFilter().Set(ChildFilter().Get() + piece);
}

std::vector<CSearchCriterion> GetSearchCriteria()
{
    return Criteria().Get();
}

void SetSearchCriteria(const std::vector<CSearchCriterion>& criteria)
{
    Criteria().Set(criteria);
}

int32_t GetSearchOrigin() { return s_searchOrigin; }
void SetSearchOrigin(int32_t origin) { s_searchOrigin = origin; }

int32_t GetCompletedSearchOrigin() { return Kept().Get().origin; }
wxString GetKeptPrintWhere() { return Kept().Get().printWhere; }
wxString GetKeptPreprintWhere() { return Kept().Get().preprintWhere; }

void KeepPrintSearch(int32_t origin, const wxString& printWhere, const wxString& preprintWhere)
{
    Kept().Set(KeptPrintSearch{origin, printWhere, preprintWhere});
}

wxString GetLastInternetSearch() { return LastInternetSearch().Get(); }
void SetLastInternetSearch(const wxString& query) { LastInternetSearch().Set(query); }

CGuardedValue<wxString>& QuickSearchAdNumber()
{
    static CGuardedValue<wxString> number;
    return number;
}

wxString GetQuickSearchAdNumber() { return QuickSearchAdNumber().Get(); }
void SetQuickSearchAdNumber(const wxString& adNumber) { QuickSearchAdNumber().Set(adNumber); }

void ResetSearchState()
{
    SetAllAdsSearch(false);
    s_standbyOnly = false;
    s_collectionAds = false;
    s_fetchNormalAds = true;
    s_fetchPreprints = false;
    SetChildAdFilter(wxString());
    Criteria().Set({});
    ResetSearchTemplates();
    s_searchOrigin = 0;
    Kept().Set(KeptPrintSearch());
    LastInternetSearch().Set(wxString());
    QuickSearchAdNumber().Set(wxString());
}
