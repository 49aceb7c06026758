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
    if (IsFetchNormalAds() && Run(fetchers.catalog, printWhere, rows))
    {
        if (IsAllAdsSearch())
            outcome = Run(fetchers.joint, jointQuery, rows) && !cancel;
        else
            outcome = !cancel;
    }

    bool preprintsDone = false;
    if (IsFetchPreprints())
        preprintsDone = Run(fetchers.preprint, preprintWhere, rows) && !cancel;

    if (!preprintsDone && !outcome)
        return false;

    KeepPrintSearch(GetSearchOrigin(), printWhere, preprintWhere);
    return true;
}

bool SearchInternetAds(CSearchAdsHelper search, std::vector<CInternetAdSearch>& rows, const SearchFetchers& fetchers)
{
    const wxString query = search.BuildInternetWhere();
    SetLastInternetSearch(query);
    return fetchers.internet && fetchers.internet(query, rows);
}
