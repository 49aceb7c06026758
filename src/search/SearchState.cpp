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
std::atomic<int32_t> s_searchOrigin{-1};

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

void ResetSearchState()
{
    s_searchOrigin = -1;
    SetAllAdsSearch(false);
    s_standbyOnly = false;
    s_collectionAds = false;
    s_fetchNormalAds = true;
    s_fetchPreprints = false;
    SetChildAdFilter(wxString());
    Criteria().Set({});
    ResetSearchTemplates();
}
