// The quick search panel's rules without its window: what the lists offer,
// what enables what, and the criteria its Search writes.
#include "src/search/SearchPanelModel.h"
#include "src/search/QuickPanelSearches.h"
#include "src/search/SearchState.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoAdTypeTbl.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CAoZonesTbl.h"
#include "Common/RefData/CKvProdGroupAdTypeTbl.h"
#include "Common/RefData/CKvProdGroupProdMethodTbl.h"
#include "Common/RefData/CKvProdGroupProductTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "platform/Clock.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"
#include "platform/WallTime.h"

#include <gtest/gtest.h>

namespace
{
using M = CSearchPanelModel;

// Drives CSearchPanelModel through its setters and reads back its lists, enable states and
// criteria. Selections are positions in a list, with 0 as the blank or "All" entry, while the
// criteria carry table ids, so the rows SetUp inserts decide the numbers the tests expect. A model
// is built after the tables are filled, since its lists come from them. Clock, session and
// preferences are shared by the whole process, so TearDown resets them. The last test goes the
// other way, from stored criteria through RestoreQuickSearch into a model.
class SearchPanelModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSessionState();
        CSystemPaths::ReplaceUserConfigFolder(m_dir.Path());
        CReadPrefs::Reset();
        // Dates in the criteria are day offsets from now, such as "-3,+1"; a fixed clock keeps
        // them independent of the day and hour of the run.
        CClock::Replace([] { return wxDateTime(15, wxDateTime::Mar, 2026, 10, 0, 0); });
        // User 7 is jdoe in the users table below, and the id that My Ads writes as IsMyAds=(7).
        LoggedInUserId = 7;
        // Behind "All", group 3 becomes entry 1 and group 4 entry 2 of the group list. The tests
        // select them by these positions.
        Groups({{3, "Display"}, {4, "Classified"}});
        // Ids and names run in different orders: by name, ad type 5 (Banner) comes first and
        // product 11 (Herald) stands ahead of 10 (Times). A mix-up of id and position therefore
        // shows in the results.
        CAoAdTypeTbl::Instance()->Insert(1, {"Block", 0});
        CAoAdTypeTbl::Instance()->Insert(2, {"Line", 0});
        CAoAdTypeTbl::Instance()->Insert(5, {"Banner", 0});
        CAoProdMethodTbl::Instance()->Insert(1, "Build");
        CAoProdMethodTbl::Instance()->Insert(2, "Pickup");
        CAoProductsTbl::Instance()->Insert(10, "Times");
        CAoProductsTbl::Instance()->Insert(11, "Herald");
        CAoProductsTbl::Instance()->Insert(12, "Weekly");
        // New goes in before Done, the reverse of their order by name, so the list test can tell
        // the table's order from a sorted one.
        CAoAdProdStatusTbl::Instance()->Insert(40, {"New"}, 0);
        CAoAdProdStatusTbl::Instance()->Insert(41, {"Done"}, 1);
        CAoAdOrderStatusTbl::Instance()->Insert(2, 0, "Booked", 0);
        CAoZonesTbl::Instance()->Insert(8, "North", 0);
        CUsrUsersTbl::Instance()->Insert(7, Row("jdoe"));
        CUsrUsersTbl::Instance()->Insert(9, Row("asmith"));
        // A user whose login is disabled and who must not be offered under Assigned To.
        CUsrUsersRow off = Row("gone");
        off.loginDisabled = 1;
        CUsrUsersTbl::Instance()->Insert(11, off);
    }
    // Left in place, the fixed clock and changed preferences would reach the tests that run later
    // in the same process.
    void TearDown() override
    {
        CClock::Replace({});
        ResetSessionState();
        CReadPrefs::Reset();
    }

    static CUsrUsersRow Row(const char* login)
    {
        CUsrUsersRow row;
        row.loginName = login;
        return row;
    }
    // Starts from emptied tables, so a test can call it again midway to change the groups and then
    // build a new model on them.
    static void Groups(std::vector<std::pair<int, const char*>> groups)
    {
        CProductionGroupTbl::Reset();
        CKvProdGroupUsersTbl::Reset();
        // Priorities count up in the order of the argument, and the list follows them: "Display"
        // stays ahead of "Classified", which sorting by name would turn round.
        int priority = 1;
        for (auto& [id, name] : groups)
        {
            CProductionGroupTbl::Instance()->Insert(id, {name, priority++});
            CKvProdGroupUsersTbl::Instance()->AppendGroupId(id);
        }
        // Comes after the loop, once the last group id has been appended, because it builds the
        // list from those ids.
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    }
    // The separator is added when there is text already, so the blank first entry shows because it
    // is a space and not an empty string: " |New|Done" stands for three entries.
    static wxString Joined(const std::vector<wxString>& entries)
    {
        wxString out;
        for (const wxString& e : entries)
            out << (out.empty() ? "" : "|") << e;
        return out;
    }
    // Writes the criteria as "key=value" in the order the model gives them, so the expected
    // strings fix that order too. The other text fields of a criterion are not compared.
    static wxString Criteria(const M& m)
    {
        wxString out;
        for (const CSearchCriterion& c : m.CollectCriteria())
            out << (out.empty() ? "" : " ") << c.key << "=" << c.value;
        return out;
    }

    TempDir m_dir;
};

TEST_F(SearchPanelModelTest, ListsAsBuilt)
{
    // The argument tells whether the user has internet rights; the last line of the test shows
    // Only Internet disabled without them.
    M m(true);
    EXPECT_EQ(Joined(m.GetProdGroupEntries()), "All|Display|Classified");
    EXPECT_EQ(Joined(m.GetEntries(M::Status)), " |New|Done");  // the table's order
    EXPECT_EQ(Joined(m.GetEntries(M::Product)), " |Herald|Times|Weekly");
    EXPECT_EQ(Joined(m.GetEntries(M::AssignedTo)), " |asmith|jdoe");  // no disabled login
    EXPECT_FALSE(m.AreButtonsEnabled());
    EXPECT_TRUE(m.IsEnabled(M::OnlyInternet));
    EXPECT_FALSE(m.IsFromPickerEnabled());
    EXPECT_FALSE(M(false).IsEnabled(M::OnlyInternet));
}

TEST_F(SearchPanelModelTest, GroupListsFollowTheProductionGroup)
{
    // Herald (11) is mapped to neither group, so its presence or absence tells the full product
    // list from a mapped one.
    CKvProdGroupProductTbl::Instance()->InsertIdList(3, {12});
    CKvProdGroupProductTbl::Instance()->InsertIdList(4, {10, 12});
    CKvProdGroupAdTypeTbl::Instance()->InsertIdList(3, {2});
    M m(true);
    // Both groups map products: their union. Only one maps ad types: all of them.
    EXPECT_EQ(Joined(m.GetEntries(M::Product)), " |Times|Weekly");
    EXPECT_EQ(Joined(m.GetEntries(M::AdType)), " |Banner|Block|Line");
    // Entry 1 is group 3, which leaves product 12 and ad type 2.
    m.SelectProdGroup(1);
    EXPECT_EQ(Joined(m.GetEntries(M::Product)), " |Weekly");
    EXPECT_EQ(Joined(m.GetEntries(M::AdType)), " |Line");
    EXPECT_FALSE(m.AreButtonsEnabled());  // a group alone is no criterion
    // Ignoring the group lifts its restriction from the lists and disables the choice of a group.
    // Like the group, it does not enable the buttons.
    m.SetChecked(M::IgnorePG, true);
    EXPECT_EQ(Joined(m.GetEntries(M::Product)), " |Herald|Times|Weekly");
    EXPECT_FALSE(m.IsProdGroupEnabled());
    EXPECT_FALSE(m.AreButtonsEnabled());

    // A group named "Default" in any case opens every list under "All".
    Groups({{3, "Display"}, {5, "DEFAULT"}});
    M withDefault(true);
    EXPECT_EQ(Joined(withDefault.GetEntries(M::Product)), " |Herald|Times|Weekly");
}

TEST_F(SearchPanelModelTest, ButtonsFollowTheCriteria)
{
    M m(true);
    m.SetText(M::AdNumber, "1");
    EXPECT_TRUE(m.AreButtonsEnabled());
    m.SetText(M::AdNumber, "");
    EXPECT_FALSE(m.AreButtonsEnabled());
    // Neither the kind of date to search by nor a group counts as a criterion, so the buttons stay
    // disabled until a date box is checked.
    m.SetSearchBy(3);
    m.SelectProdGroup(2);
    EXPECT_FALSE(m.AreButtonsEnabled());
    // The checked box is enough for the buttons, without a date being set, and it also opens its
    // own picker.
    m.SetChecked(M::SearchTo, true);
    EXPECT_TRUE(m.AreButtonsEnabled());
    EXPECT_TRUE(m.IsToPickerEnabled());
    m.ClearCriteria();
    EXPECT_FALSE(m.AreButtonsEnabled());
    EXPECT_FALSE(m.IsToPickerEnabled());
    EXPECT_EQ(m.GetSearchBy(), 3);  // Clear keeps it
}

TEST_F(SearchPanelModelTest, DependentEnables)
{
    M m(true);
    // Non-zero selections come first, so the zeros below prove a reset.
    m.Select(M::AdType, 1);
    m.Select(M::ProdMethod, 1);
    m.Select(M::Zone, 1);
    // Clears all three lists but disables two of them: the production method can still be chosen
    // for internet ads.
    m.SetChecked(M::OnlyInternet, true);
    EXPECT_EQ(m.GetSelection(M::AdType), 0);
    EXPECT_EQ(m.GetSelection(M::ProdMethod), 0);
    EXPECT_EQ(m.GetSelection(M::Zone), 0);
    EXPECT_TRUE(m.IsEnabled(M::ProdMethod));
    EXPECT_FALSE(m.IsEnabled(M::AdType));
    EXPECT_FALSE(m.IsEnabled(M::Zone));
    EXPECT_FALSE(m.IsEnabled(M::AllAds));
    // Has to go before the next part, because Only Internet keeps All Ads disabled.
    m.SetChecked(M::OnlyInternet, false);

    // All Ads disables without unchecking.
    m.SetChecked(M::JointAds, true);
    m.SetChecked(M::AllAds, true);
    for (M::Check c : {M::OnlyInternet, M::OnlyPrePrint, M::JointAds, M::ResizeAds})
        EXPECT_FALSE(m.IsEnabled(c)) << c;
    EXPECT_TRUE(m.IsChecked(M::JointAds));
    // Joint Ads was still checked under All Ads and now takes effect again: it disables Only
    // Internet and Only PrePrint while being enabled itself.
    m.SetChecked(M::AllAds, false);
    EXPECT_FALSE(m.IsEnabled(M::OnlyInternet));
    EXPECT_FALSE(m.IsEnabled(M::OnlyPrePrint));
    EXPECT_TRUE(m.IsEnabled(M::JointAds));

    // Colour with All Ads checked touches neither Only Internet nor the setting.
    m.ClearCriteria();
    m.SetChecked(M::AllAds, true);
    // Set by hand, so the next check shows whether Color Ads switched it off.
    CReadPrefs::Instance()->SetFlag(CReadPrefs::PrefsIsSearchInternetAd, true);
    m.SetChecked(M::ColorAds, true);
    EXPECT_TRUE(CReadPrefs::Instance()->Flag(CReadPrefs::PrefsIsSearchInternetAd));
    m.SetChecked(M::AllAds, false);
    EXPECT_FALSE(m.IsEnabled(M::OnlyInternet));  // Color Ads still checked

    // The counterpart to Color Ads above: with All Ads unchecked, checking a box does switch the
    // internet setting off.
    m.SetChecked(M::ResizeAds, true);
    EXPECT_FALSE(CReadPrefs::Instance()->Flag(CReadPrefs::PrefsIsSearchInternetAd));
    EXPECT_FALSE(m.IsEnabled(M::OnlyPrePrint));

    // Both controls name a user, so My Ads resets the list and locks it. Unchecking unlocks the
    // list but does not bring the earlier selection back.
    m.Select(M::AssignedTo, 1);
    m.SetChecked(M::MyAds, true);
    EXPECT_EQ(m.GetSelection(M::AssignedTo), 0);
    EXPECT_FALSE(m.IsEnabled(M::AssignedTo));
    m.SetChecked(M::MyAds, false);
    EXPECT_EQ(m.GetSelection(M::AssignedTo), 0);
    EXPECT_TRUE(m.IsEnabled(M::AssignedTo));
}

// Checking a box and releasing it enables Only Internet whatever the constructor was told about
// the rights. ClearCriteria goes back to the state the model started in.
TEST_F(SearchPanelModelTest, WithoutInternetRightsOnlyInternetComesBackAfterTheBoxes)
{
    M m(false);
    m.SetChecked(M::ColorAds, true);
    m.SetChecked(M::ColorAds, false);
    EXPECT_TRUE(m.IsEnabled(M::OnlyInternet));
    m.ClearCriteria();
    EXPECT_FALSE(m.IsEnabled(M::OnlyInternet));
}

TEST_F(SearchPanelModelTest, CriteriaWritten)
{
    struct Case
    {
        const char* name;
        std::function<void(M&)> fill;
        const char* criteria;
    };
    // Taken from the same fixed clock the model counts from, so AddDays(today, -3) is written as
    // "-3".
    const wxDateTime today = CClock::Now();
    // Unless a group is chosen or ignored, ProductionGroup=-1 is written. IgnorePG=1 takes the
    // place of the group, and entry 2 of the group list becomes ProductionGroup=4.
    const Case cases[] = {
        {"ad number only", [](M& m) { m.SetText(M::AdNumber, "123"); }, "Deadline=0 AdNumber=123 ProductionGroup=-1"},
        {"pub date, one group", [](M& m) { m.SetSearchBy(3); m.SelectProdGroup(2); },
         "Deadline=3 ProductionGroup=4"},
        {"ignore group", [](M& m) { m.SetChecked(M::IgnorePG, true); }, "Deadline=0 IgnorePG=1"},
        {"filters by id",
         [](M& m) {
             // Positions turn into ids: status entry 2 is Done, id 41; product entry 1 is Herald,
             // id 11; Assigned To entry 1 is asmith, id 9.
             m.Select(M::Status, 2);
             m.Select(M::Product, 1);
             m.Select(M::BookingStatus, 1);
             m.Select(M::Zone, 1);
             m.Select(M::AssignedTo, 1);
         },
         "Deadline=0 ProductionGroup=-1 Status=(41) ProductId=(11) BookingStatus=(2) Zone=(8) LoginName=(9)"},
        {"my ads wins over assigned to",
         [](M& m) {
             m.Select(M::AssignedTo, 1);
             m.SetChecked(M::MyAds, true);
         },
         "Deadline=0 ProductionGroup=-1 IsMyAds=(7)"},
        {"boxes",
         [](M& m) {
             // The keys have a fixed order that does not follow the clicks: All Ads is checked
             // last but written ahead of the other three. Joint Ads is written as CollectionAds.
             m.SetChecked(M::ColorAds, true);
             m.SetChecked(M::JointAds, true);
             m.SetChecked(M::RecentAds, true);
             m.SetChecked(M::AllAds, true);  // leaves Joint Ads checked though disabled
         },
         "Deadline=0 ProductionGroup=-1 AllAds=1 ColorAds=1 CollectionAds=1 RecentAds=1"},
        {"preprint and internet keys",
         [](M& m) {
             // Only PrePrint stays checked when Resize Ads is checked after it, so both keys are
             // written.
             m.SetChecked(M::OnlyPrePrint, true);
             m.SetChecked(M::ResizeAds, true);
         },
         "Deadline=0 ProductionGroup=-1 ResizedAds=1 Preprint=1"},
        {"from today", [](M& m) { m.SetChecked(M::SearchFrom, true); }, "Deadline=0 ProductionGroup=-1 Dates=+0,"},
        {"range",
         [today](M& m) {
             // Dates holds the two ends as signed day offsets with a comma between them. An
             // unchecked end stays empty: From alone gives "+0," and To alone ",+5".
             m.SetChecked(M::SearchFrom, true);
             m.SetChecked(M::SearchTo, true);
             m.SetFromDate(WallTime::AddDays(today, -3));
             m.SetToDate(WallTime::AddDays(today, 1));
         },
         "Deadline=0 ProductionGroup=-1 Dates=-3,+1"},
        {"to alone",
         [today](M& m) {
             m.SetChecked(M::SearchTo, true);
             m.SetToDate(WallTime::AddDays(today, 5));
         },
         "Deadline=0 ProductionGroup=-1 Dates=,+5"},
    };
    for (const Case& c : cases)
    {
        M m(true);
        c.fill(m);
        EXPECT_EQ(Criteria(m), c.criteria) << c.name;
    }
}

TEST_F(SearchPanelModelTest, DateRangeRefusal)
{
    const wxDateTime today = CClock::Now();
    // Builds a range whose From lies two days after its To. The checks take new ones because a
    // refusal changes the model's From date.
    auto reversed = [today] {
        M m(true);
        m.SetChecked(M::SearchFrom, true);
        m.SetChecked(M::SearchTo, true);
        m.SetFromDate(WallTime::AddDays(today, 2));
        m.SetToDate(today);
        return m;
    };
    CReadPrefs::Instance()->SetText(CReadPrefs::ValidateCalender, "0");
    M m = reversed();
    // With the setting at "0" and no search running, a reversed range is refused and From moves
    // from two days ahead to today, which is also the To date.
    EXPECT_FALSE(m.ValidateDates(false));
    EXPECT_TRUE(m.GetFromDate().IsSameDate(today));
    EXPECT_TRUE(reversed().ValidateDates(true));  // a search runs
    M oneBox = reversed();
    // With one box unchecked there is no range to compare, so the reversed dates no longer matter.
    oneBox.SetChecked(M::SearchTo, false);
    EXPECT_TRUE(oneBox.ValidateDates(false));
    M equal = reversed();
    equal.SetFromDate(today);
    EXPECT_TRUE(equal.ValidateDates(false));
    // With "1" the same reversed range is accepted, also when no search runs.
    CReadPrefs::Instance()->SetText(CReadPrefs::ValidateCalender, "1");
    EXPECT_TRUE(reversed().ValidateDates(false));
}
}  // namespace

// A saved search put back into the panel: its numbers are read whole, and
// one that is not restores nothing rather than the digits it begins with or
// the group its low bits name.
TEST_F(SearchPanelModelTest, RestoredNumbersAreReadWhole)
{
    // Takes the way of a stored search: the criteria go into CSearchState, and RestoreQuickSearch
    // carries them from there into a new model.
    const auto restore = [](std::vector<std::pair<const char*, const char*>> entries) {
        std::vector<CSearchCriterion> criteria;
        for (const auto& [key, value] : entries)
        {
            CSearchCriterion c;
            c.key = key;
            c.value = value;
            criteria.push_back(c);
        }
        CSearchState::Instance().SetSearchCriteria(criteria);
        auto model = std::make_unique<M>(true);
        RestoreQuickSearch(*model, wxString());
        return model;
    };
    // Group 4 is entry 2 behind "All", status 41 is "Done", and "-3" counted from 15 March gives
    // 12 March.
    auto whole = restore({{"Deadline", "3"}, {"ProductionGroup", "4"}, {"Status", "(41)"}, {"Dates", "-3,+1"}});
    EXPECT_EQ(whole->GetSearchBy(), 3);
    EXPECT_EQ(whole->GetProdGroupSelection(), 2);
    EXPECT_EQ(whole->GetSelectedText(M::Status), "Done");
    EXPECT_TRUE(whole->IsChecked(M::SearchFrom));
    EXPECT_EQ(whole->GetFromDate(), WallTime::AddDays(CClock::Now(), -3));

    // Each value is right but for one detail. 4294967300 is 2^32 + 4, so cutting it to 32 bits
    // would select group 4, entry 2.
    auto broken = restore(
        {{"Deadline", "3x"}, {"ProductionGroup", "4294967300"}, {"Status", "(41x)"}, {"Dates", "-3x,+1"}});
    EXPECT_EQ(broken->GetSearchBy(), 0);
    EXPECT_NE(broken->GetProdGroupSelection(), 2);
    EXPECT_EQ(broken->GetSelection(M::Status), 0);
    // The two ends of a range are read separately: "-3x" leaves From unchecked, while "+1" still
    // checks To.
    EXPECT_FALSE(broken->IsChecked(M::SearchFrom));
    EXPECT_TRUE(broken->IsChecked(M::SearchTo));
}
