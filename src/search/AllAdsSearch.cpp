#include "src/search/AllAdsSearch.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/SqlText.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"

namespace
{
/// Every occurrence, case-sensitive.
void ReplaceAll(wxString& text, const wxString& from, const wxString& to)
{
    text.Replace(from, to, true);
}

/// The joint-ads query: the print query narrowed to the joint-ad numbers in
/// `list`. An ad-number condition inside the run-schedule join is bracketed
/// together with the list so that both apply.
wxString JointAdsQuery(const wxString& printQuery, const wxString& list)
{
    const bool oracle = IsOracleDialect;
    wxString query = printQuery;
    if (query.Contains("AND A.AdNumber"))
    {
        ReplaceAll(query, "AND A.AdNumber", "AND ( A.AdNumber");
        const int charge = query.Find("INNER JOIN RTCHARGEENTRYELEM");
        const int order = query.Find("INNER JOIN AoAdOrder");
        if (charge != wxNOT_FOUND && (order == wxNOT_FOUND || charge < order))
            ReplaceAll(query, "INNER JOIN RTCHARGEENTRYELEM",
                       " and  " + SqlInBracketed("a.adnumber", list, oracle, " in") + " ) INNER JOIN RTCHARGEENTRYELEM");
        else
            ReplaceAll(query, "INNER JOIN AoAdOrder",
                       " and  " + SqlInBracketed("a.adnumber", list, oracle, " in") + " ) INNER JOIN AoAdOrder");
    }
    else
    {
        query.Replace("A.Id = G.AdId", "A.Id = G.AdId AND " + SqlInBracketed("A.AdNumber", list, oracle), false);
    }
    return query;
}
} // namespace

void StartAllAdsSearch(const CSearchAdsHelper* given)
{
    if (!PrepareSearchStart())
        return;
    CSearchState::Instance().SetAllAdsSearch(true);

    CSearchAdsHelper search;
    if (!given)
    {
        if (!search.BuildFromCriteria())
        {
            CSearchState::Instance().SetAllAdsSearch(false);
            return;
        }
    }
    else
    {
        search = *given;
    }

    // Joint ads that could not be read are not "none": the search would
    // list their children as ads of their own. It does not start (the
    // runner told why).
    wxString list;
    if (!search.GetJointAdNumberList(list))
    {
        CSearchState::Instance().SetAllAdsSearch(false);
        return;
    }

    ReplaceAll(search.m_exclusionTail, "WHERE 1 <> 0 AND (", "WHERE 1 <> 0 ");
    search.m_printConditions.push_back(IsOracleDialect ? " (trim(N.JointAdNumber) IS NULL OR N.JointAdNumber = '') "
                                                       : " (N.JointAdNumber IS NULL OR N.JointAdNumber = '') ");
    if (!list.empty())
    {
        search.m_jointAdsQuery = JointAdsQuery(search.m_printQuery, list);
        // Oracle takes 1000 numbers in one list: a longer exclusion goes in
        // pieces that must all hold.
        search.m_exclusionTail += "AND (" + SqlNotInBracketed("C1", list, IsOracleDialect) + " )";
    }
    search.m_printQuery = "SELECT * FROM ( " + search.m_printQuery + search.m_exclusionTail;

    CSearchState::Instance().SearchingPrintAds = true;
    CSearchState::Instance().SearchingInternetAds = true;
    StartSearchWorker(search);
}
