// The toolbar's quick search through the search worker against the local
// test service, in both dialects: each ad kind finds exactly its seeded ads.
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/QuickSearch.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Numbers = std::set<std::string>;

class QuickSearchServiceTest : public SearchServiceFixture
{
protected:
    void Prepare() override
    {
        SearchServiceFixture::Prepare();
        ResetSearchTargets();
        m_print.clear();
        m_internet.clear();
        SearchRunTargets& t = SearchTargets();
        t.fetchers = {FetchCatalogData, FetchJointData, FetchPrePrintData, FetchInternetData};
        t.takePrintRows = [this](std::vector<CPrintAdSearch> rows) {
            for (const auto& row : rows)
                m_print.insert(row.m_strAdNumber.ToStdString());
        };
        t.takeInternetRows = [this](std::vector<CInternetAdSearch> rows) {
            for (const auto& row : rows)
                m_internet.insert(row.m_strAdNumber.ToStdString());
        };
        m_listsEmptied = 0;
        t.clearPrintRows = t.clearInternetRows = t.clearAllAdsList = [this] { ++m_listsEmptied; };
        // The seeded user 1 may see internet ads.
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
        CUser::Reset();
        ASSERT_TRUE(CUser::Instance("1")->CanAccessInternetAds());
    }

    void TearDown() override
    {
        ResetSearchTargets();
        CUser::Reset();
        SearchServiceFixture::TearDown();
    }

    ScopedTestPrompt m_prompt;
    Numbers m_print;
    Numbers m_internet;
    int m_listsEmptied = 0;
};

TEST_P(QuickSearchServiceTest, EachAdKindFindsItsAds)
{
    const struct
    {
        const char* text;
        const char* searchBy;
        int kind;
        Numbers print, internet;
    } cases[] = {
        {"11000", "Ad Number", kQuickNormalAds, {"0000011000-01"}, {}},
        {"o'brien", "All Customers", kQuickNormalAds, {"0000011000-01", "0000011002", "0000011003-01"}, {}},
        {"PP3000", "Ad Number", kQuickPrePrint, {"PP3000"}, {}},
        {"W4000", "Ad Number", kQuickInternetAds, {}, {"W4000"}},
        // Child Ads: the joint ad that the typed child belongs to.
        {"11402", "Ad Number", kQuickChildAds, {"0000011400-01"}, {}},
        // All Ads: every production method, the joint ad of the customer's
        // joint child, and that child itself, which matches by its customer.
        {"o'brien", "All Customers", kQuickAllAds,
         {"0000011000-01", "0000011002", "0000011003-01", "0000011004-02", "0000011400-01", "0000011403-01"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.kind));
        Prepare();
        KvQuickSearchInputs in;
        in.text = wxString::FromUTF8(c.text);
        in.searchBy = c.searchBy;
        in.adKind = c.kind;
        in.groupIds = {1, 2};
        in.groupIdList = "(1,2)";
        ASSERT_TRUE(StartQuickSearch(in));
        WaitForSearch();
        EXPECT_EQ(m_prompt->Shown().size(), 0u);
        EXPECT_EQ(m_print, c.print);
        EXPECT_EQ(m_internet, c.internet);
        EXPECT_EQ(GetSearchOrigin(), 0);
        // The old rows stay on show until the new ones arrive.
        EXPECT_EQ(m_listsEmptied, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, QuickSearchServiceTest, ::testing::Values("oracle", "sqlserver"));
}  // namespace
