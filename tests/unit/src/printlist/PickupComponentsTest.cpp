// A pickup links the source ad's components in use to the new ad, bringing
// archived ones back first. The service leaves a NULL column out of its row:
// every value is read in its own column, never the next one's.
#include "src/printlist/PickupStep.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbTestFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
const char* const kSourceComponents =
    "SELECT GAd.GRAPHICADLOGOID AS COL, MGL.FILESTATUS AS COL1, MGL.AssignedProductionGroup AS COL2, G.PCExtension "
    "as COL3 FROM KV_GRAPHICASADINFO GAd INNER JOIN KV_GRAPHICADLOGO MGL on MGL.graphicadlogoid = GAd.GRAPHICADLOGOID "
    "LEFT OUTER JOIN KV_GRAPHICTYPE G ON MGL.GraphicType = G.ID WHERE ADINFOID = (SELECT ID FROM AOADINFO WHERE "
    "ADNUMBER = '0000000777-01') AND GAd.GRAPHICADLOGOID NOT IN (SELECT GRAPHICADLOGOID FROM KV_GRAPHICASADINFO "
    "WHERE ADINFOID = 77 AND ISPREPRINT = 0) And isused = 1 AND ISPREPRINT = 0 Order By GAd.GRAPHICADLOGOID";

class PickupComponentsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_share.emplace();
        m_service->AnswerProcedure("PDU_KV_MANAGEASSOCIATIONUSAGE", 0, 0, {"1"});
        m_service->AnswerProcedure("PDU_KV_CLCHANGESTATUS", 0, 0, {"900"});
        // The file facts' write that registers a preview, done as the service does it.
        m_service->AnswerWritesStartingWith("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ");
    }
    void TearDown() override
    {
        m_share.reset();
        DbTestFixture::TearDown();
    }
    std::vector<std::string> StatusWrites() const
    {
        std::vector<std::string> writes;
        for (const std::string& sql : m_service->Sent())
            if (sql.find("set fileStatus = 0") != std::string::npos)
                writes.push_back(sql);
        return writes;
    }

    std::optional<ComponentShare> m_share;
};
}  // namespace

TEST_F(PickupComponentsTest, ANullFileStatusInTheMiddleLeavesEveryOtherValueInItsColumn)
{
    // 12 and 14 lie in the archive; 13 has no file status (NULL), so its row
    // holds its group right after its id.
    m_service->Answer(kSourceComponents, ResultXml({{{"COL", "12"}, {"COL1", "1"}, {"COL2", "1"}, {"COL3", "tif"}},
                                                    {{"COL", "13"}, {"COL2", "1"}, {"COL3", "tif"}},
                                                    {{"COL", "14"}, {"COL1", "1"}, {"COL2", "2"}, {"COL3", "tif"}}}));
    m_share->Put("Arch/Ads/12/12.tif", ComponentFileBytes("Arch/Ads/12/12.tif", "x"));
    m_share->Put("Arch/Ads/13/13.tif", ComponentFileBytes("Arch/Ads/13/13.tif", "x"));
    m_share->Put("Arch/Classified/14/14.tif", ComponentFileBytes("Arch/Classified/14/14.tif", "x"));
    for (const char* id : {"12", "14"})
        m_service->AnswerWrite(std::string("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = ") + id,
                               0, true);

    EXPECT_TRUE(AssociatePickupComponents("0000000777-01", "77", 0, false));
    EXPECT_TRUE(m_share->Has("Comp/Ads/12/Original/12.tif"));
    EXPECT_TRUE(m_share->Has("Comp/Classified/14/Original/14.tif")) << "in its own group's folder";
    EXPECT_TRUE(m_share->Has("Arch/Ads/13/13.tif")) << "not archived by its status: left alone";
    EXPECT_EQ(StatusWrites(), (std::vector<std::string>{
                                  "Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 12",
                                  "Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 14"}));
    // All three are linked to the new ad.
    bool linked = false;
    for (const CProcedureCall& call : m_service->Procedures())
        if (call.procedureName == "PDU_KV_MANAGEASSOCIATIONUSAGE")
            linked = !call.values.empty() && call.values[0].find("12,13,14") == 0;
    EXPECT_TRUE(linked);
    EXPECT_TRUE(Boxes().empty());
}

// The source ad's components that could not be read are no "none to link":
// the pickup stops on it, and nothing is reactivated or linked.
TEST_F(PickupComponentsTest, ComponentsThatCouldNotBeReadStopThePickup)
{
    m_service->Fail(kSourceComponents);
    EXPECT_FALSE(AssociatePickupComponents("0000000777-01", "77", 0, false));
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_TRUE(StatusWrites().empty());
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

// An archived component that could not be marked present, or a reactivation
// nobody recorded, is no success: the pickup stops before linking anything.
TEST_F(PickupComponentsTest, AReactivationNotCompleteStopsThePickup)
{
    const struct
    {
        const char* what;
        bool markRefused;
        bool recordRefused;
    } cases[] = {
        {"marked present refused", true, false},
        {"its record refused", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        m_prompt->Clear();
        m_service->Answer(kSourceComponents,
                          ResultXml({{{"COL", "12"}, {"COL1", "1"}, {"COL2", "1"}, {"COL3", "tif"}}}));
        m_share->Put("Arch/Ads/12/12.tif", ComponentFileBytes("Arch/Ads/12/12.tif", "x"));
        m_service->AnswerWrite("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 12", 0,
                               !c.markRefused);
        if (c.recordRefused)
            m_service->AnswerProcedure("PDU_KV_CLCHANGESTATUS", 0, 1, {}, "refused");
        EXPECT_FALSE(AssociatePickupComponents("0000000777-01", "77", 0, false));
        for (const CProcedureCall& call : m_service->Procedures())
            EXPECT_NE(call.procedureName, "PDU_KV_MANAGEASSOCIATIONUSAGE");
        // Told once, here: the pickup adds nothing.
        EXPECT_EQ(Boxes(), std::vector<wxString>{"Operation could not be completed due to database error"});
    }
}
