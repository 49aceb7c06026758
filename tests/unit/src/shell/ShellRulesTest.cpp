#include "src/shell/ShellRules.h"
#include "Common/Files/ImageFolder.h"
#include "src/shell/MainMenuTables.h"
#include "Common/Base/CommandIds.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <set>
#include <vector>

namespace
{
TEST(ShellRules, QuickSearchLimitFollowsTheSearchByChoice)
{
    EXPECT_EQ(QuickSearchLengthLimit("Ad Number", 20), 13);
    EXPECT_EQ(QuickSearchLengthLimit("All Customers", 13), 25);
    EXPECT_EQ(QuickSearchLengthLimit("Customer No.", 20), 25);
    EXPECT_EQ(QuickSearchLengthLimit("Order No.", 13), 13);  // keeps the previous limit
    EXPECT_EQ(QuickSearchLengthLimit("Order No.", 20), 20);
}

TEST(ShellRules, MoreRecordsWarningOnlyForAFullFetch)
{
    EXPECT_TRUE(ShouldWarnMoreRecords(100, "100", true, false, false));
    EXPECT_FALSE(ShouldWarnMoreRecords(99, "100", true, false, false));
    EXPECT_FALSE(ShouldWarnMoreRecords(100, "100", false, false, false));  // the user turned it off
    EXPECT_FALSE(ShouldWarnMoreRecords(100, "100", true, true, false));    // list still being built
    EXPECT_FALSE(ShouldWarnMoreRecords(100, "100", true, false, true));    // automatic refresh
    EXPECT_FALSE(ShouldWarnMoreRecords(100, "0100", true, false, false));  // texts compare exactly
}

TEST(ShellRules, CloseIsIgnoredWhileSearchingAndAskedWithOpenDocuments)
{
    EXPECT_EQ(DecideClose(true, true), KvCloseAction::Ignore);
    EXPECT_EQ(DecideClose(true, false), KvCloseAction::Ignore);
    EXPECT_EQ(DecideClose(false, true), KvCloseAction::Ask);
    EXPECT_EQ(DecideClose(false, false), KvCloseAction::Close);
}

TEST(ShellRules, CatalogPagesAndAdKinds)
{
    EXPECT_EQ(PageForResults(0), kCatalogAllAds);
    EXPECT_EQ(PageForResults(1), kCatalogPrintAds);
    EXPECT_EQ(PageForResults(2), kCatalogInternetAds);
    EXPECT_EQ(PageForResults(3), kCatalogAllAds);

    EXPECT_EQ(AdKindOfPage(1, -1, -1), kAdKindPrint);
    EXPECT_EQ(AdKindOfPage(2, -1, -1), kAdKindInternet);
    EXPECT_EQ(AdKindOfPage(-1, 1, 0), kAdKindNone);  // before the first page change
    EXPECT_EQ(AdKindOfPage(0, 1, 0), kAdKindPrint);
    EXPECT_EQ(AdKindOfPage(0, 1, 1), kAdKindPrint);  // a preprint
    EXPECT_EQ(AdKindOfPage(0, 1, 2), kAdKindInternet);
    EXPECT_EQ(AdKindOfPage(0, 1, 7), kAdKindNone);
    EXPECT_EQ(AdKindOfPage(0, 2, 0), kAdKindNone);   // two rows selected
    EXPECT_EQ(AdKindOfPage(0, -1, 0), kAdKindNone);  // no all-ads list
}

TEST(ShellRules, DetailRowOnlyForASingleSelection)
{
    int row = 99;
    EXPECT_TRUE(DetailRowForSelection(0, -1, &row));
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(DetailRowForSelection(1, 4, &row));
    EXPECT_EQ(row, 4);
    row = 99;
    EXPECT_FALSE(DetailRowForSelection(2, 4, &row));
    EXPECT_EQ(row, 99);
    EXPECT_EQ(ScheduleTabTitle(kAdKindInternet), "Flights");
    EXPECT_EQ(ScheduleTabTitle(kAdKindPrint), "Schedule Explosion");
    EXPECT_EQ(ScheduleTabTitle(kAdKindNone), "Schedule Explosion");
}

TEST(ShellRules, StatusTexts)
{
    EXPECT_EQ(AdCountText(1), "1 Ad");
    EXPECT_EQ(AdCountText(0), "0 Ads");
    EXPECT_EQ(AdCountText(250), "250 Ads");
    long count = -5;
    EXPECT_FALSE(AdCountOfPage(-1, 3, 4, &count));
    EXPECT_EQ(count, -5);
    EXPECT_TRUE(AdCountOfPage(0, 3, 4, &count));
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(AdCountOfPage(2, 3, 4, &count));
    EXPECT_EQ(count, 4);

    EXPECT_EQ(ServiceTooltip(2, kServiceRunning, "srv01"), "Kestrovan Setup Service  Running on : srv01");
    EXPECT_EQ(ServiceTooltip(6, kServiceStopped, "srv01"), "Preflight Service Stopped");
    EXPECT_EQ(ServiceTooltip(1, kServiceRunning, ""), "Camera Ready Service Running on : ");
}

// The dots stay inside their field: at the stated place where they fit,
// closer together where the toolkit's buttons are wider.
TEST(ShellRules, ServiceDotsStayInsideTheirField)
{
    struct Case
    {
        int fieldWidth, buttonWidth, x0, step, widthAfter;
    };
    const Case cases[] = {
        {140, 10, 111, 14, 140},  // the stated place: (140 - 70) / 2 + 100 - 24
        {140, 16, 102, 17, 140},  // 8 x 16 = 128: one pixel between them
        {140, 17, 102, 17, 140},  // 136: touching, still inside
        {140, 20, 100, 20, 160},  // 160: the field grows
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.buttonWidth);
        int width = c.fieldWidth;
        const KvDotLayout layout = ServiceDotLayout(100, &width, c.buttonWidth);
        EXPECT_EQ(layout.x0, c.x0);
        EXPECT_EQ(layout.step, c.step);
        EXPECT_EQ(width, c.widthAfter);
        EXPECT_GE(layout.x0, 100);
        EXPECT_LE(layout.x0 + 7 * layout.step + c.buttonWidth, 100 + width);
    }
    EXPECT_EQ(StatusFieldWidthFor(150, 178, 12), 190);
    EXPECT_EQ(StatusFieldWidthFor(60, 30, 12), 60);
}

// A stored position is restored as it stands; none stored (0) gives the
// splitter's initial one.
TEST(ShellRules, SashToRestoreIsTheStoredOneOrTheInitial)
{
    EXPECT_EQ(SashToRestore(300, 10), 300);
    EXPECT_EQ(SashToRestore(-130, 10), -130);
    EXPECT_EQ(SashToRestore(0, 200), 200);
    // A position no screen holds (another client's or a damaged row) is the
    // initial one: the start-up's nudge no longer runs past the end of an int.
    EXPECT_EQ(SashToRestore(INT32_MIN, 200), 200);
    EXPECT_EQ(SashToRestore(INT32_MAX, 200), 200);
    EXPECT_EQ(SashToRestore(-65536, 200), -65536);
}

// A sash kept from one window, shown in another: it stands where it was as
// far as both panes keep their least sizes.
TEST(ShellRules, StoredSashKeepsEveryPaneAtItsLeastSize)
{
    struct Case
    {
        const char* what;
        int wanted, length, sashSize, least1, least2;
        int expected;
    };
    const Case cases[] = {
        {"fits: as stored", 300, 600, 6, 40, 200, 300},
        {"from a taller window: pane 2 keeps its least", 552, 600, 6, 40, 200, 394},
        {"exactly at pane 2's least", 394, 600, 6, 40, 200, 394},
        {"too near the start: pane 1 keeps its least", 10, 600, 6, 40, 200, 40},
        {"from the far edge, fits", -130, 600, 6, 40, 120, 470},
        {"from the far edge, pane 2 would be too small", -50, 600, 6, 40, 120, 474},
        {"from the far edge past the start", -700, 600, 6, 40, 120, 40},
        {"0: the middle, as the toolkit takes it", 0, 600, 6, 40, 120, 300},
        {"0 in a short window: the middle, then pane 2's least", 0, 200, 6, 40, 120, 74},
        {"window holds less than both: pane 1 first", 300, 200, 6, 150, 150, 150},
        {"not laid out yet: left alone", 552, 0, 6, 40, 200, 552},
        {"no least sizes: only the window's ends", 900, 600, 6, 0, 0, 594},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SashWithinLeastSizes(c.wanted, c.length, c.sashSize, c.least1, c.least2), c.expected) << c.what;
}

// Menus and tools: every command id is unique across the bar (except the
// shared print submenu id) and is one of the program's command ids.
TEST(MainMenuTables, IdsAreUniqueAndToolbarHasItsPositions)
{
    size_t menuCount = 0;
    const KvMenuTable* menus = MainMenuTables(&menuCount);
    ASSERT_EQ(menuCount, 3u);
    std::multiset<int> ids;
    for (size_t m = 0; m < menuCount; ++m)
        for (size_t i = 0; i < menus[m].count; ++i)
            if (menus[m].entries[i].id != 0)
                ids.insert(menus[m].entries[i].id);
    for (int id : ids)
        EXPECT_EQ(ids.count(id), id == KV_ID_MENU_PRINT ? 2u : 1u) << id;

    size_t toolCount = 0;
    const KvToolEntry* tools = MainToolbarTable(&toolCount);
    EXPECT_EQ(toolCount, 24u);
    for (size_t i = 0; i < toolCount; ++i)
    {
        if (tools[i].kind == KvToolEntry::Tool)
        {
            EXPECT_TRUE(tools[i].image && tools[i].disabledImage) << tools[i].id;
        }
    }
}

TEST(ImageFolder, LooksBesideAndAboveTheProgramFirst)
{
    const wxArrayString c = ImageFolderCandidates("/opt/kv/build/tests/gui_x", "/home/u/work");
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0], "/opt/kv/build/tests/Images");
    EXPECT_EQ(c[1], "/opt/kv/build/Images");
    EXPECT_EQ(c[c.size() - 2], "/home/u/Images");
    EXPECT_EQ(c.Last(), "/home/u/work/Images");
}
}  // namespace
