// Whole searches through StartSearch and the search worker against the local
// test service, in both dialects: the seeded ads reach the row slots, and a
// search stopped while the service still works hands nothing over.
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "tests/support/SearchWorkerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace
{
class SearchRunServiceTest : public SearchWorkerServiceFixture
{
protected:
    void Prepare() override
    {
        SearchWorkerServiceFixture::Prepare();
        Service().ClearFaults();
        m_finished = 0;
        SearchTargets().searchFinished = [this] { ++m_finished; };
    }

    static void Criteria(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        std::vector<CSearchCriterion> criteria;
        for (const auto& [key, value] : entries)
            criteria.push_back({key, "", "", "", wxString::FromUTF8(value)});
        CSearchState::Instance().SetSearchCriteria(criteria);
    }

    int m_finished = 0;
};

TEST_P(SearchRunServiceTest, SearchesReturnTheSeededAds)
{
    const struct
    {
        const char* name;
        std::initializer_list<std::pair<const char*, const char*>> criteria;
        bool internetPref, allAds;
        Numbers print, internet;
    } cases[] = {
        {"print", {{"ProductionGroup", "2"}}, false, false, {"0000011001-01", "0000011008-01", "A1002"}, {}},
        {"preprint", {{"Preprint", "1"}, {"Status", "(1)"}}, true, false, {"PP3000"}, {}},
        {"internet", {{"Internet", "1"}, {"Status", "(1)"}}, false, false, {}, {"W4000"}},
        {"print and internet", {{"Status", "(1)"}, {"ProductionGroup", "1"}}, true, false,
         {"0000011003-01", "0000011400-01", "A1000"}, {"W4000"}},
        // The joint ad of the customer's joint child comes with the joint
        // fetch; the production-method default does not narrow All Ads.
        {"all ads", {{"CustomerName", "o'brien"}}, false, true,
         {"0000011000-01", "0000011003-01", "0000011004-02", "0000011400-01"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Prepare();
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, c.internetPref ? "1" : "0");
        Criteria(c.criteria);
        if (c.allAds)
            StartAllAdsSearch();
        else
            StartSearch();
        WaitForSearch();
        EXPECT_EQ(m_prompt->Shown().size(), 0u);
        EXPECT_EQ(m_print, c.print);
        EXPECT_EQ(m_internet, c.internet);
        EXPECT_EQ(m_finished, 1);
    }
}

TEST_P(SearchRunServiceTest, MoreRecordsThanTheLimitAreNoticed)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "0");
    EffectiveMaxResults.Set("2");
    CReadPrefs::Instance()->SetText(CReadPrefs::MaxResults, "2");
    Criteria({{"ProductionGroup", "2"}});
    StartSearch();
    WaitForSearch();
    EXPECT_EQ(m_print.size(), 2u);
    EXPECT_EQ(g_nLargestFetchCount, 2);
}

TEST_P(SearchRunServiceTest, AStoppedSearchKeepsTheRowsOfThePreviousOne)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "0");
    Criteria({{"ProductionGroup", "2"}});
    StartSearch();
    WaitForSearch();
    const Numbers previous = m_print;
    ASSERT_EQ(previous.size(), 3u);

    // The service holds the fetch far past any wait of the test: the stop
    // ends it, not the service.
    ASSERT_TRUE(Service().InjectFault("WS_ExecuteDigitalSelect", TestServiceProcess::FaultMode::Delay, 1, 300));
    Criteria({{"ProductionGroup", "1"}});
    StartSearch();
    // The request is out; the service holds it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(IsSearchRunning());
    const auto stopped = std::chrono::steady_clock::now();
    EXPECT_TRUE(CancelSearch());

    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10));
    EXPECT_FALSE(IsSearchRunning());
    EXPECT_EQ(m_takes, 1);
    EXPECT_EQ(m_print, previous);
    EXPECT_EQ(m_finished, 2);
    // A stop is the user's, not the service's failure.
    EXPECT_EQ(m_prompt->Shown().size(), 0u);

    // The next search runs while the service still holds the stopped one.
    StartSearch();
    WaitForSearch();
    EXPECT_EQ(m_takes, 2);
    EXPECT_EQ(m_print,
              Numbers({"0000000982-01", "0000011000-01", "0000011003-01", "0000011400-01", "A1000", "A1001"}));
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
}

TEST_P(SearchRunServiceTest, AFailedFetchIsReportedAndHandsNothingOver)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "0");
    int repaints = 0;
    SearchTargets().repaintLists = [&repaints] { ++repaints; };
    ASSERT_TRUE(Service().InjectFault("WS_ExecuteDigitalSelect", TestServiceProcess::FaultMode::Http500, 1));
    Criteria({{"ProductionGroup", "2"}});
    StartSearch();
    WaitForSearch();
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Webservice Error");
    EXPECT_EQ(m_takes, 0);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(m_finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, SearchRunServiceTest, ::testing::Values("oracle", "sqlserver"));
} // namespace
