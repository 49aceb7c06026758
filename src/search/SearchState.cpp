/*
 * Backs the one shared search state, which is made on first use and put back to its starting
 * values by every session reset. The reset also returns the search templates to their plain texts,
 * so the next patch starts afresh. Changes to the child filter share one lock.
 */
#include "src/search/SearchState.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/CUtilsSql.h"
#include "src/search/SearchTemplates.h"

namespace
{
const bool s_searchStateResetRegistered = (RegisterSessionReset(&CSearchState::Reset), true);
}

CSearchState& CSearchState::Instance()
{
    static CSearchState state;
    return state;
}

void CSearchState::Reset()
{
    CSearchState& s = Instance();
    s.SearchingPrintAds = false;
    s.SearchingInternetAds = false;
    s.m_allAds = false;
    s.m_listStateBits = 0;
    s.m_standbyOnly = false;
    s.m_collectionAds = false;
    s.m_fetchNormalAds = true;
    s.m_fetchPreprints = false;
    s.SetChildAdFilter(wxString());
    s.m_criteria.Set({});
    ResetSearchTemplates();
    s.m_searchOrigin = 0;
    s.m_kept.Set(KeptPrintSearch());
    s.m_lastInternetSearch.Set(wxString());
    s.m_quickSearchAdNumber.Set(wxString());
}

void CSearchState::ConsumeStandbyOnlySearch(const wxString& query)
{
    // The fetch compares letter case outside literals away, as here.
    wxString lowered = query;
    // Contains respects letter case, so G.ISSTANDBY = 1 has to be lowered first to match the text
    // below.
    LowerCaseOutsideQuotes(lowered);
    if (lowered.Contains("g.isstandby = 1"))
        m_standbyOnly = false;
}

void CSearchState::SetChildAdFilter(const wxString& filter)
{
    std::lock_guard<std::mutex> guard(m_appendLock);
    m_childAdFilter.Set(filter);
}

void CSearchState::AppendChildAdFilter(const wxString& piece)
{
    // Reading, joining and writing back are separate steps; without this lock, which
    // SetChildAdFilter takes too, a change made in between would be lost.
    std::lock_guard<std::mutex> guard(m_appendLock);
    m_childAdFilter.Set(m_childAdFilter.Get() + piece);
}

void CSearchState::KeepPrintSearch(int32_t origin, const wxString& printWhere, const wxString& preprintWhere)
{
    m_kept.Set(KeptPrintSearch{origin, printWhere, preprintWhere, m_fetchPreprints});
}
