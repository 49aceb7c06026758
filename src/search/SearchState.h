#pragma once
/// Process-wide state of the search: the flags the criteria panels set before
/// a search, the global criteria list, and what the last criteria walk left
/// for the print-ad list. The UI thread writes while the search worker reads,
/// so flags are atomic and texts are read and written whole under a lock.
#include "Common/Base/SessionState.h"  // the All-Ads flag
#include "Common/Db/CSearchCriterion.h"

#include <wx/string.h>
#include <cstdint>
#include <vector>

/// The current search looks for stand-by ads only (advanced pane); the print
/// fetch clears it after use.
bool IsStandbyOnlySearch();
void SetStandbyOnlySearch(bool standbyOnly);

/// The criteria hold "CollectionAds".
bool IsCollectionAdsSearch();
void SetCollectionAdsSearch(bool collection);

/// What the print search fetches: normal ads unless the search is for
/// preprints only, and preprints when asked for.
bool IsFetchNormalAds();
void SetFetchNormalAds(bool fetch);
bool IsFetchPreprints();
void SetFetchPreprints(bool fetch);

/// Extra conditions for the children of an expanded joint ad, built by the
/// last criteria walk.
wxString GetChildAdFilter();
void SetChildAdFilter(const wxString& filter);
void AppendChildAdFilter(const wxString& piece);

/// The global criteria list: key first, value last.
std::vector<CSearchCriterion> GetSearchCriteria();
void SetSearchCriteria(const std::vector<CSearchCriterion>& criteria);

/// Where the current search came from: -1 the default search or a removed
/// filter, 0 the toolbar's quick search, 1 a saved advanced search, 2 the
/// quick panel or a saved quick search, 3 the searches tree.
int32_t GetSearchOrigin();
void SetSearchOrigin(int32_t origin);

/// What the last successful print step of a search left for refreshing the
/// same search: its origin and its normal-ads and preprint query texts.
int32_t GetCompletedSearchOrigin();
wxString GetKeptPrintWhere();
wxString GetKeptPreprintWhere();
void KeepPrintSearch(int32_t origin, const wxString& printWhere, const wxString& preprintWhere);

/// The query text of the last internet search.
wxString GetLastInternetSearch();
void SetLastInternetSearch(const wxString& query);

/// The ad number of the last Child Ads or All Ads quick search, normalised;
/// the print-ad list reads it when it expands joint ads.
wxString GetQuickSearchAdNumber();
void SetQuickSearchAdNumber(const wxString& adNumber);

/// Everything above back to its start, and the search templates unpatched.
void ResetSearchState();
