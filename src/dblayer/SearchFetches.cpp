/*
 * Turns a search query template into the statement for the database service, runs it and collects
 * the answer as search rows. Catalog, preprint and internet queries pass through AdaptQuery, which
 * applies the user's sort option, the rank limit and, where configured, the Oracle join form;
 * joint queries skip that step. The service calls hand each table row to a callback, which
 * converts it and gives it to AppendMerged, where consecutive rows of one ad become one. The text
 * steps match literal pieces of SQL, so their order and the exact spelling of the templates
 * matter. The three adapted fetches also raise the shared largest fetch count when they succeed.
 */
#include "src/dblayer/SearchFetches.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/CUtilsSql.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CConfig.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Text/CUtils.h"
#include "src/dblayer/DbOperationFrame.h"
#include "src/dblayer/SearchRowConversions.h"
#include "Common/Text/NumberText.h"
#include "webservice/WsOperations.h"

#include <chrono>
#include <climits>

namespace
{
const wxString kDefaultResultLimit = "100";
const wxString kProductionDeadline = "Production Deadline";
const wxString kProofDeadline = "Proof Deadline";
const wxString kRunDateFirst = "Run Date First/Start Date";
// The join condition of the content table in the normal-ads template.
const wxString kContentJoin = "A.Id = H.AdInfoId AND H.VersionNum = 1";

// One sort option and the SQL pieces it changes. ApplySortOption matches them letter for letter,
// so a change of spacing or case in a query template must be repeated here.
struct SortChange
{
    const wxChar* option;
    // When the query already holds this text, the join is left as it is.
    const wxChar* condition;
    const wxChar* join;
    const wxChar* joinWithCondition;
    // Takes the place of the plain window, adding the sort date behind the ids.
    const wxChar* window;
};

const SortChange kCatalogSorts[] = {
    {wxS("Production Deadline"), wxS("H.ProdDeadline IS NOT NULL"), wxS("A.Id = H.AdInfoId AND H.VersionNum = 1"),
     wxS("A.Id = H.AdInfoId AND H.VersionNum = 1 AND H.ProdDeadline IS NOT NULL"),
     wxS("over(order by A.Id , H.ProdDeadline)")},
    {wxS("Proof Deadline"), wxS("H.PROOFDEADLINE IS NOT NULL"), wxS("A.Id = H.AdInfoId AND H.VersionNum = 1"),
     wxS("A.Id = H.AdInfoId AND H.VersionNum = 1 AND H.PROOFDEADLINE IS NOT NULL"),
     wxS("over(order by A.Id ,H.PROOFDEADLINE )")},
    {wxS("Run Date First/Start Date"), wxS("G.RunDateFirst IS NOT NULL"), wxS("A.Id = G.AdId"),
     wxS("A.Id = G.AdId AND G.RunDateFirst IS NOT NULL"), wxS("over(order by  A.Id ,G.RunDateFirst)")},
};
// There is no entry for Proof Deadline here or among the internet sorts: that option leaves those
// queries unchanged.
const SortChange kPrePrintSorts[] = {
    {wxS("Production Deadline"), wxS("A.DateExpected IS NOT NULL"), wxS("ON A.Id = G1.PreprintId"),
     wxS("ON A.Id = G1.PreprintId AND A.DateExpected is not null "), wxS("over(order by A.Id ,A.DateExpected )")},
    {wxS("Run Date First/Start Date"), wxS("G.STARTDATE IS NOT NULL"), wxS("G1.id = G.Prprunscheduleid"),
     wxS("G1.id = G.Prprunscheduleid AND G.STARTDATE is not null"), wxS("over(order by A.Id ,G.StartDate)")},
};
// Both options sort by A.STARTDATE and so produce the same query.
const SortChange kInternetSorts[] = {
    {wxS("Production Deadline"), wxS("A.STARTDATE IS NOT NULL"), wxS("ON KV.CAMPAIGNID = A.ID"),
     wxS("ON KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL"), wxS("over(order by A.Id,AU.ID,A.STARTDATE )")},
    {wxS("Run Date First/Start Date"), wxS("A.STARTDATE IS NOT NULL"), wxS("ON KV.CAMPAIGNID = A.ID"),
     wxS("ON KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL"), wxS("over(order by A.Id,AU.ID,A.STARTDATE )")},
};

// The log titles of one kind of fetch, and the SQL piece that shows its query is already limited
// to production groups.
struct FetchTexts
{
    const wxChar* received;
    const wxChar* ansi;
    const wxChar* nonAnsi;
    const wxChar* groupFilter; ///< null: every query counts as unfiltered
};

const FetchTexts kCatalogTexts = {wxS("Fetch Catalog Data Query "), wxS("Normal Ads Query (ANSI)"),
                                  wxS("Normal Ads Query (NON ANSI)"), nullptr};
const FetchTexts kPrePrintTexts = {wxS("Fetch PrePrint Data Query "), wxS("Preprints Ads Query (ANSI)"),
                                   wxS("Preprints Ads Query (NON ANSI)"), wxS("AND MA.AssignedProductionGroup")};
const FetchTexts kInternetTexts = {wxS("Fetch Internet Data Query "), wxS("Internet Ad Query (ANSI)"),
                                   wxS("Internet Ad Query (NON-ANSI ANSI)"), wxS("AND KV.ASSIGNEDPRODUCTIONGROUPID")};


/// Runs up to the fetch's row steps: the common adaptation of the query.
wxString AdaptQuery(wxString query, SearchFetchKind kind, const FetchTexts& texts)
{
    LogQueryEntry(texts.received, query);
    const wxString limit = SearchResultLimit();
    CReadPrefs* prefs = CReadPrefs::Instance();
    // The sort option looks for the template's own join and window texts, so it has to run before
    // the join conversion below can rewrite them. Without preferences the option is empty, matches
    // no entry and changes nothing.
    query = ApplySortOption(query, kind, prefs ? prefs->GetSearchOrderByOperator() : wxString());
    query = WrapWithRankLimit(query, kind, limit);
    LogQueryEntry(texts.ansi, query);
    CConfig* config = CConfig::Instance();
    if (IsOracleDialect && config && config->m_oracleJoins)
    {
        // Converted last, so that the IS NOT NULL tests added to the joins by the sort option are
        // converted along with them.
        query = ConvertJoinsToOracle(query);
        LogQueryEntry(texts.nonAnsi, query);
    }
    return query;
}

bool InUserGroup(int32_t groupId)
{
    if (groupId <= 0)
        return false;
    // A group that is not in the table, or is there with an empty name, counts as outside the
    // user's groups.
    const wxString* name = CKvProdGroupUsersTbl::Instance()->GetName(groupId);
    return name && !name->empty();
}

void LogTiming(std::chrono::steady_clock::time_point start)
{
    CConfig* config = CConfig::Instance();
    if (!config || !config->m_logSearchTime)
        return;
    // The callers take `start` before the service call, and rows are converted inside its
    // callback, so the time covers both.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    wxString ms;
    ULongToString(ms, static_cast<uint32_t>(elapsed));
    KVLOG("Time Taken : " + ms, " milliseconds");
}

void RaiseLargestFetchCount(long appended)
{
    long largest = g_nLargestFetchCount.load();
    // A failed exchange reloads `largest`, and the test runs again. With 40 stored and 55
    // appended, another thread storing 60 in between makes the exchange fail; 55 > 60 is then
    // false and 60 stays.
    while (appended > largest && !g_nLargestFetchCount.compare_exchange_weak(largest, appended))
    {
    }
}

/// Merges the rows of one ad: same rank (and `sameAd`) widens the previous
/// row's run dates; `dropped` rows repeat the previous ad under another rank.
template <class Row, class SameRank, class Dropped>
long AppendMerged(std::vector<Row>& rows, Row row, bool& havePrevious, SameRank sameRank, Dropped dropped)
{
    // `havePrevious` says that this fetch has pushed a row, which makes rows.back() valid. Only
    // that last kept row is compared, so rows of one ad are joined only when they arrive next to
    // each other.
    if (havePrevious)
    {
        Row& previous = rows.back();
        if (sameRank(previous, row))
        {
            // The earliest start and the latest end win: 3 to 5 May followed by 1 to 4 May gives 1
            // to 5 May. An invalid date never replaces a valid one, and validity is tested before
            // dates are compared. All other fields stay those of the first row.
            if (row.m_dtStart.IsValid() && (!previous.m_dtStart.IsValid() || previous.m_dtStart > row.m_dtStart))
                previous.m_dtStart = row.m_dtStart;
            if (row.m_dtEnd.IsValid() && (!previous.m_dtEnd.IsValid() || previous.m_dtEnd < row.m_dtEnd))
                previous.m_dtEnd = row.m_dtEnd;
            return 0;
        }
        // Reached only when the rows were not merged. The dropped row's dates are lost, and the
        // next row is still compared with the kept one.
        if (dropped(previous, row))
            return 0;
    }
    rows.push_back(std::move(row));
    havePrevious = true;
    // The result is 1 for a kept row and 0 for a merged or dropped one, so the callers' sums count
    // kept rows, not received ones.
    return 1;
}

template <class Row>
bool SameRank(const Row& a, const Row& b)
{
    return a.m_nRank == b.m_nRank;
}
} // namespace

wxString SearchResultLimit()
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return kDefaultResultLimit;
    wxString limit = prefs->Text(CReadPrefs::MaxResults);
    // Without the overwrite flag a global limit that is not empty wins: an own limit of 250 and a
    // global one of 500 give 500. With the flag set, 250 stays.
    if (!prefs->Flag(CReadPrefs::PrefsOverWriteMaxSrchReslt))
    {
        const wxString global = prefs->GetGlobalMaxResults();
        if (!global.empty())
            limit = global;
    }
    // The limit is typed by users and goes into the statement.
    return IsPositiveCount(limit) ? limit : kDefaultResultLimit;
}

wxString ApplySortOption(wxString query, SearchFetchKind kind, const wxString& option)
{
    const SortChange* begin = kCatalogSorts;
    const SortChange* end = kCatalogSorts + WXSIZEOF(kCatalogSorts);
    // The window text must equal the template's; internet queries also order by AU.ID and get
    // their own below.
    wxString plainWindow = "over(order by A.Id)";
    if (kind == SearchFetchKind::PrePrint)
    {
        begin = kPrePrintSorts;
        end = kPrePrintSorts + WXSIZEOF(kPrePrintSorts);
    }
    else if (kind == SearchFetchKind::Internet)
    {
        begin = kInternetSorts;
        end = kInternetSorts + WXSIZEOF(kInternetSorts);
        plainWindow = "over(order by A.Id,AU.ID)";
    }
    for (const SortChange* change = begin; change != end; ++change)
    {
        if (option != change->option)
            continue;
        // The test keeps the condition from being added twice. The window is replaced either way,
        // because a query may hold the condition and still have the plain window.
        if (!query.Contains(change->condition))
            query.Replace(change->join, change->joinWithCondition);
        query.Replace(plainWindow, change->window);
        break;
    }
    return query;
}

wxString WrapWithRankLimit(wxString query, SearchFetchKind kind, const wxString& limit)
{
    // `limit` goes into the statement as it stands, so it must be checked beforehand; AdaptQuery
    // passes the result of SearchResultLimit. Unlike the other kinds, the internet query gets no
    // outer order by.
    if (kind == SearchFetchKind::Internet)
        return "select * from (" + query + ") checktbl where Rank < = " + limit + " ";
    // A catalog query that names checktbl already has its outer select, so only the placeholder
    // condition is swapped for the rank limit. The match is case-sensitive and needs the capital
    // WHERE, so it must come before CleanCatalogQuery lowers the case.
    if (kind == SearchFetchKind::Catalog && query.Contains("checktbl"))
    {
        // The quick search wraps the template already.
        query.Replace("checktbl WHERE 1 <> 0", " checktbl where Rank < = " + limit + " ");
        return query + " order by Rank";
    }
    // The limit counts ranks, not rows: with a limit of 100, every row of rank 100 passes, so an
    // ad's rows that AppendMerged would join by rank are not cut apart.
    return "select * from (" + query + ") checktbl where Rank < = " + limit + " order by Rank";
}

wxString CleanCatalogQuery(wxString query)
{
    // Lowering the case first lets the marker be found however the template wrote it; the next
    // line brings its two spacings to one form.
    LowerCaseOutsideQuotes(query);
    query.Replace("where 1 <> 0", "where 1<>0");
    const wxString marker = "where 1<>0";
    const size_t at = query.find(marker);
    // Only the first marker is looked at; a query without one is returned in lower case.
    if (at == wxString::npos)
        return query;
    size_t wordStart = at + marker.length();
    while (wordStart < query.length() && query[wordStart] == ' ')
        ++wordStart;
    size_t wordEnd = wordStart;
    while (wordEnd < query.length() && query[wordEnd] != ' ')
        ++wordEnd;
    // The word runs to the next space, so a bracket counts only when it stands alone. At the end
    // of the query the word is empty and nothing is changed.
    const wxString word = query.substr(wordStart, wordEnd - wordStart);
    // "where 1<>0 )" loses the whole condition, and "where 1<>0 and a.id = 5" becomes "where a.id
    // = 5". Before any other word the condition stays, which does no harm since it is true for
    // every row.
    if (word == ")")
        query.erase(at, marker.length());
    else if (word == "and")
        query.Replace(query.substr(at, wordEnd - at), "where");
    return query;
}

bool FetchCatalogData(wxString query, std::vector<CPrintAdSearch>& rows)
{
    query = AdaptQuery(query, SearchFetchKind::Catalog, kCatalogTexts);
    // Must follow AdaptQuery, whose steps match mixed-case pieces that are gone once the query is
    // in lower case.
    query = CleanCatalogQuery(query);

    const std::string url = SevenBitText(GetDbServiceUrl());
    const std::string sql = EncodeSqlText(query);
    const auto start = std::chrono::steady_clock::now();
    rows.clear();
    long appended = 0;
    bool havePrevious = false;
    // Read once before the call, so all rows of one fetch are converted under the same settings.
    const SearchRowSettings shown = SearchRowSettings::Current();
    const bool ok = WsExecuteDigitalSelect(url.c_str(), sql, [&](const Kestrovan__Digital_USCORETableRow& t) {
        CPrintAdSearch row = MakePrintAdRow(t, PrintRowSource::Catalog, shown);
        // Catalog rows are marked by their group alone; there is no group filter text to look for
        // in this query.
        row.m_bOutsideUserGroups = !InUserGroup(row.m_nProdGroupId);
        // Rows of equal rank are merged; a row with the same ad id under another rank is dropped.
        appended += AppendMerged(rows, std::move(row), havePrevious, SameRank<CPrintAdSearch>,
                                 [](const CPrintAdSearch& a, const CPrintAdSearch& b) { return a.m_nAdId == b.m_nAdId; });
    }) == 0;
    // The service call reports success as 0. After a failure `rows` is not cleared again, so
    // callers must go by the returned value, and the largest count stays as it was.
    if (!ok)
        ShowWebserviceError();
    else
        RaiseLargestFetchCount(appended);
    LogTiming(start);
    return ok;
}

bool FetchJointData(wxString query, std::vector<CPrintAdSearch>& rows)
{
    // Apart from the lower case, the joint query runs as it was given: no sort option, rank limit
    // or join conversion is applied here.
    LowerCaseOutsideQuotes(query);
    LogQueryEntry("Fetch Joint Data Query ", query);
    const std::string sql = EncodeSqlText(query);
    // Nothing to run counts as success: the service is not called and `rows` stays untouched.
    if (query.empty())
    {
        KVLOG("Query is Empty", query);
        return true;
    }
    const std::string url = SevenBitText(GetDbServiceUrl());
    const auto start = std::chrono::steady_clock::now();
    // Rows are added behind those the caller passes in. Starting with false keeps the first new
    // row from being merged into one of the caller's.
    bool havePrevious = false;
    const SearchRowSettings shown = SearchRowSettings::Current();
    const bool ok = WsExecuteDigitalSelect(url.c_str(), sql, [&](const Kestrovan__Digital_USCORETableRow& t) {
        // Only equal ranks merge here; nothing is dropped, so an ad that comes back under two
        // ranks is kept twice. The count of kept rows is not used.
        AppendMerged(rows, MakePrintAdRow(t, PrintRowSource::Joint, shown), havePrevious, SameRank<CPrintAdSearch>,
                     [](const CPrintAdSearch&, const CPrintAdSearch&) { return false; });
    }) == 0;
    if (!ok)
        ShowWebserviceError();
    LogTiming(start);
    return ok;
}

bool FetchPrePrintData(wxString query, std::vector<CPrintAdSearch>& rows)
{
    query = AdaptQuery(query, SearchFetchKind::PrePrint, kPrePrintTexts);
    const std::string url = SevenBitText(GetDbServiceUrl());
    const std::string sql = EncodeSqlText(query);
    const auto start = std::chrono::steady_clock::now();
    // The filter is looked for with its exact case, which works because this query is never put in
    // lower case. When it is present, no row is marked as outside the user's groups.
    const bool unfiltered = !query.Contains(kPrePrintTexts.groupFilter);
    long appended = 0;
    bool havePrevious = false;
    const SearchRowSettings shown = SearchRowSettings::Current();
    const bool ok = WsExecutePrePrintSelect(url.c_str(), sql, [&](const Kestrovan__PrePrint_USCORETableRow& t) {
        CPrintAdSearch row = MakePrePrintRow(t, shown);
        row.m_bOutsideUserGroups = unfiltered && !InUserGroup(row.m_nProdGroupId);
        // Equal rank is not enough for preprints: the ad number must match too. Rows of one rank
        // with different numbers and different ad ids both stay.
        appended += AppendMerged(
            rows, std::move(row), havePrevious,
            [](const CPrintAdSearch& a, const CPrintAdSearch& b)
            { return a.m_nRank == b.m_nRank && a.m_strAdNumber == b.m_strAdNumber; },
            [](const CPrintAdSearch& a, const CPrintAdSearch& b) { return a.m_nAdId == b.m_nAdId; });
    }) == 0;
    if (!ok)
        ShowWebserviceError();
    else
        RaiseLargestFetchCount(appended);
    LogTiming(start);
    return ok;
}

bool FetchInternetData(wxString query, std::vector<CInternetAdSearch>& rows)
{
    query = AdaptQuery(query, SearchFetchKind::Internet, kInternetTexts);
    const std::string url = SevenBitText(GetDbServiceUrl());
    const std::string sql = EncodeSqlText(query);
    const auto start = std::chrono::steady_clock::now();
    rows.clear();
    // As with preprints, a query that filters by production group leaves its rows unmarked.
    const bool unfiltered = !query.Contains(kInternetTexts.groupFilter);
    long appended = 0;
    bool havePrevious = false;
    const SearchRowSettings shown = SearchRowSettings::Current();
    const bool ok = WsExecuteInternetSelect(url.c_str(), sql, [&](const Kestrovan__Internet_USCORETableRow& t) {
        CInternetAdSearch row = MakeInternetRow(t, shown);
        row.m_bInternetOutsideUserGroups = unfiltered && !InUserGroup(row.m_nProdGroupId);
        appended += AppendMerged(rows, std::move(row), havePrevious, SameRank<CInternetAdSearch>,
                                 [](const CInternetAdSearch& a, const CInternetAdSearch& b)
                                 {
                                     // Both must match for a row under another rank to be dropped:
                                     // two ad numbers of one campaign unit stay separate rows.
                                     return a.m_nCampaignUnitId == b.m_nCampaignUnitId &&
                                            a.m_strAdNumber == b.m_strAdNumber;
                                 });
    }) == 0;
    if (!ok)
        ShowWebserviceError();
    else
        RaiseLargestFetchCount(appended);
    LogTiming(start);
    return ok;
}
