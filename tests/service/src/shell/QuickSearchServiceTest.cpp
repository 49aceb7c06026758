// The toolbar's quick search through the search worker against the local
// test service, in both dialects: each ad kind finds exactly its seeded ads.
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/QuickSearch.h"
#include "tests/support/SearchWorkerFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class QuickSearchServiceTest : public SearchWorkerServiceFixture
{
protected:
    void Prepare() override
    {
        SearchWorkerServiceFixture::Prepare();
        m_emptied.clear();
        SearchRunTargets& t = SearchTargets();
        t.clearPrintRows = [this] { m_emptied += "print "; };
        t.clearInternetRows = [this] { m_emptied += "internet "; };
        t.clearAllAdsList = [this] { m_emptied += "all "; };
    }

    std::string m_emptied;
};

TEST_P(QuickSearchServiceTest, EachAdKindFindsItsAds)
{
    const struct
    {
        const char* text;
        const char* searchBy;
        int kind;
        Numbers print, internet;
        const char* emptied;  ///< the lists of the kinds it does not search
    } cases[] = {
        {"11000", "Ad Number", kQuickNormalAds, {"0000011000-01"}, {}, "internet "},
        {"o'brien", "All Customers", kQuickNormalAds, {"0000011000-01", "0000011002", "0000011003-01"}, {},
         "internet "},
        {"PP3000", "Ad Number", kQuickPrePrint, {"PP3000"}, {}, "internet "},
        {"W4000", "Ad Number", kQuickInternetAds, {}, {"W4000"}, "print "},
        // Child Ads: the joint ad that the typed child belongs to.
        {"11402", "Ad Number", kQuickChildAds, {"0000011400-01"}, {}, "internet "},
        // All Ads: every production method, the joint ad of the customer's
        // joint child, and that child itself, which matches by its customer.
        {"o'brien", "All Customers", kQuickAllAds,
         {"0000011000-01", "0000011002", "0000011003-01", "0000011004-02", "0000011400-01", "0000011403-01"}, {},
         ""},
    };
    // Each kind finds the same, also after an All-Ads search or read that
    // left the process-wide flag on.
    for (const bool leftOn : {false, true})
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.kind) + (leftOn ? ", flag left on" : ""));
        Prepare();
        CSearchState::Instance().SetAllAdsSearch(leftOn);
        KvQuickSearchInputs in;
        in.text = wxString::FromUTF8(c.text);
        in.searchBy = c.searchBy;
        in.adKind = c.kind;
        in.groupIds = {1, 2};
        in.groupIdList = "(1,2)";
        ASSERT_TRUE(StartQuickSearch(in));
        // The old rows stay on show until the new ones arrive; then each
        // list shows this search, the kinds it does not look for emptied.
        EXPECT_EQ(m_emptied, "");
        WaitForSearch();
        EXPECT_EQ(m_emptied, c.emptied);
        EXPECT_EQ(m_prompt->Shown().size(), 0u);
        EXPECT_EQ(m_print, c.print);
        EXPECT_EQ(m_internet, c.internet);
        EXPECT_EQ(CSearchState::Instance().GetSearchOrigin(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, QuickSearchServiceTest, ::testing::Values("oracle", "sqlserver"));
}  // namespace
