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
    // Building the normal-ads text decides whether normal ads are fetched.
    const wxString printWhere = search.BuildSearchWhere(0);
    const wxString preprintWhere = search.BuildSearchWhere(1);
    const wxString jointQuery = search.m_jointAdsQuery;

    bool outcome = false;
    const bool fetchNormalAds = CSearchState::Instance().IsFetchNormalAds();
    if (fetchNormalAds && fetchers.catalog)
        CSearchState::Instance().ConsumeStandbyOnlySearch(printWhere);
    if (fetchNormalAds && Run(fetchers.catalog, printWhere, rows))
    {
        if (CSearchState::Instance().IsAllAdsSearch())
            outcome = Run(fetchers.joint, jointQuery, rows) && !cancel;
        else
            outcome = !cancel;
    }

    bool preprintsDone = false;
    if (CSearchState::Instance().IsFetchPreprints())
        preprintsDone = Run(fetchers.preprint, preprintWhere, rows) && !cancel;

    if (!preprintsDone && !outcome)
        return false;

    CSearchState::Instance().KeepPrintSearch(CSearchState::Instance().GetSearchOrigin(), printWhere, preprintWhere);
    return true;
}

bool SearchInternetAds(CSearchAdsHelper search, std::vector<CInternetAdSearch>& rows, const SearchFetchers& fetchers)
{
    const wxString query = search.BuildInternetWhere();
    CSearchState::Instance().SetLastInternetSearch(query);
    return fetchers.internet && fetchers.internet(query, rows);
}
