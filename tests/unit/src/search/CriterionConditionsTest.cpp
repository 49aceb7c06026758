// The conditions of the criterion codes, one table per rule family, with
// the expected piece of each dialect side by side.
#include "tests/unit/src/search/SearchCases.h"
#include "src/search/SearchState.h"

namespace
{
using H = CSearchAdsHelper;

auto Crit(int code, const char* value, int mode = -1)
{
    return [=](H& h) { h.AddCriterion(code, wxString::FromUTF8(value), mode); };
}

TEST_F(SearchBuilderTest, AdAndOrderNumberRules)
{
    RunCases({
        {"fuzzy number", Crit(3, "12345"), Part::Print, "A.Id = G.AdId AND A.AdNumber like '%12345%'",
         "A.Id = G.AdId AND A.AdNumber like '%12345%'"},
        {"two-character suffix", Crit(3, "12345-01"), Part::Print, "A.AdNumber like '%12345-01'",
         "A.AdNumber like '%12345-01'"},
        {"one-character suffix", Crit(3, "123-1"), Part::Print, "A.AdNumber like '%123-1%'", "A.AdNumber like '%123-1%'"},
        {"two characters in all", Crit(3, "12"), Part::Print, "like '%12%'", "like '%12%'"},
        {"typed wildcard", Crit(3, "12%45"), Part::Print, "A.AdNumber LIKE '12%45'", "A.AdNumber LIKE '12%45'"},
        {"equality", Crit(3, "12345", 2), Part::Print, "A.AdNumber = '12345'", "A.AdNumber = '12345'"},
        {"unit folded, print", Crit(3, "123-01-2"), Part::Print, "A.AdNumber like '%123-012'", "A.AdNumber like '%123-012'"},
        {"unit folded, preprint", Crit(3, "123-01-2"), Part::Preprint,
         "A.Id = G1.PreprintId AND A.PreprintNumber like '%123-012'", "A.PreprintNumber like '%123-012'"},
        {"unit kept apart, internet", Crit(3, "123-01-2"), Part::Internet,
         "KV.CAMPAIGNID = A.ID AND A.CAMPAIGNNUMBER like '%123-01'  AND KV.CAMPAIGNUNITID = 2",
         "A.CAMPAIGNNUMBER like '%123-01'  AND KV.CAMPAIGNUNITID = 2"},
        {"a unit that is no number matches no unit", Crit(3, "1-2-2 OR 1=1"), Part::Internet,
         "KV.CAMPAIGNUNITID = NULL", "KV.CAMPAIGNUNITID = NULL"},
        {"apostrophe doubled", Crit(3, "12'45"), Part::Print, "A.AdNumber like '%12''45%'", "A.AdNumber like '%12''45%'"},
        // SQL Server reads "[" in a pattern as the start of a set: typed, it is found as itself.
        {"typed bracket", Crit(3, "12[4]"), Part::Print, "A.AdNumber like '%12[4]%'", "A.AdNumber like '%12[[]4]%'"},
        {"typed bracket, equality", Crit(3, "12[4]", 2), Part::Print, "A.AdNumber = '12[4]'", "A.AdNumber = '12[4]'"},
        {"apostrophe doubled, preprint", Crit(3, "1' OR '1'='1"), Part::Preprint, "A.PreprintNumber like '%1'' OR ''1''=''1%'",
         "A.PreprintNumber like '%1'' OR ''1''=''1%'"},
        {"external number", Crit(30, "X'9"), Part::Print, "A.Id = G.AdId AND A.ExternalAdNumber like '%X''9%'",
         "A.ExternalAdNumber like '%X''9%'"},
        {"external or own number", Crit(31, "77"), Part::Print,
         "A.Id = G.AdId AND (A.ExternalAdNumber  like '%77%' Or A.Adnumber  like '%77%') ",
         "(A.ExternalAdNumber  like '%77%' Or A.Adnumber  like '%77%') "},
        {"order fuzzy", Crit(37, "A77"), Part::Print, "G.AdOrderId\t\t= N.Id AND N.AdOrderNumber like '%A77%'",
         "N.AdOrderNumber like '%A77%'"},
        {"order LIKE with pattern", Crit(37, "A7%", 1), Part::Preprint, "G1.AdOrderId = N.Id AND N.AdOrderNumber LIKE 'A7%'",
         "N.AdOrderNumber LIKE 'A7%'"},
        {"order LIKE without pattern", Crit(37, "A77", 1), Part::Internet, "AO.ID = A.ADORDERID AND AO.AdOrderNumber LIKE '%A77%'",
         "AO.AdOrderNumber LIKE '%A77%'"},
        {"order equality", Crit(37, "A77", 2), Part::Print, "N.AdOrderNumber = 'A77'", "N.AdOrderNumber = 'A77'"},
        {"order apostrophe doubled", Crit(37, "O'1", 2), Part::Print, "N.AdOrderNumber = 'O''1'", "N.AdOrderNumber = 'O''1'"},
    });
}

TEST_F(SearchBuilderTest, CustomerRules)
{
    RunCases({
        {"number fuzzy", Crit(4, "AB'1"), Part::Print,
         " lower(K.AccountNumber) LIKE lower('%AB''1%')  AND (K.AccountNumber IS NOT NULL OR K.AccountNumber <> '') ",
         " lower(K.AccountNumber) LIKE lower('%AB''1%')  AND (K.AccountNumber IS NOT NULL OR K.AccountNumber <> '') "},
        {"number leaves joint ads out", Crit(4, "1"), Part::Print, "AND (trim(N.JointAdNumber) IS NULL OR N.JointAdNumber = '')",
         "AND (N.JointAdNumber IS NULL OR N.JointAdNumber = '')"},
        {"number equal", Crit(4, "K100", 2), Part::Preprint, " AND  lower(K.AccountNumber) = lower('K100')  AND",
         " AND  lower(K.AccountNumber) = lower('K100')  AND"},
        {"number equal with pattern", Crit(4, "k1%", 2), Part::Internet, " lower(K.AccountNumber) like lower('k1%')  AND",
         " lower(K.AccountNumber) like lower('k1%')  AND"},
        {"number with a bracket", Crit(4, "A[1]"), Part::Print, " lower(K.AccountNumber) LIKE lower('%A[1]%')",
         " lower(K.AccountNumber) LIKE lower('%A[[]1]%')"},
        {"number with a bracket, equal", Crit(4, "A[1]", 2), Part::Print, " lower(K.AccountNumber) = lower('A[1]')",
         " lower(K.AccountNumber) = lower('A[1]')"},
        {"name with a bracket", Crit(5, "Smith [Jr]"), Part::Print, "LOWER(K.NAME1) LIKE lower('%Smith [Jr]%') OR",
         "LOWER(K.NAME1) LIKE lower('%Smith [[]Jr]%') OR"},
        {"name fuzzy", Crit(5, "O'Brien"), Part::Print,
         " ( LOWER(K.NAME1) LIKE lower('%O''Brien%') OR K.ACCOUNTID IN (SELECT ALIASACCOUNTID FROM CUSTOMERALIAS WHERE "
         "LOWER(NAME) LIKE lower('%O''Brien%'))) AND J.PRIMARYORDERERFLAG = 1",
         " ( LOWER(K.NAME1) LIKE lower('%O''Brien%') OR"},
        {"name with quote before a wildcard stays one literal", Crit(5, "x'%' OR 1=1 --"), Part::Print,
         "LOWER(K.NAME1) LIKE lower('x''%'' OR 1=1 --') OR", "LOWER(K.NAME1) LIKE lower('x''%'' OR 1=1 --') OR"},
        {"name joins the customer", Crit(5, "smith"), Part::Preprint,
         "INNER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID AND J.PRIMARYORDERERFLAG = 1 AND LOWER(K.NAME1) LIKE "
         "lower('%smith%')",
         "J.CUSTOMERID = K.ACCOUNTID AND J.PRIMARYORDERERFLAG = 1 AND LOWER(K.NAME1) LIKE lower('%smith%')"},
        {"name: no outer customer join left", Crit(5, "smith"), Part::Print, "!LEFT OUTER JOIN CUSTOMER K",
         "!LEFT OUTER JOIN CUSTOMER K"},
    });
}

TEST_F(SearchBuilderTest, IdListAndFlagCriteria)
{
    RunCases({
        {"group", Crit(0, "(3,4)"), Part::Print, " AND  A.AssignedProductionGroup IN (3,4)", " A.AssignedProductionGroup IN (3,4)"},
        {"group, preprint", Crit(0, "(3)"), Part::Preprint, "MA.PREPRINTINFOID = A.ID AND MA.AssignedProductionGroup IN(3)",
         "MA.AssignedProductionGroup IN(3)"},
        {"internal type", Crit(1, "3 and q.internaltype < 5"), Part::Print, "= Q.Id AND Q.InternalType >= 3 and q.internaltype < 5",
         "= Q.Id AND Q.InternalType >= 3 and q.internaltype < 5"},
        {"status", Crit(13, "(1,2)"), Part::Internet, "KV.CAMPAIGNID = A.ID AND KV.STATUSID IN (1,2)", "KV.STATUSID IN (1,2)"},
        {"product", Crit(14, "(5)"), Part::Internet, "A.ID = AF.CAMPAIGNID AND AF.SITEID IN (5)", "AF.SITEID IN (5)"},
        {"ad type", Crit(15, "(2)"), Part::Print, " A.AdtypeId  IN (2)", " A.AdtypeId  IN (2)"},
        {"method, preprint", Crit(16, "(3)"), Part::Preprint, " AND  A.ProdMethodId IN (3)\tINNER JOIN KV_PREPRINTINFO MA",
         " AND  A.ProdMethodId IN (3)\tINNER JOIN KV_PREPRINTINFO MA"},
        {"booking, preprint", Crit(17, "(1)"), Part::Preprint, "= N.Id and  N.OrderStatusId IN (1)", "= N.Id and  N.OrderStatusId IN (1)"},
        {"zone, preprint", Crit(18, "(7)"), Part::Preprint, "A.Id = G1.PreprintId AND G1.ZoneId IN(7)", "G1.ZoneId IN(7)"},
        {"colour", Crit(20, "(1,2)"), Part::Print, " H.ColorTypeId NOT IN (1,2) AND  H.ColorTypeId IS NOT NULL AND H.VersionNum = 1 ",
         " H.ColorTypeId NOT IN (1,2) AND  H.ColorTypeId <> '' AND H.VersionNum = 1 "},
        {"colour without list", Crit(20, ""), Part::Print, "\tAND  H.ColorTypeId IS NOT NULL AND H.VersionNum = 1 ",
         "\tAND  H.ColorTypeId <> '' AND H.VersionNum = 1 "},
        {"sales rep, preprint", Crit(22, "(5)"), Part::Preprint, "= N.Id AND N.SellerId IN (5)", "= N.Id AND N.SellerId IN (5)"},
        {"collection", Crit(23, "(SELECT DISTINCT AOADINFOID FROM KV_PARENTJOINTADS)"), Part::Preprint, "AND 1<>1",
         "AND 1<>1"},
        {"number list", Crit(24, "('1','2')"), Part::Print, "A.Id = G.AdId AND A.AdNumber IN ('1','2')",
         "A.AdNumber IN ('1','2')"},
        {"empty number list", Crit(24, ""), Part::Print, "A.Id = G.AdId AND A.AdNumber IS NULL", "A.AdNumber IS NULL"},
        {"sales team", Crit(26, "(1)"), Part::Print, " INNER  JOIN USRUSERS U ON N.SellerId = U.UserId  WHERE 1<>0  AND  U.SalesTeamNameId IN (1)",
         " INNER  JOIN USRUSERS U ON N.SellerId = U.UserId  WHERE 1<>0  AND  U.SalesTeamNameId IN (1)"},
        {"recent ads", Crit(27, ""), Part::Print, "A.Id \t\t\t= H.AdInfoId AND NVL(H.ProdDeadline,sysdate) - SysDate > 0 ",
         "A.Id \t\t\t= H.AdInfoId AND datediff(day,GetDate(), H.ProdDeadline ) > 0 "},
        {"recent ads, preprint", Crit(27, ""), Part::Preprint, "NVL(A.DateExpected, sysdate) - sysdate > 0 ",
         "DATEDIFF(dd,GetDate(),COALESCE(A.DateExpected ,GetDate())) > 0 "},
        {"order taker, internet", Crit(29, "(4)"), Part::Internet, "AO.ID = A.ADORDERID AND AO.REPID IN  (4)",
         "AO.REPID IN  (4)"},
        {"internet unit", Crit(33, "(9)"), Part::Internet, "KV.CAMPAIGNUNITID = AU.ID AND AU.INTERNETUNITID IN (9)",
         "AU.INTERNETUNITID IN (9)"},
        {"complexity", Crit(35, "(2)"), Part::Print,
         "KV_PC.COMPLEXITYID AS C48", "LEFT OUTER JOIN KV_AOADPRODCOMPLEXITY  KV_PC ON A.Id = KV_PC.AdInfoId  WHERE 1<>0  AND  KV_PC.COMPLEXITYID IN (2)"},
        {"stand-by", Crit(36, "1"), Part::Print, "A.Id = G.AdId AND G.ISSTANDBY = 1 ", "A.Id = G.AdId AND G.ISSTANDBY = 1 "},
        {"joint number empty", Crit(10, "NULL"), Part::Print, "= N.Id AND trim(N.JointAdNumber) IS NULL",
         "= N.Id AND ( N.JointAdNumber IS NULL OR RTRIM(LTRIM(N.JOINTADNUMBER)) = '')"},
        {"joint number list", Crit(10, "('0000012345-01')"), Part::Print, "= N.Id AND N.JointAdNumber IN ('0000012345-01')",
         "= N.Id AND N.JointAdNumber IN ('0000012345-01')"},
        {"unknown code", Crit(28, "(1)"), Part::Print, "!(1)", "!(1)"},
    });
}

TEST_F(SearchBuilderTest, OneProductionGroupAddsNoGroupCondition)
{
    Use("oracle");
    CProductionGroupTbl::Reset();
    CProductionGroupTbl::Instance()->Insert(3, {"Only", 1});
    CSearchAdsHelper helper;
    helper.AddCriterion(0, "(3)");
    EXPECT_TRUE(helper.m_printConditions.empty());
    EXPECT_EQ(helper.m_preprintQuery.Find("AssignedProductionGroup IN"), wxNOT_FOUND);
}

TEST_F(SearchBuilderTest, AllAdsSkipsTheJoinRewritesOfItsOwnCounterparts)
{
    Use("oracle");
    CSearchState::Instance().SetAllAdsSearch(true);
    CSearchAdsHelper helper;
    const wxString print = helper.m_printQuery;
    helper.AddCriterion(1, "3");
    helper.AddCriterion(10, "NULL");
    helper.AddCriterion(30, "X");
    EXPECT_EQ(helper.m_printQuery, print);
    helper.AddCriterion(37, "A1");
    EXPECT_NE(helper.m_printQuery.Find("N.AdOrderNumber like '%A1%'"), wxNOT_FOUND);
}

TEST_F(SearchBuilderTest, JointAdChildrenTakeTheCustomerFilterIntoTheirJoin)
{
    Use("oracle");
    CSearchState::Instance().SetChildAdFilter(" ~ AND lower(K.Name1) like '%a~b%'~  AND A.PRODSTATUSID IN (1)");
    CSearchAdsHelper helper;
    helper.AddCriterion(10, "('J1')", -1, CSearchState::Instance().GetChildAdFilter());
    const wxString print = helper.m_printQuery;
    // A "~" typed in the customer value would shift the marks; stored
    // values keep it out of the split.
    CSearchState::Instance().SetChildAdFilter(wxString());
    CSearchAdsHelper tilde;
    CSearchState::Instance().SetAllAdsSearch(true);
    tilde.AddAllAdsCriterion(5, "a~b");
    CSearchState::Instance().SetAllAdsSearch(false);
    tilde.AddCriterion(10, "('J1')", -1, CSearchState::Instance().GetChildAdFilter() + "  AND A.PRODSTATUSID IN (1)");
    EXPECT_NE(tilde.m_printQuery.Find("INNER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID  AND lower(K.Name1) like "
                                      "lower('%a~b%')  "),
              wxNOT_FOUND)
        << tilde.m_printQuery;
    EXPECT_NE(tilde.m_printQuery.Find("= N.Id AND N.JointAdNumber IN ('J1')    AND A.PRODSTATUSID IN (1)  "), wxNOT_FOUND)
        << tilde.m_printQuery;
    // The raw text splits at the typed "~" and loses it.
    EXPECT_EQ(print.Find("'%a~b%'"), wxNOT_FOUND);
}
} // namespace
