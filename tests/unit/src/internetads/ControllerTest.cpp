// The internet-ad model behind its controller: hand-over, look-ups by
// campaign, the ad number and the accessors outside the rows.
#include "tests/unit/src/internetads/InternetAdsFixture.h"

TEST_F(InternetAdsTest, CopyRowsTakesCopiesInOrder)
{
    std::vector<CInternetAdSearch> rows = {Unit("C1", 5), Unit("C2", 6), Unit("C3", 7)};
    Load(rows);
    // Changing and then clearing the source vector must not reach the controller, so Order() below
    // still starts with C1 and not "changed".
    rows[0].m_strAdNumber = "changed";
    rows.clear();
    EXPECT_EQ(Order(), "C1 C2 C3");
    // Loading an empty vector replaces the three rows instead of adding nothing to them.
    Load({});
    EXPECT_EQ(Rows().GetRowCount(), 0);
}

TEST_F(InternetAdsTest, FindRowByCampaignIsExactAndFindsTheFirstUnit)
{
    Load({Unit("W10", 1), Unit("W20", 2), Unit("W20", 3)});
    EXPECT_EQ(Rows().FindRowByCampaign("W20"), 1);
    EXPECT_EQ(Rows().FindRowByCampaign("w20"), -1);
    // "W2" is a prefix of W20, so -1 here rules out partial matches, as "w20" above rules out
    // matches that ignore case.
    EXPECT_EQ(Rows().FindRowByCampaign("W2"), -1);
}

TEST_F(InternetAdsTest, AdNumberIsCampaignDashUnit)
{
    // The row stores the bare campaign, and GetAdNumber adds the dash and the unit without
    // padding: unit 7 gives "C1001-7".
    Load({Unit("C1001", 57), Unit("C1001", 7)});
    EXPECT_EQ(Rows().GetAdNumber(0), "C1001-57");
    EXPECT_EQ(Rows().GetAdNumber(1), "C1001-7");
}

TEST_F(InternetAdsTest, AccessorsOutsideTheRowsAreNeutral)
{
    CInternetAdSearch quote = Unit("Q", 1);
    quote.m_bQuote = true;
    Load({quote});
    // With a single row loaded, -1 lies just below and 1 just past the only valid index, 0.
    for (int32_t i : {-1, 1})
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Rows().IsPublishable(i));
        EXPECT_FALSE(Rows().IsQuote(i));
        EXPECT_EQ(Rows().GetRow(i), nullptr);
        EXPECT_EQ(Rows().GetStatusId(i), -1);
        EXPECT_EQ(Rows().GetProdGroupId(i), -1);
        EXPECT_EQ(Rows().GetCampaignNumber(i), "");
        EXPECT_EQ(Rows().GetAdNumber(i), "");
        EXPECT_FALSE(Rows().GetRowDate(i).IsValid());
        EXPECT_EQ(Rows().GetComplexityName(i), "");
        // A write outside the rows must be dropped; the status of row 0 is still 0 after the loop.
        Rows().SetStatusId(i, 5);
    }
    EXPECT_TRUE(Rows().IsQuote(0));
    EXPECT_TRUE(Rows().IsPublishable(0));
    EXPECT_EQ(Rows().GetStatusId(0), 0);
}

TEST_F(InternetAdsTest, UnitSearchMatchesOneCampaignUnit)
{
    const wxString where = CInternetAdController::UnitSearchWhere("C'1", 42);
    EXPECT_TRUE(where.Contains(" KV.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = 42 ")) << where;
    // The campaign number goes in as a quoted literal.
    EXPECT_TRUE(where.Contains("'C''1'")) << where;
}
