// The search state object and what the session reset clears: the state
// itself and the hooks the program wires for one session.
#include "Common/Base/SessionState.h"
#include "platform/Clock.h"
#include "src/search/PrintAdSearchStep.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTreeModel.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// These tests check the search state shared through CSearchState::Instance(): how its list bits
// build up, how a matching query uses up the standby-only flag, and what ResetSessionState() puts
// back. The tests share this one object, so each sets the values it depends on before it looks at
// them. The last test applies the same reset to the hooks and the replaced clock.
TEST(SearchState, ListStateBitsAddUpUntilClearedAndTheSessionResetClearsEverything)
{
    CSearchState& state = CSearchState::Instance();
    state.SetAllAdsSearch(true);
    state.SetListStateBits(1);
    state.SetListStateBits(2);
    EXPECT_TRUE(state.IsAllAdsSearch());
    EXPECT_EQ(state.GetListStateBits(), 3u);
    state.ClearListStateBits();
    // Setting only 1 again tells a real clear from a leftover: if bit 2 had survived, the result
    // would be 3 once more.
    state.SetListStateBits(1);
    EXPECT_EQ(state.GetListStateBits(), 1u);

    // These values differ from what is expected after the reset, so the checks below cannot pass
    // on untouched defaults. Fetching normal ads is the odd one out: it comes back as true.
    state.SearchingPrintAds = true;
    state.SetFetchNormalAds(false);
    state.SetSearchOrigin(3);
    state.KeepPrintSearch(2, "print", "preprint");
    ResetSessionState();
    EXPECT_FALSE(state.IsAllAdsSearch());
    EXPECT_EQ(state.GetListStateBits(), 0u);
    EXPECT_FALSE(state.SearchingPrintAds);
    EXPECT_TRUE(state.IsFetchNormalAds());
    EXPECT_EQ(state.GetSearchOrigin(), 0);
    EXPECT_EQ(state.GetCompletedSearchOrigin(), 0);
    EXPECT_TRUE(state.GetKeptPrintWhere().empty());
}

TEST(SearchState, TheStandbyOnlyFlagIsUsedUpByTheQueryThatAsksForStandbyAds)
{
    struct Case
    {
        const char* query;
        bool stillSet;
    } cases[] = {
        {"select 1 from ads g where 1 <> 0 AND G.ISSTANDBY = 1", false},
        {"select 1 from ads g where g.isstandby = 1 and g.id = 4", false},
        {"select 1 from ads g where g.note = 'G.ISSTANDBY = 1'", true},  // a literal, not the condition
        {"select 1 from ads g where g.id = 4", true},
    };
    for (const Case& c : cases)
    {
        // Set again for each query, because a matching query in an earlier pass has already
        // cleared it.
        CSearchState::Instance().SetStandbyOnlySearch(true);
        CSearchState::Instance().ConsumeStandbyOnlySearch(c.query);
        EXPECT_EQ(CSearchState::Instance().IsStandbyOnlySearch(), c.stillSet) << c.query;
    }
}

TEST(SearchState, ThePrintStepUsesUpTheStandbyFlagBeforeItsNormalAdsFetch)
{
    TempDir config;
    ResetSearchEnvironment("oracle", config.Path());
    SearchFetchers fetchers;
    // Starts as true, so the final false also proves that the catalog fetch ran and overwrote it.
    bool flagDuringFetch = true;
    fetchers.catalog = [&](wxString, std::vector<CPrintAdSearch>&) {
        flagDuringFetch = CSearchState::Instance().IsStandbyOnlySearch();
        return true;
    };
    std::atomic<bool> cancel{false};
    std::vector<CPrintAdSearch> rows;
    CSearchAdsHelper search;
    search.AddCriterion(kCritStandby, "1", -1, wxString());

    CSearchState::Instance().SetStandbyOnlySearch(true);
    ASSERT_TRUE(SearchPrintAds(search, rows, cancel, fetchers));
    EXPECT_FALSE(flagDuringFetch);
    EXPECT_FALSE(CSearchState::Instance().IsStandbyOnlySearch());
    ClearSearchEnvironment();
}

TEST(SessionReset, ClearsTheHooksASessionWired)
{
    SearchTargets().searchFinished = [] {};
    SearchTargets().fetchers.catalog = [](wxString, std::vector<CPrintAdSearch>&) { return true; };
    CSearchTreeHooks::Instance().hasRight9 = [] { return true; };
    const wxDateTime fixed(1, wxDateTime::Jan, 2001);
    CClock::Replace([fixed] { return fixed; });
    // Proves that the replacement took effect. Without this, the last check would also pass if the
    // fixed time had never been in use.
    ASSERT_EQ(CClock::Now(), fixed);

    ResetSessionState();
    EXPECT_FALSE(SearchTargets().searchFinished);
    EXPECT_FALSE(SearchTargets().fetchers.catalog);
    EXPECT_FALSE(CSearchTreeHooks::Instance().hasRight9);
    EXPECT_NE(CClock::Now(), fixed);
}
