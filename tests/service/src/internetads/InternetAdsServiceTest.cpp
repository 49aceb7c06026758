// The internet-ad controller against the local test service, in both SQL
// dialects: the last search runs again into the model, one ad is read again
// after its status changed in the database, and an All-Ads search hands its
// internet ads to the model through the search's mailbox.
#include "src/dblayer/SearchFetches.h"
#include "src/internetads/CInternetAdController.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/SearchRun.h"
#include "Common/Session/CUser.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"

#include <algorithm>

namespace
{
using Numbers = std::vector<wxString>;

class InternetAdsServiceTest : public SearchServiceFixture
{
protected:
    void TearDown() override
    {
        ResetSearchTargets();
        CUser::Reset();
        CInternetAdController::Reset();
        SearchServiceFixture::TearDown();
    }
    static CInternetAdController& Rows() { return *CInternetAdController::Instance(); }
    static Numbers AdNumbers()
    {
        Numbers numbers;
        for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
            numbers.push_back(Rows().GetAdNumber(i));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    static std::vector<CSearchCriterion> EveryStatus() { return {{"Status", "", "", "", "(1,2,3,4,5)"}}; }
    /// The WHERE text of an internet search for every internet ad of the user's groups.
    static wxString EveryInternetAd()
    {
        CSearchState::Instance().SetSearchCriteria(EveryStatus());
        CSearchAdsHelper search;
        EXPECT_TRUE(search.BuildFromCriteria());
        return search.BuildInternetWhere();
    }
    ScopedTestPrompt m_prompt;
};
}  // namespace

const Numbers kEveryInternetAd = {"0000000982-01-4607", "0000000982-01-4608", "W4000-4100",
                                   "W4001-4110",         "W4001-4111",         "W4002-4120"};

TEST_P(InternetAdsServiceTest, RerunSearchAndRereadRowReadTheDatabase)
{
    ASSERT_TRUE(Rows().RerunSearch(EveryInternetAd())) << Service().ServiceOutput();
    EXPECT_EQ(AdNumbers(), kEveryInternetAd);
    const int32_t row = Rows().FindRowByCampaign("W4002");
    ASSERT_GE(row, 0);
    EXPECT_FALSE(Rows().IsPublishable(row));
    EXPECT_TRUE(Rows().IsQuote(Rows().FindRowByCampaign("W4001")));
    EXPECT_EQ(Rows().GetStatusId(row), 5);
    EXPECT_EQ(Rows().GetFirstRun(row), "");

    // The status changes in the database; only that row is read again.
    Service().RunSql("UPDATE KV_INTERNETADINFO SET STATUSID = 4 WHERE CAMPAIGNUNITID = 4120");
    const Numbers before = [] {
        Numbers order;
        for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
            order.push_back(Rows().GetAdNumber(i));
        return order;
    }();
    std::vector<CInternetAdSearch> fresh;
    EXPECT_TRUE(Rows().RereadRow(row, fresh));
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(Rows().GetStatusId(row), 4);
    for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
        EXPECT_EQ(Rows().GetAdNumber(i), before[static_cast<size_t>(i)]);

    // A unit that is gone leaves the row as it was. (The service is shared
    // by the tests of this program: the unit comes back afterwards.)
    Service().RunSql("UPDATE KV_INTERNETADINFO SET CAMPAIGNUNITID = 9999 WHERE CAMPAIGNUNITID = 4120");
    EXPECT_TRUE(Rows().RereadRow(row, fresh));
    EXPECT_TRUE(fresh.empty());
    EXPECT_EQ(Rows().GetAdNumber(row), "W4002-4120");
    EXPECT_EQ(Rows().GetStatusId(row), 4);
    Service().RunSql("UPDATE KV_INTERNETADINFO SET CAMPAIGNUNITID = 4120, STATUSID = 5 WHERE CAMPAIGNUNITID = 9999");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(InternetAdsServiceTest, AFailedRerunKeepsTheRowsAndTheNextOneReadsThemAgain)
{
    ASSERT_TRUE(Rows().RerunSearch(EveryInternetAd()));
    const int32_t shown = Rows().GetRowCount();
    ASSERT_GT(shown, 0);
    const wxString first = Rows().GetAdNumber(0);
    Service().InjectFault("WS_ExecuteInternetSelect", TestServiceProcess::FaultMode::Http500);
    EXPECT_FALSE(Rows().RerunSearch(EveryInternetAd()));
    EXPECT_EQ(Rows().GetRowCount(), shown);
    EXPECT_EQ(Rows().GetAdNumber(0), first);
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    Service().ClearFaults();
    Service().RunSql("UPDATE KV_INTERNETADINFO SET STATUSID = 3");
    EXPECT_TRUE(Rows().RerunSearch(EveryInternetAd()));
    EXPECT_EQ(Rows().GetRowCount(), shown);
    EXPECT_EQ(Rows().GetStatusId(0), 3);
    // The suite's cases share the service: the statuses go back for the next.
    EXPECT_TRUE(Service().Reset());
}

TEST_P(InternetAdsServiceTest, AnAllAdsSearchHandsItsInternetAdsToTheModel)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
    CUser::Reset();
    ASSERT_TRUE(CUser::Instance("1")->CanAccessInternetAds());
    SearchRunTargets& targets = SearchTargets();
    targets.fetchers.catalog = FetchCatalogData;
    targets.fetchers.joint = FetchJointData;
    targets.fetchers.preprint = FetchPrePrintData;
    targets.fetchers.internet = FetchInternetData;
    targets.clearInternetRows = [] { Rows().Clear(); };
    targets.takeInternetRows = [](std::vector<CInternetAdSearch> rows) { Rows().TakeRows(std::move(rows)); };
    bool refilled = false;
    targets.refillInternetList = [&refilled] { refilled = Rows().GetRowCount() > 0; };
    CSearchState::Instance().SetSearchCriteria(EveryStatus());
    StartAllAdsSearch();
    WaitForSearch();
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_TRUE(refilled);
    EXPECT_EQ(AdNumbers(), kEveryInternetAd);
}

INSTANTIATE_TEST_SUITE_P(BothDialects, InternetAdsServiceTest, ::testing::Values("oracle", "sqlserver"));
