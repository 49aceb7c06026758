// Quick-search conditions and the All-Ads counterparts of the criteria.
#include "tests/unit/src/search/SearchCases.h"
#include "src/search/SearchState.h"

namespace
{
using H = CSearchAdsHelper;

auto Quick(const char* value, const char* list, const char* joint, int mode, int code)
{
    return [=](H& h) { h.AddQuickCriterion(wxString::FromUTF8(value), list, joint, mode, code); };
}

auto AllAds(int code, const char* value)
{
    return [=](H& h) {
        CSearchState::Instance().SetAllAdsSearch(true);
        h.AddAllAdsCriterion(code, wxString::FromUTF8(value));
    };
}

TEST_F(SearchBuilderTest, QuickSearchKinds)
{
    RunCases({
        {"number with lists", Quick("12345", "('0000012345-01')", "('12345')", 1, 3), Part::Print,
         "A.Id = G.AdId AND ( A.AdNumber IN ('0000012345-01') OR A.AdNumber  like '%12345%')",
         "A.Id = G.AdId AND ( A.AdNumber IN ('0000012345-01') OR A.AdNumber  like '%12345%')"},
        {"number leaves joint children out", Quick("12345", "('0000012345-01')", "('12345')", 1, 3), Part::Print,
         "G.AdOrderId\t\t= N.Id AND (trim(N.JOINTADNUMBER) IS  NULL OR  N.JOINTADNUMBER NOT IN ('12345') )",
         "G.AdOrderId\t\t= N.Id AND (N.JOINTADNUMBER IS NULL OR  N.JOINTADNUMBER NOT  IN ('12345') )"},
        {"number without lists", Quick("12345-01-2", "", "", 1, 3), Part::Print, "A.Id = G.AdId AND (   A.AdNumber  like '%12345-01%')",
         "A.Id = G.AdId AND (   A.AdNumber  like '%12345-01%')"},
        {"number without lists, preprint", Quick("12345-01-2", "", "", 1, 3), Part::Preprint, "A.PreprintNumber like '%12345-012'",
         "A.PreprintNumber like '%12345-012'"},
        {"number without lists, internet", Quick("12345-01-2", "", "", 1, 3), Part::Internet,
         "A.CAMPAIGNNUMBER like '%12345-01'  AND KV.CAMPAIGNUNITID = 2", "A.CAMPAIGNNUMBER like '%12345-01'  AND KV.CAMPAIGNUNITID = 2"},
        {"number equal", Quick("12345-01", "", "", 2, 3), Part::Print, "A.AdNumber  = '12345-01')", "A.AdNumber  = '12345-01')"},
        {"number equal, internet", Quick("12345-01", "", "", 2, 3), Part::Internet, "A.CAMPAIGNNUMBER = '12345-01'",
         "A.CAMPAIGNNUMBER = '12345-01'"},
        {"number apostrophe", Quick("1'2", "", "", 1, 3), Part::Preprint, "A.PreprintNumber like '%1''2%'",
         "A.PreprintNumber like '%1''2%'"},
        {"order fuzzy", Quick("A77", "", "", 1, 37), Part::Print, "G.AdOrderId\t\t= N.Id and  (     N.AdOrderNumber LIKE '%A77%' )",
         "G.AdOrderId\t\t= N.Id and  (     N.AdOrderNumber LIKE '%A77%' )"},
        {"order equal", Quick("A77", "", "", 2, 37), Part::Internet, " AO.ID = A.ADORDERID and  AO.AdOrderNumber = 'A77'",
         " AO.ID = A.ADORDERID and  AO.AdOrderNumber = 'A77'"},
        {"order equal, preprint", Quick("A77", "", "", 2, 37), Part::Preprint, " G1.AdOrderId = N.Id and   N.AdOrderNumber = 'A77'",
         " G1.AdOrderId = N.Id and   N.AdOrderNumber = 'A77'"},
        {"order with list", Quick("A77", "('1')", "('J')", 1, 37), Part::Print,
         " ( A.AdNumber IN ('1') or   N.AdOrderNumber LIKE '%A77%' )", " ( A.AdNumber IN ('1') or   N.AdOrderNumber LIKE '%A77%' )"},
        {"order apostrophe", Quick("A'7", "", "", 2, 37), Part::Print, "N.AdOrderNumber = 'A''7'", "N.AdOrderNumber = 'A''7'"},
        // A typed "[" is found as itself: SQL Server would read a set in a pattern.
        {"number with a bracket", Quick("1[2]", "", "", 1, 3), Part::Print, "A.AdNumber  like '%1[2]%')",
         "A.AdNumber  like '%1[[]2]%')"},
        {"number with a bracket, internet", Quick("1[2]", "", "", 1, 3), Part::Internet, "A.CAMPAIGNNUMBER like '%1[2]%'",
         "A.CAMPAIGNNUMBER like '%1[[]2]%'"},
        {"number with a bracket, equal", Quick("1[2]", "", "", 2, 3), Part::Print, "A.AdNumber  = '1[2]')",
         "A.AdNumber  = '1[2]')"},
        {"order with a bracket", Quick("A[7]", "", "", 1, 37), Part::Print, "N.AdOrderNumber LIKE '%A[7]%'",
         "N.AdOrderNumber LIKE '%A[[]7]%'"},
        {"order with a bracket, equal", Quick("A[7]", "", "", 2, 37), Part::Internet, "AO.AdOrderNumber = 'A[7]'",
         "AO.AdOrderNumber = 'A[7]'"},
        {"customer name with list", Quick("Smith", "('0000000001-01')", "", 1, 5), Part::Print,
         "LOWER(K.NAME1) LIKE lower('%Smith%')", "LOWER(K.NAME1) LIKE lower('%Smith%')"},
        {"other kind", Quick("1", "", "", 1, 6), Part::Print, "!'%1%'", "!'%1%'"},
    });
}

TEST_F(SearchBuilderTest, AllAdsCounterparts)
{
    RunCases({
        {"number with suffix", AllAds(3, "12345-01"), Part::Joint, " AND A.AdNumber like '%12345-01' ", " AND A.AdNumber like '%12345-01' "},
        {"number without suffix", AllAds(3, "12345"), Part::Child, " AND A.AdNumber like '%12345%' ", " AND A.AdNumber like '%12345%' "},
        {"two characters", AllAds(3, "12"), Part::Joint, "like '%12%' ", "like '%12%' "},
        {"number apostrophe", AllAds(3, "1'2"), Part::Joint, "like '%1''2%' ", "like '%1''2%' "},
        {"customer name", AllAds(5, "O'Brien%"), Part::Joint,
         " AND (lower(D.Name1) like lower('O''Brien%') OR D.ACCOUNTID IN (SELECT ALIASACCOUNTID  FROM CUSTOMERALIAS WHERE "
         "LOWER(NAME) LIKE lower('O''Brien%')) ) AND C.PRIMARYORDERERFLAG = 1 ",
         " AND (lower(D.Name1) like lower('O''Brien%') OR"},
        {"customer name, child filter", AllAds(5, "O'Brien%"), Part::Child, " ~ AND lower(K.Name1) like lower('O''Brien%')~ ",
         " ~ AND lower(K.Name1) like lower('O''Brien%')~ "},
        {"customer number", AllAds(4, "ab"), Part::Joint, " AND lower(D.AccountNumber) like lower('%ab%')",
         " AND lower(D.AccountNumber) like lower('%ab%')"},
        {"number with a bracket", AllAds(3, "1[2]"), Part::Child, " AND A.AdNumber like '%1[2]%' ",
         " AND A.AdNumber like '%1[[]2]%' "},
        {"customer name with a bracket", AllAds(5, "Smith [Jr]"), Part::Child,
         " ~ AND lower(K.Name1) like lower('%Smith [Jr]%')~ ", " ~ AND lower(K.Name1) like lower('%Smith [[]Jr]%')~ "},
        {"customer number with a bracket", AllAds(4, "a[b]"), Part::Joint, " AND lower(D.AccountNumber) like lower('%a[b]%')",
         " AND lower(D.AccountNumber) like lower('%a[[]b]%')"},
        {"colour without list", AllAds(20, ""), Part::Joint, " AO.ADINFOID  = A.ID AND  AO.COLORTYPEID IS NOT NULL AND AO.VERSIONNUM = 1 ",
         " AO.ADINFOID  = A.ID AND  AO.COLORTYPEID <> '' AND AO.VERSIONNUM = 1 "},
        {"colour list", AllAds(20, "(1,2)"), Part::Joint, "AO.COLORTYPEID NOT IN (1,2) AND  AO.COLORTYPEID IS NOT NULL",
         "AO.COLORTYPEID NOT IN (1,2) AND  AO.COLORTYPEID <> ''"},
        {"complexity twice",
         [](H& h) {
             CSearchState::Instance().SetAllAdsSearch(true);
             h.AddAllAdsCriterion(35, "(1)");
             h.AddAllAdsCriterion(35, "(2)");
         },
         Part::Joint, "KV_PC.COMPLEXITYID IN (1) INNER JOIN KV_AOADPRODCOMPLEXITY  KV_PC ON A.Id = KV_PC.AdInfoId AND KV_PC.COMPLEXITYID IN (2) WHERE 1<>0  ",
         "KV_PC.COMPLEXITYID IN (1) INNER JOIN"},
        {"recent", AllAds(27, "1"), Part::Joint, " AO.ADINFOID  = A.ID AND AO.ProdDeadline - SYSDATE > 0",
         " AO.ADINFOID  = A.ID AND COALESCE(AO.ProdDeadline, null) - GETDATE() > 0"},
        {"booking status", AllAds(17, "(3)"), Part::Child, "  AND N.ORDERSTATUSID IN (3)", "  AND N.ORDERSTATUSID IN (3)"},
        {"sales team has no child text", AllAds(26, "(3)"), Part::Child, "!(3)", "!(3)"},
        {"no counterpart", AllAds(24, "('1')"), Part::Joint, "!('1')", "!('1')"},
    });
}

TEST(SearchIdLists, ListsAreBuiltFromTheValuesQuotedSortedAndOnce)
{
    // Stored numbers come from whoever booked the ad: a comma, a parenthesis
    // or a quote stays inside its literal.
    const std::vector<std::pair<std::vector<wxString>, const char*>> cases = {
        {{"3", "1", "3", "2"}, "'1','2','3'"},
        {{}, ""},
        {{"1,2) OR (1=1"}, "'1,2) OR (1=1'"},
        {{"b,z", "a,c", "b,z"}, "'a,c','b,z'"},
        {{"O'Neil", "x','y"}, "'O''Neil','x'',''y'"},
        {{""}, "''"},
    };
    for (const auto& [values, out] : cases)
        EXPECT_EQ(CSearchAdsHelper::NormaliseIdList(values), out) << out;
}
} // namespace
