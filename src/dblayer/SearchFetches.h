#pragma once
/// The four search fetches: each adapts a search statement built by the
/// search SQL builder (sort option, result limit, join form, letter case),
/// runs it through the typed select of its kind and turns the answer into
/// result rows, one per ad (several run dates or flights merge into one).
/// True: the service answered (any number of rows); false: the call failed
/// and the user has been told.
#include "Common/Db/CInternetAdSearch.h"
#include "Common/Db/CPrintAdSearch.h"

#include <wx/string.h>
#include <vector>

/// Normal print ads; empties `rows` first.
bool FetchCatalogData(wxString query, std::vector<CPrintAdSearch>& rows);
/// Joint print ads, appended to `rows` (which holds the normal ads).
bool FetchJointData(wxString query, std::vector<CPrintAdSearch>& rows);
/// Preprints, appended to `rows`.
bool FetchPrePrintData(wxString query, std::vector<CPrintAdSearch>& rows);
/// Internet campaign units; empties `rows` first.
bool FetchInternetData(wxString query, std::vector<CInternetAdSearch>& rows);

// The rewriting steps, apart so that they can be checked on their own.

enum class SearchFetchKind
{
    Catalog,
    PrePrint,
    Internet
};

/// The result limit: the user's own when the user overrides the
/// application-wide one, else the application-wide one when set, else the
/// user's. A text that is not a positive whole number gives the default 100.
wxString SearchResultLimit();
/// Orders the dense rank by the sort option's column and keeps rows without
/// it; an option the fetch doesn't know leaves the query as it is.
wxString ApplySortOption(wxString query, SearchFetchKind kind, const wxString& option);
/// Keeps the first `limit` ads by dense rank.
wxString WrapWithRankLimit(wxString query, SearchFetchKind kind, const wxString& limit);
/// The normal-ads query lower-cased outside literals, with an empty leading
/// "where 1<>0" condition taken out.
wxString CleanCatalogQuery(wxString query);
