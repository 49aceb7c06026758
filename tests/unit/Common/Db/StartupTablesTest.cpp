#include "tests/support/DbTestFixture.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/StartupTables.h"
#include "Common/RefData/LookupTables.h"

namespace
{
class StartupTablesTest : public DbTestFixture
{
};

const std::string kAdTypesOf = "SELECT AdTypeId as COL from KV_PRODGROUPADTYPE WHERE PRODUCTIONGROUPID = ";
}

TEST_F(StartupTablesTest, GroupListsPerGroupAndAFailedGroupDoesNotStopTheOthers)
{
    m_service->Fail(kAdTypesOf + "3");
    m_service->Answer(kAdTypesOf + "5", ResultXml({{{"COL", "12"}}, {{"COL", "7"}}, {{"COL", "12"}}, {{"COL", ""}}}));
    m_service->Answer(kAdTypesOf + "6", ResultXml({{{"COL", ""}}}));
    // An id that is no number is no id: the group's answer is refused whole.
    m_service->Answer(kAdTypesOf + "7", ResultXml({{{"COL", "4"}}, {{"COL", "x1"}}}));
    LoadProdGroupAdTypes({3, 5, 6, 7});
    const CKvProdGroupAdTypeTbl* table = CKvProdGroupAdTypeTbl::Instance();
    EXPECT_EQ(table->Find(3), nullptr);
    ASSERT_NE(table->Find(5), nullptr);
    EXPECT_EQ(*table->Find(5), (std::vector<int32_t>{12, 7, 12}));
    EXPECT_EQ(table->Find(6), nullptr);
    EXPECT_EQ(table->Find(7), nullptr);
    EXPECT_FALSE(table->ContainsAll({5, 6}));
    EXPECT_EQ(Boxes(), (std::vector<wxString>{kWebserviceProblem, kWebserviceProblem}));
    EXPECT_NE(LogText().find("COL = \"x1\""), std::string::npos);

    m_service->ClearSent();
    LoadProdGroupAdTypes({});
    EXPECT_TRUE(m_service->Sent().empty());
}

TEST_F(StartupTablesTest, EachGroupLoaderAsksItsOwnLinkTable)
{
    struct Case
    {
        bool (*load)(const std::vector<int32_t>&);
        std::string sql;
        CProdGroupIdTable* table;
    };
    const Case cases[] = {
        {LoadProdGroupProdMethods, "Select ProdMethodId as COL from KV_PRODGROUPPRODMETHOD WHERE PRODUCTIONGROUPID = ",
         CKvProdGroupProdMethodTbl::Instance()},
        {LoadProdGroupProducts, "Select ProductId as COL from KV_PRODGROUPPRODUCT WHERE PRODUCTIONGROUPID = ",
         CKvProdGroupProductTbl::Instance()},
        {LoadProdGroupPlacements, "Select PlacementId as COL from KV_PRODGROUPPLACEMENT WHERE PRODUCTIONGROUPID = ",
         CKvProdGroupPlacementTbl::Instance()},
        {LoadProdGroupAdPositions, "SELECT ADPOSITIONID AS COL FROM KV_PRODGROUPADPOSITION WHERE PRODUCTIONGROUPID = ",
         CKvProdGroupAdPositionTbl::Instance()},
        {LoadProdGroupCampaignTypes,
         "SELECT CAMPAIGNTYPEID AS COL FROM KV_PRODGROUPCAMPAIGNTYPE WHERE PRODUCTIONGROUPID = ",
         CKvProdGroupCampaignTypeTbl::Instance()},
        {LoadProdGroupUnitTypes, "SELECT INTERNETUNITID AS COL FROM KV_PRODGROUPUNITTYPE WHERE PRODUCTIONGROUPID = ",
         CKvProdGroupInternetUnitTbl::Instance()},
    };
    for (const Case& c : cases)
    {
        m_service->Answer(c.sql + "-4", ResultXml({{{"COL", "9"}}}));
        c.load({-4});
        ASSERT_NE(c.table->Find(-4), nullptr) << c.sql;
        EXPECT_EQ(*c.table->Find(-4), std::vector<int32_t>{9});
    }
}

TEST_F(StartupTablesTest, InternetTablesOnlyWhenInternetAdsAreEnabled)
{
    ReloadStartupTables();
    EXPECT_TRUE(m_service->Sent().empty());

    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
    CProductionGroupTbl::Instance()->Insert(3, {"Three", 1});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(3);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    m_service->Answer("SELECT ID AS COL1, NAME AS COL2, WIDTH AS COL3, HEIGHT AS COL4 FROM CFINUNITTYPE",
                      ResultXml({{{"COL1", "6"}, {"COL2", "Banner"}, {"COL3", "300"}}, {{"COL2", "No id"}}}));
    m_service->Answer("SELECT ID AS COL1, NAME AS COL2 FROM CFINSECTION",
                      ResultXml({{{"COL1", "2"}, {"COL2", "Sports"}}, {{"COL1", "2"}, {"COL2", "News"}}}));
    ReloadStartupTables();
    EXPECT_EQ(m_service->Sent(),
              (std::vector<std::string>{"SELECT ID AS COL1, NAME AS COL2 FROM CFINCAMPAIGNCATEGORY",
                                        "SELECT ID AS COL1, NAME AS COL2 FROM CFINCAMPAIGNTYPE",
                                        "SELECT ID AS COL1, NAME AS COL2 FROM CFINPAGE",
                                        "SELECT ID AS COL1, NAME AS COL2 FROM CFINSECTION",
                                        "SELECT ID AS COL1, NAME AS COL2, WIDTH AS COL3, HEIGHT AS COL4 FROM CFINUNITTYPE",
                                        "SELECT INTERNETUNITID AS COL FROM KV_PRODGROUPUNITTYPE WHERE "
                                        "PRODUCTIONGROUPID = 3",
                                        "SELECT CAMPAIGNTYPEID AS COL FROM KV_PRODGROUPCAMPAIGNTYPE WHERE "
                                        "PRODUCTIONGROUPID = 3"}));
    EXPECT_EQ(CFinUnitTypeTbl::Instance()->GetWidth(6), 300);
    EXPECT_EQ(CFinUnitTypeTbl::Instance()->GetHeight(6), 0);
    EXPECT_EQ(*CFinUnitTypeTbl::Instance()->GetName(0), "No id");
    EXPECT_EQ(*CFinSectionTbl::Instance()->GetName(2), "Sports");
}
