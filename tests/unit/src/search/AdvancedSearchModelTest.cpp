// The advanced search pane without windows: what each category offers per
// production group and check box, which list entries go, what a search
// writes into the criteria list, and reading a written list back.
#include "src/search/AdvancedSearchModel.h"

#include "Common/Base/SessionState.h"
#include "platform/Clock.h"
#include "src/search/SearchState.h"
#include "tests/support/SearchPaneTables.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "platform/WallTime.h"

#include <gtest/gtest.h>

namespace
{
// Runs the search pane's model with no windows: a test writes the model's fields as the controls
// would, calls the matching handler or Search, and checks the result. Preferences, tables, the
// clock and CSearchState are shared by the whole process, so SetUp fills them again before a test
// and TearDown clears them after it. The static helpers flatten the model or the criteria list
// into one string, so a single comparison covers content, count and order.
class AdvancedSearchModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSessionState();
        ResetSearchEnvironment("oracle", m_config.Path());
        // Set explicitly because a missing value hides Ignore Production Group, as the first test
        // shows at its end with an empty string.
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsDisableIgnorePG, "0");
        FillSearchPaneTables();
        // With a fixed clock the model's today and the tests' SearchPaneNow() agree, so date
        // offsets such as +5 can be compared as exact text.
        CClock::Replace([] { return SearchPaneClock(); });
    }
    void TearDown() override
    {
        // The replacement clock is process-wide and would otherwise stay in place for later tests.
        CClock::Replace(nullptr);
        ClearSearchEnvironment();
        ResetSessionState();
    }

    // Joins the names in stored order, so a comparison also checks sorting. A category the tree
    // does not offer gives an empty string.
    static wxString Names(const CAdvancedSearchModel& model, int category)
    {
        wxString out;
        for (const AdvancedValue& value : model.m_values[category])
            out += (out.empty() ? "" : "|") + value.name;
        return out;
    }
    // Works like Names, but on the picked entries. Their text has the form "Status::Proofed", and
    // the order is that of the list.
    static wxString Entries(const CAdvancedSearchModel& model)
    {
        wxString out;
        for (const AdvancedListEntry& entry : model.m_list)
            out += (out.empty() ? "" : "|") + entry.text;
        return out;
    }
    // Reads the shared CSearchState, not a model, so it shows what was collected last. To compare
    // two models, keep the first string before the second model collects.
    static wxString Criteria()
    {
        wxString out;
        for (const CSearchCriterion& c : CSearchState::Instance().GetSearchCriteria())
            out += (out.empty() ? "" : ";") + c.key + "=" + c.value;
        return out;
    }
    /// One entry of every category the tree offers right now.
    static void AddOneOfEach(CAdvancedSearchModel& model)
    {
        // Takes the first value of a category and skips empty ones, so the number of entries added
        // equals the number of categories that have values. The caller relies on this to check
        // that the tables filled every category.
        for (int c = 0; c < kAdvCategoryCount; ++c)
            if (!model.m_values[c].empty())
                model.AddCriterion(c, model.m_values[c].front().id, model.m_values[c].front().name);
    }

    // As a member it exists before SetUp asks for its path and is destroyed after TearDown has
    // cleared the environment that uses it.
    TempDir m_config;
};

TEST_F(AdvancedSearchModelTest, FreshPaneAndFixedCategories)
{
    // No handler is called before the checks below: construction alone must fill the categories
    // and set the defaults.
    CAdvancedSearchModel model;
    EXPECT_FALSE(model.ButtonsEnabled());
    EXPECT_FALSE(model.m_deleteEnabled);
    EXPECT_EQ(model.GroupText(), "All");
    EXPECT_EQ(model.m_groupItems.size(), 3u);
    EXPECT_EQ(model.m_searchBy, 0);
    EXPECT_EQ(model.m_fromDate, SearchPaneNow());
    EXPECT_FALSE(model.m_checks[kAdvOnlyInternet].enabled) << "no user, no internet ads";
    // Statuses keep the table's order; the rest sort by label, case first.
    EXPECT_EQ(Names(model, kAdvStatus), "Proofed|New|Final");
    EXPECT_EQ(Names(model, kAdvBookingStatus), "Booked|Cancelled");
    EXPECT_EQ(Names(model, kAdvZone), "East|North");
    EXPECT_EQ(Names(model, kAdvAssignedTo), "anna") << "job functions limit assignment";
    EXPECT_EQ(Names(model, kAdvSalesRep), "anna|bob") << "disabled logins are left out";
    EXPECT_EQ(Names(model, kAdvOrderTaker), "anna|bob");
    EXPECT_EQ(Names(model, kAdvComplexity), "Complex|Simple");
    // The id travels with its label through the sort: Simple is 121 and Complex 122, and Complex
    // comes first.
    EXPECT_EQ(model.m_values[kAdvComplexity].front().id, 122);

    // The settings change before another model is built, because the checks below are about what
    // construction reads from them.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowComplexity, "0");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowOrderTaker, "0");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsDisableIgnorePG, "");
    CAdvancedSearchModel hidden;
    EXPECT_TRUE(hidden.m_values[kAdvComplexity].empty());
    EXPECT_FALSE(hidden.m_orderTakerShown);
    EXPECT_FALSE(hidden.m_ignorePGShown) << "a missing setting hides Ignore Production Group";
}

TEST_F(AdvancedSearchModelTest, CategoriesFollowTheProductionGroup)
{
    struct Case
    {
        const char* name;
        int group;  // box index: 0 All, 1 Display, 2 Classified
        bool ignorePG;
        const char* products;
        const char* adTypes;
        // The expected strings follow from the sort: the union of Display's two products and
        // Classified's "alpha Weekly" puts the lower-case name last.
        const char* prodMethods;
    } cases[] = {
        {"All: union of both groups", 0, false, "Beta Sunday|Zeta Daily|alpha Weekly", "Display|Liner", "Built|Pickup"},
        {"Display", 1, false, "Beta Sunday|Zeta Daily", "Display", "Built"},
        {"Classified: no ad-type mapping gives the full table", 2, false, "alpha Weekly", "Display|Liner", "Pickup"},
        {"Ignore Production Group", 2, true, "Beta Sunday|Zeta Daily|alpha Weekly", "Display|Liner", "Built|Pickup"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAdvancedSearchModel model;
        model.m_groupSelection = c.group;
        model.m_checks[kAdvIgnorePG].checked = c.ignorePG;
        // The handler serves the group box and the Ignore Production Group box alike. With group 2
        // selected, ticking the box widens the products from "alpha Weekly" to the three that All
        // gives.
        model.OnProdGroupChanged();
        EXPECT_EQ(Names(model, kAdvProduct), c.products);
        EXPECT_EQ(Names(model, kAdvAdType), c.adTypes);
        EXPECT_EQ(Names(model, kAdvProdMethod), c.prodMethods);
    }

    // A group named "default" in any case, among the user's groups, gives
    // the full tables for "All".
    SetUserProductionGroups({{3, {"DeFault", 1}}, {4, {"Classified", 2}}});
    // Built after the user's groups were replaced, and left on its initial choice, All. The
    // "DeFault" group has to be noticed during construction, as no handler runs here.
    CAdvancedSearchModel model;
    EXPECT_EQ(Names(model, kAdvProdMethod), "Built|Pickup");
    EXPECT_EQ(Names(model, kAdvProduct), "Beta Sunday|Zeta Daily|alpha Weekly");
}

TEST_F(AdvancedSearchModelTest, CheckBoxesRebuildCategoriesAndRemoveEntries)
{
    struct Case
    {
        const char* name;
        int check;
        // Kept apart from the list because the two can differ. Only PrePrint empties no category
        // in the tree, yet it removes the AdType, Placement, Campaign Type, Internet Unit and
        // Position entries. Only Internet removes the Complexity entry while the tree still offers
        // Complexity.
        const char* emptied;  // categories the tree no longer offers
        const char* remaining;  // categories left in the list
    } cases[] = {
        {"Only Internet", kAdvOnlyInternet, "AdType,Zone,Placement,Sales Team,Position",
         "Status,Product,Prod Method,BookingStatus,Assigned To,Sales Rep,Campaign Type,Internet Unit,Order Taker"},
        {"Only PrePrint", kAdvOnlyPrePrint, "",
         "Status,Product,Prod Method,BookingStatus,Zone,Assigned To,Sales Rep,Sales Team,Complexity,Order Taker"},
        {"Stand by Ads", kAdvStandBy, "Campaign Type,Internet Unit",
         "Status,Product,AdType,Prod Method,BookingStatus,Zone,Assigned To,Sales Rep,Placement,Sales Team,Position,"
         "Complexity,Order Taker"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAdvancedSearchModel model;
        // A new model has no internet rights in these tests. The flag is set before any handler
        // runs, since the handlers use it to decide whether Only Internet may be enabled.
        model.m_internetAllowed = true;
        AddOneOfEach(model);
        // If a category had no values it would add no entry, and its absence from the remaining
        // list would say nothing about the handler. The test stops here in that case.
        ASSERT_EQ(model.m_list.size(), static_cast<size_t>(kAdvCategoryCount));
        model.m_checks[c.check].checked = true;
        if (c.check == kAdvOnlyInternet)
            model.OnOnlyInternetChanged();
        else if (c.check == kAdvOnlyPrePrint)
            model.OnOnlyPrePrintChanged();
        else
            model.OnStandByChanged();
        wxString emptied;
        for (int cat = 0; cat < kAdvCategoryCount; ++cat)
            if (model.m_values[cat].empty())
                emptied += (emptied.empty() ? "" : ",") + wxString(AdvancedCategoryLabel(cat));
        EXPECT_EQ(emptied, c.emptied);
        wxString remaining;
        // Cuts "Status::Proofed" to "Status". Entries were added in category order, so the labels
        // come out in that order too.
        for (const AdvancedListEntry& entry : model.m_list)
            remaining += (remaining.empty() ? "" : ",") + entry.text.BeforeFirst(':');
        EXPECT_EQ(remaining, c.remaining);
    }

    CAdvancedSearchModel model;
    model.m_internetAllowed = true;
    model.m_checks[kAdvStandBy].checked = true;
    // The handler does two jobs: it enables or disables other boxes and passes the stand-by choice
    // to CSearchState. Both must be undone when the box is cleared.
    model.OnStandByChanged();
    EXPECT_TRUE(CSearchState::Instance().IsStandbyOnlySearch());
    EXPECT_FALSE(model.m_checks[kAdvOnlyInternet].enabled);
    EXPECT_FALSE(model.m_checks[kAdvRecentAds].enabled);
    model.m_checks[kAdvStandBy].checked = false;
    model.OnStandByChanged();
    EXPECT_FALSE(CSearchState::Instance().IsStandbyOnlySearch());
    EXPECT_TRUE(model.m_checks[kAdvOnlyInternet].enabled);
}

TEST_F(AdvancedSearchModelTest, AllAdsEnablingKeepsCheckMarks)
{
    // Both kinds of user are needed: clearing All Ads must enable Only Internet according to the
    // user's rights, not simply switch every box back on.
    for (bool internet : {true, false})
    {
        SCOPED_TRACE(internet ? "internet user" : "no internet rights");
        CAdvancedSearchModel model;
        model.m_internetAllowed = internet;
        model.m_checks[kAdvOnlyPrePrint].checked = true;
        model.m_checks[kAdvAllAds].checked = true;
        model.OnAllAdsChanged();
        EXPECT_FALSE(model.m_checks[kAdvOnlyPrePrint].enabled);
        EXPECT_FALSE(model.m_checks[kAdvOnlyInternet].enabled);
        EXPECT_FALSE(model.m_checks[kAdvStandBy].enabled);
        // Disabling a box leaves its mark alone, which matters because a search writes the flags
        // of disabled boxes too.
        EXPECT_TRUE(model.m_checks[kAdvOnlyPrePrint].checked);
        model.m_checks[kAdvAllAds].checked = false;
        model.OnAllAdsChanged();
        EXPECT_TRUE(model.m_checks[kAdvOnlyPrePrint].enabled);
        EXPECT_TRUE(model.m_checks[kAdvStandBy].enabled);
        EXPECT_EQ(model.m_checks[kAdvOnlyInternet].enabled, internet);
        // Clear must respect the internet rights as well: they belong to the user and outlast the
        // search being cleared.
        model.Clear();
        EXPECT_EQ(model.m_checks[kAdvOnlyInternet].enabled, internet);
    }
}

TEST_F(AdvancedSearchModelTest, ListEntriesAddDeleteAndGroupChanges)
{
    CAdvancedSearchModel model;
    EXPECT_TRUE(model.AddCriterion(kAdvStatus, 12, "Proofed"));
    EXPECT_FALSE(model.AddCriterion(kAdvStatus, 12, "Proofed")) << "one entry per text";
    EXPECT_TRUE(model.AddCriterion(kAdvProduct, 1, "Zeta Daily"));
    EXPECT_TRUE(model.AddCriterion(kAdvCampaignType, 71, "Banner"));
    EXPECT_TRUE(model.AddCriterion(kAdvProdMethod, 41, "Built"));
    EXPECT_TRUE(model.ButtonsEnabled());
    EXPECT_EQ(Entries(model), "Status::Proofed|Product::Zeta Daily|Campaign Type::Banner|Prod Method::Built");

    // A specific group drops the group-bound categories only.
    model.m_groupSelection = 1;
    model.OnProdGroupChanged();
    // The product goes although Display offers Zeta Daily as well: entries are dropped by
    // category, not by whether the new group still has the value. Built, which Display also
    // offers, stays.
    EXPECT_EQ(Entries(model), "Status::Proofed|Campaign Type::Banner|Prod Method::Built");

    // The return value is the index to select next. Deleting index 2 of three entries gives 1,
    // deleting index 0 of the remaining two gives 0, and deleting the last one gives -1 for no
    // selection.
    EXPECT_EQ(model.DeleteCriterion(2), 1) << "the last entry deleted: the one before is selected";
    EXPECT_EQ(model.DeleteCriterion(0), 0);
    EXPECT_EQ(model.DeleteCriterion(0), -1);
    EXPECT_FALSE(model.ButtonsEnabled());

    // Choosing a group named "default" removes nothing.
    CProductionGroupTbl::Instance()->Insert(5, {"default", 3});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(5);
    // The user's group list is rebuilt before the model is constructed, so that the group box has
    // the new group at index 3, after All, Display and Classified.
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    CAdvancedSearchModel withDefault;
    withDefault.AddCriterion(kAdvProduct, 1, "Zeta Daily");
    withDefault.m_groupSelection = 3;
    ASSERT_EQ(withDefault.GroupText(), "default");
    withDefault.OnProdGroupChanged();
    EXPECT_EQ(Entries(withDefault), "Product::Zeta Daily");
}

TEST_F(AdvancedSearchModelTest, SearchWritesTheCriteriaList)
{
    struct Case
    {
        const char* name;
        std::function<void(CAdvancedSearchModel&)> set;
        // The Deadline value is the chosen date kind, m_searchBy. ProductionGroup holds the
        // group's id, not its box index: Classified is index 2 but is written as 4, and All as -1.
        const char* criteria;
    } cases[] = {
        {"ad number only", [](CAdvancedSearchModel& m) { m.m_adNumber = "0001234567"; },
         "Deadline=0;AdNumber=0001234567;ProductionGroup=-1"},
        {"texts as typed, group by name",
         [](CAdvancedSearchModel& m) {
             m.m_customerName = " O'Neil ";
             m.m_customerNumber = "C1";
             m.m_groupSelection = 2;
             m.m_searchBy = 3;
         },
         "Deadline=3;CustomerName= O'Neil ;CustomerNumber=C1;ProductionGroup=4"},
        {"ids in the order picked, categories in key order",
         [](CAdvancedSearchModel& m) {
             m.AddCriterion(kAdvOrderTaker, 202, "bob");
             m.AddCriterion(kAdvStatus, 12, "Proofed");
             m.AddCriterion(kAdvStatus, 7, "New");
             m.AddCriterion(kAdvComplexity, 121, "Simple");
         },
         "Deadline=0;ProductionGroup=-1;Status=(12,7);OrderTaker=(202);Complexity=(121)"},
        {"ignore group and every flag, disabled ones too",
         [](CAdvancedSearchModel& m) {
             m.m_checks[kAdvIgnorePG].checked = true;
             // Marks the boxes as checked and disabled directly, without their handlers, so the
             // search has to go by the check mark. IgnorePG=1 takes the place of the
             // ProductionGroup entry.
             for (int c : {kAdvStandBy, kAdvAllAds, kAdvRecentAds, kAdvOnlyInternet, kAdvOnlyPrePrint})
                 m.m_checks[c] = {true, false};
         },
         "Deadline=0;IgnorePG=1;Preprint=1;Internet=1;RecentAds=1;AllAds=1;StandByAds=1"},
        {"From today only",
         [](CAdvancedSearchModel& m) { m.m_checks[kAdvSearchFrom].checked = true; },
         "Deadline=0;ProductionGroup=-1;Dates=+0,"},
        {"To five days ahead only",
         [](CAdvancedSearchModel& m) {
             // Dates are written as day offsets from today, with From before the comma and To
             // after it. An unchecked side stays empty, hence ",+5".
             m.m_checks[kAdvSearchTo].checked = true;
             m.m_toDate = WallTime::AddDays(SearchPaneNow(), 5);
         },
         "Deadline=0;ProductionGroup=-1;Dates=,+5"},
        {"both dates",
         [](CAdvancedSearchModel& m) {
             m.m_checks[kAdvSearchFrom].checked = m.m_checks[kAdvSearchTo].checked = true;
             // Only From is moved. To keeps its initial value, today, and is written as +0.
             m.m_fromDate = WallTime::AddDays(SearchPaneNow(), -3);
         },
         "Deadline=0;ProductionGroup=-1;Dates=-3,+0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAdvancedSearchModel model;
        c.set(model);
        bool started = false;
        bool allAds = false;
        // The first callback tells whether a search is already running; the second starts one and
        // receives the All Ads choice.
        model.Search({[] { return false; }, [&](bool all) {
                          started = true;
                          allAds = all;
                      }});
        EXPECT_TRUE(started);
        EXPECT_EQ(Criteria(), c.criteria);
        EXPECT_EQ(allAds, model.m_checks[kAdvAllAds].checked) << "All Ads goes to the All-Ads search";
        // No case calls the stand-by handler, so Search itself must set this flag. The cases share
        // one SetUp, so a search without Stand by Ads must also clear the flag left by an earlier
        // case.
        EXPECT_EQ(CSearchState::Instance().IsStandbyOnlySearch(), model.m_checks[kAdvStandBy].checked);
        for (const wxString& text : model.m_valueTexts)
            EXPECT_TRUE(text.empty());
    }
}

TEST_F(AdvancedSearchModelTest, DateRangeCheck)
{
    struct Case
    {
        const char* name;
        bool from, to, running;
        const char* validate;
        // Days from today for From. To stays at today, so 2 puts From after To and 0 makes them
        // equal.
        int fromDays;
        bool refused;
    } cases[] = {
        {"From after To", true, true, false, "0", 2, true},
        {"not a number reads as 0", true, true, false, "x", 2, true},
        {"the setting allows it", true, true, false, "1", 2, false},
        {"only From checked", true, false, false, "0", 2, false},
        {"a search runs", true, true, true, "0", 2, false},
        {"equal dates", true, true, false, "0", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTestPrompt prompt;
        CReadPrefs::Instance()->SetText(CReadPrefs::ValidateCalender, c.validate);
        CAdvancedSearchModel model;
        model.m_checks[kAdvSearchFrom].checked = c.from;
        model.m_checks[kAdvSearchTo].checked = c.to;
        model.m_fromDate = WallTime::AddDays(SearchPaneNow(), c.fromDays);
        bool started = false;
        // When a search is already running the date check is skipped, but the start callback is
        // still called, so that case expects a start and no message.
        model.Search({[&] { return c.running; }, [&](bool) { started = true; }});
        EXPECT_EQ(started, !c.refused);
        ASSERT_EQ(prompt->Shown().size(), c.refused ? 1u : 0u);
        if (c.refused)
        {
            EXPECT_EQ(prompt->Shown()[0].message, "Search From should be less than or equal to Search To");
            // After a refusal the two dates are equal, so searching again without changes would
            // pass the check.
            EXPECT_EQ(model.m_fromDate, model.m_toDate);
        }
    }
}

TEST_F(AdvancedSearchModelTest, RestoreFillsWhatWasCollected)
{
    CAdvancedSearchModel saved;
    saved.m_adNumber = "42";
    saved.m_customerName = "Smith & Co";
    saved.m_groupSelection = 1;
    saved.OnProdGroupChanged();
    saved.m_searchBy = 2;
    saved.m_checks[kAdvRecentAds].checked = true;
    saved.m_checks[kAdvSearchFrom].checked = saved.m_checks[kAdvSearchTo].checked = true;
    saved.m_fromDate = WallTime::AddDays(SearchPaneNow(), -1);
    saved.m_toDate = WallTime::AddDays(SearchPaneNow(), 1);
    saved.AddCriterion(kAdvStatus, 7, "New");
    saved.AddCriterion(kAdvProduct, 3, "Beta Sunday");
    saved.AddCriterion(kAdvAssignedTo, 201, "anna");
    saved.AddCriterion(kAdvStatus, 12, "Proofed");
    // Collecting uses the texts built from the list, so building comes first. The texts are
    // cleared afterwards so that they do not linger in the model.
    saved.BuildCategoryTexts();
    saved.CollectCriteria();
    saved.ClearCategoryTexts();

    CAdvancedSearchModel restored;
    restored.m_loadedName = "A very long search name & more.kvx";
    // The criteria come from CSearchState, where saved left them. The loaded name must be set
    // before this call, which derives the label from it: 25 of the 34 characters remain.
    restored.RestoreSearch("Display");
    EXPECT_EQ(restored.m_loadedLabel, "A very long search name &");
    EXPECT_EQ(restored.m_loadedFolder, "Display");
    EXPECT_EQ(restored.m_adNumber, "42");
    EXPECT_EQ(restored.m_customerName, "Smith & Co");
    EXPECT_EQ(restored.GroupText(), "Display");
    EXPECT_FALSE(restored.m_groupEnabled);
    EXPECT_FALSE(restored.m_checks[kAdvIgnorePG].checked);
    EXPECT_FALSE(restored.m_checks[kAdvIgnorePG].enabled);
    EXPECT_EQ(restored.m_searchBy, 2);
    EXPECT_TRUE(restored.m_checks[kAdvRecentAds].checked);
    EXPECT_TRUE(restored.m_checks[kAdvSearchFrom].checked);
    EXPECT_EQ(restored.m_fromDate, WallTime::AddDays(SearchPaneNow(), -1));
    EXPECT_EQ(restored.m_toDate, WallTime::AddDays(SearchPaneNow(), 1));
    // The list comes back category by category.
    EXPECT_EQ(Entries(restored), "Status::New|Status::Proofed|Product::Beta Sunday|Assigned To::anna");
    EXPECT_EQ(restored.m_list[1].id, 12);
    EXPECT_TRUE(restored.ButtonsEnabled());
    restored.BuildCategoryTexts();
    restored.CollectCriteria();
    // Copied now, because the next CollectCriteria replaces the shared list. The two models hold
    // their entries in different orders, but both pick status 7 before 12 and so collect the same
    // text.
    const wxString again = Criteria();
    saved.BuildCategoryTexts();
    saved.CollectCriteria();
    EXPECT_EQ(again, Criteria()) << "a restored search collects what was saved";
}

TEST_F(AdvancedSearchModelTest, RestoreEdgeCases)
{
    // Puts hand-written criteria into the shared state and restores a new model from them, so a
    // case can use values that a search would not write. The internet rights are set before the
    // restore, as the enabling of boxes depends on them.
    auto restore = [](std::vector<std::pair<const char*, const char*>> entries) {
        std::vector<CSearchCriterion> criteria;
        for (const auto& [key, value] : entries)
        {
            CSearchCriterion c;
            c.key = key;
            c.value = value;
            criteria.push_back(c);
        }
        CSearchState::Instance().SetSearchCriteria(criteria);
        auto model = std::make_unique<CAdvancedSearchModel>();
        model->m_internetAllowed = true;
        model->RestoreSearch(wxString());
        return model;
    };
    auto m = restore({{"VarName", "x.kvx"}, {"ProductionGroup", "-1"}, {"Dates", ",+3"}, {"Deadline", "7"}});
    EXPECT_EQ(m->GroupText(), "All");
    EXPECT_FALSE(m->m_checks[kAdvIgnorePG].checked);
    EXPECT_FALSE(m->m_checks[kAdvSearchFrom].checked);
    EXPECT_TRUE(m->m_checks[kAdvSearchTo].checked);
    EXPECT_EQ(m->m_toDate, WallTime::AddDays(SearchPaneNow(), 3));
    EXPECT_EQ(m->m_searchBy, 0) << "an unknown date kind leaves the choice";

    // Group 4 offers product 2 only; the other product is dropped, ids of
    // other categories stay even when the table lacks them.
    m = restore({{"ProductionGroup", "4"}, {"ProductId", "(1,2)"}, {"Zone", "(999)"}, {"AllAds", "1"}});
    EXPECT_EQ(Entries(*m), "Product::alpha Weekly|Zone::");
    EXPECT_TRUE(m->m_checks[kAdvAllAds].checked);
    // The user has internet rights here, so the box is disabled because of the restored All Ads
    // mark: restoring applies the enabling rules as well as the marks.
    EXPECT_FALSE(m->m_checks[kAdvOnlyInternet].enabled);
    EXPECT_FALSE(m->m_checks[kAdvOnlyPrePrint].enabled);

    // Numbers that are not whole restore nothing, not what they begin with
    // or their low bits name: group 4, product 2, zone 999 and the kind 1
    // (product 1 is whole, and All offers it).
    m = restore({{"ProductionGroup", "4294967300"}, {"ProductId", "(1,2x)"}, {"Zone", "(999 1)"},
                 {"Dates", "+3x,+1"}, {"Deadline", "1x"}});
    // 4294967300 is 2^32 + 4, so keeping only its low 32 bits would select group 4, Classified.
    EXPECT_EQ(m->GroupText(), "All");
    // The parts of an id list are judged one by one: 1 is kept and "2x" dropped. "999 1" is a
    // single bad part, so Zone gets no entry, unlike the whole number 999 above, which gave one
    // with an empty name.
    EXPECT_EQ(Entries(*m), "Product::Zeta Daily");
    // The two sides of the comma are also read separately: "+3x" leaves From unchecked, while "+1"
    // still sets To.
    EXPECT_FALSE(m->m_checks[kAdvSearchFrom].checked);
    EXPECT_TRUE(m->m_checks[kAdvSearchTo].checked);
    EXPECT_EQ(m->m_searchBy, 0);

    m = restore({{"IgnorePG", "1"}, {"StandByAds", "1"}, {"Internet", "1"}});
    EXPECT_TRUE(m->m_checks[kAdvIgnorePG].checked);
    EXPECT_TRUE(m->m_checks[kAdvOnlyInternet].checked);
    EXPECT_FALSE(m->m_checks[kAdvStandBy].enabled) << "Only Internet's handler ran after Stand by Ads";
}
}  // namespace
