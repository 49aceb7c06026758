// Length units and the ad size in points.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Prefs/PrefsState.h"
#include "src/printlist/UnitsAndAdSize.h"

TEST(UnitsTest, ConversionsAndSuffixes)
{
    EXPECT_FLOAT_EQ(ConvertToTwips(1.0f, 0), 1440.0f);
    EXPECT_FLOAT_EQ(ConvertToTwips(25.4f, 1), 1440.0f);
    EXPECT_DOUBLE_EQ(ConvertToTwips(2.54, 2), 1440.0);
    EXPECT_DOUBLE_EQ(ConvertToTwips(6.0, 3), 1440.0);
    EXPECT_FLOAT_EQ(ConvertToTwips(72.0f, 4), 1440.0f);
    EXPECT_FLOAT_EQ(ConvertToTwips(5.0f, 9), 5.0f);
    // Unit codes: 1 cm, 2 inches, 5 points, 6 picas, 7 mm; others are twips already.
    EXPECT_DOUBLE_EQ(UnitCodeToTwips(2.54, 1), 1440.0);
    EXPECT_FLOAT_EQ(UnitCodeToTwips(1.0f, 2), 1440.0f);
    EXPECT_FLOAT_EQ(UnitCodeToTwips(72.0f, 5), 1440.0f);
    EXPECT_FLOAT_EQ(UnitCodeToTwips(6.0f, 6), 1440.0f);
    EXPECT_DOUBLE_EQ(UnitCodeToTwips(25.4, 7), 1440.0);
    EXPECT_FLOAT_EQ(UnitCodeToTwips(1.0f, 8), 1.0f);
    // Names are exact: a lower-case name counts as inches and has no suffix.
    EXPECT_FLOAT_EQ(UnitNameToTwips(1.0f, "inches"), 1440.0f);
    EXPECT_FLOAT_EQ(UnitNameToTwips(300.0f, "Twips"), 300.0f);
    EXPECT_FLOAT_EQ(UnitNameToTwips(10.0f, "Centimeters"), 10.0f / 2.54f * 1440.0f);
    EXPECT_EQ(GetUnitSuffix("inches"), "");
    EXPECT_EQ(GetUnitSuffix("Inches"), "''");
    EXPECT_EQ(GetUnitSuffix("Millimeters"), " mm");
    EXPECT_EQ(GetUnitSuffix("Picas"), " Picas");
    EXPECT_FLOAT_EQ(ConvertTwipsToUnit(1440.0f, "Millimeters"), 25.4f);
    EXPECT_FLOAT_EQ(ConvertTwipsToUnit(1440.0f, "Points"), 72.0f);
    EXPECT_FLOAT_EQ(ConvertTwipsToUnit(2880.0f, "Feet"), 2.0f);
}

using AdSizeTest = PrintListTest;

TEST_F(AdSizeTest, WidthFromColumnsOrStoredSize)
{
    CPrintAdSearch ad = Ad("1");
    ad.m_nAdTypeId = 1;
    ad.m_dColumns = 3;
    ad.m_dProducedWidth = 9999;
    ad.m_dProducedDepth = 2880;
    double width = 0, depth = 0;
    GetAdSizePoints(ad, width, depth);
    // Three columns of 4 cm and the two gutters between them: 13 cm.
    EXPECT_NEAR(width, 13 / 2.54 * 1440 / 20, 1e-3);
    EXPECT_DOUBLE_EQ(depth, 144);

    ad.m_dColumns = 0;  // counts as one column
    GetAdSizePoints(ad, width, depth);
    EXPECT_NEAR(width, 4 / 2.54 * 72, 1e-3);

    CPrintAdSearch preprint = Preprint("2");
    preprint.m_nAdTypeId = 1;
    preprint.m_dProducedWidth = 1440;
    GetAdSizePoints(preprint, width, depth);
    EXPECT_DOUBLE_EQ(width, 72);

    ProdGroupSettingsList[0].Set(CProdGroupPrefs::PrefsIsUseColDef, "0");
    CReadPrefs::Instance()->LoadGroupSettings(0);
    ad.m_dProducedWidth = 2000;
    GetAdSizePoints(ad, width, depth);
    EXPECT_DOUBLE_EQ(width, 100);
}
