// What the internet-ad list shows over canned rows: the cell texts of each
// column, the row and Status colours, and the key arithmetic of the lists.
#include "tests/unit/src/internetads/InternetAdsFixture.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"
#include "src/internetads/InternetListData.h"

namespace
{
class InternetListDataTest : public InternetAdsTest
{
protected:
    CInternetAdSearch Full()
    {
        CInternetAdSearch r = Unit("W500", 57);
        r.m_nCampaignTypeId = 1;
        r.m_nViewType = 2;
        r.m_nQuantityRequested = 1000;
        r.m_strCreativeLocation = "S:\\Web";
        r.m_strClickThrough = "http://x.invalid/";
        r.m_dtStart = At(2026, 3, 4);
        r.m_dtInternet1 = At(2026, 3, 4, 9, 30);
        r.m_nAssignedToId = 12;
        r.m_nStatusId = 5;
        r.m_nSalesRepId = 11;
        r.m_nOrderTakerId = 12;
        r.m_nPriority = 3;
        r.m_nInternetLockedById = 11;
        r.m_strOrderNumber = "O-1";
        r.m_nOrderStatusId = 1;
        return r;
    }
    ResultListSettings m_settings = ResultListSettings::FromPrefs();
};
}  // namespace

TEST_F(InternetListDataTest, CellTextsByColumn)
{
    CAoAdOrderStatusTbl::Instance()->Insert(1, 0, "Booked", 0);
    const CInternetAdSearch full = Full();
    const CInternetAdSearch empty = Unit("W501", 7, 0);
    const struct
    {
        int id;
        const char* full;
        const char* empty;
    } cases[] = {
        {4, "W500", "W501"},
        {42, "57", "7"},
        {43, "Banner", ""},
        {45, "Impressions", ""},
        {46, "1000", "0"},
        {47, "S:\\Web", ""},
        {6, "", ""},
        {8, "amiller - Ann B Miller", " "},  // one blank without an assigned user
        {9, "Ready", ""},
        {21, "O-1", ""},
        {23, "Booked", ""},
        {30, "John Doe", ""},
        {32, "Web", ""},
        {37, "Ann B Miller", ""},
        {53, "3", ""},
        {22, "John Doe", ""},
        {99, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(InternetCellText(full, c.id, m_settings), c.full);
        EXPECT_EQ(InternetCellText(empty, c.id, m_settings), c.empty);
    }
    // Dates in the locale's forms; "Deadline" is the start with its time.
    EXPECT_EQ(InternetCellText(full, 5, m_settings), At(2026, 3, 4).Format("%x"));
    EXPECT_EQ(InternetCellText(full, 16, m_settings), At(2026, 3, 4, 9, 30).Format("%c"));
    EXPECT_EQ(InternetCellText(empty, 5, m_settings), "");
    EXPECT_EQ(InternetCellText(empty, 16, m_settings), "");
    // Hidden order takers and complexities leave their cells empty.
    ResultListSettings hidden = m_settings;
    hidden.showOrderTaker = false;
    hidden.showComplexity = false;
    CInternetAdSearch complex = full;
    complex.m_nComplexityId = 1;
    CKVProductionComplexityTbl::Instance()->Insert(1, "Hard");
    EXPECT_EQ(InternetCellText(complex, 33, m_settings), "Hard");
    EXPECT_EQ(InternetCellText(full, 37, hidden), "");
    EXPECT_EQ(InternetCellText(complex, 33, hidden), "");
}

TEST_F(InternetListDataTest, RowAndStatusColours)
{
    const CKvColour base(237, 242, 247), unpublishable(157, 190, 251), quote(157, 245, 251);
    CPrintRowColourSettings on;
    on.unpublishableColour = on.quoteColour = true;
    EXPECT_EQ(InternetRowColour(true, false, on), base);
    EXPECT_EQ(InternetRowColour(false, false, on), unpublishable);
    EXPECT_EQ(InternetRowColour(false, true, on), quote);  // the quote colour wins
    EXPECT_EQ(InternetRowColour(false, true, CPrintRowColourSettings()), base);

    // Dark statuses get white text; 384 and above black.
    const CCellColours dark = StatusColours(5, base);
    EXPECT_EQ(dark.back, CKvColour(20, 20, 20));
    EXPECT_EQ(dark.text, CKvColour(255, 255, 255));
    EXPECT_EQ(StatusColours(6, base).text, CKvColour(0, 0, 0));
    EXPECT_EQ(StatusColours(7, base).text, CKvColour(0, 0, 0));  // 128 + 128 + 128 = 384
    for (int32_t none : {0, -1, 99})
    {
        const CCellColours plain = StatusColours(none, quote);
        EXPECT_EQ(plain.back, quote) << none;
        EXPECT_EQ(plain.text, CKvColour(0, 0, 0)) << none;
    }
}

TEST_F(InternetListDataTest, ListCellsFollowTheModel)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::QuoteAds, "1");
    CReadPrefs::Instance()->SetText(CReadPrefs::UnPublishableAds, "1");
    CInternetAdSearch q = Full();
    q.m_bQuote = true;
    q.m_bPublishable = false;
    Load({Full(), q});
    CInternetListData data;
    data.SetSettings(ResultListSettings::FromPrefs());
    data.InsertColumn(0, "Campaign Number");
    data.InsertColumn(1, "Status");
    data.SetColumnIds({4, 9});
    data.InsertItems(0, 2);
    EXPECT_EQ(data.GetCell(1, 0).text, "W500");
    EXPECT_EQ(data.GetCell(1, 0).backColour, CKvColour(157, 245, 251));
    // A coloured Status cell keeps its colour on a quote row.
    EXPECT_EQ(data.GetCell(1, 1).backColour, CKvColour(20, 20, 20));
    data.OverrideCell(0, 1, "Done");
    EXPECT_EQ(data.GetCell(0, 1).text, "Done");
    Rows().SetStatusId(1, 6);
    EXPECT_EQ(data.GetCell(1, 1).text, "approved");
}

TEST(ResultListKeys, PagesStepsAndCopiedLines)
{
    using namespace ResultListKeys;
    // Page Down: the last row of the page, or the last row of a shorter list.
    EXPECT_EQ(PageDownRow(0, 20, 5), 4);
    EXPECT_EQ(PageDownRow(10, 20, 100), 29);
    EXPECT_EQ(PageDownRow(10, 20, 30), 29);
    EXPECT_EQ(PageDownRow(11, 20, 30), 29);
    EXPECT_EQ(StepRow(0, true, 5), 0);
    EXPECT_EQ(StepRow(3, true, 5), 2);
    EXPECT_EQ(StepRow(4, false, 5), 4);
    EXPECT_EQ(StepRow(0, false, 5), 1);
    EXPECT_EQ(JoinLines({"W1", "W2", "W2"}), "W1\nW2\nW2");
    EXPECT_EQ(JoinLines({}), "");
}
