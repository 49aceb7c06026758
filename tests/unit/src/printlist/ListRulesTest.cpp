// Cell colours, the ad popup menu for a selection, the ad-changes image and
// the row checks of the print-ad list.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Session/LoginState.h"
#include "src/printlist/PrintListRules.h"

TEST(ListColoursTest, RowBackgrounds)
{
    struct Case
    {
        CPrintRowLook row;
        CPrintRowColourSettings settings;
        CKvColour colour;
    };
    const CPrintRowColourSettings all{true, true, true, true};
    const Case cases[] = {
        {{}, {}, {255, 255, 255}},
        {{false, true}, {}, {204, 233, 157}},
        {{true, true}, all, {243, 241, 163}},                      // preprint wins alone
        {{true}, {}, {255, 255, 255}},                             // preprint colour off
        {{false, true, false}, all, {255, 174, 174}},              // unpublishable child
        {{false, false, false, true}, all, {255, 213, 170}},       // quote over unpublishable
        {{false, false, true, true, true}, all, {237, 200, 247}},  // standby over quote
        {{false, false, false, true, true}, {false, false, true, true}, {255, 213, 170}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowBackgroundColour(c.row, c.settings), c.colour);
}

using StatusColourTest = PrintListTest;

TEST_F(StatusColourTest, WhiteTextOnDarkColours)
{
    // Ready is 128,128,127 (sum 383), approved 128,128,128 (384).
    CCellColours c = StatusCellColours("READY");
    EXPECT_EQ(c.back, CKvColour(128, 128, 127));
    EXPECT_EQ(c.text, CKvColour(255, 255, 255));
    c = StatusCellColours("approved");
    EXPECT_EQ(c.text, CKvColour(0, 0, 0));
    c = StatusCellColours("Unknown");
    EXPECT_EQ(c.back, CKvColour(255, 255, 255));
    EXPECT_EQ(c.text, CKvColour(0, 0, 0));
}

TEST(AdMenuTest, EnablingLabelsAndTitles)
{
    CPrintAdMenuFacts two;
    two.selectedCount = 2;
    two.documentExists = true;
    two.finalOutputAllowed = true;
    two.showPriority = true;
    CPrintAdMenuChanges m = DecideAdMenu(two);
    EXPECT_EQ(m.title, "Multiple Ads...");
    EXPECT_EQ(m.startAdLabel, "Start Ad\tAlt-B");
    EXPECT_FALSE(m.IsEnabled(kMenuStartAd, true));
    EXPECT_TRUE(m.IsEnabled(kMenuModifyAssignedTo));
    EXPECT_TRUE(m.IsEnabled(kMenuCreateFinalOutput));
    EXPECT_TRUE(m.IsEnabled(kMenuAssignPriority));
    EXPECT_FALSE(m.IsEnabled(kMenuAssignComplexity, true));
    EXPECT_FALSE(m.refreshDetailPanes);
    two.sameProdGroup = false;
    two.noLockOut = false;
    m = DecideAdMenu(two);
    EXPECT_FALSE(m.IsEnabled(kMenuModifyAssignedTo, true));
    EXPECT_FALSE(m.IsEnabled(kMenuModifyStatus, true));
    EXPECT_TRUE(m.IsEnabled(kMenuEditPickup));
    // Items no rule names keep what the last popup left.
    EXPECT_TRUE(m.IsEnabled(kMenuChangeProdMethod, true));

    CPrintAdMenuFacts one;
    one.selectedCount = 1;
    one.documentExists = true;
    one.documentApplication = 1;
    one.preprint = true;
    one.reminderPossible = true;
    m = DecideAdMenu(one);
    EXPECT_EQ(m.title, "Preprint Ad (InDesign)");
    EXPECT_EQ(m.startAdLabel, "Open Ad\tAlt-B");
    EXPECT_TRUE(m.IsEnabled(kMenuStartAd));
    EXPECT_TRUE(m.IsEnabled(kMenuLocateAd));
    EXPECT_FALSE(m.IsEnabled(kMenuResizeAd, true));
    EXPECT_FALSE(m.IsEnabled(kMenuSendReminder, true));  // the group does not allow it
    EXPECT_TRUE(m.refreshDetailPanes);

    one.lockedOut = true;
    one.pluginsInUse = true;
    m = DecideAdMenu(one);
    for (int32_t id : {8, 27, 28, 10, 9, 2, 3, 11, 14, 12, 13, 15, 16, 17, 18, 19, 22, 23, 25, 26, 24, 21})
        EXPECT_FALSE(m.IsEnabled(id, true)) << id;
    EXPECT_TRUE(m.IsEnabled(kMenuViewSchedules));
    EXPECT_EQ(m.title, "Preprint Ad (InDesign)");

    CPrintAdMenuFacts none;
    none.documentExists = false;
    m = DecideAdMenu(none);
    EXPECT_EQ(m.title, "");  // the previous title stays
    EXPECT_EQ(m.startAdLabel, "Start Ad\tAlt-B");
    EXPECT_TRUE(m.refreshDetailPanes);

    struct Title
    {
        bool quote, standby, publishable, child, joint;
        const char* title;
    };
    const Title titles[] = {
        {true, false, true, true, false, "Quote Child Ad"},   {true, false, true, false, true, "Quote Joint Ad"},
        {true, true, true, false, false, "Quote Ad"},         {false, true, false, false, false, "Standby Ad"},
        {false, false, false, true, false, "Unpublishable Child Ad"},
        {false, false, false, false, true, "Unpublishable Joint Ad"},
        {false, false, false, false, false, "Unpublishable Ad"}, {false, false, true, true, true, "Child Ad"},
        {false, false, true, false, true, "Joint Ad"},        {false, false, true, false, false, "Normal Ad"},
    };
    for (const Title& t : titles)
    {
        CPrintAdMenuFacts f;
        f.selectedCount = 1;
        f.quote = t.quote;
        f.standby = t.standby;
        f.publishable = t.publishable;
        f.child = t.child;
        f.joint = t.joint;
        f.documentApplication = 0;
        EXPECT_EQ(DecideAdMenu(f).title, wxString(t.title) + " (Quark)");
    }
}

using RowChecksTest = PrintListTest;

TEST_F(RowChecksTest, ChangeImagesAndRowChecks)
{
    const std::pair<int32_t, int32_t> images[] = {
        {0, 2},     {-5, 2},     {3, 31},  {8, 31},     {1, 22},     {64, 21},  {256, 23},
        {4096, 24}, {16384, 26}, {0x10000, 27}, {0x40000, 29}, {0x400000, 30}};
    for (const auto& [value, image] : images)
        EXPECT_EQ(GetAdChangesImage(value), image) << value;

    CClock::Replace([] { return At(2026, 6, 1); });
    CPrintAdSearch a = Ad("A", 3);
    a.m_nAdChanges = 256;
    a.m_bBleed = true;
    a.m_dtStart = At(2026, 6, 2);
    CPrintAdSearch b = Ad("B", 4);
    b.m_nAdChanges = 3;
    b.m_bOutsideUserGroups = true;
    b.m_dtStart = At(2026, 5, 1);
    CPrintAdSearch p = Preprint("P");
    p.m_nSides = 4;
    p.m_dtStart = At(2026, 7, 1);
    Load({a, b, p});

    EXPECT_TRUE(HasAdChangeK(0));
    EXPECT_FALSE(HasChangesToResolve(0));
    EXPECT_TRUE(HasChangesToResolve(1));
    EXPECT_FALSE(HasChangesToResolve(2));
    EXPECT_TRUE(CheckNoLockOut({0, 2}));
    EXPECT_FALSE(CheckNoLockOut({0, 1}));
    EXPECT_TRUE(IsRowLockedOut(1));
    EXPECT_FALSE(IsRowLockedOut(-1));
    EXPECT_TRUE(HaveSameProdGroup({0, 2}));
    EXPECT_FALSE(HaveSameProdGroup({0, 1}));
    EXPECT_TRUE(IsBleedInfoAvailable({0}));
    EXPECT_FALSE(IsBleedInfoAvailable({0, 1}));
    EXPECT_FALSE(IsBleedInfoAvailable({}));
    EXPECT_EQ(GetPageCount(2), 4);
    EXPECT_EQ(GetPageCount(0), 0);

    SorwickSettingsEnabled = false;
    EXPECT_FALSE(IsReminderPossible(0));
    SorwickSettingsEnabled = true;
    EXPECT_TRUE(IsReminderPossible(0));
    EXPECT_FALSE(IsReminderPossible(1));  // started already
    EXPECT_FALSE(IsReminderPossible(2));  // a preprint
    SorwickSettingsEnabled = false;

    const CPrintRowLook look = RowLookOf(2);
    EXPECT_TRUE(look.preprint);
    EXPECT_TRUE(look.publishable);
}
