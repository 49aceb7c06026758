// The search templates, their one-time adaptation and the joining of
// conditions into the final texts.
#include "tests/unit/src/search/SearchCases.h"
#include "src/search/SearchTemplates.h"
#include "src/search/SearchState.h"

namespace
{
int Count(const wxString& text, const wxString& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++count;
    return count;
}

TEST(SearchTemplates, EveryAnchorOccursOnceAndTheWhereClauseEndsTheText)
{
    ResetSearchTemplates();
    const struct
    {
        wxString text;
        std::vector<const char*> anchors;
        const char* ending;
    } templates[] = {
        {PrintSearchTemplate(), {"A.Id = G.AdId", "G.AdOrderId\t\t= N.Id", "A.Id \t\t\t= H.AdInfoId", "H.VersionNum = 1",
                                 "= Q.Id", "LEFT OUTER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID", "INNER JOIN AoAdOrder N",
                                 "INNER JOIN AoAdContent H", "WHERE 1<>0"},
         "WHERE 1<>0 "},
        {PreprintSearchTemplate(), {"A.Id = G1.PreprintId", "MA.PREPRINTINFOID = A.ID", "INNER JOIN KV_PREPRINTINFO MA",
                                    "AOADORDER N\t\t\t    ON G1.AdOrderId = N.Id", "J.CUSTOMERID = K.ACCOUNTID",
                                    "G1.id = G.Prprunscheduleid", "INNER JOIN AOADORDER N", "WHERE 1<>0"},
         "WHERE 1<>0 "},
        {InternetSearchTemplate(), {"KV.CAMPAIGNID = A.ID", "AU.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = AU.ID",
                                    "A.ID = AF.CAMPAIGNID", "AO.ID = A.ADORDERID", "J.CUSTOMERID = K.ACCOUNTID",
                                    "INNER JOIN AOADORDER", "WHERE 1<>0 "},
         "WHERE 1<>0 "},
        {JointSearchTemplate(), {"A.ID = E.ADID", "C.ADORDERID  = B.ID", "E.ADORDERID  = C.ADORDERID",
                                 "AO.ADINFOID  = A.ID", "B.SELLERID = U.USERID", "WHERE 1<>0", "INNER JOIN AOADINFO A"},
         "WHERE 1<>0 AND  B.JOINTADNUMBER IS NOT NULL "},
    };
    for (const auto& t : templates)
    {
        for (const char* anchor : t.anchors)
            EXPECT_EQ(Count(t.text, anchor), 1) << anchor;
        EXPECT_TRUE(t.text.EndsWith(t.ending));
    }
    // Tabs and double blanks are part of the texts the builders search.
    EXPECT_NE(PrintSearchTemplate().Find("INNER JOIN AoAdOrder N ON \t\t\t\tG.AdOrderId\t\t= N.Id\t\t\tAND "
                                         "N.ProductionRequiredFlag <> 0  INNER JOIN AoAdContent H ON \t\t\tA.Id"),
              wxNOT_FOUND);
    EXPECT_NE(PreprintSearchTemplate().Find("KV_PREPRINTARCHIVEDADS)INNER JOIN KV_PREPRINTINFO MA      ON"), wxNOT_FOUND);
    EXPECT_NE(InternetSearchTemplate().Find("C38, IC.CONTENTTYPEID AS C39  ,LO.USERID AS C40 ,DENSE_RANK()"), wxNOT_FOUND);
}

TEST(SearchTemplates, PaneQueriesGetTheSqlServerDateForms)
{
    wxString runDates = "SELECT  A.AdNumber as COL1, TO_CHAR(B.StartDate, 'yyyy-mm-dd hh24:mi:ss') as COL2, "
                        "TO_CHAR(B.EndDate, 'yyyy-mm-dd hh24:mi:ss') as COL3 FROM AoAdRunDates B";
    ConvertPaneQueryForSqlServer(runDates);
    EXPECT_EQ(runDates, "SELECT  A.AdNumber as COL1, CONVERT(varchar(10), B.StartDate, 120) as COL2, "
                        "CONVERT(varchar(10), B.EndDate, 120) as COL3 FROM AoAdRunDates B");
    wxString delivery = "SELECT  TO_CHAR(Docs.DeliveryDate, 'yyyy-mm-dd')  as COL1,";
    ConvertPaneQueryForSqlServer(delivery);
    EXPECT_EQ(delivery, "SELECT  CONVERT(varchar(10), Docs.DeliveryDate, 120)  as COL1,");
}

class TemplatePatching : public SearchBuilderTest
{
};

TEST_F(TemplatePatching, SettingsAndDialectShapeTheColumnsOnce)
{
    Use("sqlserver");
    CorvexDbVersion = 230;
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppTimeLeftOn, "2");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowComplexity, "0");
    CSearchAdsHelper first;
    EXPECT_NE(first.m_printQuery.Find("DATEDIFF(mi,GetDate(),COALESCE(H.ProofDeadline, H.ProdDeadline)) as C47"),
              wxNOT_FOUND);
    EXPECT_NE(first.m_preprintQuery.Find(",NULL AS C49, NULL AS C50, NULL as C51"), wxNOT_FOUND);
    EXPECT_NE(first.m_printQuery.Find("NULL AS C48"), wxNOT_FOUND);
    EXPECT_NE(first.m_preprintQuery.Find("NULL AS C24"), wxNOT_FOUND);
    EXPECT_NE(first.m_internetQuery.Find("NULL AS C38"), wxNOT_FOUND);
    EXPECT_NE(first.m_printQuery.Find("(N.QuoteFlag  ^ N.Quotetoorderflag )"), wxNOT_FOUND);
    EXPECT_EQ(first.m_printQuery.Find("TO_CHAR"), wxNOT_FOUND);
    EXPECT_EQ(first.m_printQuery.Find("NVL"), wxNOT_FOUND);
    EXPECT_TRUE(first.m_jointQuery.EndsWith(" AND B.JOINTADNUMBER <> ''"));

    // Later settings no longer change the adapted templates.
    CorvexDbVersion = 240;
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowComplexity, "1");
    CSearchAdsHelper second;
    EXPECT_EQ(second.m_printQuery, first.m_printQuery);
    EXPECT_EQ(second.m_preprintQuery, first.m_preprintQuery);
}

TEST_F(TemplatePatching, OracleKeepsItsFormsAndNewerDatabasesTheOverrideColumns)
{
    Use("oracle");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowPayor, "0");
    CSearchAdsHelper helper;
    EXPECT_NE(helper.m_preprintQuery.Find(",A.OVERRIDEWIDTH AS C49, A.OVERRIDEDEPTH AS C50, A.BleedFlag as C51"),
              wxNOT_FOUND);
    EXPECT_NE(helper.m_printQuery.Find("round((H.ProdDeadline - SysDate)*24*60) as C47"), wxNOT_FOUND);
    EXPECT_EQ(helper.m_printQuery.Find("J1."), wxNOT_FOUND);
    EXPECT_NE(helper.m_printQuery.Find("INNER JOIN CUSTOMER K "), wxNOT_FOUND);
    EXPECT_NE(helper.m_printQuery.Find("NULL as C68"), wxNOT_FOUND);
    EXPECT_EQ(helper.m_jointQuery, JointSearchTemplate());
}

TEST_F(TemplatePatching, ArchivedAdsShownOnlyChangeTheObjectsBuiltWhileTheSettingIsOn)
{
    Use("oracle");
    CSearchAdsHelper before;
    CReadPrefs::Instance()->SetText(CReadPrefs::ShowArchivedAds, "1");
    CSearchAdsHelper after;
    EXPECT_NE(before.m_printQuery.Find("KV_DIGITALARCHIVEDADS"), wxNOT_FOUND);
    EXPECT_NE(before.m_preprintQuery.Find("KV_PREPRINTARCHIVEDADS"), wxNOT_FOUND);
    EXPECT_EQ(after.m_printQuery.Find("KV_DIGITALARCHIVEDADS"), wxNOT_FOUND);
    EXPECT_EQ(after.m_preprintQuery.Find("KV_PREPRINTARCHIVEDADS"), wxNOT_FOUND);
    EXPECT_NE(PrintSearchTemplate().Find("KV_DIGITALARCHIVEDADS"), wxNOT_FOUND);
}

class JoiningConditions : public SearchBuilderTest
{
};

TEST_F(JoiningConditions, ConditionsAreAppendedOnceAndLandInsideTheAllAdsWrapper)
{
    Use("oracle");
    CSearchAdsHelper helper;
    EXPECT_EQ(helper.BuildSearchWhere(0), helper.m_printQuery);
    helper.m_printConditions = {"X = 1", "Y = 2", "X = 1", "Y ="};
    const wxString once = helper.BuildSearchWhere(0);
    EXPECT_EQ(once, helper.m_printQuery + " AND X = 1 AND Y = 2");
    EXPECT_EQ(helper.BuildSearchWhere(0), once);

    CSearchAdsHelper wrapped;
    wrapped.m_printQuery = "select * from (" + wrapped.m_printQuery + wrapped.m_exclusionTail + "1=1)";
    wrapped.m_printConditions = {"X = 1"};
    CSearchState::Instance().SetAllAdsSearch(true);
    const wxString text = wrapped.BuildSearchWhere(0);
    EXPECT_NE(text.Find("WHERE 1<>0  AND X = 1 ) checktbl WHERE 1 <> 0 AND ( 1=1)"), wxNOT_FOUND) << text;

    // Building texts leaves what the list's search fetches alone: the
    // look-ups of single ads and joint children build them too.
    CSearchState::Instance().SetFetchNormalAds(false);
    helper.BuildSearchWhere(0);
    EXPECT_FALSE(CSearchState::Instance().IsFetchNormalAds());
    helper.m_preprintsOnly = true;
    CSearchState::Instance().SetFetchNormalAds(true);
    helper.BuildSearchWhere(1);
    EXPECT_TRUE(CSearchState::Instance().IsFetchNormalAds());
}

TEST(SearchOperators, CodesGiveTheirOperatorTexts)
{
    const std::vector<std::pair<int, const char*>> cases = {{0, "IN"}, {1, "LIKE"}, {2, "="}, {3, "IS"}, {4, "<"},
                                                            {5, "<="}, {6, "="},   {7, ">="}, {8, "<>"}, {9, "-1"},
                                                            {-1, "-1"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(CSearchAdsHelper::GetOperatorText(code), text) << code;
}

TEST(SearchAdNumbers, SpellingsWithAndWithoutZerosAndSuffix)
{
    EXPECT_EQ(AdNumberSpellings("0012-01"), "'0012-01','12-01','0012-01','012-01','12-01','12','0012','012'");
    EXPECT_EQ(AdNumberSpellings("4711"), "'4711','4711','4711'");
}

TEST(SearchAdNumbers, CriteriaValuesAreCheckedBeforeTheyReachSql)
{
    for (const char* good : {"(1)", "(3,4,12)"})
        EXPECT_TRUE(IsIdListText(good)) << good;
    for (const char* bad : {"", "()", "(1,)", "(,1)", "1,2", "(1) OR 1=1", "(1);DELETE", "(1 )", "(-1)"})
        EXPECT_FALSE(IsIdListText(bad)) << bad;
    wxString out;
    EXPECT_TRUE(CheckedDayOffset("3", out));
    EXPECT_EQ(out, "+3");
    EXPECT_TRUE(CheckedDayOffset("-02", out));
    EXPECT_EQ(out, "-2");
    for (const char* bad : {"", "+", "1+1", "3 ", "-3)--", "9999999"})
        EXPECT_FALSE(CheckedDayOffset(bad, out)) << bad;
}
} // namespace
