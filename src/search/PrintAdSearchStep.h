#pragma once
/// The two halves of a search that run on the search worker: the print-ad
/// step (normal ads, joint ads of an All-Ads search, preprints) and the
/// internet step. Both take their own copy of the search and write into the
/// worker's vectors; the fetches report their own failures.
#include "Common/Db/CInternetAdSearch.h"
#include "Common/Db/CPrintAdSearch.h"
#include "src/search/CSearchAdsHelper.h"

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <vector>

/// The four search fetches as the worker calls them. The program installs
/// the database fetches; tests install fakes. An empty slot counts as a
/// failed fetch.
struct SearchFetchers
{
    using PrintFetch = std::function<bool(wxString query, std::vector<CPrintAdSearch>& rows)>;
    using InternetFetch = std::function<bool(wxString query, std::vector<CInternetAdSearch>& rows)>;

    PrintFetch catalog;   ///< normal ads; empties the rows first
    PrintFetch joint;     ///< joint ads, appended
    PrintFetch preprint;  ///< preprints, appended
    InternetFetch internet;
};

/// The print-ad half of a search. True when the fetches that ran succeeded
/// and `cancel` was not set in between; then the completed search origin and
/// the two kept query texts are replaced (see SearchState.h). Rows arrive in
/// fetch order: normal ads, joint ads, preprints.
bool SearchPrintAds(CSearchAdsHelper search, std::vector<CPrintAdSearch>& rows, const std::atomic<bool>& cancel,
                    const SearchFetchers& fetchers);

/// The internet half: builds the internet query into `query` and fetches
/// into `rows`. True when the service answered. The query becomes the last
/// internet search text on the UI thread, with the rows (see SearchRun).
bool SearchInternetAds(CSearchAdsHelper search, std::vector<CInternetAdSearch>& rows, const SearchFetchers& fetchers,
                       wxString& query);
