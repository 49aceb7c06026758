// The searches tree without its window: day labels, nodes, menus, the day
// and default searches it starts.
#include "src/search/SearchTreeModel.h"
#include "src/search/AdvancedSearchModel.h"

#include "src/search/CSearchAdsHelper.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchState.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// Runs the tree's logic without a window by wiring its hooks to the fixture's own members. A start
// of a search is recorded in m_started instead of being run, and an All-Ads start is only counted.
// Tests set preferences, call the tree function, then read the recorded helper's query, the
// prompts shown and the shared CSearchState. m_running and m_right9 are read at each hook call, so
// a test can change them midway.
class SearchTreeModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSearchEnvironment("oracle", m_config.Path());  // groups 3 "Display" and 4 "Classified"
        CSearchTreeHooks::Reset();
        auto& hooks = CSearchTreeHooks::Instance();
        hooks.isSearchRunning = [this] { return m_running; };
        hooks.startSearch = [this](const CSearchAdsHelper* h) {
            // Copies the helper, so its query can still be built after the hook has returned. A
            // null helper is kept as a null entry and still counts as a start.
            m_started.push_back(h ? std::make_unique<CSearchAdsHelper>(*h) : nullptr);
        };
        hooks.startAllAdsSearch = [this](const CSearchAdsHelper*) { ++m_allAdsStarts; };
        hooks.hasRight9 = [this] { return m_right9; };
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture, so they must be dropped before it is
        // destroyed.
        CSearchTreeHooks::Reset();
        ClearSearchEnvironment();
    }
    // Expects exactly one recorded start, so a test that runs several searches must clear
    // m_started between them. EXPECT_EQ does not stop the test, hence the guard: with no start or
    // a null helper the result is an empty string and nothing is dereferenced.
    wxString StartedPrintQuery()
    {
        EXPECT_EQ(m_started.size(), 1u);
        return m_started.empty() || !m_started[0] ? wxString() : m_started[0]->BuildSearchWhere(0);
    }

    TempDir m_config;
    ScopedTestPrompt m_prompt;
    bool m_running = false;
    bool m_right9 = true;
    std::vector<std::unique_ptr<CSearchAdsHelper>> m_started;
    int m_allAdsStarts = 0;
};

TEST_F(SearchTreeModel, DayLabels)
{
    // Offsets 0 and 1 get words and later ones the weekday name, even a full week on: 7 gives
    // Thursday 17 December, not "Today". The runs of spaces are part of the expected text.
    const wxDateTime thursday(10, wxDateTime::Dec, 2026);
    const std::pair<int, const char*> cases[] = {
        {0, "Today           (10-Dec-2026 )"},    {1, "Tomorrow     (11-Dec-2026 )"},
        {2, "Saturday      (12-Dec-2026 )"},    {3, "Sunday         (13-Dec-2026 )"},
        {4, "Monday        (14-Dec-2026 )"},    {5, "Tuesday       (15-Dec-2026 )"},
        {6, "Wednesday  (16-Dec-2026 )"},       {7, "Thursday      (17-Dec-2026 )"},
        {8, "Friday           (18-Dec-2026 )"}, {14, "Thursday      (24-Dec-2026 )"},
    };
    for (const auto& [offset, label] : cases)
        EXPECT_EQ(ToDoDayLabel(thursday, offset), label) << offset;
    // Across the year's end, no leading zero in the day.
    EXPECT_EQ(ToDoDayLabel(wxDateTime(28, wxDateTime::Dec, 2026), 5), "Saturday      (2-Jan-2027 )");
}

// The tree and the search panel's label show one name; the label doubles
// "&" so that it shows literally.
TEST_F(SearchTreeModel, NamesShowTheirAmpersand)
{
    const struct
    {
        // Entities are decoded once only, so "&amp;amp;" shows as "&amp;". The label then doubles
        // each shown "&" and is limited in length: the last case would need 26 characters with its
        // doubled "&", and comes out as 25 without the final "x".
        const char* stored;
        const char* shown;
        const char* label;
    } cases[] = {
        {"Ads &amp; Proofs.kvx", "Ads & Proofs.kvx", "Ads && Proofs.kvx"},
        {"A &amp;&amp; B", "A && B", "A &&&& B"},
        {"Typed &amp;amp;", "Typed &amp;", "Typed &&amp;"},  // the user typed "&amp;"
        {"Plain", "Plain", "Plain"},
        {"Bare & kept", "Bare & kept", "Bare && kept"},
        {"R&amp;D of the long names.kvx", "R&D of the long names.kvx", "R&&D of the long names.kv"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SearchNameShown(c.stored), c.shown) << c.stored;
        EXPECT_EQ(LoadedSearchLabel(c.stored), c.label) << c.stored;
    }
}

TEST_F(SearchTreeModel, NodesOfTheTree)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::TodoSearchOn, "Deadline");
    const CSearchTreeLayout layout = BuildSearchTreeLayout(wxDateTime(10, wxDateTime::Dec, 2026));
    EXPECT_EQ(layout.toDoLabel, "ToDo (Deadline)");
    // Fifteen days are offsets 0 to 14, so the last node is 10 + 14 = 24 December.
    ASSERT_EQ(layout.dayLabels.size(), 15u);
    EXPECT_EQ(layout.dayLabels[14], "Thursday      (24-Dec-2026 )");
    // The two groups of the test environment stand between the fixed first and last folders, and
    // the positions in the table below follow this order.
    EXPECT_EQ(layout.folderLabels, (std::vector<wxString>{"User Searches", "Display", "Classified", "General Searches"}));

    struct Folder
    {
        const char* parent;
        size_t position;
        int32_t groupId;
        bool general;
    };
    // Group folders carry their group's id and the others -1. "classified" shows that case does
    // not matter, and "My Searches", which is no folder label, falls back to the user's folder at
    // position 0.
    for (const Folder& f : {Folder{"User Searches", 0, -1, false}, Folder{"Display", 1, 3, false},
                            Folder{"classified", 2, 4, false}, Folder{"General Searches", 3, -1, true},
                            Folder{"My Searches", 0, -1, false}})
    {
        const SearchFolder folder = FolderOfLabel(f.parent);
        EXPECT_EQ(folder.position, f.position) << f.parent;
        EXPECT_EQ(folder.groupId, f.groupId) << f.parent;
        EXPECT_EQ(folder.general, f.general) << f.parent;
    }
}

TEST_F(SearchTreeModel, MenusAndTheDeleteKey)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::TodoSearchOn, "Deadline");
    const wxString toDo = "ToDo (Deadline)";
    struct Case
    {
        wxString label, parent, grandparent;
        bool right9;
        SearchTreeItem item;
        SearchTreeMenu menu;
        // Expected value of the flag that ChooseSearchTreeMenu hands back through its last
        // argument. It is false only for a saved search outside "User Searches" when right 9 is
        // missing.
        bool editItems;
        bool deleteKey;
    };
    const Case cases[] = {
        {toDo, "", "", true, SearchTreeItem::ToDo, SearchTreeMenu::ToDo, true, false},
        {"Today           (10-Dec-2026 )", toDo, "", true, SearchTreeItem::Day, SearchTreeMenu::Day, true, false},
        {"My Searches", "", "", true, SearchTreeItem::MySearches, SearchTreeMenu::MySearches, true, false},
        {"User Searches", "My Searches", "", true, SearchTreeItem::Folder, SearchTreeMenu::None, true, false},
        {"Display", "My Searches", "", true, SearchTreeItem::Folder, SearchTreeMenu::None, true, false},
        {"General Searches", "My Searches", "", true, SearchTreeItem::Folder, SearchTreeMenu::None, true, false},
        {"a.kvx", "User Searches", "My Searches", true, SearchTreeItem::SavedSearch, SearchTreeMenu::Search, true, true},
        {"a.kvx", "Display", "My Searches", true, SearchTreeItem::SavedSearch, SearchTreeMenu::Search, true, true},
        // Without right 9 only the user's own searches offer Delete, Edit and Clone.
        {"a.kvx", "User Searches", "My Searches", false, SearchTreeItem::SavedSearch, SearchTreeMenu::Search, true,
         true},
        {"a.kvx", "Display", "My Searches", false, SearchTreeItem::SavedSearch, SearchTreeMenu::Search, false, false},
        {"a.kvx", "General Searches", "My Searches", false, SearchTreeItem::SavedSearch, SearchTreeMenu::Search,
         false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label + " / " + c.parent + (c.right9 ? " right" : " no right"));
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails in either direction.
        bool editItems = !c.editItems;
        EXPECT_EQ(ClassifySearchTreeItem(c.label, c.parent, c.grandparent), c.item);
        EXPECT_EQ(ChooseSearchTreeMenu(c.label, c.parent, c.grandparent, c.right9, editItems), c.menu);
        EXPECT_EQ(editItems, c.editItems);
        // The key is decided without the item's label: a parent folder under "My Searches" marks a
        // saved search, and the right matters only outside "User Searches".
        EXPECT_EQ(DeleteKeyDeletes(c.parent, c.grandparent, c.right9), c.deleteKey);
    }
}

TEST_F(SearchTreeModel, RunningDaysAndFolders)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SetText(CReadPrefs::TodoSearchOn, "Deadline");
    prefs->SetText(CReadPrefs::PrefsIsSearchPreprints, "1");
    const wxString toDo = "ToDo (Deadline)";

    // The last argument is the day's offset from today; 8 is expected back in the query as "+8".
    RunSearchTreeItem("Friday           (18-Dec-2026 )", toDo, "", 8);
    EXPECT_EQ(CSearchState::Instance().GetSearchOrigin(), 3);
    EXPECT_TRUE(CSearchState::Instance().IsFetchPreprints());
    const wxString query = StartedPrintQuery();
    EXPECT_NE(query.Find("q.internaltype < 5"), wxNOT_FOUND);
    // The ids of both groups in the test environment, so the day search covers Display and
    // Classified together.
    EXPECT_NE(query.Find("(3,4)"), wxNOT_FOUND);
    EXPECT_NE(query.Find("+8"), wxNOT_FOUND) << query;
    EXPECT_TRUE(CSearchState::Instance().GetSearchCriteria().empty());  // the criteria list is not touched

    // Folders and My Searches run nothing (the origin is set all the same);
    // nothing runs while a search runs.
    m_started.clear();
    // Put back to 0, so that finding 3 again shows the folder call itself set the origin.
    CSearchState::Instance().SetSearchOrigin(0);
    RunSearchTreeItem("User Searches", "My Searches", "", -1);
    EXPECT_EQ(CSearchState::Instance().GetSearchOrigin(), 3);
    RunSearchTreeItem("My Searches", "", "", -1);
    // A day item did start a search above, so the running flag is what holds this one back.
    m_running = true;
    RunSearchTreeItem("Today           (10-Dec-2026 )", toDo, "", 0);
    EXPECT_TRUE(m_started.empty());
}

TEST_F(SearchTreeModel, CommandsAskForTheRight)
{
    m_right9 = false;
    wxString name;
    SearchFolder folder;
    // EditSearch returns nothing to check, so its refusal shows only in the prompt count: one
    // prompt for each of the three commands. The refusal applies although the search lies in "User
    // Searches".
    EditSearch("a.kvx", "User Searches");
    EXPECT_FALSE(CloneSearch("a.kvx", "User Searches", name, folder));
    EXPECT_FALSE(DeleteSearch("a.kvx", "User Searches"));
    ASSERT_EQ(m_prompt->Shown().size(), 3u);
    for (const RecordedPrompt& p : m_prompt->Shown())
    {
        EXPECT_EQ(p.message, "This user does not have privileges to edit this search.");
        EXPECT_EQ(p.caption, "Privilege Error");
    }
}

TEST_F(SearchTreeModel, DefaultSearchOfDays)
{
    struct Case
    {
        const char* name;
        const char* basis;
        // The first two bases share the piece "+5-1", so it proves the day count but not which
        // field is used; the comparisons further down cover that.
        const char* piece;  ///< in the print query; null: no date piece
        int32_t days;
    };
    const Case cases[] = {
        {"5", "Deadline", "+5-1", 5},
        {"5", "Start Date", "+5-1", 5},
        {"5", "Proof Deadline", "SysDate+5-1", 5},
        {"0", "Deadline", nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.basis);
        m_started.clear();
        CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, c.name);
        CReadPrefs::Instance()->SetText(CReadPrefs::TodoSearchOn, c.basis);
        // No case expects -9, so a good name must replace it. In the loop over unreadable names it
        // must still be there afterwards, which shows that the stored count was not touched.
        SetDefaultSearchDays(-9);
        RunDefaultSearch();
        const wxString query = StartedPrintQuery();
        EXPECT_EQ(GetDefaultSearchDays(), c.days);
        EXPECT_NE(query.Find("q.internaltype < 5"), wxNOT_FOUND);
        EXPECT_NE(query.Find("(3,4)"), wxNOT_FOUND);
        if (c.piece)
            EXPECT_NE(query.Find(c.piece), wxNOT_FOUND) << query;
        else
            EXPECT_EQ(query.Find("SysDate+"), wxNOT_FOUND) << query;
    }
    // A stored day count that is no whole number runs no search from a day
    // it does not name (today for "1x", its low bits past the range), and
    // says so.
    for (const char* name : {"1x", "99999999999", "4294967301", "5 days"})
    {
        m_started.clear();
        m_prompt->Clear();
        // "4294967301" is 2^32 + 5, so cutting it to 32 bits would give a believable 5. "1x" and
        // "5 days" begin with a number that a lenient parse would accept. Each must be refused as
        // a whole.
        CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, name);
        SetDefaultSearchDays(-9);
        RunDefaultSearch();
        EXPECT_TRUE(m_started.empty()) << name;
        EXPECT_EQ(GetDefaultSearchDays(), -9) << name;
        // The prompts were cleared at the top of the pass, so each bad name must give exactly one
        // message of its own.
        ASSERT_EQ(m_prompt->Shown().size(), 1u) << name;
        EXPECT_EQ(m_prompt->Shown()[0].message,
                  wxString::Format("The default search \"%s\" could not be read, so no search was run. Choose the "
                                   "default search again in Preferences.",
                                   name));
    }
    // Each basis picks its own field.
    auto queryFor = [&](const char* basis) {
        // StartedPrintQuery accepts a single start, so the ones from earlier runs have to go
        // first.
        m_started.clear();
        CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "5");
        CReadPrefs::Instance()->SetText(CReadPrefs::TodoSearchOn, basis);
        RunDefaultSearch();
        return StartedPrintQuery();
    };
    const wxString deadline = queryFor("Deadline");
    const wxString start = queryFor("Start Date");
    const wxString other = queryFor("Proof Deadline");
    // The day count is 5 in all of these runs, so a difference between the queries can come only
    // from the basis.
    EXPECT_NE(deadline, start);
    EXPECT_NE(deadline, other);
    // For this basis the subtraction is already worked out in the query: 5 days appear as "+4",
    // not as "+5-1".
    const wxString pub = queryFor("Pub Date");
    EXPECT_EQ(pub.Find("SysDate+5-1"), wxNOT_FOUND);
    EXPECT_NE(pub.Find("+4"), wxNOT_FOUND) << pub;

    // "Search by Preprints" decides whether the start's list has the
    // preprints, as it does for Shift+F5 on the same search.
    for (const char* preprints : {"1", "0"})
    {
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchPreprints, preprints);
        // Preset to the opposite of what the preference asks for, so the run itself has to set it:
        // "1" starts from false and must end true, "0" the reverse.
        CSearchState::Instance().SetFetchPreprints(preprints[0] == '0');
        queryFor("Deadline");
        EXPECT_EQ(CSearchState::Instance().IsFetchPreprints(), preprints[0] == '1') << preprints;
    }

    // A day search is never an All-Ads search, whatever an earlier one left.
    m_started.clear();
    // The preferences still hold "5" and "Deadline" from the last queryFor call, so the run below
    // has a valid default search and only the leftover flag could turn it into an All-Ads one.
    CSearchState::Instance().SetAllAdsSearch(true);
    RunDefaultSearch();
    // Nothing resets this counter during the test, so 0 also covers every earlier run in it.
    EXPECT_EQ(m_allAdsStarts, 0);
    EXPECT_EQ(m_started.size(), 1u);
    EXPECT_FALSE(CSearchState::Instance().IsAllAdsSearch());
}
} // namespace
