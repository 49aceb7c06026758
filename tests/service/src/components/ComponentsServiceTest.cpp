#include "tests/support/DbServiceFixture.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKVAttributeTbl.h"
#include "Common/RefData/CKVComponentStatusTbl.h"
#include "Common/Session/SharedLookups.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentQueries.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/components/ImportAdContext.h"

#include <optional>

namespace
{
class ComponentsServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        // The demo department's lookup tables, as the start-up loads them.
        CGraphicTypeTbl::Instance()->Insert(1, {"eps", false});
        CGraphicTypeTbl::Instance()->Insert(3, {"jpg", false});
        CGraphicTypeTbl::Instance()->Insert(5, {"png", false});
        CGraphicTypeTbl::Instance()->Insert(6, {"txt", false});
        CKVAttributeTbl::Instance()->Insert(3, "Template");
        CKVAttributeTbl::Instance()->Insert(4, "E-Proof");
        CKVAttributeTbl::Instance()->Insert(5, "Sorwick");
    }

    static AdReference Ad(long kind, int32_t id)
    {
        AdReference ad;
        ad.kind = kind;
        ad.id = id;
        ad.row = 0;
        return ad;
    }

    /// One line per component: id, type, placed, attribute, file status,
    /// camera ready, colour content.
    static std::vector<wxString> Lines(const std::vector<CComponentRow>& rows)
    {
        std::vector<wxString> lines;
        for (const CComponentRow& r : rows)
            lines.push_back(wxString::Format("%s %s %s %s %s %d %s", r.id, r.typeName, r.placed, r.attributeName,
                                             r.fileStatus, r.isCameraReady, r.colorContentTypeName));
        return lines;
    }
};
} // namespace

TEST_P(ComponentsServiceTest, ComponentsOfAPrintAdAPreprintAndAnInternetAdLoad)
{
    const std::vector<CComponentRow> print = LoadComponents(Ad(kAdRefPrint, 1600), 0);
    EXPECT_EQ(Lines(print), (std::vector<wxString>{"7001 png YES Template 0 0 RGB", "7002 jpg NO E-Proof 0 1 RGB",
                                                   "7003 eps NO Sorwick 1 0 CMYK"}));
    ASSERT_EQ(print.size(), 3u);
    EXPECT_EQ(print[0].name, "Florist logo");
    EXPECT_EQ(print[0].createdBy, "Ada Admin");
    EXPECT_EQ(print[0].productionGroupId, "1");
    EXPECT_EQ(print[0].extension, "png");
    EXPECT_EQ(print[0].xPixelCount, 120);
    EXPECT_TRUE(print[0].dateCreated.IsValid());
    EXPECT_TRUE(print[0].dateLastEdit.IsValid());

    EXPECT_EQ(Lines(LoadComponents(Ad(kAdRefPreprint, 3600), 0)),
              (std::vector<wxString>{"7001 png NO Template 0 0 RGB", "7004 txt NO  0 0 Text"}));
    EXPECT_EQ(Lines(LoadComponents(Ad(kAdRefInternet, 4600), 4607)),
              (std::vector<wxString>{"7001 png YES Template 0 0 RGB", "7005 png NO  0 1 RGB"}));
    EXPECT_TRUE(LoadComponents(Ad(kAdRefPrint, 1001), 0).empty());
    EXPECT_TRUE(m_prompt->Shown().empty());

    // No ad: nothing is sent.
    m_service.ClearLog();
    EXPECT_TRUE(LoadComponents(AdReference(), 0).empty());
    EXPECT_TRUE(m_service.RequestLog().empty());
}

// A dropped ad whose customer has no name finds that customer in both
// dialects: its name is NULL on Oracle, NULL or '' on SQL Server.
TEST_P(ComponentsServiceTest, ACustomerWithoutANameIsFoundByAnEmptyName)
{
    ASSERT_TRUE(m_service.RunScript("UPDATE CUSTOMER SET NAME1 = 'x' WHERE NAME1 IS NULL OR NAME1 = ''; "
                                    "INSERT INTO CUSTOMER (ACCOUNTID, NAME1) VALUES (990, NULL)"));
    EXPECT_EQ(GetCustomerAccountIdByName(""), "990");
    EXPECT_EQ(GetCustomerAccountIdByName("Quayside Florist"), "160");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentsServiceTest, ImportedComponentAndExistenceAreReadBack)
{
    CComponentFileInfo info;
    ASSERT_TRUE(ReadImportedComponent("7002", info));
    EXPECT_EQ(info.name, "Tulip photo");
    EXPECT_EQ(info.graphicTypeId, 3);
    EXPECT_EQ(info.extension, "jpg");
    EXPECT_EQ(info.attributeId, 4);
    EXPECT_EQ(info.fileStatusText, "Present");
    EXPECT_FALSE(ReadImportedComponent("999999", info));
    EXPECT_EQ(ComponentStillExists("7001"), std::optional<bool>(true));
    EXPECT_EQ(ComponentStillExists("999999"), std::optional<bool>(false));
    EXPECT_FALSE(AnyPreflightFinished({"7001", "7002"}));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentsServiceTest, ImportContextOfAnAdAndOfAPreprint)
{
    const auto ad = m_service.RunSql(
        "SELECT A.ASSIGNEDPRODUCTIONGROUP, A.ID, J.CUSTOMERID, H.COLORTYPEID FROM AOADINFO A JOIN AOADRUNSCHEDULE G ON "
        "G.ADID = A.ID JOIN AOADCONTENT H ON H.ADINFOID = A.ID AND H.VERSIONNUM = 1 JOIN AOORDERCUSTOMERS J ON "
        "J.ADORDERID = G.ADORDERID AND J.ORDEREDBY = 1 AND J.PRIMARYORDERERFLAG = 1 WHERE A.ADNUMBER = 'A1000'");
    ASSERT_FALSE(ad.empty());
    const ImportAdContext print = LoadImportAdContext("A1000", false);
    EXPECT_EQ(std::vector<std::string>({print.prodGroupId.utf8_string(), print.adId.utf8_string(),
                                        print.customerId.utf8_string(), print.colourTypeId.utf8_string()}),
              ad[0]);

    const ImportAdContext preprint = LoadImportAdContext("PP3000", true);
    EXPECT_EQ(preprint.prodGroupId, "1");
    EXPECT_EQ(preprint.adId, "3000");
    EXPECT_FALSE(preprint.customerId.empty());
    EXPECT_TRUE(preprint.colourTypeId.empty());

    const ImportAdContext none = LoadImportAdContext("X' OR '1'='1", false);
    EXPECT_TRUE(none.adId.empty());
    EXPECT_TRUE(none.read && print.read && preprint.read);
    EXPECT_TRUE(m_prompt->Shown().empty());

    // Without an answer the empty fields are no ad's: told by the failure box.
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500));
    const ImportAdContext unread = LoadImportAdContext("A1000", false);
    EXPECT_FALSE(unread.read);
    EXPECT_TRUE(unread.adId.empty());
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    // Nor is a component whose row was not read one that was deleted.
    EXPECT_EQ(ComponentStillExists("7001"), std::nullopt);
}

// The measured size of a component is held against the size its ad or
// preprint is booked at: the bleeding print ad A1000 (two columns of 117 +
// 9 points, 216 points deep, with its page type's bleed margins of 0.25 cm
// on each side) and preprint PP3000 of a type whose size the settings name
// (210 x 297 twips).
TEST_P(ComponentsServiceTest, AComponentsSizeIsHeldAgainstTheBookedSize)
{
    ASSERT_TRUE(m_service.RunScript("INSERT INTO SHAPPSETTINGS (PROGRAMID, VARNAME, VARVALUE) VALUES (163, "
                                    "'PrefsPrePrintType', '1')"));
    const struct
    {
        const char* name;
        const char* adId;
        bool preprint;
        long width, depth;
    } cases[] = {
        {"print ad", "1000", false, 257, 230},
        {"preprint", "3000", true, 11, 15},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CComponentFileInfo info;
        info.adNumber = "N1";
        info.name = "logo";
        info.width = wxString::Format("%ld", c.width);
        info.depth = wxString::Format("%ld", c.depth);
        m_prompt->Clear();
        EXPECT_EQ(CheckComponentSize(info, c.adId, c.preprint), SizeCheck::Fits);
        EXPECT_TRUE(m_prompt->Shown().empty());
        info.width = wxString::Format("%ld", c.width + 5);
        EXPECT_EQ(CheckComponentSize(info, c.adId, c.preprint), SizeCheck::Differs);
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message, "Size validation fail for Ad (N1) and Component (logo), Image size "
                                                "differs in width 5 points and in depth 0 points. ");
    }
}

// Keeping a component's print links to the wanted ads or preprints drops
// the others and sets the camera-ready flag of the kept ones as wanted.
TEST_P(ComponentsServiceTest, SyncingPrintLinksKeepsTheWantedOnesWithTheirFlags)
{
    using Sync = std::vector<wxString> (*)(const std::vector<wxString>&, const std::vector<int>&, const wxString&,
                                           const std::vector<int>&, bool*);
    const struct
    {
        const char* name;
        Sync sync;
        const char* component;
        std::vector<wxString> wanted;
        std::vector<int> cameraReady;
        std::vector<wxString> linked;
        const char* links;  ///< the component's print links afterwards: ad id, preprint, camera ready
    } cases[] = {
        {"an ad's flag corrected", SyncPrintAdAssociations, "7002", {"0000000982-01"}, {0}, {"0000000982-01"},
         "1600/0/0"},
        {"an ad not wanted", SyncPrintAdAssociations, "7003", {"A1000"}, {0}, {}, ""},
        {"a preprint's flag corrected, its ad kept", SyncPreprintAssociations, "7001", {"0000000983-01"}, {1},
         {"0000000983-01"}, "1600/0/0 3600/1/1"},
        {"a preprint not wanted", SyncPreprintAssociations, "7004", {"PP3000"}, {0}, {}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool complete = false;
        EXPECT_EQ(c.sync(c.wanted, std::vector<int>(c.wanted.size(), 0), c.component, c.cameraReady, &complete),
                  c.linked);
        EXPECT_TRUE(complete);
        const auto rows = m_service.RunSql(std::string("SELECT COALESCE(GROUP_CONCAT(L, ' '), '') FROM (SELECT "
                                                       "ADINFOID || '/' || ISPREPRINT || '/' || ISCAMERAREADY AS L "
                                                       "FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = ") +
                                           c.component + " ORDER BY ADINFOID)");
        EXPECT_EQ(rows.at(0).at(0), c.links);
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentsServiceTest, ::testing::Values("oracle", "sqlserver"));
