#pragma once
/// The state of the search, in one object: what kind of search runs, the
/// flags the criteria panels set before a search, the global criteria list,
/// what the last criteria walk left for the print-ad list and which lists
/// received rows. The UI thread writes while the search worker reads, so
/// flags are atomic and texts are read and written whole under a lock.
/// Reset() puts it back as at start-up (the session reset calls it).
#include "Common/Base/CGuardedValue.h"
#include "Common/Db/CSearchCriterion.h"

#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class CSearchState
{
public:
    static CSearchState& Instance();
    /// Everything back to its start, and the search templates unpatched.
    static void Reset();

    /// Written by the UI thread before the search worker starts, cleared
    /// when the search's results have been handed over.
    std::atomic<bool> SearchingPrintAds{false};
    std::atomic<bool> SearchingInternetAds{false};

    /// The current search is an "All Ads" search.
    void SetAllAdsSearch(bool allAds) { m_allAds = allAds; }
    bool IsAllAdsSearch() const { return m_allAds; }

    /// Bit 1: the print-ad list received rows from the last search; bit 2: the
    /// internet-ad list did. Bits are added, never removed, until cleared.
    void SetListStateBits(uint32_t bits) { m_listStateBits |= bits; }
    uint32_t GetListStateBits() const { return m_listStateBits; }
    /// After the catalog page for a search's results has been chosen.
    void ClearListStateBits() { m_listStateBits = 0; }

    /// The current search looks for stand-by ads only (advanced pane); it
    /// holds for one print fetch (see ConsumeStandbyOnlySearch).
    bool IsStandbyOnlySearch() const { return m_standbyOnly; }
    void SetStandbyOnlySearch(bool standbyOnly) { m_standbyOnly = standbyOnly; }
    /// Called before a normal-ads fetch runs `query`: a query that asks for
    /// stand-by ads uses the flag up.
    void ConsumeStandbyOnlySearch(const wxString& query);

    /// The criteria hold "CollectionAds".
    bool IsCollectionAdsSearch() const { return m_collectionAds; }
    void SetCollectionAdsSearch(bool collection) { m_collectionAds = collection; }

    /// What the print search fetches: normal ads unless the search is for
    /// preprints only, and preprints when asked for.
    bool IsFetchNormalAds() const { return m_fetchNormalAds; }
    void SetFetchNormalAds(bool fetch) { m_fetchNormalAds = fetch; }
    bool IsFetchPreprints() const { return m_fetchPreprints; }
    void SetFetchPreprints(bool fetch) { m_fetchPreprints = fetch; }

    /// Extra conditions for the children of an expanded joint ad, built by the
    /// last criteria walk.
    wxString GetChildAdFilter() const { return m_childAdFilter.Get(); }
    void SetChildAdFilter(const wxString& filter);
    void AppendChildAdFilter(const wxString& piece);

    /// The global criteria list: key first, value last.
    std::vector<CSearchCriterion> GetSearchCriteria() const { return m_criteria.Get(); }
    void SetSearchCriteria(const std::vector<CSearchCriterion>& criteria) { m_criteria.Set(criteria); }

    /// Where the current search came from: -1 the default search or a removed
    /// filter, 0 the toolbar's quick search, 1 a saved advanced search, 2 the
    /// quick panel or a saved quick search, 3 the searches tree.
    int32_t GetSearchOrigin() const { return m_searchOrigin; }
    void SetSearchOrigin(int32_t origin) { m_searchOrigin = origin; }

    /// What the last successful print step of a search left for refreshing the
    /// same search: its origin and its normal-ads and preprint query texts,
    /// and the preprints flag as it stood when they were kept.
    int32_t GetCompletedSearchOrigin() const { return m_kept.Get().origin; }
    wxString GetKeptPrintWhere() const { return m_kept.Get().printWhere; }
    wxString GetKeptPreprintWhere() const { return m_kept.Get().preprintWhere; }
    void KeepPrintSearch(int32_t origin, const wxString& printWhere, const wxString& preprintWhere);
    /// A print step that did not land (failed or stopped) puts the preprints
    /// flag back as the kept search had it: the search set it before it ran,
    /// and a refresh repeats what the list shows, not the search that failed.
    void RestoreKeptFetchPreprints() { m_fetchPreprints = m_kept.Get().fetchPreprints; }

    /// The query text of the last internet search.
    void SetLastInternetSearch(const wxString& query) { m_lastInternetSearch.Set(query); }
    wxString GetLastInternetSearch() const { return m_lastInternetSearch.Get(); }

    /// The ad number of the last Child Ads or All Ads quick search, normalised.
    void SetQuickSearchAdNumber(const wxString& adNumber) { m_quickSearchAdNumber.Set(adNumber); }

private:
    CSearchState() = default;

    /// The kept texts of the last successful print step, replaced as one.
    struct KeptPrintSearch
    {
        int32_t origin = 0;
        wxString printWhere;
        wxString preprintWhere;
        bool fetchPreprints = false;
    };

    std::atomic<bool> m_allAds{false};
    std::atomic<uint32_t> m_listStateBits{0};
    std::atomic<bool> m_standbyOnly{false};
    std::atomic<bool> m_collectionAds{false};
    std::atomic<bool> m_fetchNormalAds{true};
    std::atomic<bool> m_fetchPreprints{false};
    std::mutex m_appendLock;  // one append to the child filter at a time
    CGuardedValue<wxString> m_childAdFilter;
    CGuardedValue<std::vector<CSearchCriterion>> m_criteria;
    std::atomic<int32_t> m_searchOrigin{0};
    CGuardedValue<KeptPrintSearch> m_kept;
    CGuardedValue<wxString> m_lastInternetSearch;
    CGuardedValue<wxString> m_quickSearchAdNumber;
};
