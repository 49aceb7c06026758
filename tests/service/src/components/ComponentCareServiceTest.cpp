// Looking after components against the test service, in both dialects:
// links written and removed, status changes, camera-ready processing across
// production groups, copies into another group and the import's rollback.
#include "Common/Db/QueryRunners.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/ComponentFolders.h"
#include "src/components/ComponentActions.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentStatusChange.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbServiceFixture.h"

namespace
{
class ComponentCareServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        CProductionGroupTbl::Instance()->Insert(1, {"Display Ads", 1});
        CProductionGroupTbl::Instance()->Insert(2, {"Classified", 2});
    }
    void TearDown() override
    {
        CProductionGroupTbl::Reset();
        DbServiceFixture::TearDown();
    }
    static wxString Scalar(const wxString& sql)
    {
        wxString value;
        RunScalarQuery(sql, value);
        return value;
    }
    static std::vector<wxString> Targets(const wxString& componentId)
    {
        std::vector<CAssociatedAdInfo> ads;
        std::vector<wxString> customers;
        GetAdsUsingComponent(componentId, ads, customers);
        std::vector<wxString> lines;
        for (const CAssociatedAdInfo& ad : ads)
            lines.push_back(ad.adNumber + (ad.isPreprint ? " preprint" : ""));
        for (const wxString& customer : customers)
            lines.push_back("customer " + customer);
        return lines;
    }
};
} // namespace

TEST_P(ComponentCareServiceTest, LinksAreWrittenAndRemoved)
{
    EXPECT_EQ(Targets("7001"), (std::vector<wxString>{"0000000983-01 preprint", "0000000982-01", "customer 160"}))
        << "the demo links";
    ASSERT_TRUE(WriteComponentAssociations({"1000"}, {0}, {0}, {"7004"}, {"Black"}, {0}, {"A1000"}, true, "100,", 5,
                                           true, 0));
    const std::vector<wxString> linked = Targets("7004");
    EXPECT_NE(linked.end(), std::find(linked.begin(), linked.end(), "A1000"));
    EXPECT_NE(linked.end(), std::find(linked.begin(), linked.end(), "customer 100"));

    ASSERT_TRUE(UnassociateFromPrintAd({"7004"}, "1000", false));
    const std::vector<wxString> left = Targets("7004");
    EXPECT_EQ(left.end(), std::find(left.begin(), left.end(), "A1000"));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentCareServiceTest, MarkArtUsableRecordsTheStatusThenResetsTheAttribute)
{
    CComponentStatusChange change;
    change.statusId = 2;
    change.actionName = "Mark Art Usable";
    change.comment = "checked";
    ASSERT_TRUE(ApplyComponentStatusChange({"7001", "7005"}, {}, change));
    EXPECT_EQ("2", Scalar("SELECT STATUSID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7005"));
    EXPECT_EQ("6", Scalar("SELECT ATTRIBUTEID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7001"));

    // A status the service refuses changes no attribute.
    change.statusId = 99;
    EXPECT_FALSE(ApplyComponentStatusChange({"7002"}, {}, change));
    EXPECT_EQ("4", Scalar("SELECT ATTRIBUTEID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7002"));
}

TEST_P(ComponentCareServiceTest, CameraReadyForAnAdOfTheOtherGroupUsesItsIdenticalComponent)
{
    CComponentRow row;
    row.id = "7006";
    row.productionGroupId = "1";
    CCameraReadyAd ad;
    ad.adId = "1002";
    ad.productionGroupId = "2";
    ad.adNumber = "A1002";
    ASSERT_TRUE(AutoProcessCameraReady(row, ad));
    const wxString link = "SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1002 AND "
                          "GRAPHICADLOGOID = ";
    EXPECT_EQ("0", Scalar(link + "7006"));
    EXPECT_EQ("2", Scalar(link + "7007")); // linked, then marked processed
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentCareServiceTest, ACopyIntoTheOtherGroupIsANewLinkedComponent)
{
    // The copy is a new component only with its original beside it.
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    CGraphicTypeTbl::Instance()->Insert(6, {"txt", true});
    CAssociatedAdInfo ad;
    ad.adNumber = "0000000982-01";
    ad.adId = "1600";
    ad.colorText = "0"; // no colour: the text component fits without a question
    const wxString rows = "SELECT COUNT(*) AS COL FROM KV_GRAPHICADLOGO";
    const wxString links = "SELECT COUNT(*) AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600";
    const wxString rowsBefore = Scalar(rows), linksBefore = Scalar(links);
    wxString newId, path;
    CopyComponentToProductionGroup("7004", "2", "1", {ad}, 55, newId, path, 1);
    EXPECT_TRUE(newId.empty()) << "no original to copy";
    EXPECT_EQ(rowsBefore, Scalar(rows));
    EXPECT_EQ(linksBefore, Scalar(links));

    wxString original;
    BuildComponentFilePath("Classified", "7004", &original);
    wxString stored = original + ComponentStoredOriginalName("7004", "txt");
    stored.Replace("\\", "/");
    share.Put(stored.Mid(3)); // below "S:/"
    m_prompt->Clear();
    CopyComponentToProductionGroup("7004", "2", "1", {ad}, 55, newId, path, 1);
    ASSERT_FALSE(newId.empty());
    EXPECT_EQ("1", Scalar("SELECT ASSIGNEDPRODUCTIONGROUP AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " +
                          newId));
    EXPECT_EQ("1", Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600 AND "
                          "GRAPHICADLOGOID = " +
                          newId));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentCareServiceTest, TheStatementsOfTheRollbackAndTheInternetLinkRun)
{
    for (const char* sql : {"DELETE KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID IN (7003)",
                            "DELETE KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID IN (7001)",
                            "UPDATE KV_GRAPHICASINTERNETADINFO SET ISCAMERAREADY = 1 WHERE  GRAPHICADLOGOID = 7001 AND "
                            "CAMPAIGNID = 4600 AND CAMPAIGNUNITID =4607 "})
        EXPECT_TRUE(RunWriteQuery(sql)) << sql;
    EXPECT_EQ("", Scalar("SELECT CUSTOMERACCOUNTID AS COL FROM KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID = 7001"));
    EXPECT_EQ("1", Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7001"));
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentCareServiceTest, ::testing::Values("oracle", "sqlserver"));
