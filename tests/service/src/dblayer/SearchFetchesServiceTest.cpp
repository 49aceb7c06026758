// The search fetches run searches built from criteria on the local test
// service, in both dialects: the seeded ads come back as one row each.
#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "Common/Prefs/CConfig.h"
#include "Common/Db/QueryRunners.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTemplates.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <tuple>

namespace
{
using Numbers = std::multiset<wxString>;

class SearchFetchesServiceTest : public SearchServiceFixture
{
protected:
    void Prepare() override
    {
        SearchServiceFixture::Prepare();
        CReadPrefs::Instance()->SetText(CReadPrefs::MaxResults, "500");
        g_nLargestFetchCount = 0;
    }
    void TearDown() override
    {
        SearchServiceFixture::TearDown();
        g_nLargestFetchCount = 0;
        CConfig::Instance()->m_oracleJoins = false;
    }

    static CSearchAdsHelper Built(const std::vector<std::pair<const char*, const char*>>& entries)
    {
        std::vector<CSearchCriterion> criteria;
        for (const auto& [key, value] : entries)
            criteria.push_back({key, "", "", "", wxString::FromUTF8(value)});
        CSearchState::Instance().SetSearchCriteria(criteria);
        CSearchAdsHelper helper;
        EXPECT_TRUE(helper.BuildFromCriteria());
        return helper;
    }

    template <class Row>
    static Numbers NumbersOf(const std::vector<Row>& rows)
    {
        Numbers numbers;
        for (const Row& row : rows)
            numbers.insert(row.m_strAdNumber);
        return numbers;
    }

    ScopedTestPrompt m_prompt;
};
}

TEST_P(SearchFetchesServiceTest, PrintSearchGivesOneRowPerAd)
{
    CSearchAdsHelper helper = Built({{"AdNumber", "11000"}});
    std::vector<CPrintAdSearch> rows;
    ASSERT_TRUE(FetchCatalogData(helper.BuildSearchWhere(0), rows)) << s_services[GetParam()]->ServiceOutput();
    EXPECT_EQ(NumbersOf(rows), Numbers{"0000011000-01"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_nKind, 0);
    EXPECT_GT(rows[0].m_nAdId, 0);
    EXPECT_TRUE(rows[0].m_dtStart.IsValid());
    EXPECT_EQ(g_nLargestFetchCount, 1);

    Prepare();
    CSearchAdsHelper window = Built({{"Deadline", "1"}, {"Dates", "-3,+1"}});
    ASSERT_TRUE(FetchCatalogData(window.BuildSearchWhere(0), rows));
    EXPECT_EQ(NumbersOf(rows), (Numbers{"0000011000-01", "0000011001-01", "0000011002", "0000011402-01",
                                        "0000011403-01", "0000011400-01", "A1000", "A1001"}));
    EXPECT_EQ(g_nLargestFetchCount, 8);

    Prepare();
    CReadPrefs::Instance()->SetText(CReadPrefs::MaxResults, "3");
    CSearchAdsHelper limited = Built({{"Deadline", "1"}, {"Dates", "-3,+1"}});
    ASSERT_TRUE(FetchCatalogData(limited.BuildSearchWhere(0), rows));
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(SearchFetchesServiceTest, PreprintAndInternetSearches)
{
    CSearchAdsHelper helper = Built({{"Status", "(1)"}});
    std::vector<CPrintAdSearch> rows;
    ASSERT_TRUE(FetchPrePrintData(helper.BuildSearchWhere(1), rows)) << s_services[GetParam()]->ServiceOutput();
    EXPECT_EQ(NumbersOf(rows), Numbers{"PP3000"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].m_bPreprint);
    EXPECT_EQ(rows[0].m_nKind, 1);

    std::vector<CInternetAdSearch> units;
    ASSERT_TRUE(FetchInternetData(helper.BuildInternetWhere(), units)) << s_services[GetParam()]->ServiceOutput();
    ASSERT_FALSE(units.empty());
    for (const CInternetAdSearch& unit : units)
    {
        EXPECT_EQ(unit.m_strAdNumber, "W4000");
        EXPECT_EQ(unit.m_nKind, 2);
        EXPECT_GT(unit.m_nCampaignUnitId, 0);
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// Names stored as characters beyond Latin-1 (as a service on another SOAP
// stack sends them) read back exactly, through a typed search row and
// through result XML.
TEST_P(SearchFetchesServiceTest, TextsBeyondLatin1ReadBackWhole)
{
    CSearchAdsHelper helper = Built({{"AdNumber", "A1001"}});
    std::vector<CPrintAdSearch> rows;
    ASSERT_TRUE(FetchCatalogData(helper.BuildSearchWhere(0), rows)) << s_services[GetParam()]->ServiceOutput();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_strProdComments, wxString::FromUTF8("\xC4\xBBoti \xC4\xBC" "auns \xE2\x82\xAC"));

    wxString name, city;
    ASSERT_TRUE(RunScalarQuery("SELECT NAME1 AS COL FROM CUSTOMER WHERE ACCOUNTID = 102", name));
    ASSERT_TRUE(RunScalarQuery("SELECT PRIMARYCITY AS COL FROM CUSTOMER WHERE ACCOUNTID = 102", city));
    EXPECT_EQ(name, wxString::FromUTF8("\xC5\x81\xC3\xB3" "d\xC5\xBA Drukarnia"));
    EXPECT_EQ(city, wxString::FromUTF8("Z\xC3\xBCrich \xE2\x80\x93 \xC3\x98"));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// An Oracle site that takes only Oracle's own join form gets the same rows from
// every kind of search, each sort order and each template the settings make.
TEST_P(SearchFetchesServiceTest, OracleJoinFormFindsTheSameRows)
{
    if (!IsOracleDialect)
        GTEST_SKIP() << "the join form is Oracle's";
    // An archived ad keeps its row, without its stand-by dates.
    s_services[GetParam()]->RunSql("INSERT INTO KV_DIGITALARCHIVEDADS (ADID) VALUES (1503)");
    struct Restore
    {
        TestServiceProcess& service;
        ~Restore()
        {
            service.RunSql("DELETE FROM KV_DIGITALARCHIVEDADS WHERE ADID = 1503");
            ResetSearchTemplates();  // the templates of the settings every other test uses
        }
    } restore{*s_services[GetParam()]};

    using Row = std::tuple<wxString, wxString, wxString, bool>;
    // Each kind's rows with the dates a row shows.
    const auto fetch = [](bool oracleJoins, const char* sort) {
        CConfig::Instance()->m_oracleJoins = oracleJoins;
        CReadPrefs::Instance()->SetText(CReadPrefs::SearchOrderByOperator, sort);
        CSearchAdsHelper helper = Built({{"Dates", "-3,+5"}});
        std::vector<Row> found;
        std::vector<CPrintAdSearch> rows;
        EXPECT_TRUE(FetchCatalogData(helper.BuildSearchWhere(0), rows));
        EXPECT_TRUE(FetchPrePrintData(helper.BuildSearchWhere(1), rows));
        for (const CPrintAdSearch& row : rows)
            found.emplace_back(row.m_strAdNumber, row.m_dtStart.IsValid() ? row.m_dtStart.FormatISODate() : "",
                               row.m_dtEnd.IsValid() ? row.m_dtEnd.FormatISODate() : "", row.m_bStandby);
        // The date criteria are the print ads' own.
        CSearchAdsHelper internet = Built({{"Status", "(1)"}});
        std::vector<CInternetAdSearch> units;
        EXPECT_TRUE(FetchInternetData(internet.BuildInternetWhere(), units));
        for (const CInternetAdSearch& unit : units)
            found.emplace_back(unit.m_strAdNumber, wxString::Format("%d", unit.m_nCampaignUnitId), "", false);
        return found;
    };
    const struct
    {
        const char* name;
        std::function<void()> settings;
    } variants[] = {
        {"every column shown", [] {}},
        {"archived ads shown", [] { CReadPrefs::Instance()->SetText(CReadPrefs::ShowArchivedAds, "1"); }},
        {"no payor, alias, manuscript", [] {
             for (CReadPrefs::Key key : {CReadPrefs::PrefsAppShowPayor, CReadPrefs::PrefsAppShowCustomerAlias,
                                         CReadPrefs::PrefsAppShowManuScript})
                 CReadPrefs::Instance()->SetText(key, "0");
         }},
    };
    for (const auto& variant : variants)
        for (const char* sort : {"", "Production Deadline", "Proof Deadline", "Run Date First/Start Date"})
        {
            SCOPED_TRACE(std::string(variant.name) + " / " + sort);
            Prepare();
            variant.settings();
            ResetSearchTemplates();
            const std::vector<Row> ansi = fetch(false, sort);
            EXPECT_FALSE(ansi.empty());
            EXPECT_EQ(fetch(true, sort), ansi);
        }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, SearchFetchesServiceTest, ::testing::Values("oracle", "sqlserver"));
