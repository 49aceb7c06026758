#include "src/search/PrintAdSearchStep.h"

#include "Common/Base/SessionState.h"
#include "src/search/SearchState.h"

namespace
{
bool Run(const SearchFetchers::PrintFetch& fetch, const wxString& query, std::vector<CPrintAdSearch>& rows)
{
    return fetch && fetch(query, rows);
}
} // namespace

bool SearchPrintAds(CSearchAdsHelper search, std::vector<CPrintAdSearch>& rows, const std::atomic<bool>& cancel,
                    const SearchFetchers& fetchers)
{
    const wxString printWhere = search.BuildSearchWhere(0);
    const wxString preprintWhere = search.BuildSearchWhere(1);
    const wxString jointQuery = search.m_jointAdsQuery;

    // A fetch that ran and failed fails the step: its rows would be partial,
    // and the list keeps what it showed instead.
    bool outcome = false;
    auto& state = CSearchState::Instance();
    // The list keeps what it showed, and a refresh what it fetched.
    const auto notLanded = [&state] {
        state.RestoreKeptFetchPreprints();
        return false;
    };
    // Normal ads unless the search is for preprints only.
    const bool normalAds = !search.m_preprintsOnly;
    if (normalAds)
    {
        if (fetchers.catalog)
            state.ConsumeStandbyOnlySearch(printWhere);
        if (!Run(fetchers.catalog, printWhere, rows))
            return notLanded();
        if (state.IsAllAdsSearch() && !Run(fetchers.joint, jointQuery, rows))
            return notLanded();
        outcome = !cancel;
    }

    bool preprintsDone = false;
    if (state.IsFetchPreprints())
    {
        if (!Run(fetchers.preprint, preprintWhere, rows))
            return notLanded();
        preprintsDone = !cancel;
    }

    if (!preprintsDone && !outcome)
        return notLanded();

    // A refresh of the list repeats what this search fetched.
    state.SetFetchNormalAds(normalAds);
    state.KeepPrintSearch(state.GetSearchOrigin(), printWhere, preprintWhere);
    return true;
}

bool SearchInternetAds(CSearchAdsHelper search, std::vector<CInternetAdSearch>& rows, const SearchFetchers& fetchers,
                       wxString& query)
{
    query = search.BuildInternetWhere();
    return fetchers.internet && fetchers.internet(query, rows);
}
