// The search fetches: statement rewriting, the result limit, and rows of one
// ad merged, against canned typed rows.
#include "tests/support/DbTestFixture.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CUtilsSql.h"
#include "Common/Prefs/CConfig.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/SearchState.h"

namespace
{
using P = CReadPrefs;

// Every search here goes to an in-memory backend instead of a service. A test fills the canned
// rows and the status of m_typed, runs a fetch, then checks both the result rows and the statement
// texts collected in m_typed->sent.
class SearchFetchesTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        // Put in after the base set-up, so nothing done there can displace it. The test keeps its
        // own shared pointer and can still change rows and status after handing it over.
        IWsBackend::Replace(m_typed);
        // With no sort option the window clause of a statement stays as written, which the tests
        // comparing sent statements rely on.
        CReadPrefs::Instance()->SetText(P::SearchOrderByOperator, "");
    }
    void TearDown() override
    {
        // Tests switch on logging, timing and the Oracle join form in the shared CConfig instance.
        // Without this reset those switches would carry over into the next test.
        CConfig::Reset();
        DbTestFixture::TearDown();
    }

    // Rank and ad id decide which rows the fetches merge, so they come first. An empty date text
    // stands for a missing date, and group 0 means no production group is assigned.
    static Kestrovan__Digital_USCORETableRow Ad(int rank, int adId, const char* first, const char* last, int group = 0)
    {
        Kestrovan__Digital_USCORETableRow row;
        row.RANK = rank;
        row.ADID = adId;
        row.RUNDATEFIRST = RecordText(first);
        row.RUNDATELAST = RecordText(last);
        row.ASSIGNEDPRODUCTIONGROUP = group;
        return row;
    }

    std::shared_ptr<TypedSearchBackend> m_typed = std::make_shared<TypedSearchBackend>();
};

// The rewriting works on literal pieces of these texts, such as "over(order by A.Id)" and the join
// conditions, so changing their wording or spacing can break the expectations. The trailing space
// after "1<>0" lets a test append "AND ..." directly.
const wxString kPrintQuery =
    "SELECT A.AdNumber as C1, DENSE_RANK() over(order by A.Id) as Rank FROM AoAdInfo A INNER JOIN AoAdRunSchedule G "
    "ON A.Id = G.AdId INNER JOIN AoAdContent H ON A.Id = H.AdInfoId AND H.VersionNum = 1 WHERE 1<>0 ";
const wxString kPrePrintQuery = "SELECT A.Id, DENSE_RANK() over(order by A.Id) as Rank FROM AOPREPRINTINFO A "
                                "INNER JOIN AOPRPRUNSCHEDULE G1 ON A.Id = G1.PreprintId INNER JOIN AOPRPRUNDATES G "
                                "ON G1.id = G.Prprunscheduleid WHERE 1<>0 ";
const wxString kInternetQuery = "SELECT A.ID, DENSE_RANK() over(order by A.Id,AU.ID) as Rank FROM AOINCAMPAIGN A "
                                "INNER JOIN KV_INTERNETADINFO KV ON KV.CAMPAIGNID = A.ID WHERE 1<>0 ";
}

// A sort option changes a statement in two places: a not-null condition joins the ON clause, and
// the sort column is added behind the id in the window. DENSE_RANK then counts distinct pairs, so
// an ad with two run dates takes two ranks, and that is how one ad can come back under several
// ranks.
TEST_F(SearchFetchesTest, SortOptionsRewriteJoinAndWindow)
{
    using K = SearchFetchKind;
    struct Case
    {
        K kind;
        wxString query;
        wxString option;
        wxString joinNow;   ///< expected in the result ("" when nothing changes)
        wxString windowNow; ///< expected window clause
    };
    // Edge cases in the table: a condition already in the query is not added twice, though the
    // window still changes. Option names are case-sensitive, so "production deadline" does
    // nothing. Proof Deadline has no effect on preprint and internet queries, and for internet the
    // other two options both sort by A.STARTDATE.
    const Case cases[] = {
        {K::Catalog, kPrintQuery, "Production Deadline",
         "A.Id = H.AdInfoId AND H.VersionNum = 1 AND H.ProdDeadline IS NOT NULL", "over(order by A.Id , H.ProdDeadline)"},
        {K::Catalog, kPrintQuery, "Proof Deadline", "H.VersionNum = 1 AND H.PROOFDEADLINE IS NOT NULL",
         "over(order by A.Id ,H.PROOFDEADLINE )"},
        {K::Catalog, kPrintQuery, "Run Date First/Start Date", "A.Id = G.AdId AND G.RunDateFirst IS NOT NULL",
         "over(order by  A.Id ,G.RunDateFirst)"},
        {K::Catalog, kPrintQuery + "AND H.ProdDeadline IS NOT NULL", "Production Deadline", "",
         "over(order by A.Id , H.ProdDeadline)"},
        {K::Catalog, kPrintQuery, "", "", "over(order by A.Id)"},
        {K::Catalog, kPrintQuery, "production deadline", "", "over(order by A.Id)"},
        {K::PrePrint, kPrePrintQuery, "Production Deadline", "ON A.Id = G1.PreprintId AND A.DateExpected is not null ",
         "over(order by A.Id ,A.DateExpected )"},
        {K::PrePrint, kPrePrintQuery, "Run Date First/Start Date",
         "G1.id = G.Prprunscheduleid AND G.STARTDATE is not null", "over(order by A.Id ,G.StartDate)"},
        {K::PrePrint, kPrePrintQuery, "Proof Deadline", "", "over(order by A.Id)"},
        {K::Internet, kInternetQuery, "Production Deadline", "ON KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL",
         "over(order by A.Id,AU.ID,A.STARTDATE )"},
        {K::Internet, kInternetQuery, "Run Date First/Start Date", "ON KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL",
         "over(order by A.Id,AU.ID,A.STARTDATE )"},
        {K::Internet, kInternetQuery, "Proof Deadline", "", "over(order by A.Id,AU.ID)"},
    };
    for (const Case& c : cases)
    {
        const wxString result = ApplySortOption(c.query, c.kind, c.option);
        EXPECT_TRUE(result.Contains(c.windowNow)) << c.option << ": " << result;
        // With no join change expected, the result may grow just by what the window gained. For
        // the query that already has its condition, the clause goes from 19 to 36 characters, so
        // the whole statement must be exactly 17 longer. A condition inserted a second time would
        // break that sum.
        if (c.joinNow.empty())
            EXPECT_EQ(result.length() - c.query.length(),
                      c.windowNow.length() - wxString(c.kind == K::Internet ? "over(order by A.Id,AU.ID)"
                                                                            : "over(order by A.Id)").length())
                << c.option << ": " << result;
        else
            EXPECT_TRUE(result.Contains(c.joinNow)) << c.option << ": " << result;
    }
}

TEST_F(SearchFetchesTest, RankLimitAndCatalogCleanUp)
{
    using K = SearchFetchKind;
    EXPECT_EQ(WrapWithRankLimit("Q", K::PrePrint, "50"), "select * from (Q) checktbl where Rank < = 50 order by Rank");
    EXPECT_EQ(WrapWithRankLimit("Q", K::Catalog, "50"), "select * from (Q) checktbl where Rank < = 50 order by Rank");
    // Internet statements get the limit but no final ordering, and the trailing space stays.
    EXPECT_EQ(WrapWithRankLimit("Q", K::Internet, "50"), "select * from (Q) checktbl where Rank < = 50 ");
    // A query that already selects from checktbl is not wrapped again. The limit takes the place
    // of its "1 <> 0" placeholder, and the conditions behind it stay in force.
    EXPECT_EQ(WrapWithRankLimit("SELECT * FROM ( Q ) checktbl WHERE 1 <> 0 AND ( x = 1 )", K::Catalog, "7"),
              "SELECT * FROM ( Q )  checktbl where Rank < = 7  AND ( x = 1 ) order by Rank");

    struct Case
    {
        wxString query;
        wxString cleaned;
    };
    // The clean-up lowers the case of everything outside quotes, so 'Q' survives. The placeholder
    // goes when AND or a closing bracket follows, also inside a subquery. Before OR it has to
    // stay: "1<>0 or b = 2" matches all rows, while "b = 2" alone would not. At the very end of
    // the text it stays as well.
    const Case cases[] = {
        {"SELECT X FROM T WHERE 1<>0 )", "select x from t  )"},
        {"SELECT X FROM T WHERE 1 <> 0   AND A.Id = 4 AND 'Q' = 'Q'", "select x from t where a.id = 4 and 'Q' = 'Q'"},
        {"SELECT X FROM T WHERE 1<>0 OR B = 2", "select x from t where 1<>0 or b = 2"},
        {"SELECT X FROM T WHERE 1<>0 ", "select x from t where 1<>0 "},
        {"SELECT X FROM (SELECT Y FROM U WHERE 1<>0 AND Y=1) WHERE 1<>0 AND Z=2",
         "select x from (select y from u where y=1) where z=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanCatalogQuery(c.query), c.cleaned) << c.query;
}

TEST_F(SearchFetchesTest, ResultLimitIsAPositiveNumberOrTheDefault)
{
    struct Case
    {
        bool overwrite;
        wxString globalCheck;
        wxString global;
        wxString own;
        wxString limit;
    };
    // The global limit applies when the overwrite flag is off, the check is "1" and the global
    // text is not empty; otherwise the user's own limit is taken. The chosen text must be a
    // positive number in range as a whole, or the result is 100. A bad global text therefore gives
    // 100, not the own limit of 50.
    const Case cases[] = {
        {false, "1", "300", "50", "300"},  {false, "0", "300", "50", "50"}, {false, "1", "", "50", "50"},
        {true, "1", "300", "50", "50"},    {true, "1", "300", "", "100"},   {true, "1", "300", "0", "100"},
        {true, "1", "300", "-5", "100"},   {true, "1", "300", "abc", "100"},
        {true, "1", "300", "10 OR 1=1", "100"}, {false, "1", "1); DELETE FROM AOADORDER --", "50", "100"},
        {true, "1", "300", "99999999999999", "100"},
    };
    for (const Case& c : cases)
    {
        CReadPrefs* prefs = CReadPrefs::Instance();
        prefs->SetFlag(P::PrefsOverWriteMaxSrchReslt, c.overwrite);
        prefs->SetText(P::PrefsIsGlobalMaxResultCheck, c.globalCheck);
        prefs->SetText(P::PrefsGlobalMaxResults, c.global);
        prefs->SetText(P::MaxResults, c.own);
        EXPECT_EQ(SearchResultLimit(), c.limit) << c.own << " / " << c.global;
    }

    // The limit ends up as plain text inside the statement, so this checks the whole path through
    // a fetch. The last case above left the overwrite flag on, which makes this own limit the one
    // that is read.
    CReadPrefs::Instance()->SetText(P::MaxResults, "5; DROP TABLE AOADINFO");
    std::vector<CPrintAdSearch> rows;
    ASSERT_TRUE(FetchPrePrintData(kPrePrintQuery, rows));
    ASSERT_EQ(m_typed->sent.size(), 1u);
    EXPECT_NE(m_typed->sent[0].find("Rank < = 100 order by Rank"), std::string::npos);
    EXPECT_EQ(m_typed->sent[0].find("DROP"), std::string::npos);
}

TEST_F(SearchFetchesTest, CatalogMergesRowsOfOneAdAndMarksOtherGroups)
{
    CProductionGroupTbl::Instance()->Insert(3, {"Display", 1});
    // The user belongs to group 3 alone, so the row of group 4 below must be marked as outside.
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(3);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    CReadPrefs::Instance()->SetText(P::MaxResults, "20");
    CSearchState::Instance().SetStandbyOnlySearch(true);
    // Ad 10 comes three times under rank 1 and once more under rank 2 with later dates. Ad 11 has
    // no start date and another group.
    m_typed->digital = {Ad(1, 10, "2007-03-03", "2007-03-05", 3), Ad(1, 10, "2007-03-01", "2007-03-09", 3),
                        Ad(1, 10, "2007-03-02", "", 3), Ad(2, 10, "2007-03-20", "2007-03-21"),
                        Ad(3, 11, "", "2007-03-07", 4)};
    // Two stale rows are passed in to show that the catalog fetch replaces the content of the
    // vector.
    std::vector<CPrintAdSearch> rows(2, CPrintAdSearch(0));
    // Starts below the expected count, so that the fetch has to raise it.
    g_nLargestFetchCount = 1;

    ASSERT_TRUE(FetchCatalogData(kPrintQuery + "AND G.ISSTANDBY = 1", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_nAdId, 10);
    // The three rank 1 rows fold into the earliest start, 1 March, and the latest end, 9 March;
    // the empty end date of the third changes nothing. The rank 2 row is dropped without widening
    // the range, or the end would be 21 March. Dates without a time are read as 02:00, hence the
    // hour 2.
    EXPECT_EQ(rows[0].m_dtStart, wxDateTime(1, wxDateTime::Mar, 2007, 2));
    EXPECT_EQ(rows[0].m_dtEnd, wxDateTime(9, wxDateTime::Mar, 2007, 2));
    EXPECT_FALSE(rows[0].m_bOutsideUserGroups);
    EXPECT_EQ(rows[1].m_nAdId, 11);
    EXPECT_FALSE(rows[1].m_dtStart.IsValid());
    EXPECT_TRUE(rows[1].m_bOutsideUserGroups);
    EXPECT_EQ(g_nLargestFetchCount, 2);
    // The search that asked for stand-by ads clears its own flag, not the fetch.
    EXPECT_TRUE(CSearchState::Instance().IsStandbyOnlySearch());

    const std::string& sent = m_typed->sent.at(0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The text is in lower case because the catalog clean-up runs after the wrapping.
    EXPECT_EQ(sent.rfind("select * from (select a.adnumber as c1, dense_rank() over(order by a.id) as rank", 0), 0u)
        << sent;
    EXPECT_NE(sent.find(") checktbl where rank < = 20 order by rank"), std::string::npos) << sent;
    // The placeholder and its AND are gone, leaving the stand-by condition as the first one.
    EXPECT_NE(sent.find("where g.isstandby = 1"), std::string::npos) << sent;

    // Joint ads: appended after the normal ads, different ranks of one ad both stay.
    m_typed->digital = {Ad(1, 10, "2007-03-03", "2007-03-05", 3), Ad(1, 10, "2007-03-01", "2007-03-04", 3),
                        Ad(2, 10, "2007-03-20", "2007-03-21")};
    ASSERT_TRUE(FetchJointData("SELECT J FROM T", rows));
    // Two catalog rows are kept, the rank 1 pair merges into one, and the rank 2 row stays on its
    // own: 2 + 1 + 1 = 4.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].m_dtStart, wxDateTime(1, wxDateTime::Mar, 2007, 2));
    EXPECT_FALSE(rows[2].m_bOutsideUserGroups);
    // This row has group 0, and a row without a group is not marked as outside.
    EXPECT_FALSE(rows[3].m_bOutsideUserGroups);
    // The joint query is cleaned like a catalog query but gets no rank limit around it.
    EXPECT_EQ(m_typed->sent.at(1), "select j from t");
    // The four rows now in the vector do not raise the count.
    EXPECT_EQ(g_nLargestFetchCount, 2);
}

TEST_F(SearchFetchesTest, PreprintAndInternetRowsOfOneAd)
{
    Kestrovan__PrePrint_USCORETableRow p;
    p.RANK = 1;
    p.PREPRINTID = 5;
    p.PREPRINTNUMBER = RecordText("P5");
    p.STARTDATE = RecordText("2007-03-04");
    // Same rank and id but an earlier start, so it must merge into the first row and move its
    // start to 2 March.
    Kestrovan__PrePrint_USCORETableRow later = p;
    later.STARTDATE = RecordText("2007-03-02");
    Kestrovan__PrePrint_USCORETableRow reranked = p;
    reranked.RANK = 2;
    m_typed->preprint = {p, later, reranked};
    std::vector<CPrintAdSearch> rows(1, CPrintAdSearch(0));
    ASSERT_TRUE(FetchPrePrintData(kPrePrintQuery + "AND MA.AssignedProductionGroup IN (1)", rows));
    // One row was there before and one is added: the preprint fetch appends, and it drops the same
    // preprint under another rank.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].m_dtStart, wxDateTime(2, wxDateTime::Mar, 2007, 2));
    EXPECT_TRUE(rows[1].m_bPreprint);
    EXPECT_FALSE(rows[1].m_bOutsideUserGroups);

    Kestrovan__Internet_USCORETableRow unit;
    unit.RANK = 1;
    unit.CAMPAIGNUNITID = 8;
    unit.CAMPAIGNNUMBER = RecordText("C8");
    unit.ENDDATE = RecordText("2007-03-04");
    Kestrovan__Internet_USCORETableRow flight = unit;
    flight.ENDDATE = RecordText("2007-03-09");
    Kestrovan__Internet_USCORETableRow otherRank = unit;
    otherRank.RANK = 2;
    Kestrovan__Internet_USCORETableRow nextUnit = unit;
    nextUnit.RANK = 3;
    nextUnit.CAMPAIGNUNITID = 9;
    // The first two rows merge and take the later end date, the third repeats unit 8 under another
    // rank and is dropped, and unit 9 makes the second result.
    m_typed->internet = {unit, flight, otherRank, nextUnit};
    // Three stale rows go in and two come out, since the internet fetch replaces the content.
    std::vector<CInternetAdSearch> units(3, CInternetAdSearch(2));
    g_nLargestFetchCount = 0;
    ASSERT_TRUE(FetchInternetData(kInternetQuery, units));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].m_dtEnd, wxDateTime(9, wxDateTime::Mar, 2007, 2));
    EXPECT_TRUE(units[0].m_bInternetOutsideUserGroups);
    EXPECT_EQ(units[1].m_nCampaignUnitId, 9);
    EXPECT_EQ(g_nLargestFetchCount, 2);
    // The preprint statement was sent first, so the internet one is at index 1. The expected
    // ending is exactly 30 characters long, with the default limit of 100 and no ordering after
    // it.
    EXPECT_EQ(m_typed->sent.at(1).substr(m_typed->sent.at(1).size() - 30), ") checktbl where Rank < = 100 ");
}

TEST_F(SearchFetchesTest, FailedCallShowsTheBoxEmptiesAndIsTimed)
{
    CConfig::Instance()->m_logSearchTime = true;
    // A status other than zero makes the call fail, even though a canned row is ready.
    m_typed->status = 28;
    m_typed->digital = {Ad(1, 10, "", "")};
    std::vector<CPrintAdSearch> rows(2, CPrintAdSearch(0));
    EXPECT_FALSE(FetchCatalogData(kPrintQuery, rows));
    // On failure the catalog fetch leaves an empty vector, while the preprint fetch, which
    // appends, keeps the rows it was given.
    EXPECT_TRUE(rows.empty());
    std::vector<CPrintAdSearch> kept(2, CPrintAdSearch(0));
    EXPECT_FALSE(FetchPrePrintData(kPrePrintQuery, kept));
    EXPECT_EQ(kept.size(), 2u);
    // Each failed call shows its own box; the second is not suppressed.
    EXPECT_EQ(Boxes(), std::vector<wxString>(2, kWebserviceProblem));
    const std::string log = LogText();
    size_t timings = 0;
    // Counts the timing entries, one for each of the two calls. Failed calls are timed too.
    for (size_t at = log.find("Time Taken : "); at != std::string::npos; at = log.find("Time Taken : ", at + 1))
        ++timings;
    EXPECT_EQ(timings, 2u);
    EXPECT_NE(log.find(" milliseconds"), std::string::npos);
}

TEST_F(SearchFetchesTest, EmptyJointQueryIsLoggedAndNotSent)
{
    std::vector<CPrintAdSearch> rows(1, CPrintAdSearch(0));
    // An empty query counts as success: the rows stay as they were and nothing reaches the
    // backend.
    EXPECT_TRUE(FetchJointData("", rows));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(m_typed->sent.empty());
    EXPECT_NE(LogText().find("Query is Empty"), std::string::npos);
}

TEST_F(SearchFetchesTest, OracleJoinFormOnlyWhenSwitchedOnForOracle)
{
    CConfig::Instance()->m_logQueries = true;
    // Wrapped with 100, the limit a fetch uses when none is set, so that it can be compared with
    // the sent text.
    const wxString wrapped = WrapWithRankLimit(kPrintQuery, SearchFetchKind::Catalog, "100");
    std::vector<CPrintAdSearch> rows;
    for (bool oracle : {true, false})
        for (bool rewrite : {true, false})
        {
            IsOracleDialect = oracle;
            CConfig::Instance()->m_oracleJoins = rewrite;
            // Without this, index 0 would still hold the statement of the first round.
            m_typed->sent.clear();
            ASSERT_TRUE(FetchCatalogData(kPrintQuery, rows));
            // The order matters: limit first, then the join conversion, then the clean-up, which
            // lowers the case of the finished text.
            const wxString expected = CleanCatalogQuery(oracle && rewrite ? ConvertJoinsToOracle(wrapped) : wrapped);
            EXPECT_EQ(m_typed->sent.at(0), expected.ToStdString()) << oracle << rewrite;
        }
    const std::string log = LogText();
    EXPECT_NE(log.find("Fetch Catalog Data Query "), std::string::npos);
    EXPECT_NE(log.find("Normal Ads Query (ANSI)"), std::string::npos);
    EXPECT_NE(log.find("Normal Ads Query (NON ANSI)"), std::string::npos);
    // Makes sure the conversion really alters this statement. Otherwise the comparisons above
    // would hold even if the switch had no effect.
    EXPECT_NE(ConvertJoinsToOracle(wrapped), wrapped);
}
