// The component import's look-ups against the local test service in both
// dialects: typed ad numbers as print ads, padded numbers and campaign
// units, and the customer picker's search.
#include "src/components/AdNumberLookup.h"
#include "src/customers/CustomerSearch.h"
#include "tests/support/DbServiceFixture.h"

#include <gtest/gtest.h>

namespace
{
class ComponentImportServiceTest : public DbServiceFixture
{
protected:
    CAdLookupContext Context(bool internet = true)
    {
        CAdLookupContext context;
        context.groupIdList = "(1,2)";
        context.oracle = IsOracleDialect.load();
        context.internetAllowed = internet;
        context.query = DefaultAdLookupQuery();
        return context;
    }
};
} // namespace

TEST_P(ComponentImportServiceTest, TypedNumbersFindPrintAdsAndCampaignUnits)
{
    CAdLookupHit hit = LookUpImportAdNumber("0000000982-01", Context());
    ASSERT_TRUE(hit.found);
    EXPECT_FALSE(hit.preprint || hit.internet);
    EXPECT_EQ(hit.id, "1600");
    EXPECT_EQ(hit.colour, "Full Colour");

    // The association dialog pads "982" to the stored number.
    bool invalid = true;
    hit = ResolveAssociationAdNumber("982", Context(), invalid);
    ASSERT_TRUE(hit.found);
    EXPECT_FALSE(invalid);
    EXPECT_EQ(hit.number, "0000000982-01");

    // A campaign unit: the database joins number and unit id.
    hit = LookUpImportAdNumber("W4001-01-4111", Context());
    EXPECT_FALSE(hit.found) << "the stored campaign number has no suffix";
    hit = LookUpImportAdNumber("W4001-x-4111", Context());
    EXPECT_FALSE(hit.found);
    hit = LookUpImportAdNumber("W4001", Context());
    EXPECT_FALSE(hit.found) << "no '-': the text is read as a unit id, which is no number";

    // Nothing found at all, and nothing for a user without internet ads.
    EXPECT_FALSE(LookUpImportAdNumber("nope'1", Context()).found);
    EXPECT_FALSE(ResolveAssociationAdNumber("nope", Context(false), invalid).found);
    EXPECT_FALSE(invalid);
    EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown().front().message;
}

TEST_P(ComponentImportServiceTest, CustomerSearchMatchesAnyCaseAndQuotes)
{
    CCustSearchModel model;
    ASSERT_TRUE(model.Search("", "o'brien"));
    ASSERT_EQ(model.Rows().size(), 1u);
    EXPECT_EQ(model.Rows()[0].name, "O'Brien Motors");
    EXPECT_EQ(model.Rows()[0].customerType, "Retail");
    EXPECT_EQ(model.Rows()[0].city, "Porthaven");

    ASSERT_TRUE(model.Search("Q-98_", ""));
    ASSERT_EQ(model.Rows().size(), 1u);
    EXPECT_EQ(model.Rows()[0].accountId, 160);

    ASSERT_TRUE(model.Search("x'); drop table customer; --", ""));
    EXPECT_TRUE(model.Rows().empty());
    ASSERT_TRUE(model.Search("", ""));
    EXPECT_GT(model.Rows().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentImportServiceTest, ::testing::Values("oracle", "sqlserver"));
