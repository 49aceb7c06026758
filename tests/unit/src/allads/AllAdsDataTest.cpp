// The all-ads list over canned print and internet rows: the row map, the ad
// numbers, the colour precedence and where a selection goes.
#include "tests/unit/src/internetads/InternetAdsFixture.h"
#include "src/allads/AllAdsData.h"
#include "src/printlist/CPrintAdController.h"

namespace
{
// Runs CAllAdsData over rows that reach it by two ways: internet rows through the inherited Load,
// print rows through the CPrintAdController singleton. Fill brings both together and builds the
// list.
class AllAdsDataTest : public InternetAdsTest
{
protected:
    void SetUp() override
    {
        InternetAdsTest::SetUp();
        m_data.InsertColumn(0, "Ad Number");
        m_data.InsertColumn(1, "Status");
        m_data.InsertColumn(2, "Assigned To");
        // Ids pair with the inserted columns by position: 4 for Ad Number, 9 for Status, 8 for
        // Assigned To. The tests address cells by position, so column 1 is Status.
        m_data.SetColumnIds({4, 9, 8});
    }
    void TearDown() override
    {
        // The controller is a singleton, so the rows handed over in Fill would outlast the test
        // without this.
        CPrintAdController::Reset();
        InternetAdsTest::TearDown();
    }
    // Rows start out publishable, so the unpublishable colour can come into play only where a test
    // clears the flag.
    static CPrintAdSearch Print(const wxString& number, bool preprint = false)
    {
        CPrintAdSearch row(preprint ? 1 : 0);
        row.m_strAdNumber = number;
        row.m_bPreprint = preprint;
        row.m_bPublishable = true;
        return row;
    }
    // The order matters: both row sources are filled before BuildRowMap, and the item count is
    // taken from the finished map. Preferences are read here, so a test must set them before it
    // calls Fill.
    void Fill(const std::vector<CInternetAdSearch>& internet, const std::vector<CPrintAdSearch>& print)
    {
        Load(internet);
        CPrintAdController::Instance()->TakeRows(print);
        m_data.SetSettings(ResultListSettings::FromPrefs());
        m_data.BuildRowMap();
        m_data.DeleteAllItems();
        m_data.InsertItems(0, static_cast<int>(m_data.GetRowMap().size()));
    }
    CAllAdsData m_data;
};
}  // namespace

TEST_F(AllAdsDataTest, InternetRowsComeFirstAndMapToTheirOwnRows)
{
    // Three internet rows take list rows 0 to 2. The two print rows follow as 3 and 4, and their
    // own numbering starts again at 0, with the preprint counted among the print rows.
    Fill({Unit("1234", 56), Unit("W2", 1), Unit("W3", 2)}, {Print("P1"), Print("PP2", true)});
    const long kinds[] = {kAdRefInternet, kAdRefInternet, kAdRefInternet, kAdRefPrint, kAdRefPreprint};
    const int own[] = {0, 1, 2, 0, 1};
    for (int row = 0; row < 5; ++row)
    {
        EXPECT_EQ(m_data.GetKind(row), kinds[row]) << row;
        EXPECT_EQ(m_data.GetPageRow(row), own[row]) << row;
    }
    // Row 5 is one past the end and row -1 lies before the start; both get a "nothing" answer.
    EXPECT_EQ(m_data.GetPageRow(5), -1);
    EXPECT_EQ(m_data.GetKind(-1), kAdRefNone);
    EXPECT_EQ(m_data.GetCell(0, 0).text, "1234-56");
    EXPECT_EQ(m_data.GetCell(4, 0).text, "PP2");
    EXPECT_EQ(m_data.GetCell(3, 2).text, " ");  // nobody assigned: one blank
    const AdReference ad = m_data.GetAdReference(0);
    EXPECT_TRUE(ad.IsInternet());
    EXPECT_EQ(ad.adNumber, "1234-56");
    // The reference carries the row in the ad's own list: list row 4 less the three internet rows
    // gives 1.
    EXPECT_EQ(m_data.GetAdReference(4).row, 1);
}

TEST_F(AllAdsDataTest, ColourPrecedence)
{
    // The four colour preferences are switched on together so that the rows below have competing
    // colours.
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SetText(CReadPrefs::QuoteAds, "1");
    prefs->SetText(CReadPrefs::UnPublishableAds, "1");
    prefs->SetFlag(CReadPrefs::PrefsStandbyBGColor, true);
    prefs->SetFlag(CReadPrefs::PrefsPreprintsBGColor, true);
    CInternetAdSearch both = Unit("W1");
    both.m_bQuote = true;
    both.m_bPublishable = false;
    CInternetAdSearch coloured = Unit("W2");
    // Status 5 has colours of its own, which show in the Status cell; column 0 of this row keeps
    // the internet base colour.
    coloured.m_nStatusId = 5;
    CPrintAdSearch printBoth = Print("P1");
    printBoth.m_bQuote = true;
    printBoth.m_bPublishable = false;
    CPrintAdSearch standbyQuote = Print("P2");
    standbyQuote.m_bQuote = true;
    standbyQuote.m_bStandby = true;
    CPrintAdSearch preprint = Print("PP3", true);
    preprint.m_bQuote = true;
    preprint.m_bStandby = true;
    preprint.m_bPublishable = false;
    Fill({both, coloured}, {printBoth, standbyQuote, preprint, Print("P4")});
    const struct
    {
        int row;
        CKvColour back;
    } cases[] = {
        {0, CKvColour(157, 245, 251)},  // internet quote over unpublishable
        {1, CKvColour(237, 242, 247)},  // internet base
        {2, CKvColour(255, 213, 170)},  // print quote over unpublishable
        {3, CKvColour(237, 200, 247)},  // standby over quote
        {4, CKvColour(243, 241, 163)},  // preprint over everything
        {5, CKvColour(255, 255, 255)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(m_data.GetCell(c.row, 0).backColour, c.back) << c.row;
        EXPECT_EQ(m_data.GetCell(c.row, 0).textColour, CKvColour(0, 0, 0)) << c.row;
    }
    // The Status cell: the status's colour, else black on the kind's plain colour.
    EXPECT_EQ(m_data.GetCell(1, 1).backColour, CKvColour(20, 20, 20));
    EXPECT_EQ(m_data.GetCell(1, 1).textColour, CKvColour(255, 255, 255));
    // Row 0 is a quote, yet its Status cell shows the internet base colour and not the quote
    // colour of column 0.
    EXPECT_EQ(m_data.GetCell(0, 1).backColour, CKvColour(237, 242, 247));
    EXPECT_EQ(m_data.GetCell(2, 1).backColour, CKvColour(255, 255, 255));
}

TEST_F(AllAdsDataTest, ASelectionGoesToTheOwnListsPage)
{
    EXPECT_EQ(OwnListOf({kAdRefPrint, 4}).page, 1);
    EXPECT_EQ(OwnListOf({kAdRefPreprint, 4}).page, 1);
    EXPECT_EQ(OwnListOf({kAdRefInternet, 2}).page, 2);
    // The row is handed on unchanged; the kind decides the page.
    EXPECT_EQ(OwnListOf({kAdRefInternet, 2}).row, 2);
    EXPECT_EQ(OwnListOf({kAdRefNone, 2}).page, -1);
}
