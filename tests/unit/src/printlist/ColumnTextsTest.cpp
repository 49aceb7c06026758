// Field texts of print rows and the two size texts, in the C locale.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Prefs/PrefsState.h"

using ColumnTextsTest = PrintListTest;

TEST_F(ColumnTextsTest, FieldTextsOfCannedRows)
{
    CPrintAdSearch ad = Ad("0012345678-01");
    ad.m_nAdChanges = 130;
    ad.m_dtStart = At(2026, 12, 31, 2);
    ad.m_dtDeadline = At(2026, 12, 30, 17, 45);
    ad.m_nAdTypeId = 1;
    ad.m_nAssignedToId = 12;
    ad.m_nStatusId = 5;
    ad.m_strCustomerNumber = "4711";
    ad.m_nLockedById = 11;
    ad.m_nProdGroupId = 4;
    ad.m_nAdId = 987;
    ad.m_nOrderId = -3;
    ad.m_bOutsideUserGroups = true;
    CPrintAdSearch preprint = Preprint("PP-7");
    preprint.m_nAdTypeId = 1;
    preprint.m_nAssignedToId = 99;
    preprint.m_nSides = 4;
    Load({ad, preprint});

    struct Case
    {
        int32_t row;
        int32_t field;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "130"},
        {0, 1, "0012345678-01"},
        {0, 2, "12/31/26"},               // the date only
        {0, 3, ""},                       // no end date
        {0, 4, "Display"},
        {1, 4, "Insert"},                 // preprint type
        {0, 5, "amiller - Ann B Miller"},
        {1, 5, " - "},                    // a user the table does not know
        {0, 6, "Ready"},
        {0, 13, "Wed Dec 30 17:45:00 2026"},
        {1, 13, ""},
        {0, 14, ""},
        {0, 18, "John Doe"},
        {0, 27, "4"},
        {0, 30, "987"},
        {0, 36, "-3"},
        {0, 47, "1"},
        {1, 47, "0"},
        {1, 49, "4"},
        {0, 53, ""},
        {0, -1, ""},
        {2, 1, ""},                       // index equal to the row count
        {-1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows().GetColumnText(c.row, c.field), wxString(c.text)) << "row " << c.row << " field " << c.field;
}

TEST_F(ColumnTextsTest, SizeTexts)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    struct Case
    {
        const char* units;
        const char* decimals;
        double columns;
        double width;
        double depth;
        int32_t adType;
        bool preprint;
        bool doubleTruck;
        const char* useColDef;
        const char* size;
        const char* booked;
    };
    const Case cases[] = {
        // Millimetres round to the group's PrefsRoundMM (1) before being cut to 2 decimals.
        {"Millimeters", "2", 3, 0, 1000, 1, false, false, "1", "3 x 17.60 mm", ""},
        {"Inches", "2", 2.5, 0, 1440, 1, false, false, "1", "2 x 1.00''", ""},
        // Double truck with the gutter added: columns stay fractional.
        {"Inches", "2", 2.5, 0, 1440, 1, false, true, "1", "2.50 x 1.00''", ""},
        // Without column definitions the produced width is expressed in columns.
        {"Inches", "2", 0, 5103 - 283.46, 720, 1, false, false, "0", "2.00 x 0.50''", ""},
        {"Points", "1", 0, 1440, 720, 2, false, false, "1", "72.0 x 36.0 Points", "72.0 x 36.0 Points"},
        {"Inches", "3", 0, 2880, 1440, 1, true, false, "1", "2.000 x 1.000''", ""},
    };
    for (const Case& c : cases)
    {
        prefs->SetText(CReadPrefs::DepthUnits, c.units);
        prefs->SetText(CReadPrefs::DecimalPos, c.decimals);
        prefs->SetText(CReadPrefs::PrefsAddDblTruckGutterToSize, c.doubleTruck ? "1" : "0");
        ProdGroupSettingsList[0].Set(CProdGroupPrefs::PrefsIsUseColDef, c.useColDef);
        prefs->LoadGroupSettings(0);
        CPrintAdSearch row = c.preprint ? Preprint("1") : Ad("1");
        row.m_dColumns = c.columns;
        row.m_dProducedWidth = c.width;
        row.m_dProducedDepth = c.depth;
        row.m_dBookedWidth = c.adType == 2 ? c.width : 0;
        row.m_dBookedDepth = c.depth;
        row.m_nAdTypeId = c.adType;
        row.m_bDoubleTruck = c.doubleTruck;
        EXPECT_EQ(Rows().GetSizeText(row), wxString::FromUTF8(c.size)) << c.size;
        EXPECT_EQ(Rows().GetBookedSizeText(row), wxString::FromUTF8(c.booked)) << c.size;
    }

    // A size the search could not read shows none, each size on its own; a
    // row without a size (0) shows its 0 as ever.
    CPrintAdSearch unread = Ad("3");
    unread.m_nAdTypeId = 2;
    unread.m_dBookedWidth = 1440;
    unread.m_dBookedDepth = 720;
    unread.m_bProducedWidthUnread = true;
    EXPECT_EQ(Rows().GetSizeText(unread), "");
    EXPECT_EQ(Rows().GetBookedSizeText(unread), "1.000 x 0.500''");
    unread.m_bProducedWidthUnread = false;
    unread.m_bBookedSizeUnread = true;
    EXPECT_EQ(Rows().GetSizeText(unread), "0.000 x 0.000''");
    EXPECT_EQ(Rows().GetBookedSizeText(unread), "");

    // A preprint never has a booked size, whatever its booked width.
    CPrintAdSearch preprint = Preprint("2");
    preprint.m_dBookedWidth = 1440;
    preprint.m_dBookedDepth = 1440;
    EXPECT_EQ(Rows().GetBookedSizeText(preprint), "");
}

// The row's group gives the rounding; the group current before stays so,
// as rows are painted inside a command's box too.
TEST_F(ColumnTextsTest, ProductionSizeReadsTheRowsGroupAndKeepsTheCurrentOne)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SetText(CReadPrefs::DepthUnits, "Millimeters");
    CPrintAdSearch row = Ad("1", 4);
    row.m_nAdTypeId = 1;
    row.m_dColumns = 1;
    row.m_dProducedDepth = 1000;
    EXPECT_EQ(prefs->GetCurrentGroupIndex(), 0);
    // Group 4 rounds millimetres to 2 decimals: 17.6389 gives 17.64.
    EXPECT_EQ(Rows().GetSizeText(row), "1 x 17.64 mm");
    EXPECT_EQ(prefs->GetCurrentGroupIndex(), 0);
}

// The booked size is rounded as the row's group rounds, whichever group the
// last selection (or a command's box) left current.
TEST_F(ColumnTextsTest, BookedSizeReadsTheRowsGroupAndKeepsTheCurrentOne)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SetText(CReadPrefs::DepthUnits, "Millimeters");
    CPrintAdSearch row = Ad("1", 4);
    row.m_nAdTypeId = 2;
    row.m_dBookedWidth = 1000;
    row.m_dBookedDepth = 1000;
    EXPECT_EQ(prefs->GetCurrentGroupIndex(), 0);
    // Group 4 rounds millimetres to 2 decimals: 17.6389 gives 17.64.
    EXPECT_EQ(Rows().GetBookedSizeText(row), "17.64 x 17.64 mm");
    EXPECT_EQ(prefs->GetCurrentGroupIndex(), 0);
}
