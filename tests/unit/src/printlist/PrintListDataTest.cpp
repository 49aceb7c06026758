// What the print-ad list shows and decides without a window: cells worked
// out from the controller's rows, the joint-ad expander and keys, fixed
// columns, quit targets and dragged-ad descriptors.
#include "Common/Base/SessionState.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "src/lists/AdRowChange.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListData.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace
{
CPrintAdSearch Row(const wxString& number)
{
    CPrintAdSearch row(0);
    row.m_strAdNumber = number;
    return row;
}

class PrintListDataTest : public ::testing::Test
{
protected:
    void SetUp() override { CPrintAdController::Reset(); }
    void TearDown() override
    {
        CPrintAdController::Reset();
        ResetSessionState();
    }
    static void Take(const std::vector<CPrintAdSearch>& rows) { CPrintAdController::Instance()->TakeRows(rows); }
};
}  // namespace

TEST(PrintListJointAds, AdNumberCellMarkersExpanderAndChildren)
{
    CPrintAdSearch child = Row("0000011402-01");
    child.m_bJointChild = true;
    EXPECT_EQ(AdNumberCellText(child), "            0000011402-01");
    CPrintAdSearch parent = Row("0000011400-01");
    parent.m_bHasJointAds = true;
    EXPECT_EQ(AdNumberCellText(parent), "    [+] 0000011400-01");
    parent.m_nJointRowsShown = 2;
    EXPECT_EQ(AdNumberCellText(parent), "    [-] 0000011400-01");

    // The marker is drawn behind the four blanks: with 7 pixels a character
    // and the text 3 pixels in, "[-]" covers 31 to 52 pixels into the cell.
    const auto sevenEach = [](const wxString& text) { return 7 * static_cast<int>(text.length()); };
    const ExpanderSpan span = ExpanderSpanOf(3, 200, sevenEach);
    EXPECT_EQ(span.left, 31);
    EXPECT_EQ(span.right, 52);
    const wxString cell = AdNumberCellText(parent);
    const struct
    {
        int x;
        bool hit;
    } clicks[] = {{112, false}, {128, false}, {130, true}, {140, true}, {153, true}, {154, false}};
    for (const auto& click : clicks)
        EXPECT_EQ(IsOnExpander(click.x, 100, cell, span), click.hit) << click.x;
    EXPECT_FALSE(IsOnExpander(140, 100, AdNumberCellText(Row("0000011000-01")), span));
    // A column narrowed over the marker: only what it shows counts, and a
    // click in the next column never opens the parent.
    const struct
    {
        int width, x;
        bool hit;
    } narrow[] = {{40, 131, true}, {40, 136, true}, {40, 138, false}, {40, 145, false}, {30, 131, false}, {30, 133, false}};
    for (const auto& click : narrow)
        EXPECT_EQ(IsOnExpander(click.x, 100, cell, ExpanderSpanOf(3, click.width, sevenEach)), click.hit)
            << click.width << " " << click.x;

    EXPECT_TRUE(IsJointChildOf("11400", "0000011400-01"));
    EXPECT_TRUE(IsJointChildOf("0000011400-01", "0000011400-01"));
    EXPECT_FALSE(IsJointChildOf("11401", "0000011400-01"));
    EXPECT_FALSE(IsJointChildOf("", "0000011400-01"));
}

TEST(PrintListJointAds, KeysOpenAndCloseAParent)
{
    struct Case
    {
        int key;
        bool shift, expanded;
        int scrollX;
        JointKey action;
    } cases[] = {
        {'-', false, true, 0, JointKey::Collapse},   {'-', true, true, 0, JointKey::None},
        {'-', false, false, 0, JointKey::None},      {'+', true, false, 0, JointKey::Expand},
        {'+', false, false, 0, JointKey::None},      {'=', true, false, 0, JointKey::Expand},
        {WXK_NUMPAD_ADD, false, false, 0, JointKey::Expand},
        {WXK_NUMPAD_SUBTRACT, false, true, 0, JointKey::Collapse},
        {WXK_LEFT, false, true, 4, JointKey::Collapse}, {WXK_LEFT, false, true, 10, JointKey::None},
        {WXK_RIGHT, false, false, 0, JointKey::Expand}, {WXK_RIGHT, false, true, 0, JointKey::None},
        {'A', false, false, 0, JointKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideJointKey(c.key, c.shift, c.expanded, c.scrollX), c.action) << c.key << " " << c.scrollX;
}

TEST(PrintListColumns, FixedColumnsSortableHeadersAndQuitTargets)
{
    const FixedColumn icon = FixedColumnOf("Prod Icon");
    EXPECT_TRUE(icon.fixes);
    EXPECT_EQ(icon.width, 21);
    EXPECT_EQ(icon.position, 0);
    EXPECT_EQ(FixedColumnOf("Comments").position, 1);
    EXPECT_EQ(FixedColumnOf("Manuscript").position, -1);
    EXPECT_EQ(FixedColumnOf("Manuscript").width, 21);
    EXPECT_FALSE(FixedColumnOf("Customer").fixes);

    EXPECT_TRUE(IsSortableHeader("Status"));
    EXPECT_TRUE(IsSortableHeader("Priority"));
    EXPECT_FALSE(IsSortableHeader("Production Size"));
    EXPECT_FALSE(IsSortableHeader("Prod Icon"));

    EXPECT_EQ(PluginQuitTargets(false, false, false, false), std::vector<int>{});
    EXPECT_EQ(PluginQuitTargets(true, false, true, true), std::vector<int>{1});
    EXPECT_EQ(PluginQuitTargets(true, true, true, true), (std::vector<int>{0, 1}));

    std::vector<CListColumn> set = {{"Prod Icon", true, 21, 1}, {"Comments", false, 21, 1}, {"Status", true, 80, 1}};
    set[0].m_columnId = 0;
    set[1].m_columnId = 1;
    set[2].m_columnId = 9;
    EXPECT_EQ(ListColumnIds(set), (std::vector<int>{0, 9}));
}

TEST_F(PrintListDataTest, CellsFollowTheirColumnRules)
{
    CPrintAdSearch ad = Row("0000011000-01");
    ad.m_strDocumentType = "InDn";
    ad.m_bBleed = true;
    ad.m_bDoubleTruck = true;
    CPrintAdSearch preprint = Row("P-1");
    preprint.m_bPreprint = true;
    preprint.m_bBleed = true;
    preprint.m_nPriority = 3;
    preprint.m_nHistoryId = 41; // the ad's latest comment
    Take({ad, preprint});

    PrintListSettings settings;
    settings.showBleed = true;
    settings.dbVersion = 230;
    EXPECT_EQ(PrintCell(0, 0, settings).image, kPrintImgInDesign);
    EXPECT_EQ(PrintCell(1, 0, settings).image, kPrintImgBlank);
    EXPECT_EQ(PrintCell(0, 1, settings).image, kPrintImgBlank);
    EXPECT_EQ(PrintCell(1, 1, settings).image, kPrintImgComment);
    EXPECT_EQ(PrintCell(0, 8, settings).text, " "); // no assigned user: one blank
    EXPECT_EQ(PrintCell(0, 34, settings).text, "Yes");
    EXPECT_EQ(PrintCell(1, 34, settings).text, "");
    EXPECT_EQ(PrintCell(0, 53, settings).text, "");
    EXPECT_EQ(PrintCell(1, 53, settings).text, "3");
    // Bleed of a preprint only from database version 231 on.
    EXPECT_EQ(PrintCell(0, 39, settings).text, "Yes");
    EXPECT_EQ(PrintCell(1, 39, settings).text, "");
    settings.dbVersion = 231;
    EXPECT_EQ(PrintCell(1, 39, settings).text, "Yes");
    settings.showBleed = false;
    EXPECT_EQ(PrintCell(0, 39, settings).text, "");
    EXPECT_EQ(PrintCell(5, 4, settings).text, ""); // outside the rows
}

TEST_F(PrintListDataTest, TheStatusCellTakesItsStatusColourAndReadsAreCounted)
{
    CAoAdProdStatusTbl::Instance()->Insert(5, {"Ready", 128, 128, 127, 0}, 0);
    CAoAdProdStatusTbl::Instance()->Insert(6, {"Approved", 128, 128, 128, 0}, 1);
    CPrintAdSearch dark = Row("1");
    dark.m_nStatusId = 5;
    CPrintAdSearch light = Row("2");
    light.m_nStatusId = 6;
    light.m_bJointChild = true;
    Take({dark, light});

    CPrintListData data;
    data.InsertColumn(0, "Ad Number");
    data.InsertColumn(1, "Status");
    data.SetColumnIds({4, 9});
    data.InsertItems(0, 2);
    EXPECT_EQ(data.GetCell(0, 1).text, "Ready");
    EXPECT_EQ(data.GetCell(0, 1).textColour, CKvColour(255, 255, 255));
    EXPECT_EQ(data.GetCell(0, 1).backColour, CKvColour(128, 128, 127));
    EXPECT_EQ(data.GetCell(1, 1).textColour, CKvColour(0, 0, 0));
    EXPECT_EQ(data.GetCell(1, 0).backColour, CKvColour(204, 233, 157)); // a joint child
    EXPECT_EQ(data.GetCell(0, 0).backColour, CKvColour(255, 255, 255));
    EXPECT_EQ(data.GetCellReads(), 6);

    data.OverrideCell(1, 1, "Approved again", -1);
    EXPECT_EQ(data.GetCell(1, 1).text, "Approved again");
    data.ClearOverrides();
    EXPECT_EQ(data.GetCell(1, 1).text, "Approved");
    data.SetRowsBusy(true);
    EXPECT_EQ(data.GetCell(0, 1).text, "");
}

// A status cell a command writes reads as the cell the list reads back for
// the same status: the table's spelling, and nothing for an id the table
// lacks, whatever text the command had for it.
TEST_F(PrintListDataTest, AStatusCellWrittenAfterACommandReadsAsTheReloadedCell)
{
    CAoAdProdStatusTbl::Instance()->Insert(5, {"Ready", 128, 128, 127, 0}, 0);
    const struct
    {
        int32_t id;
        const char* commandText;
    } cases[] = {{5, "READY"}, {5, ""}, {77, "Gone Status"}, {77, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " '" << c.commandText << "'");
        CPrintAdSearch row = Row("1");
        row.m_nStatusId = c.id;
        Take({row});
        CAdRowChange change;
        change.statusId = c.id;
        change.statusName = c.commandText;
        EXPECT_EQ(StatusCellText(change), CPrintAdController::Instance()->GetColumnText(0, PrintAdField::Status));
    }
}

TEST_F(PrintListDataTest, ADraggedAdIsDescribedByNumberIdAccountKindAndColour)
{
    CAoColorsTbl::Instance()->Insert(2, {"Spot", 0});
    CPrintAdSearch spot = Row("0000011000-01");
    spot.m_nAdId = 1500;
    spot.m_nAccountId = 150;
    spot.m_nColorId = 2;
    CPrintAdSearch unnamed = spot;
    unnamed.m_nColorId = 9;
    CPrintAdSearch preprint = Row("P-7");
    preprint.m_bPreprint = true;
    preprint.m_nAdId = 70;
    preprint.m_nAccountId = 151;
    Take({spot, unnamed, preprint});
    EXPECT_EQ(AdDescriptor(0), "0000011000-01,1500,150,0,Spot");
    EXPECT_EQ(AdDescriptor(1), "0000011000-01,1500,150,0,0");
    EXPECT_EQ(AdDescriptor(2), "P-7,70,151,1,1");
    EXPECT_EQ(AdDescriptor(3), "");
}
