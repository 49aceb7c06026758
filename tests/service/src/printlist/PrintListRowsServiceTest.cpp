// The print list's rows and the all-ads list that follows them, against the
// local test service in both dialects: after every step (a search of each
// kind, a joint ad opened, closed and opened again, a refresh, a sort, the
// look-ups of single rows) each row shows what the database holds and the
// all-ads list names the same ads; a joint ad's children are found whichever
// form the database keeps their joint ad number in.
#include "Common/Db/QueryRunners.h"
#include "src/allads/AllAdsData.h"
#include "src/dblayer/SearchFetches.h"
#include "src/internetads/CInternetAdController.h"
#include "src/printlist/CPrintAdController.h"
#include "src/search/PrintAdSearchStep.h"
#include "src/search/SearchState.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/SearchTestSetup.h"

#include <atomic>
#include <functional>
#include <set>
#include <string>

namespace
{
const wxString kParent = "0000011400-01";

class PrintListRowsServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        ResetSearchEnvironment(GetParam(), m_config.Path());
        CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
        CReadPrefs::Instance()->SetText(CReadPrefs::MaxResults, "500");
        SetUserProductionGroups({{1, {"Display Ads", 1}}, {2, {"Classified", 2}}});
        CPrintAdController::Reset();
        CInternetAdController::Reset();
        CPrintAdController::SetRowsChanged([this] {
            m_allAds.BuildRowMap();
            ++m_changes;
        });
    }
    void TearDown() override
    {
        CPrintAdController::SetRowsChanged(nullptr);
        CPrintAdController::Reset();
        CInternetAdController::Reset();
        ClearSearchEnvironment();
        DbServiceFixture::TearDown();
    }
    static CPrintAdController& Rows() { return *CPrintAdController::Instance(); }

    /// The print half of a search as the worker runs it, its rows handed to the list.
    void Search(bool preprintsOnly, bool preprints)
    {
        CSearchAdsHelper search;
        // As every search outside All Ads: joint children only under their parent.
        search.AddCriterion(kCritJointAdNumber, "NULL", -1, wxString());
        search.m_preprintsOnly = preprintsOnly;
        CSearchState::Instance().SetFetchPreprints(preprints);
        std::vector<CPrintAdSearch> rows;
        const std::atomic<bool> cancel{false};
        ASSERT_TRUE(SearchPrintAds(search, rows, cancel, {FetchCatalogData, FetchJointData, FetchPrePrintData, {}}));
        Rows().TakeRows(std::move(rows));
    }

    std::string DbStatus(const CPrintAdSearch& row)
    {
        const std::string sql = row.m_bPreprint
                                    ? "SELECT PRODSTATUSID FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = "
                                    : "SELECT PRODSTATUSID FROM AOADINFO WHERE ID = ";
        return m_service.RunSql(sql + std::to_string(row.m_nAdId)).at(0).at(0);
    }

    /// Every row as the database has it, and the all-ads list naming the same
    /// ads in the same order, each of its own kind; the rows' numbers.
    std::string Check()
    {
        std::string numbers;
        EXPECT_EQ(m_allAds.GetRowMap().size(), static_cast<size_t>(Rows().GetRowCount()));
        for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
        {
            const CPrintAdSearch& row = Rows().GetRow(i);
            EXPECT_EQ(std::to_string(row.m_nStatusId), DbStatus(row)) << row.m_strAdNumber;
            EXPECT_EQ(m_allAds.GetPageRow(i), i);
            EXPECT_EQ(m_allAds.GetKind(i), row.m_bPreprint ? kAdRefPreprint : kAdRefPrint);
            EXPECT_EQ(m_allAds.GetAdReference(i).adNumber, row.m_strAdNumber);
            numbers += (numbers.empty() ? "" : " ") + std::string(row.m_strAdNumber.utf8_str()) +
                       (row.m_bJointChild ? "c" : "");
        }
        return numbers;
    }

    CAllAdsData m_allAds;
    int m_changes = 0;
};
}  // namespace

TEST_P(PrintListRowsServiceTest, EveryStepShowsTheDatabaseAndTheAllAdsListFollows)
{
    m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 1 WHERE ID IN (1505, 1506)");
    const auto parentRow = [] { return Rows().FindRowByAdNumber(kParent); };
    const auto reopen = [&] {
        const std::vector<wxString> parents = Rows().ExpandedParents();
        for (const wxString& number : parents)
            Rows().ToggleJointRows(Rows().FindRowByAdNumber(number));
    };
    const struct
    {
        const char* name;
        std::function<void()> step;
        bool childrenShown;
    } steps[] = {
        {"search", [&] { Search(false, false); }, false},
        {"open", [&] { Rows().ToggleJointRows(parentRow()); }, true},
        // Changed here or on another workstation while the parent is closed.
        {"close", [&] { Rows().ToggleJointRows(parentRow());
                        m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 3 WHERE ID = 1505"); }, false},
        {"open again", [&] { Rows().ToggleJointRows(parentRow()); }, true},
        {"close and open again", [&] { Rows().ToggleJointRows(parentRow());
                                       m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 2 WHERE ID = 1506");
                                       Rows().ToggleJointRows(parentRow()); }, true},
        {"refresh", [&] { const std::vector<wxString> parents = Rows().ExpandedParents();
                          m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 1 WHERE ID = 1505");
                          ASSERT_TRUE(Rows().RefetchRows());
                          for (const wxString& number : parents)
                              Rows().ToggleJointRows(Rows().FindRowByAdNumber(number)); }, true},
        {"sort", [&] { const std::vector<wxString> parents = Rows().ExpandedParents();
                       Rows().RemoveJointChildRows();
                       Rows().SortByColumn("Status", 0);
                       for (const wxString& number : parents)
                           Rows().ToggleJointRows(Rows().FindRowByAdNumber(number)); }, true},
        {"close after the sort", [&] { Rows().ToggleJointRows(parentRow()); }, false},
        {"search with preprints", [&] { Search(false, true); reopen(); }, false},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        const int changesBefore = m_changes;
        s.step();
        const std::string numbers = Check();
        EXPECT_GT(m_changes, changesBefore);
        ASSERT_GE(parentRow(), 0) << numbers;
        const bool shown = Rows().GetRow(parentRow()).m_nJointRowsShown > 0;
        EXPECT_EQ(shown, s.childrenShown) << numbers;
        EXPECT_EQ(numbers.find("0000011402-01c") != std::string::npos, s.childrenShown) << numbers;
        EXPECT_EQ(numbers.find("0000011403-01c") != std::string::npos, s.childrenShown) << numbers;
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(PrintListRowsServiceTest, APreprintSearchStaysPreprintsThroughTheLookUpsOfSingleRows)
{
    Search(true, true);
    ASSERT_GT(Rows().GetRowCount(), 0);
    for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
        ASSERT_TRUE(Rows().IsPreprint(i));
    const int32_t before = Rows().GetRowCount();

    // F5 on a row, a joint ad's children read for the [+] or for Start Ad.
    std::vector<CPrintAdSearch> scratch;
    ASSERT_TRUE(Rows().RefreshRow(0, scratch));
    std::vector<CPrintAdSearch> children;
    ASSERT_TRUE(Rows().FetchJointChildren(kParent, children));
    EXPECT_EQ(children.size(), 2u);

    // The refresh (Shift+F5, the timer) repeats the preprint search.
    ASSERT_TRUE(Rows().RefetchRows());
    EXPECT_EQ(Rows().GetRowCount(), before);
    for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
        EXPECT_TRUE(Rows().IsPreprint(i)) << Rows().GetAdNumber(i);
    Check();
}

TEST_P(PrintListRowsServiceTest, AJointAdsChildrenAreFoundInEveryStoredForm)
{
    for (const char* stored : {"0000011400-01", "11400", "0000011400"})
    {
        SCOPED_TRACE(stored);
        m_service.RunSql(std::string("UPDATE AOADORDER SET JOINTADNUMBER = '") + stored + "' WHERE ID IN (653, 654)");
        std::vector<CPrintAdSearch> children;
        ASSERT_TRUE(Rows().FetchJointChildren(kParent, children));
        std::set<wxString> numbers;
        for (const CPrintAdSearch& child : children)
            numbers.insert(child.m_strAdNumber);
        EXPECT_EQ(numbers, (std::set<wxString>{"0000011402-01", "0000011403-01"}));
    }
    // Another ad's number finds none of them.
    std::vector<CPrintAdSearch> none;
    ASSERT_TRUE(Rows().FetchJointChildren("0000011401-01", none));
    EXPECT_TRUE(none.empty());
}

// Start Ad on a collapsed joint ad finds the children the [+] finds, during
// an All-Ads search too, narrowed as the user's search is when "show exact
// child ad" is on. A parent numbered without "-01" is looked up by its own
// number only, never by the bare forms of another parent's children.
TEST_P(PrintListRowsServiceTest, EveryRoadFindsTheChildrenOfItsOwnJointAd)
{
    const auto numbers = [](const std::vector<CPrintAdSearch>& children) {
        std::set<wxString> found;
        for (const CPrintAdSearch& child : children)
            found.insert(child.m_strAdNumber);
        return found;
    };
    CSearchState& state = CSearchState::Instance();
    CReadPrefs::Instance()->SetFlag(CReadPrefs::PrefsShowExactChildAd, true);
    state.SetChildAdFilter(" AND A.AdNumber <> '0000011403-01' ");
    for (bool allAds : {false, true})
    {
        SCOPED_TRACE(allAds);
        state.SetAllAdsSearch(allAds);
        std::vector<CPrintAdSearch> children;
        ASSERT_TRUE(Rows().FetchJointChildren(kParent, children));
        EXPECT_EQ(numbers(children), std::set<wxString>{"0000011402-01"});
        EXPECT_EQ(state.IsAllAdsSearch(), allAds) << "the search's own state is left as it was";
    }
    state.SetAllAdsSearch(false);
    state.SetChildAdFilter(wxString());
    CReadPrefs::Instance()->SetFlag(CReadPrefs::PrefsShowExactChildAd, false);

    const struct
    {
        const char* stored;  ///< the children's joint ad number
        const char* parent;
        bool found;
    } cases[] = {
        {"11400", "0000011400", false},      // the bare form of 0000011400-01's children
        {"011400", "0000011400", false},
        {"0000011400", "0000011400", true},  // its own number
        {"11400", "0000011400-01", true},
        {"0000011400", "0000011400-01", true},
        // Another version's number, with or without its leading zeros.
        {"0000011400-02", "0000011400-02", true},
        {"11400-02", "0000011400-02", true},
        {"11400", "0000011400-02", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.stored) + " under " + c.parent);
        m_service.RunSql(std::string("UPDATE AOADORDER SET JOINTADNUMBER = '") + c.stored + "' WHERE ID IN (653, 654)");
        std::vector<CPrintAdSearch> children;
        ASSERT_TRUE(Rows().FetchJointChildren(c.parent, children));
        const std::set<wxString> both{"0000011402-01", "0000011403-01"};
        EXPECT_EQ(numbers(children), c.found ? both : std::set<wxString>());
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, PrintListRowsServiceTest, ::testing::Values("oracle", "sqlserver"));
