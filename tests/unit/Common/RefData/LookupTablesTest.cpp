/*
 * Checks the in-memory reference tables through their shared instances: rows are put in by hand,
 * then looked up by id, by name or by position in load order. The expected values fix which row
 * wins when ids or names repeat, in what order lists come out, and what a miss gives back, which
 * differs from table to table. Some look-ups cross tables, so a test has to fill each table on the
 * path before it asks. The session state is reset around each test because the instances outlive
 * the test bodies.
 */
#include "Common/RefData/LookupTables.h"

#include <gtest/gtest.h>

namespace
{
class LookupTablesTest : public ::testing::Test
{
protected:
    // Resetting on both sides keeps a test from seeing rows of an earlier one and from leaving its
    // own to tests of another suite in the same program.
    void SetUp() override { ResetSessionState(); }
    void TearDown() override { ResetSessionState(); }
};

// The number column means something different in each table: a priority for production groups, the
// looked-up value for colours, and the id of a definition row for ad types.
CNamedNumberRow Named(const char* name, int32_t number)
{
    CNamedNumberRow row;
    row.name = name;
    row.number = number;
    return row;
}

// The colour fields stay at the row's defaults. The colour test sets red and green afterwards and
// relies on blue being 0.
CProdStatusRow Status(const char* name, int32_t disallow)
{
    CProdStatusRow row;
    row.name = name;
    row.disallowManualSetting = disallow;
    return row;
}

// Copies the strings out, since comparing the pointer vectors themselves would compare addresses.
// The list must hold no null entry, because each one is dereferenced.
std::vector<wxString> Texts(const std::vector<const wxString*>& names)
{
    std::vector<wxString> out;
    for (const wxString* n : names)
        out.push_back(*n);
    return out;
}
}

TEST_F(LookupTablesTest, FirstRowOfAnIdWinsAndNamesMatchInAnyCaseAtEqualLength)
{
    CAoEditionsTbl* editions = CAoEditionsTbl::Instance();
    EXPECT_EQ(editions, CAoEditionsTbl::Instance());
    editions->Insert(5, "SPOT COLOR");
    editions->Insert(2, "spot color");
    // Id 5 is already taken, so this row is dropped and the first name stays.
    editions->Insert(5, "Replaced?");
    EXPECT_EQ(*editions->GetName(5), "SPOT COLOR");
    EXPECT_EQ(editions->GetName(9), nullptr);
    // Both names fit when case is ignored. The lower id is found, although 5 was inserted first.
    EXPECT_EQ(editions->FindIdByName("Spot Color"), 2);
    EXPECT_EQ(editions->FindIdByName("Spot Color "), -1);
    EXPECT_EQ(CAoProductsTbl::Instance()->FindIdByName("x"), -1);

    // The null entry is there to be counted: an empty table must leave the vector at size 1,
    // neither clearing nor extending it.
    std::vector<const wxString*> names = {nullptr};
    std::vector<int32_t> ids;
    CAoProductsTbl::Instance()->GetNamesAndIds(names, ids);
    EXPECT_EQ(names.size(), 1u);
    editions->GetNamesAndIds(names, ids);
    // A second call appends again, so ids 2 and 5 appear twice. A caller that wants a fresh list
    // must empty its vectors first.
    editions->GetNamesAndIds(names, ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 5, 2, 5}));
}

TEST_F(LookupTablesTest, OrderedTablesKeepLoadOrderAndPositions)
{
    CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    statuses->Insert(7, Status("Ready", 0), 0);
    statuses->Insert(3, Status("Killed", 1), 1);
    statuses->Insert(9, Status("Proofed", 0), 2);
    statuses->Insert(4, Status("READY", 0), 3);
    // Id 7 comes back at position 4. The look-up by id keeps "Ready", while the ordered lists
    // carry "Again" as an entry of its own.
    statuses->Insert(7, Status("Again", 0), 4);
    EXPECT_EQ(statuses->GetAllStatusNames(), (std::vector<wxString>{"Ready", "Killed", "Proofed", "READY", "Again"}));
    // "Killed" is left out because it was built with the disallow flag set to 1.
    EXPECT_EQ(statuses->GetManualStatusNames(), (std::vector<wxString>{"Ready", "Proofed", "READY", "Again"}));
    // "Ready" at position 0 and "READY" at position 3 both fit, and the earlier position decides:
    // 7, not 4.
    EXPECT_EQ(statuses->GetIndexedId("ready"), 7);
    EXPECT_EQ(statuses->GetIndexedId("Killed"), 3);
    EXPECT_EQ(*statuses->GetName(3), "Killed");
    EXPECT_EQ(*statuses->GetName(7), "Ready");
    EXPECT_EQ(statuses->GetName(99), nullptr);

    std::vector<wxString> names = {"stale"};
    // Seven old ids against five rows: a result of exactly five shows that this call replaces the
    // contents, unlike the appending call of the editions table.
    std::vector<int32_t> ids = {1, 2, 3, 4, 5, 6, 7};
    statuses->GetNamesAndIds(names, ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{7, 3, 9, 4, 7}));

    CAoAdOrderStatusTbl* orders = CAoAdOrderStatusTbl::Instance();
    orders->Insert(1, 2, "Booked", 0);
    orders->Insert(5, 2, "Confirmed", 1);
    orders->Insert(6, -1, "", 2);
    EXPECT_EQ(orders->GetMeaning(5), 2);
    EXPECT_EQ(orders->GetMeaning(8), -1);
    // Rows 1 and 5 share the meaning 2; the one loaded first is returned.
    EXPECT_EQ(orders->GetIdByMeaning(2), 1);
    // An empty name is an ordinary key here and finds row 6 instead of counting as a miss.
    EXPECT_EQ(orders->GetIndexedId(""), 6);
    EXPECT_EQ(*orders->GetNameById(5), "Confirmed");
    EXPECT_EQ(orders->GetNameById(8), nullptr);

    CAoZonesTbl* zones = CAoZonesTbl::Instance();
    zones->Insert(30, "North", 0);
    zones->Insert(10, "north", 1);
    EXPECT_EQ(zones->GetIndexedId("NORTH"), 30);
    EXPECT_EQ(zones->GetNames(), (std::vector<wxString>{"North", "north"}));
    EXPECT_EQ(zones->GetIndexedId("Nort"), -1);
}

TEST_F(LookupTablesTest, CaseInsensitiveMapOrdersPrefixesFirst)
{
    CaseInsensitiveMap map;
    map.emplace("beta", 1);
    map.emplace("Alpha", 2);
    map.emplace("ALP", 3);
    map.emplace("", 4);
    map.emplace("BETA", 5);
    std::vector<wxString> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    // "BETA" equals "beta" under this ordering, so its emplace does nothing and the first spelling
    // stays. "ALP" comes before "Alpha" because it is the shorter of two names that agree,
    // ignoring case, up to its end.
    EXPECT_EQ(keys, (std::vector<wxString>{"", "ALP", "Alpha", "beta"}));
}

TEST_F(LookupTablesTest, ColourAndGridLookups)
{
    CProdStatusRow orange = Status("Orange", 0);
    orange.red = 255;
    orange.green = 128;
    CAoAdProdStatusTbl::Instance()->Insert(1, orange, 0);
    // Starting at -1 makes it visible that the look-up of the unknown id 2 leaves the outputs
    // untouched.
    int32_t r = -1, g = -1, b = -1;
    CAoAdProdStatusTbl::Instance()->GetColour(2, r, g, b);
    EXPECT_EQ(r, -1);
    CAoAdProdStatusTbl::Instance()->GetColour(1, r, g, b);
    // Packs the three parts into one number: 255 * 1000000 + 128 * 1000 + 0 = 255128000.
    EXPECT_EQ(r * 1000000 + g * 1000 + b, 255128000);

    CAoColorsTbl* colours = CAoColorsTbl::Instance();
    // With no rows the result is an empty text, not "()", so a caller has to handle that case
    // before placing it in a larger text.
    EXPECT_EQ(colours->GetNoColourIdList(), "");
    colours->Insert(5, Named("Gray", 0));
    colours->Insert(1, Named("CMYK", 4));
    colours->Insert(2, Named("BW", 0));
    // Ids whose number is 0 are listed in ascending order, though 5 was inserted before 2. Id 1
    // has the number 4 and is left out.
    EXPECT_EQ(colours->GetNoColourIdList(), "(2,5)");
    EXPECT_EQ(*colours->GetName(1), "CMYK");
    EXPECT_EQ(colours->LookupValue(1), 4);

    // The size is reached in three steps: ad type 3 names definition 40, which names column
    // definition 60, which holds width 1.5, gutter 0.25 and unit 3. Type 4 leads to definition 41,
    // whose first value is 0 and whose column row 61 is not loaded.
    CAoAdTypeTbl::Instance()->Insert(3, Named("Display", 40));
    CAoAdTypeDefinitionTbl::Instance()->Insert(40, {2, 60});
    CAoColumnDefTbl::Instance()->Insert(60, {1.5f, 0.25f, 3});
    CAoAdTypeTbl::Instance()->Insert(4, Named("Classified", 41));
    CAoAdTypeDefinitionTbl::Instance()->Insert(41, {0, 61});
    float width = -1, gutter = -1;
    int32_t unit = -1;
    CAoAdTypeTbl::Instance()->GetAdSize(3, width, gutter, unit);
    EXPECT_EQ(width, 1.5f);
    EXPECT_EQ(gutter, 0.25f);
    EXPECT_EQ(unit, 3);
    EXPECT_TRUE(CAoAdTypeTbl::Instance()->HasAdWidthUnitType(3));
    EXPECT_FALSE(CAoAdTypeTbl::Instance()->HasAdWidthUnitType(4));
    EXPECT_FALSE(CAoAdTypeTbl::Instance()->HasAdWidthUnitType(99));
    // An unknown ad type sets the outputs to zero, where GetColour leaves them alone. The old
    // values 1.5, 0.25 and 3 must be gone for the sum to be 0.
    CAoAdTypeTbl::Instance()->GetAdSize(99, width, gutter, unit);
    EXPECT_EQ(width + gutter + unit, 0.0f);
}

TEST_F(LookupTablesTest, MarginsSizesAndGraphicTypes)
{
    CPreprintTypeRow insert;
    insert.name = "Insert";
    insert.preprintTypeId = 8;
    insert.unitMeasure = 2;
    insert.topTrim = 1.0f;
    insert.rightBleed = 0.5f;
    CAoPreprintTypeTbl::Instance()->Insert(8, insert);

    CBleedMarginInfo info;
    // A marker value: it survives the miss on id 7, then becomes 0 on the hit for id 8, whose row
    // never set a top margin.
    info.topMargin = 9.0f;
    CAoPreprintTypeTbl::Instance()->GetPreprintType(7, info);
    EXPECT_EQ(info.topMargin, 9.0f);
    CAoPreprintTypeTbl::Instance()->GetPreprintType(8, info);
    EXPECT_EQ(info.topMargin, 0.0f);
    EXPECT_EQ(info.unitCode, 2);
    EXPECT_EQ(info.topTrim, 1.0f);
    EXPECT_EQ(info.rightBleed, 0.5f);
    CBleedMarginInfo byName;
    CAoPreprintTypeTbl::Instance()->GetPreprintTypeInfo("INSERT", byName);
    EXPECT_EQ(byName.unitCode, 2);

    double height = -1, width = -1;
    CKvPreprintSizeTbl::Instance()->Insert(8, {11.0, 8.5});
    CKvPreprintSizeTbl::Instance()->GetSize(9, height, width);
    EXPECT_EQ(height, -1);
    CKvPreprintSizeTbl::Instance()->GetSize(8, height, width);
    EXPECT_EQ(height, 11.0);
    EXPECT_EQ(width, 8.5);

    CGraphicTypeTbl* types = CGraphicTypeTbl::Instance();
    types->Insert(4, {"jpg", false});
    types->Insert(2, {"eps", true});
    bool asset = false;
    EXPECT_EQ(types->FindByExtension("JPG", asset), 4);
    EXPECT_FALSE(asset);
    EXPECT_EQ(types->FindByExtension("tif", asset), -1);
    // The miss on "tif" also writes the flag, turning it from false to true, so the flag says
    // nothing about a known type unless the returned id is checked.
    EXPECT_TRUE(asset);
    EXPECT_EQ(*types->GetExtension(2, asset), "eps");
    EXPECT_EQ(types->GetExtension(3, asset), nullptr);

    CFinUnitTypeTbl::Instance()->Insert(6, {"Banner", 468, 60});
    EXPECT_EQ(CFinUnitTypeTbl::Instance()->GetWidth(6), 468);
    EXPECT_EQ(CFinUnitTypeTbl::Instance()->GetHeight(7), 0);

    // The double-truck gutter is kept in the page type's unit; callers want twips.
    CPageTypeRow page;
    page.unitCode = 2;
    page.doubleTruckGutter = 0.25f;
    CAoPageTypeTbl::Instance()->Insert(3, page);
    page.unitCode = 7;
    page.doubleTruckGutter = 0.0f;
    CAoPageTypeTbl::Instance()->Insert(4, page);
    // Unit 2 behaves as inches: 0.25 * 1440 twips = 360.
    EXPECT_FLOAT_EQ(CAoPageTypeTbl::Instance()->GetDoubleTruckGutter(3), 360.0f);
    EXPECT_EQ(CAoPageTypeTbl::Instance()->GetDoubleTruckGutter(4), 0.0f);
    EXPECT_EQ(CAoPageTypeTbl::Instance()->GetDoubleTruckGutter(9), 0.0f);
}

TEST_F(LookupTablesTest, UserGroupsAreOrderedByPriorityAndUnknownGroupsDropped)
{
    CProductionGroupTbl* groups = CProductionGroupTbl::Instance();
    groups->Insert(7, Named("Seven", 2));
    groups->Insert(3, Named("Three", 1));
    groups->Insert(12, Named("Twelve", 2));
    CKvProdGroupUsersTbl* mine = CKvProdGroupUsersTbl::Instance();
    // Id 99 has no production group row, so it is dropped when the list is built.
    for (int32_t id : {7, 99, 3, 12})
        mine->AppendGroupId(id);
    // Has to run after the group rows are loaded and the ids appended, since it takes names and
    // priorities from those rows. Group 3 has priority 1 and comes first; 7 and 12 share priority
    // 2.
    mine->BuildGroupList();
    EXPECT_EQ(mine->GetGroupIds(), (std::vector<int32_t>{3, 7, 12}));
    EXPECT_EQ(mine->GetGroupNames(), (std::vector<wxString>{"Three", "Seven", "Twelve"}));
    EXPECT_EQ(mine->GetGroupIdList(), "(3,7,12)");
    EXPECT_EQ(mine->IndexOfGroup(12), 2);
    EXPECT_EQ(mine->IndexOfGroup(99), -1);
    EXPECT_EQ(mine->GetIndexedId("twelve"), 12);
    EXPECT_EQ(mine->GetIndexedId("twelve "), -1);
    EXPECT_EQ(*mine->GetName(7), "Seven");
    EXPECT_EQ(mine->GetName(99), nullptr);

    mine->Clear();
    mine->AppendGroupId(3);
    mine->BuildGroupList();
    EXPECT_EQ(mine->GetGroupIdList(), "(3)");
}

TEST_F(LookupTablesTest, GroupUnionsTakeEachLinkedIdOnceWithItsName)
{
    CAoAdTypeTbl::Instance()->Insert(2, Named("Two", 0));
    CAoAdTypeTbl::Instance()->Insert(5, Named("Five", 0));
    CKvProdGroupAdTypeTbl* links = CKvProdGroupAdTypeTbl::Instance();
    links->InsertIdList(1, {5, 2, 5});
    links->InsertIdList(2, {2, 9});
    // Group 1 already has a list, so this one is ignored rather than merged, as the last check of
    // the test shows.
    links->InsertIdList(1, {77});
    EXPECT_TRUE(links->ContainsAll({}));
    EXPECT_TRUE(links->ContainsAll({2, 1}));
    EXPECT_FALSE(links->ContainsAll({1, 3}));
    // Asking in both orders shows that the union is sorted by id and not by the order of the
    // groups. Id 9 has no ad type row to give it a name and is left out.
    for (const std::vector<int32_t>& order : {std::vector<int32_t>{1, 2}, std::vector<int32_t>{2, 1}})
    {
        std::vector<const wxString*> names;
        std::vector<int32_t> ids;
        links->UnionGroupAdTypes(order, names, ids);
        EXPECT_EQ(ids, (std::vector<int32_t>{2, 5}));
        EXPECT_EQ(Texts(names), (std::vector<wxString>{"Two", "Five"}));
    }
    // The stored list keeps its duplicate and its order; repeats are removed only in the union.
    EXPECT_EQ(*links->Find(1), (std::vector<int32_t>{5, 2, 5}));
}

TEST_F(LookupTablesTest, UsersNamesAndLoginSearch)
{
    CUsrUsersRow ann;
    ann.loginName = "ALEE";
    ann.firstName = "Ann";
    ann.lastName = "Lee";
    CUsrUsersTbl::Instance()->Insert(4, ann);
    // The same row object is reused, so the middle name stays set in the rows inserted from here
    // on.
    ann.middleName = "B";
    ann.loginName = "alee";
    CUsrUsersTbl::Instance()->Insert(2, ann);
    EXPECT_EQ(CUsrUsersTbl::Instance()->GetFullName(4), "Ann Lee");
    EXPECT_EQ(CUsrUsersTbl::Instance()->GetFullName(2), "Ann B Lee");
    EXPECT_EQ(CUsrUsersTbl::Instance()->GetFullName(3), "");
    EXPECT_EQ(CUsrUsersTbl::Instance()->GetFirstLastName(2), "Ann Lee");
    // The exact name wins; a name in other case that fits two users fits none.
    EXPECT_EQ(CUsrUsersTbl::Instance()->FindIdByLoginName("ALEE"), 4);
    EXPECT_EQ(CUsrUsersTbl::Instance()->FindIdByLoginName("alee"), 2);
    EXPECT_EQ(CUsrUsersTbl::Instance()->FindIdByLoginName("ALee"), -1);
    EXPECT_EQ(*CUsrUsersTbl::Instance()->GetName(4), "ALEE");
    // The sales team is named through the user's team id.
    CSalesTeamNameTbl::Instance()->Insert(6, "East");
    ann.salesTeamId = 6;
    CUsrUsersTbl::Instance()->Insert(8, ann);
    // No team 7 is loaded, so user 9 gets an empty team name, the same answer as for the unknown
    // user 5.
    ann.salesTeamId = 7;
    CUsrUsersTbl::Instance()->Insert(9, ann);
    EXPECT_EQ(CUsrUsersTbl::Instance()->GetSalesTeamName(8), "East");
    EXPECT_EQ(CUsrUsersTbl::Instance()->GetSalesTeamName(9), "");
    EXPECT_EQ(CUsrUsersTbl::Instance()->GetSalesTeamName(5), "");
    CUsrUsersTbl::Instance()->Clear();
    CUsrUsersTbl::Instance()->Insert(4, ann);
    // With a single user left the same spelling is no longer ambiguous, so the match that ignores
    // case succeeds.
    EXPECT_EQ(CUsrUsersTbl::Instance()->FindIdByLoginName("ALee"), 4);
}
