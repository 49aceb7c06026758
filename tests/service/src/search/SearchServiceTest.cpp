// Searches built from criteria run as real searches on the local test
// service, in both dialects: exactly the seeded ads that match come back.
#include "Common/Db/CUtilsSql.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/SearchState.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"
#include "webservice/WsOperations.h"
#include "soapH.h"

#include <gtest/gtest.h>
#include <wx/wxcrt.h>
#include <functional>
#include <set>

namespace
{
using Numbers = std::set<std::string>;
using Entries = std::vector<std::pair<const char*, const char*>>;

enum class Kind { Print, Preprint, Internet };

/// The fetches send their text lower-cased outside quoted literals.
wxString LowerOutsideQuotes(const wxString& sql)
{
    wxString out;
    bool quoted = false;
    for (wxUniChar c : sql)
    {
        if (c == '\'')
            quoted = !quoted;
        out += quoted ? c : wxUniChar(wxTolower(c));
    }
    return out;
}

class SearchServiceTest : public SearchServiceFixture
{
protected:
    /// The numbers of the ads that the query finds, through the typed selects
    /// and the row limit the print fetch puts around it. On Oracle the join
    /// form of a site that asks for it finds the same ads.
    Numbers Run(CSearchAdsHelper& helper, Kind kind)
    {
        const wxString query = kind == Kind::Print      ? helper.BuildSearchWhere(0)
                               : kind == Kind::Preprint ? helper.BuildSearchWhere(1)
                                                        : helper.BuildInternetWhere();
        const wxString wrapped = "select * from (" + query + ") checktbl where Rank < = 500 order by Rank";
        const Numbers numbers = Select(wrapped, kind);
        if (IsOracleDialect)
        {
            const wxString converted = ConvertJoinsToOracle(wrapped);
            EXPECT_EQ(converted.Find(" join "), wxNOT_FOUND) << converted;
            EXPECT_EQ(Select(converted, kind), numbers) << "Oracle join form";
        }
        return numbers;
    }

    Numbers Select(const wxString& query, Kind kind)
    {
        const std::string sql = EncodeSqlText(LowerOutsideQuotes(query));
        const char* url = Service().Url().c_str();
        CWsErrorReport report;
        Numbers numbers;
        int result = 0;
        const auto keep = [&](const char* number) { numbers.insert(number ? number : ""); };
        if (kind == Kind::Print)
            result = WsExecuteDigitalSelect(
                url, sql, [&](const Kestrovan__Digital_USCORETableRow& row) { keep(row.ADNUMBER); }, &report);
        else if (kind == Kind::Preprint)
            result = WsExecutePrePrintSelect(
                url, sql, [&](const Kestrovan__PrePrint_USCORETableRow& row) { keep(row.PREPRINTNUMBER); }, &report);
        else
            result = WsExecuteInternetSelect(
                url, sql, [&](const Kestrovan__Internet_USCORETableRow& row) { keep(row.CAMPAIGNNUMBER); }, &report);
        EXPECT_EQ(result, 0) << sql << "\n" << Service().ServiceOutput();
        EXPECT_EQ(report.isError, 0) << report.errorDescription << "\n" << sql;
        return numbers;
    }

    static std::vector<CSearchCriterion> Criteria(const Entries& entries)
    {
        std::vector<CSearchCriterion> criteria;
        for (const auto& [key, value] : entries)
            criteria.push_back({key, "", "", "", wxString::FromUTF8(value)});
        return criteria;
    }

    ScopedTestPrompt m_prompt;
};

TEST_P(SearchServiceTest, CriteriaFindExactlyTheMatchingAds)
{
    const struct
    {
        const char* name;
        Entries entries;
        Numbers expected;
    } cases[] = {
        {"ad number", {{"AdNumber", "11000"}}, {"0000011000-01"}},
        {"ad number with unit suffix", {{"AdNumber", "11003-01"}}, {"0000011003-01"}},
        {"ad number without suffix, past run", {{"AdNumber", "11002"}, {"Dates", "-5,+5"}}, {"0000011002"}},
        {"customer with an apostrophe", {{"CustomerName", "o'brien"}}, {"0000011000-01", "0000011003-01", "0000011403-01"}},
        {"customer with non-ASCII letters", {{"CustomerName", "sm\xc3\xb8rrebr\xc3\xb8" "d"}},
         {"0000011001-01", "0000011402-01", "0000011400-01"}},
        // Typed in capitals: the service folds "Ø" (the client's locale may not).
        {"customer with non-ASCII capitals", {{"CustomerName", "SM\xc3\x98RREBR\xc3\x98" "D"}},
         {"0000011001-01", "0000011402-01", "0000011400-01"}},
        {"customer alias", {{"CustomerName", "Northwind"}}, {"0000011008-01"}},
        {"customer number leaves joint children out", {{"CustomerNumber", "k-11"}},
         {"0000011000-01", "0000011001-01", "0000011003-01", "0000011400-01"}},
        {"deadline window", {{"Deadline", "1"}, {"Dates", "-3,+1"}},
         {"0000011000-01", "0000011001-01", "0000011002", "0000011402-01", "0000011403-01", "0000011400-01", "A1000", "A1001"}},
        {"start-date window in the past", {{"Dates", "-3,-1"}}, {"0000011002"}},
        {"stand-by ads", {{"StandByAds", "1"}}, {"0000011003-01"}},
        {"status", {{"Status", "(3)"}}, {"0000011001-01"}},
        {"zone, all groups", {{"Zone", "(2)"}, {"IgnorePG", "1"}}, {"0000011001-01", "0000011008-01", "A1001"}},
        {"one production group", {{"ProductionGroup", "2"}}, {"0000011001-01", "0000011008-01", "A1002"}},
        {"publication day", {{"Deadline", "3"}, {"Dates", "+1,+1"}}, {"0000011000-01"}},
        {"typed quotes stay in the literal", {{"AdNumber", "1' OR '1'='1"}}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Prepare();
        CSearchState::Instance().SetSearchCriteria(Criteria(c.entries));
        CSearchAdsHelper helper;
        ASSERT_TRUE(helper.BuildFromCriteria());
        EXPECT_EQ(Run(helper, Kind::Print), c.expected);
    }
}

TEST_P(SearchServiceTest, DirectConditionsAndDayWindows)
{
    const struct
    {
        const char* name;
        std::function<void(CSearchAdsHelper&)> build;
        Numbers expected;
    } cases[] = {
        {"order number with an apostrophe", [](CSearchAdsHelper& h) { h.AddCriterion(37, "O'652", 2); }, {"0000011002"}},
        {"deadline today", [](CSearchAdsHelper& h) { h.AddToDoDayWindow(6, 0); }, {"0000011000-01"}},
        {"earliest deadline today", [](CSearchAdsHelper& h) { h.AddToDoDayWindow(8, 0); }, {"0000011000-01"}},
        {"starting tomorrow, stand-by included", [](CSearchAdsHelper& h) { h.AddToDoDayWindow(7, 1); },
         {"0000011000-01", "0000011003-01", "0000011004-02"}},
        {"stand-by ends in four days", [](CSearchAdsHelper& h) { h.AddToDoDayWindow(6, 4); },
         {"0000011003-01", "0000011008-01"}},
        {"children of a joint ad", [](CSearchAdsHelper& h) { h.AddCriterion(10, "('0000011400-01')"); },
         {"0000011402-01", "0000011403-01"}},
        {"children of one customer",
         [](CSearchAdsHelper& h) {
             CSearchState::Instance().SetAllAdsSearch(true);
             h.AddAllAdsCriterion(5, "O'Brien");
             CSearchState::Instance().SetAllAdsSearch(false);
             h.AddCriterion(10, "('0000011400-01')", -1, CSearchState::Instance().GetChildAdFilter());
         },
         {"0000011403-01"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Prepare();
        CSearchAdsHelper helper;
        c.build(helper);
        EXPECT_EQ(Run(helper, Kind::Print), c.expected);
    }
}

// "Is empty" finds the ads without an external number, NULL or '' (which
// Oracle keeps as NULL), in both dialects.
TEST_P(SearchServiceTest, AnEmptyCriterionFindsNullAndEmptyTexts)
{
    const bool oracle = std::string(GetParam()) == "oracle";
    ASSERT_TRUE(Service().RunScript(std::string("UPDATE AOADINFO SET EXTERNALADNUMBER = ") + (oracle ? "NULL" : "''") +
                                    " WHERE ADNUMBER = '0000011001-01'; UPDATE AOADINFO SET EXTERNALADNUMBER = "
                                    "'EXT-9' WHERE ADNUMBER = '0000011002'"));
    CSearchAdsHelper helper;
    helper.AddComparison(30, 3, "NULL");
    const Numbers found = Run(helper, Kind::Print);
    ASSERT_TRUE(Service().RunScript("UPDATE AOADINFO SET EXTERNALADNUMBER = NULL"));
    EXPECT_EQ(found.count("0000011000-01"), 1u) << "NULL";
    EXPECT_EQ(found.count("0000011001-01"), 1u) << "empty";
    EXPECT_EQ(found.count("0000011002"), 0u) << "EXT-9";
}

TEST_P(SearchServiceTest, AllCustomersLooksAtEveryCustomerOfTheOrder)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsSearchOnAllCustomer, "1");
    CSearchState::Instance().SetSearchCriteria(Criteria({{"CustomerName", "o'brien"}}));
    CSearchAdsHelper helper;
    ASSERT_TRUE(helper.BuildFromCriteria());
    EXPECT_EQ(Run(helper, Kind::Print), (Numbers{"0000011000-01", "0000011003-01", "0000011008-01"}));

    Prepare();
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsSearchOnAllCustomer, "1");
    CSearchState::Instance().SetSearchCriteria(Criteria({{"CustomerName", "nobody at all"}}));
    CSearchAdsHelper none;
    ASSERT_TRUE(none.BuildFromCriteria());
    EXPECT_NE(none.BuildSearchWhere(0).Find("N.Id IN ( -1 )"), wxNOT_FOUND);
    EXPECT_EQ(Run(none, Kind::Print), Numbers{});
}

TEST_P(SearchServiceTest, ANameWithABracketIsFoundAsTyped)
{
    // SQL Server reads "[" in a LIKE pattern as the start of a set of
    // characters: "[Jr]" there is one "J" or "r", and the customer would not
    // be found by its own name.
    ASSERT_TRUE(Service().RunScript("UPDATE CUSTOMERALIAS SET NAME = 'Northwind [Jr] Trading' WHERE ALIASACCOUNTID = 152"));
    for (const char* all : {"0", "1"})
    {
        SCOPED_TRACE(std::string("search on all customers: ") + all);
        Prepare();
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsSearchOnAllCustomer, all);
        CSearchState::Instance().SetSearchCriteria(Criteria({{"CustomerName", "northwind [jr]"}}));
        CSearchAdsHelper helper;
        ASSERT_TRUE(helper.BuildFromCriteria());
        EXPECT_EQ(Run(helper, Kind::Print), Numbers{"0000011008-01"});
    }
    EXPECT_TRUE(Service().RunScript("UPDATE CUSTOMERALIAS SET NAME = 'Northwind Trading' WHERE ALIASACCOUNTID = 152"));
}

TEST_P(SearchServiceTest, PreprintAndInternetSearches)
{
    CSearchState::Instance().SetSearchCriteria(Criteria({{"Status", "(1)"}}));
    CSearchAdsHelper helper;
    ASSERT_TRUE(helper.BuildFromCriteria());
    EXPECT_EQ(Run(helper, Kind::Preprint), Numbers{"PP3000"});
    EXPECT_EQ(Run(helper, Kind::Internet), Numbers{"W4000"});

    Prepare();
    CSearchState::Instance().SetSearchCriteria(Criteria({{"Status", "(2)"}}));
    CSearchAdsHelper other;
    ASSERT_TRUE(other.BuildFromCriteria());
    EXPECT_EQ(Run(other, Kind::Preprint), Numbers{});
    EXPECT_EQ(Run(other, Kind::Internet), Numbers{});
}

// The date windows of the print search give the internet search its
// start-date window, whichever date the criteria name.
TEST_P(SearchServiceTest, InternetSearchesWithADateWindow)
{
    const struct
    {
        const char* name;
        Entries entries;
        Numbers expected;
    } cases[] = {
        {"deadline", {{"Status", "(1)"}, {"Deadline", "1"}, {"Dates", "-3,+1"}}, {"W4000"}},
        {"deadline, later window", {{"Status", "(1)"}, {"Deadline", "1"}, {"Dates", "+3,+4"}}, {}},
        {"proof deadline: no internet ad has one", {{"Status", "(1)"}, {"Deadline", "2"}, {"Dates", "-3,+1"}}, {}},
        {"start date", {{"Status", "(1)"}, {"Dates", "-3,+1"}}, {"W4000"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Prepare();
        CSearchState::Instance().SetSearchCriteria(Criteria(c.entries));
        CSearchAdsHelper helper;
        ASSERT_TRUE(helper.BuildFromCriteria());
        EXPECT_EQ(Run(helper, Kind::Internet), c.expected);
    }
}

// Oracle takes at most 1000 items in one IN: longer lists of criterion
// values and joint-ad numbers find what the short ones find.
TEST_P(SearchServiceTest, ListsBeyondAThousandItems)
{
    std::string statuses = "(3";
    for (int id = 1000; id < 2000; ++id)
        statuses += "," + std::to_string(id);
    statuses += ")";
    CSearchState::Instance().SetSearchCriteria(Criteria({{"Status", statuses.c_str()}}));
    CSearchAdsHelper helper;
    ASSERT_TRUE(helper.BuildFromCriteria());
    EXPECT_EQ(Run(helper, Kind::Print), Numbers{"0000011001-01"});

    Prepare();
    wxString numbers = "('0000011400-01'";
    for (int n = 0; n < 1000; ++n)
        numbers << wxString::Format(",'%010d-09'", 20000 + n);
    numbers << ")";
    CSearchAdsHelper quick;
    // The joint ad and, left out, the children of those joint ads.
    quick.AddQuickCriterion("11402", numbers, numbers, 1, 3);
    EXPECT_EQ(Run(quick, Kind::Print), Numbers{"0000011400-01"});
}

TEST_P(SearchServiceTest, JointAdNumberListsAndTheQuickSearch)
{
    CSearchState::Instance().SetAllAdsSearch(true);
    CSearchAdsHelper allAds;
    allAds.AddAllAdsCriterion(5, "o'brien");
    wxString list;
    allAds.GetJointAdNumberList(list);
    EXPECT_EQ(list, "('0000011400-01')");
    CSearchState::Instance().SetAllAdsSearch(false);

    CSearchAdsHelper quick;
    wxString normalised, stored;
    // A child's number finds its joint ad instead of the child.
    quick.GetQuickSearchJointAdLists(normalised, stored, "11402", "Ad Number");
    EXPECT_EQ(stored, "('0000011400-01')");
    EXPECT_EQ(normalised, "('0000011400-01')");
    quick.AddQuickCriterion("11402", normalised, stored, 1, 3);
    EXPECT_EQ(Run(quick, Kind::Print), Numbers{"0000011400-01"});

    CSearchAdsHelper order;
    order.GetQuickSearchJointAdLists(normalised, stored, "O'652", "Order No.");
    EXPECT_EQ(stored, "");
    order.AddQuickCriterion("O'652", normalised, stored, 2, 37);
    EXPECT_EQ(Run(order, Kind::Print), Numbers{"0000011002"});
}

TEST_P(SearchServiceTest, StoredJointAdNumbersStayInsideTheirLiterals)
{
    // Joint numbers as anyone booking an ad could store them.
    Service().RunSql("UPDATE AOADORDER SET JOINTADNUMBER = '1,2) OR (1=1' WHERE ID = 653");
    Service().RunSql("UPDATE AOADORDER SET JOINTADNUMBER = 'O''Brien,1' WHERE ID = 654");
    struct Restore
    {
        TestServiceProcess& service;
        ~Restore() { service.RunSql("UPDATE AOADORDER SET JOINTADNUMBER = '0000011400-01' WHERE ID IN (653, 654)"); }
    } restore{Service()};

    CSearchAdsHelper quick;
    wxString normalised, stored;
    quick.GetQuickSearchJointAdLists(normalised, stored, "65", "Order No.");
    EXPECT_EQ(stored, "('1,2) OR (1=1','O''Brien,1')");
    // The lists go into the statement whole and are accepted; no ad carries
    // such a number, and the children of joint ads are not listed themselves.
    quick.AddQuickCriterion("653", normalised, stored, 1, 37);
    EXPECT_EQ(Run(quick, Kind::Print), Numbers{});

    CSearchState::Instance().SetAllAdsSearch(true);
    CSearchAdsHelper allAds;
    allAds.AddAllAdsCriterion(5, "o'brien");
    wxString list;
    allAds.GetJointAdNumberList(list);
    EXPECT_EQ(list, "('0O''Brien,1-01')");
    CSearchState::Instance().SetAllAdsSearch(false);
}

INSTANTIATE_TEST_SUITE_P(Dialects, SearchServiceTest, ::testing::Values("oracle", "sqlserver"));
} // namespace
