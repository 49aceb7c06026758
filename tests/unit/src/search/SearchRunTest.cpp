// The search worker with fake fetches: which fetches run for which kind of
// search, what reaches the lists and the frame and in which order, cancels,
// and starts while a search runs. No display: the UI thread is the test's.
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "src/printlist/CPrintAdController.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/PrintAdSearchStep.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "tests/support/FakeWsBackend.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace
{
/// Waits until the UI thread has run its pending events: inside a fetch this
/// stands for a web-service call that is still out while the UI thread acts
/// (Stop Search sets its flag first, then waits and keeps the events going).
void WaitForUiThread()
{
    // The promise is shared with the callback because wait() can return while set_value() is still
    // finishing on the other thread. A promise on this stack could then be destroyed under it.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> reached = done->get_future();
    wxAppConsole::GetInstance()->CallAfter([done] { done->set_value(); });
    // Blocks until the UI thread gets to the queued call, so this belongs on the worker. Called on
    // the UI thread it would wait for itself without end.
    reached.wait();
}

// Runs the real search worker against fake fetches and records what comes back. The fetches run on
// the worker and note their calls and queries under m_lock; the callbacks in SearchTargets() write
// m_log without a lock and so count on being called on the test's thread. A test usually calls
// StartSearch, lets the events run in WaitForSearch and then compares Calls() with the log. To act
// in the middle of a search it names a fetch in m_cancelDuring before the start and waits on
// m_entered.
class SearchRunTest : public ::testing::Test
{
protected:
    // Tests with a table of cases also call this by hand, after TearDown, so the records are
    // cleared here and not left to the constructor.
    void SetUp() override
    {
        ResetSearchEnvironment("oracle", m_config.Path());
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "0");
        m_log.clear();
        m_calls.clear();
        m_queries.clear();
        m_failing.clear();
        m_cancelDuring.clear();
        // A promise can be fulfilled once, so a new one is needed before the next case can wait
        // for its own fetch.
        m_entered = std::promise<void>();
        // Tells a fetch that was not reached from one that saw the expected 0.
        m_largestAtFetch = -1;
        // Starts as true so that a searchFinished that does not come fails the check for false.
        m_allAdsAtFinish = true;
        m_backend = std::make_shared<FakeWsBackend>();
        m_backend->FailUnknown(0);
        m_previousBackend = IWsBackend::Replace(m_backend);

        SearchRunTargets& t = SearchTargets();
        t.clearInternetRows = [this] { Log("clear internet"); };
        t.clearPrintRows = [this] { Log("clear print"); };
        t.clearAllAdsList = [this] { Log("clear all"); };
        // The rows are kept as well as counted, so the stop test can see that an earlier result is
        // still there.
        t.takePrintRows = [this](std::vector<CPrintAdSearch> rows) {
            Log("print " + std::to_string(rows.size()));
            m_printRows = std::move(rows);
        };
        t.takeInternetRows = [this](std::vector<CInternetAdSearch> rows) {
            Log("internet " + std::to_string(rows.size()));
        };
        t.refillInternetList = [this] { Log("refill internet"); };
        t.refillPrintList = [this] { Log("refill print"); };
        t.refillAllAdsList = [this] { Log("refill all"); };
        t.repaintLists = [this] { Log("repaint"); };
        // Reads the All-Ads flag at the moment the frame is told. Its value after the search would
        // not show which came first.
        t.searchFinished = [this] {
            Log("finished");
            m_allAdsAtFinish = CSearchState::Instance().IsAllAdsSearch();
        };
        t.getStatusText = [this](int field) { return m_status[field]; };
        t.setStatusText = [this](const wxString& text, int field) {
            m_status[field] = text;
            Log("status " + text.ToStdString());
        };
        t.enableSearchControls = [this](bool enable) { Log(enable ? "controls on" : "controls off"); };
        // The counts tell the sources apart in the log: the catalog alone gives "print 2", with
        // the joint or preprint fetch "print 3", and preprints alone "print 1".
        t.fetchers.catalog = Fetch("catalog", 2);
        t.fetchers.joint = Fetch("joint", 1);
        t.fetchers.preprint = Fetch("preprint", 1);
        t.fetchers.internet = [this](wxString, std::vector<CInternetAdSearch>& rows) {
            if (!Called("internet"))
                return false;
            rows.assign(3, CInternetAdSearch(2));
            return true;
        };
        // Stored directly, without a log entry. A search has to read this text before it writes
        // its own and put it back when it ends.
        m_status[kSearchStatusField] = "idle";
    }

    void TearDown() override
    {
        // Goes first because it also ends a search that is still running, which may need the fake
        // backend and the search state until then.
        ResetSearchTargets();
        CUser::Reset();
        IWsBackend::Replace(m_previousBackend);
        ClearSearchEnvironment();
    }

    /// The user may see internet ads.
    void GrantInternetAds()
    {
        m_backend->Answer("SELECT COUNT(*) AS COL FROM KV_USER_AD_ACCESS WHERE ACCESSINTERNETAD = 1 AND USERID = 1",
                          "<Response><Table><COL>1</COL></Table></Response>");
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
        // Drops the user object that may have been made before the answer was registered, so that
        // the right is asked for again.
        CUser::Reset();
        ASSERT_TRUE(CUser::Instance("1")->CanAccessInternetAds());
    }

    // Makes a fake print fetch whose rows carry its kind as their ad number, so a row list reads
    // as the order of the fetches. The catalog fetch starts the list afresh and the others append
    // to it. The query is noted even if the fetch is to fail; a failing one leaves the rows as
    // they are.
    SearchFetchers::PrintFetch Fetch(const std::string& kind, size_t count)
    {
        return [this, kind, count](wxString query, std::vector<CPrintAdSearch>& rows) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_queries[kind] = query;
            }
            if (!Called(kind))
                return false;
            if (kind == "catalog")
                rows.clear();
            for (size_t i = 0; i < count; ++i)
                rows.emplace_back(0).m_strAdNumber = kind;
            return true;
        };
    }

    /// Records a fetch on the worker; false when the case makes it fail.
    bool Called(const std::string& kind)
    {
        {
            // The inner block gives the lock back before the wait below. Held during that wait, it
            // would block a test that calls Calls() meanwhile, and with it the events the worker
            // is waiting for.
            std::lock_guard<std::mutex> guard(m_lock);
            m_calls += (m_calls.empty() ? "" : " ") + kind;
            m_largestAtFetch = g_nLargestFetchCount;
        }
        if (kind == m_cancelDuring)
        {
            // Wakes the test and then keeps this fetch out until the UI thread handles events. The
            // promise takes one value, so m_cancelDuring must be cleared before a second search in
            // the same case comes by here; otherwise set_value throws.
            m_entered.set_value();
            WaitForUiThread();
        }
        // An empty m_failing contains no kind, so it lets the fetches succeed.
        return m_failing.find(kind) == std::string::npos;
    }

    void Log(const std::string& line) { m_log += (m_log.empty() ? "" : ", ") + line; }

    std::string Calls()
    {
        // The worker may still be adding a call while a test asks.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }

    /// The part of the log that tells what the lists and the frame received.
    std::string HandOver() const
    {
        // Cuts the log behind the first "controls on, ": "status idle, controls on, print 2,
        // finished" gives "print 2, finished". Without that entry the whole log is returned, which
        // a failed comparison then shows. An entry has to follow it, and a test with two searches
        // has to clear the log between them.
        const size_t from = m_log.find("controls on");
        return from == std::string::npos ? m_log : m_log.substr(from + std::string("controls on, ").size());
    }

    /// A search that reaches the worker with the flags of a criteria walk.
    static CSearchAdsHelper Search(bool preprintsOnly, bool internetOnly)
    {
        CSearchAdsHelper search;
        search.m_preprintsOnly = preprintsOnly;
        search.m_internetOnly = internetOnly;
        // Normal ads and preprints are opposites here. These flags live in the shared state and
        // not in the helper, so they have to be set along with it.
        CSearchState::Instance().SetFetchNormalAds(!preprintsOnly);
        CSearchState::Instance().SetFetchPreprints(preprintsOnly);
        return search;
    }

    TempDir m_config;
    ScopedTestPrompt m_prompt;
    std::shared_ptr<FakeWsBackend> m_backend;
    std::shared_ptr<IWsBackend> m_previousBackend;
    std::map<int, wxString> m_status;
    std::string m_log;
    std::vector<CPrintAdSearch> m_printRows;
    bool m_allAdsAtFinish = true;

    // Guards m_calls, m_queries and m_largestAtFetch, which the worker writes. Tests read the last
    // two without it once WaitForSearch has returned.
    std::mutex m_lock;
    std::string m_calls;
    std::map<std::string, wxString> m_queries;
    long m_largestAtFetch = -1;
    std::string m_failing;      ///< fetches that fail
    std::string m_cancelDuring; ///< the fetch during which Stop Search comes
    // Fulfilled on the worker when it enters the fetch named in m_cancelDuring. get_future() works
    // once for each promise.
    std::promise<void> m_entered;
};

TEST_F(SearchRunTest, KindsOfSearchRunTheirFetchesAndReachTheirLists)
{
    // The internet setting takes effect together with the user's right, and not for a search of
    // preprints only. An All-Ads search fetches internet ads even with the setting off, and adds
    // the joint fetch to the normal ads but not to a search for preprints alone: 2 catalog rows
    // and 1 joint row make "print 3".
    const struct
    {
        const char* name;
        bool preprintsOnly, internetOnly, internetPref, internetRight, allAds;
        const char* calls;
        const char* handOver;
    } cases[] = {
        {"print, internet off", false, false, false, true, false, "catalog",
         "print 2, refill print, refill all, finished"},
        {"print and internet", false, false, true, true, false, "catalog internet",
         "print 2, internet 3, refill internet, refill print, refill all, finished"},
        {"internet only", false, true, false, true, false, "internet",
         "internet 3, refill internet, refill print, refill all, finished"},
        {"preprints only", true, false, true, true, false, "preprint", "print 1, refill print, refill all, finished"},
        {"no internet right", false, false, true, false, false, "catalog", "print 2, refill print, refill all, finished"},
        {"all ads, internet off", false, false, false, true, true, "catalog joint internet",
         "print 3, internet 3, refill internet, refill print, refill all, finished"},
        {"all ads, preprints only", true, false, false, true, true, "preprint internet",
         "print 1, internet 3, refill internet, refill print, refill all, finished"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // TearDown has to come first: a second SetUp in a row would take the fake backend for the
        // previous one, and the real one would not be put back.
        TearDown();
        SetUp();
        if (c.internetRight)
            GrantInternetAds();
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, c.internetPref ? "1" : "0");
        CSearchState::Instance().SetAllAdsSearch(c.allAds);

        const CSearchAdsHelper search = Search(c.preprintsOnly, c.internetOnly);
        StartSearch(&search);
        WaitForSearch();

        EXPECT_EQ(Calls(), c.calls);
        // The log fixes the frame around the fetches too: the lists are emptied and the controls
        // locked at the start, and the status text and the controls are back before the rows
        // arrive.
        EXPECT_EQ(m_log, "clear internet, clear print, clear all, status Accessing Webmethods ....., controls off, "
                         "status idle, controls on, " +
                             std::string(c.handOver));
        // The finished search's kinds are gone before the lists and the frame hear of it.
        EXPECT_FALSE(m_allAdsAtFinish);
        EXPECT_FALSE(CSearchState::Instance().SearchingPrintAds);
        EXPECT_FALSE(CSearchState::Instance().SearchingInternetAds);
        EXPECT_FALSE(IsSearchRunning());
    }
}

TEST_F(SearchRunTest, OutcomesDecideWhetherRowsAreHandedOver)
{
    // A failed fetch hands nothing to its list, whatever else was fetched.
    const struct
    {
        const char* name;
        bool preprints, allAds, internet;
        const char* failing;
        const char* handOver;
    } cases[] = {
        {"empty answer still hands over", false, false, false, "", "print 0, refill print, refill all, finished"},
        {"failed fetch only repaints", false, false, false, "catalog", "repaint, finished"},
        {"failed joint fetch of an All-Ads search", false, true, false, "joint", "repaint, finished"},
        {"normal ads fail with preprints on", true, false, false, "catalog", "repaint, finished"},
        {"preprints fail after the normal ads", true, false, false, "preprint", "repaint, finished"},
        {"print fails beside internet ads", false, false, true, "catalog",
         "internet 3, refill internet, refill print, refill all, finished"},
        {"internet fails beside print ads", false, false, true, "internet", "print 2, refill print, refill all, finished"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_failing = c.failing;
        // Replaces the fetcher after SetUp has installed the standard one. A fetch that succeeds
        // without rows must still replace the list, shown as "print 0", where a failed one leaves
        // the old rows.
        if (std::string(c.name) == "empty answer still hands over")
            SearchTargets().fetchers.catalog = [this](wxString, std::vector<CPrintAdSearch>& rows) {
                Called("catalog");
                rows.clear();
                return true;
            };
        if (c.internet)
        {
            GrantInternetAds();
            CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "1");
        }
        CSearchState::Instance().SetAllAdsSearch(c.allAds);
        CSearchAdsHelper search;
        CSearchState::Instance().SetFetchPreprints(c.preprints);
        StartSearch(&search);
        WaitForSearch();
        // Normal, joint and preprint ads share one list and one outcome, so a failure of one holds
        // back the rows of the others. Internet ads have an outcome of their own and arrive even
        // when the print side fails.
        EXPECT_EQ(HandOver(), c.handOver);
    }
}

TEST_F(SearchRunTest, TheInternetQueryIsKeptWithTheRowsItFound)
{
    // Taken on the UI thread with the rows: a search whose internet fetch
    // fails, or that is stopped, leaves the query the shown rows came from.
    for (const char* failing : {"internet", "", "catalog"})
    {
        SCOPED_TRACE(failing);
        TearDown();
        SetUp();
        GrantInternetAds();
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "1");
        // A made-up query from an earlier search; whether it is still there tells if this search
        // replaced it.
        CSearchState::Instance().SetLastInternetSearch("previous");
        m_failing = failing;
        CSearchAdsHelper search;
        StartSearch(&search);
        WaitForSearch();
        const wxString kept = CSearchState::Instance().GetLastInternetSearch();
        // In the "catalog" case the print side fails, but the internet rows arrive and bring their
        // query with them.
        if (std::string(failing) == "internet")
            EXPECT_EQ(kept, "previous");
        else
            EXPECT_TRUE(kept.Contains("FROM AOINCAMPAIGN A")) << kept;
    }
    TearDown();
    SetUp();
    GrantInternetAds();
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "1");
    CSearchState::Instance().SetLastInternetSearch("previous");
    // Now the fetch itself would succeed, but the search is stopped while it is out, so neither
    // its rows nor its query may be taken over.
    m_cancelDuring = "internet";
    CSearchAdsHelper search;
    StartSearch(&search);
    // Makes sure the stop meets a fetch that is under way; without the wait it could come before
    // the worker gets that far.
    m_entered.get_future().wait();
    CancelSearch();
    EXPECT_EQ(CSearchState::Instance().GetLastInternetSearch(), "previous");
}

TEST_F(SearchRunTest, StopSearchDuringEachFetchHandsNothingOverAndLeavesNoThread)
{
    for (const char* during : {"catalog", "joint", "preprint", "internet"})
    {
        SCOPED_TRACE(during);
        TearDown();
        SetUp();
        GrantInternetAds();
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "1");
        // Stands for the result of an earlier search, which a stopped one must leave as it is.
        m_printRows.assign(1, CPrintAdSearch(0));
        m_printRows[0].m_strAdNumber = "old";
        // All Ads and preprints together let one search go through the four fetches, so each of
        // them can be the one that is interrupted.
        CSearchState::Instance().SetAllAdsSearch(true);
        CSearchState::Instance().SetFetchPreprints(true);
        m_cancelDuring = during;

        CSearchAdsHelper search;
        StartSearch(&search);
        m_entered.get_future().wait();
        // The worker is waiting for the UI thread inside its fetch, so this has to keep the events
        // going until the thread has ended. By the time it returns, "finished" is in the log.
        CancelSearch();

        EXPECT_FALSE(IsSearchRunning());
        // Rows fetched before the stop are dropped too: when the internet fetch is interrupted,
        // the print rows were already complete.
        EXPECT_EQ(HandOver(), "repaint, finished");
        ASSERT_EQ(m_printRows.size(), 1u);
        EXPECT_EQ(m_printRows[0].m_strAdNumber, "old");
        EXPECT_EQ(m_status[kSearchStatusField], "idle");

        // The next search runs normally. Every road sets the preprints flag
        // before it starts (a stopped print step put it back to the list's).
        m_cancelDuring.clear();
        // HandOver() looks for the first "controls on", which would otherwise be that of the
        // stopped search.
        m_log.clear();
        CSearchState::Instance().SetFetchPreprints(true);
        StartSearch(&search);
        WaitForSearch();
        // The stopped search took its All-Ads flag with it, so no joint ads are fetched: 2 catalog
        // rows and 1 preprint row make "print 3".
        EXPECT_EQ(HandOver(), "print 3, internet 3, refill internet, refill print, refill all, finished");
    }
}

TEST_F(SearchRunTest, QuittingDuringASearchEndsTheWorkerAndTellsNoWindow)
{
    m_cancelDuring = "catalog";
    CSearchAdsHelper search;
    StartSearch(&search);
    m_entered.get_future().wait();
    // Drops the entries of the start, so that an entry found below could only come from the
    // ending.
    m_log.clear();
    // Ends the worker while it is inside a fetch and lets go of the callbacks; the empty log shows
    // that none of them was called on the way.
    ResetSearchTargets();
    EXPECT_FALSE(IsSearchRunning());
    EXPECT_EQ(m_log, "");
    EXPECT_FALSE(CSearchState::Instance().SearchingPrintAds);
}

TEST_F(SearchRunTest, AStartWhileASearchRunsIsIgnored)
{
    // Keeps the first search in its catalog fetch until events are handled. The test handles none
    // before WaitForSearch, so the starts below all meet a running search.
    m_cancelDuring = "catalog";
    CSearchAdsHelper search;
    StartSearch(&search);
    m_entered.get_future().wait();
    EXPECT_TRUE(IsSearchRunning());

    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "1");
    // Asks for another kind than the running search, so a start that got through would show in the
    // Searching flags and in the calls.
    const CSearchAdsHelper internetOnly = Search(false, true);
    CSearchState::Instance().SetCollectionAdsSearch(true);
    StartSearch(&internetOnly);
    // A refused start does not walk the criteria (whose flags the running search reads).
    CSearchState::Instance().SetSearchCriteria({{"Preprint", "", "", "", "1"}});
    // Switched off by hand: a walk over the criteria just set would find Preprint and switch it on
    // again.
    CSearchState::Instance().SetFetchPreprints(false);
    // Without an argument the search is built from the stored criteria, which is the walk that
    // must not happen here.
    StartSearch();
    EXPECT_FALSE(CSearchState::Instance().IsFetchPreprints());
    StartAllAdsSearch(&search);
    // The running search keeps its kinds; the refused start leaves the flags.
    EXPECT_TRUE(CSearchState::Instance().SearchingPrintAds);
    EXPECT_FALSE(CSearchState::Instance().SearchingInternetAds);
    EXPECT_FALSE(CSearchState::Instance().IsAllAdsSearch());
    EXPECT_TRUE(CSearchState::Instance().IsCollectionAdsSearch());

    WaitForSearch();
    // One fetch in total: the three refused starts were not put aside for later either.
    EXPECT_EQ(Calls(), "catalog");
    EXPECT_EQ(HandOver(), "print 2, refill print, refill all, finished");
}

TEST_F(SearchRunTest, ASearchThatKeptTheListsOnShowEmptiesTheKindsItDoesNotLookFor)
{
    // The toolbar's quick search leaves the previous rows on show until its
    // own arrive: a kind it does not search must not keep the old ones.
    const struct
    {
        const char* name;
        bool print, internet, internetRight;
        const char* handOver;
    } cases[] = {
        {"print only", true, false, true, "clear internet, print 2, refill print, refill all, finished"},
        {"print, no internet right", true, true, false, "clear internet, print 2, refill print, refill all, finished"},
        {"internet only", false, true, true,
         "clear print, internet 3, refill internet, refill print, refill all, finished"},
        {"both", true, true, true, "print 2, internet 3, refill internet, refill print, refill all, finished"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.internetRight)
            GrantInternetAds();
        // StartSearchWorker takes the kinds to look for from these two flags, which are set by
        // hand here because it is called directly.
        CSearchState::Instance().SearchingPrintAds = c.print;
        CSearchState::Instance().SearchingInternetAds = c.internet;
        const CSearchAdsHelper search = Search(false, false);
        // With false the lists are not emptied at the start. A kind that is not searched is
        // cleared at the hand-over instead, and that includes internet ads asked for by a user
        // without the right to them.
        StartSearchWorker(search, false);
        WaitForSearch();
        EXPECT_EQ(HandOver(), c.handOver);
        // The All-Ads list is not emptied at the start nor at the hand-over; it is refilled at the
        // end.
        EXPECT_EQ(m_log.find("clear all"), std::string::npos);
    }
}

TEST_F(SearchRunTest, AnEndedSearchIsHandedOverBeforeTheNextStarts)
{
    CSearchAdsHelper search;
    StartSearch(&search);
    // The worker ends; its message still waits for the UI thread.
    while (IsSearchRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The first search has ended but its rows have not been delivered. This start has to deliver
    // them before it clears the lists, or old rows would arrive in lists already emptied for the
    // new search.
    StartSearch(&search);
    WaitForSearch();
    // The "clear internet" behind the first "finished" belongs to the second start, so the first
    // hand-over was complete by then.
    EXPECT_NE(m_log.find("controls on, print 2, refill print, refill all, finished, clear internet"), std::string::npos)
        << m_log;
    EXPECT_EQ(Calls(), "catalog catalog");
}

TEST_F(SearchRunTest, TheLargestFetchCountStartsAtZeroForEachSearch)
{
    // A count left over from an earlier search, which must not reach the fetches of the next one.
    g_nLargestFetchCount = 99;
    CSearchAdsHelper search;
    StartSearch(&search);
    WaitForSearch();
    // The value was taken inside the fetch, so it shows what the search set before fetching and
    // not what it ended with.
    EXPECT_EQ(m_largestAtFetch, 0);
}

TEST_F(SearchRunTest, AllAdsSearchLeavesTheJointAdsOutOfTheNormalAds)
{
    const char* twoNumbers = "<Response><Table><COL>11400-01</COL></Table><Table><COL>12</COL></Table></Response>";
    // The numbers are brought into one form and into ascending order: padded to ten digits and
    // given "-01" where that part is missing. "12" becomes 0000000012-01 and so comes ahead of
    // 0000011400-01.
    const wxString list = "('0000000012-01','0000011400-01')";
    const struct
    {
        const char* name;
        // A query of its own makes the search extend the ad number condition already in the text.
        // The joint query gets the list inside brackets around that condition, ahead of the first
        // join behind it, be it the order or the charge join. The print query then ends without
        // the NOT IN list.
        const char* printQuery;  ///< null: the template's
        const char* answer;      ///< null: no joint ads
        wxString joint;          ///< what the joint-ads query holds; empty: it stays empty
        wxString printEnd;
    } cases[] = {
        {"no joint ads", nullptr, nullptr, "", ") checktbl WHERE 1 <> 0  "},
        {"two joint ads", nullptr, twoNumbers, "A.Id = G.AdId AND A.AdNumber IN " + list,
         ") checktbl WHERE 1 <> 0  AND (C1 NOT IN " + list + " )"},
        {"ad number before the order join", "q AND A.AdNumber = '1' INNER JOIN AoAdOrder o WHERE 1<>0", twoNumbers,
         "q AND ( A.AdNumber = '1'  and  a.adnumber in" + list + " ) INNER JOIN AoAdOrder o WHERE 1<>0", " )"},
        {"ad number before the charge join",
         "q AND A.AdNumber = '1' INNER JOIN RTCHARGEENTRYELEM r INNER JOIN AoAdOrder o WHERE 1<>0", twoNumbers,
         "q AND ( A.AdNumber = '1'  and  a.adnumber in" + list + " ) INNER JOIN RTCHARGEENTRYELEM r INNER JOIN AoAdOrder o WHERE 1<>0",
         " )"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CSearchAdsHelper search;
        if (c.printQuery)
            search.m_printQuery = c.printQuery;
        if (c.answer)
        {
            wxString found;
            // Asked once beforehand just to learn the statement. The fake backend records what it
            // is sent, and the answer is registered for that very text, so the same question from
            // StartAllAdsSearch gets the two numbers.
            search.GetJointAdNumberList(found);
            m_backend->Answer(m_backend->Sent().back(), c.answer);
        }
        StartAllAdsSearch(&search);
        WaitForSearch();

        EXPECT_EQ(Calls(), "catalog joint");
        const wxString print = m_queries["catalog"];
        EXPECT_TRUE(print.StartsWith("SELECT * FROM ( ")) << print;
        EXPECT_TRUE(print.EndsWith(c.printEnd)) << print;
        // Joint ads are kept out of the normal ads by this condition too, also when no list of
        // joint numbers was found.
        EXPECT_NE(print.Find(" (trim(N.JointAdNumber) IS NULL OR N.JointAdNumber = '') "), wxNOT_FOUND) << print;
        // Without joint ads the query stays empty although the joint fetch is still called. With a
        // query of the case's own the whole text has to match. With the template a piece is looked
        // for, and Find and rfind meeting at one place means that it occurs once.
        if (c.joint.empty())
            EXPECT_EQ(m_queries["joint"], "");
        else if (c.printQuery)
            EXPECT_EQ(m_queries["joint"], c.joint);
        else
            EXPECT_EQ(m_queries["joint"].Find(c.joint), m_queries["joint"].rfind(c.joint));
        // Find and rfind also agree when neither finds anything, so the presence of the piece is
        // checked separately.
        EXPECT_NE(m_queries["joint"].Find(c.joint), wxNOT_FOUND);
    }
}

// Joint ads that could not be read are no "none": an All-Ads search would
// list their children as ads of their own. It does not start; the box says why.
TEST_F(SearchRunTest, AnAllAdsSearchWhoseJointAdsCouldNotBeReadDoesNotStart)
{
    CSearchAdsHelper search;
    wxString found;
    search.GetJointAdNumberList(found);
    // The call above was made to learn the statement; from here on the backend fails it, so the
    // start meets an error and not an empty answer.
    m_backend->Fail(m_backend->Sent().back());
    StartAllAdsSearch(&search);
    EXPECT_FALSE(IsSearchRunning());
    // Gives a search that started after all the time to make its calls before they are counted.
    WaitForSearch();
    EXPECT_EQ(Calls(), "");
    EXPECT_FALSE(CSearchState::Instance().IsAllAdsSearch());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown().front().caption, "Webservice Error");
}

// The list's rows stay open to the user while a quick search runs: a
// joint ad opened from them meanwhile leaves the running All-Ads search one.
TEST_F(SearchRunTest, AJointAdOpenedWhileAnAllAdsSearchRunsLeavesItAllAds)
{
    m_cancelDuring = "catalog";
    CPrintAdSearch parent(0);
    parent.m_strAdNumber = "0000000012-01";
    parent.m_bHasJointAds = true;
    // Puts a row with joint ads into the list, which the toggle below opens while the catalog
    // fetch is still out.
    CPrintAdController::Instance()->TakeRows(std::vector<CPrintAdSearch>{parent});
    CSearchAdsHelper search;
    StartAllAdsSearch(&search);
    m_entered.get_future().wait();
    CPrintAdController::Instance()->ToggleJointRows(0);
    EXPECT_TRUE(CSearchState::Instance().IsAllAdsSearch());
    WaitForSearch();
    // The joint fetch comes after the catalog fetch and belongs to All-Ads searches, so it would
    // be missing if opening the row had changed the flag.
    EXPECT_EQ(Calls(), "catalog joint");
    // The controller is a singleton, so the row would otherwise outlast this test.
    CPrintAdController::Instance()->TakeRows(std::vector<CPrintAdSearch>{});
}

// ---- The print step on its own -------------------------------------------

class PrintAdSearchStepTest : public SearchRunTest
{
protected:
    /// Runs the step with the cancel flag raised during the named fetch.
    bool Step(const char* cancelDuring, bool normalAds, std::vector<CPrintAdSearch>& rows)
    {
        // Works on a copy, so the wrappers below do not get into SearchTargets(). The step runs on
        // the test's own thread without a worker, hence a local cancel flag instead of
        // CancelSearch.
        SearchFetchers fetchers = SearchTargets().fetchers;
        std::atomic<bool> cancel{false};
        for (auto* slot : {&fetchers.catalog, &fetchers.joint, &fetchers.preprint})
        {
            // Copied before the slot is overwritten. A wrapper that went through the slot would
            // call itself without end.
            auto inner = *slot;
            // The three fetchers have the same type, so the slot's address tells which one it is.
            const std::string kind = slot == &fetchers.catalog ? "catalog" : slot == &fetchers.joint ? "joint" : "preprint";
            *slot = [inner, kind, cancelDuring, &cancel](wxString q, std::vector<CPrintAdSearch>& r) {
                // The flag goes up before the inner fetch runs, and that fetch still completes.
                // What its rows then count for is left to the step.
                if (kind == cancelDuring)
                    cancel = true;
                return inner(q, r);
            };
        }
        CSearchAdsHelper search;
        search.m_preprintsOnly = !normalAds;
        return SearchPrintAds(search, rows, cancel, fetchers);
    }
};

TEST_F(PrintAdSearchStepTest, CancelAndFailuresDecideTheOutcome)
{
    // The result and the rows are separate: a failed step can leave rows behind, as "catalog
    // catalog" with false shows, and the caller must go by the result. A cancel during the normal
    // fetch makes the step fail, while one during the preprints after a good normal step still
    // counts as a success with the rows of both.
    const struct
    {
        const char* name;
        bool normal, preprints, allAds;
        const char* failing;
        const char* cancelDuring;
        bool ok;
        const char* rows;
    } cases[] = {
        {"neither fetch", false, false, false, "", "", false, ""},
        {"normal fails: no preprints fetched", true, true, false, "catalog", "", false, ""},
        {"preprints fail after a good normal step", true, true, false, "preprint", "", false, "catalog catalog"},
        {"cancel during preprints after a good normal step", true, true, false, "", "preprint", true,
         "catalog catalog preprint"},
        {"cancel during the normal fetch", true, false, false, "", "catalog", false, "catalog catalog"},
        {"all ads: joint fetch fails", true, false, true, "joint", "", false, "catalog catalog"},
        {"all ads in fetch order", true, true, true, "", "", true, "catalog catalog joint preprint"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSearchState::Reset();
        // The kept search fetched the other kinds than this one asks for.
        CSearchState::Instance().SetFetchNormalAds(!c.normal);
        CSearchState::Instance().SetFetchPreprints(!c.preprints);
        // Keeps origin 7, the two texts and the fetch flags as they stand at this moment, which is
        // why the opposite flags are set before it and the ones for this case after it.
        CSearchState::Instance().KeepPrintSearch(7, "old print", "old preprint");
        // The origin of the new search. It becomes the completed origin if the step succeeds;
        // otherwise 7 stays.
        CSearchState::Instance().SetSearchOrigin(2);
        CSearchState::Instance().SetFetchPreprints(c.preprints);
        CSearchState::Instance().SetAllAdsSearch(c.allAds);
        m_failing = c.failing;
        std::vector<CPrintAdSearch> rows;
        EXPECT_EQ(Step(c.cancelDuring, c.normal, rows), c.ok);

        std::string numbers;
        for (const auto& row : rows)
            numbers += (numbers.empty() ? "" : " ") + row.m_strAdNumber.ToStdString();
        EXPECT_EQ(numbers, c.rows);
        // Only a successful step replaces what a refresh of the last search needs.
        EXPECT_EQ(CSearchState::Instance().GetCompletedSearchOrigin(), c.ok ? 2 : 7);
        // Compares two truth values, so one line covers both directions: the old text must be gone
        // after a success and still there after a failure.
        EXPECT_EQ(CSearchState::Instance().GetKeptPrintWhere() == "old print", !c.ok);
        EXPECT_EQ(CSearchState::Instance().GetKeptPreprintWhere() == "old preprint", !c.ok);
        // A refresh after it fetches the kinds of the texts it repeats: a
        // failed or stopped preprint search leaves a print list print.
        EXPECT_EQ(CSearchState::Instance().IsFetchNormalAds(), c.ok ? c.normal : !c.normal);
        EXPECT_EQ(CSearchState::Instance().IsFetchPreprints(), c.ok ? c.preprints : !c.preprints);
    }
}
} // namespace
