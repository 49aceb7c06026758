// A file dropped on the Components page while internet ads are in view
// becomes a component of the selected campaign unit, against the test
// service in both dialects; a selection over two production groups takes no
// file; a lost answer on the component's row is read back.
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/Session/CUser.h"
#include "platform/PathMap.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/IInternetAdListView.h"
#include "src/internetads/InternetDropTargets.h"
#include "tests/service/Common/Session/SettingsServiceFixture.h"
#include "tests/support/FakeInternetAdListView.h"
#include "tests/support/LocalPaths.h"

#include <wx/ffile.h>
#include <wx/filename.h>

namespace
{
using DropListView = FakeInternetAdListView;

class InternetDropServiceTest : public SettingsServiceTest
{
protected:
    void SetUp() override
    {
        SettingsServiceTest::SetUp();
        UseGroupsOfUser(1);
        ASSERT_TRUE(LoadGraphicTypes());
        ASSERT_TRUE(LoadProdGroupSettings());
        LoadComponentPreferences(CompGroupPrefsList);
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
        CUser::Instance("1");
        CPathMap::SetTable({{"S:\\", m_share.Path() + "/"}});
        wxFileName::Mkdir(LocalPathOf("S:\\Comp\\Display"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        Rows().CopyRows({Unit("W4001", 4001, 4110, 1), Unit("W4002", 4002, 4120, 2)});
        Rows().SetView(&m_view);
    }
    void TearDown() override
    {
        Rows().SetView(nullptr);
        CInternetAdController::Reset();
        CGraphicTypeTbl::Reset();
        CPathMap::SetTable({});
        SettingsServiceTest::TearDown();
    }
    static CInternetAdSearch Unit(const char* campaign, int32_t campaignId, int32_t unit, int32_t group)
    {
        CInternetAdSearch row(2);
        row.m_strAdNumber = campaign;
        row.m_nCampaignId = campaignId;
        row.m_nCampaignUnitId = unit;
        row.m_nProdGroupId = group;
        row.m_nAccountId = 100;
        row.m_strCustomerName = "Harbour Bakery";
        return row;
    }
    static CInternetAdController& Rows() { return *CInternetAdController::Instance(); }
    wxString DroppedFile(const wxString& name)
    {
        const wxString path = m_files.Path() + "/" + name;
        // Each file its own checksum: a known one is offered, not imported.
        wxFFile(path, "wb").Write("%!PS-Adobe-3.0 EPSF-3.0\n%%Title: " + name + "\n%%BoundingBox: 0 0 120 60\n%%EOF\n");
        return path;
    }
    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }

    DropListView m_view;
    TempDir m_share;
    TempDir m_files;
};
}  // namespace

TEST_P(InternetDropServiceTest, ADroppedFileBecomesAComponentOfTheSelectedUnit)
{
    m_view.selected = {0};
    CDropTargets targets;
    ASSERT_EQ(CollectInternetDropTargets(Rows(), targets), DropTargetVerdict::Ready);
    EXPECT_EQ(targets.productionGroupId, "1");
    ASSERT_EQ(targets.ads.size(), 1u);
    EXPECT_TRUE(targets.ads[0].isInternet);
    EXPECT_EQ(targets.customerAccountIds[0], "100");

    CComponentImportSettings remembered;
    remembered.productionGroupId = "1";
    remembered.productionGroupName = "Display Ads";
    ASSERT_TRUE(ImportDroppedFile(DroppedFile("spring-banner.eps"), false, remembered, targets, {}))
        << (m_prompt->Shown().empty() ? std::string() : m_prompt->Shown().back().message.ToStdString());
    const std::string id =
        One("SELECT MAX(GRAPHICADLOGOID) FROM KV_GRAPHICADLOGO WHERE EXTERNALNAME = 'spring-banner'");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = " + id +
                  " AND CAMPAIGNID = 4001 AND CAMPAIGNUNIT = 4110"),
              "1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = " + id), "0")
        << "no print ad takes it";
}

TEST_P(InternetDropServiceTest, NoUnitOrUnitsOfTwoGroupsTakeNoFile)
{
    CDropTargets none;
    EXPECT_EQ(CollectInternetDropTargets(Rows(), none), DropTargetVerdict::NothingSelected);
    m_view.selected = {0, 1};
    CDropTargets two;
    EXPECT_EQ(CollectInternetDropTargets(Rows(), two), DropTargetVerdict::Refused);
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_EQ(m_prompt->Shown().back().message, "Cannot Import as Ads with Multiple Production Groups Selected");
}

TEST_P(InternetDropServiceTest, AComponentRowWhoseAnswerIsLostIsFinishedOnTheUnit)
{
    // The row went in, its answer did not come: the drop goes on with the
    // row it reads back, links it to the unit once and tells no failure.
    m_view.selected = {0};
    CDropTargets targets;
    ASSERT_EQ(CollectInternetDropTargets(Rows(), targets), DropTargetVerdict::Ready);
    CComponentImportSettings remembered;
    remembered.productionGroupId = "1";
    remembered.productionGroupName = "Display Ads";
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                      "PI_KV_GRAPHICADLOGO"));
    EXPECT_TRUE(ImportDroppedFile(DroppedFile("lost-row.eps"), false, remembered, targets, {}));
    for (const auto& shown : m_prompt->Shown())
        EXPECT_EQ(shown.message, "Do you want to skip component's Preflight?");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_GRAPHICADLOGO WHERE EXTERNALNAME = 'lost-row'"), "1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_GRAPHICASINTERNETADINFO L JOIN KV_GRAPHICADLOGO G ON G.GRAPHICADLOGOID = "
                  "L.GRAPHICADLOGOID WHERE G.EXTERNALNAME = 'lost-row' AND L.CAMPAIGNID = 4001 AND L.CAMPAIGNUNIT = "
                  "4110"),
              "1");
}

TEST_P(InternetDropServiceTest, TheUnitLinksFateIsWhatTheUserHears)
{
    // The first link call (the unit's) meets a fault; the import then goes
    // on or rolls back. Told: the settled outcome, once.
    const struct
    {
        const char* what;
        TestServiceProcess::FaultMode fault;
        bool imported;
        const char* box;
    } cases[] = {
        {"refused", TestServiceProcess::FaultMode::IsError, false,
         "Operation could not be completed due to database error"},
        {"answer lost, link written", TestServiceProcess::FaultMode::Truncate, true, nullptr},
        // The request left: whether it ran is not known, and the links read
        // back without it may still change.
        {"answer lost, nothing run", TestServiceProcess::FaultMode::Http500, false,
         "The service did not answer: whether the links of component 7010 were changed is not known. Look in the "
         "component's associations before doing it again."},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        const std::string name = "unit-link-" + std::to_string(++n);
        m_view.selected = {0};
        CDropTargets targets;
        ASSERT_EQ(CollectInternetDropTargets(Rows(), targets), DropTargetVerdict::Ready);
        CComponentImportSettings remembered;
        remembered.productionGroupId = "1";
        remembered.productionGroupName = "Display Ads";
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1, 0,
                                          "PDU_KV_MANAGEASSOCIATIONUSAGE"));
        EXPECT_EQ(c.imported, ImportDroppedFile(DroppedFile(name + ".eps"), false, remembered, targets, {}));
        m_service.ClearFaults();
        std::vector<wxString> boxes;
        for (const auto& shown : m_prompt->Shown())
            if (shown.message != "Do you want to skip component's Preflight?")
                boxes.push_back(shown.message);
        EXPECT_EQ(boxes, c.box ? std::vector<wxString>{c.box} : std::vector<wxString>{});
        EXPECT_EQ(One("SELECT COUNT(*) FROM KV_GRAPHICADLOGO WHERE EXTERNALNAME = '" + name + "'"),
                  c.imported ? "1" : "0");
        EXPECT_EQ(One("SELECT COUNT(*) FROM KV_GRAPHICASINTERNETADINFO L JOIN KV_GRAPHICADLOGO G ON "
                      "G.GRAPHICADLOGOID = L.GRAPHICADLOGOID WHERE G.EXTERNALNAME = '" +
                      name + "' AND L.CAMPAIGNID = 4001 AND L.CAMPAIGNUNIT = 4110"),
                  c.imported ? "1" : "0");
    }
}

TEST_P(InternetDropServiceTest, TheFilesOfOneImportAllAskAboutThePreflightOnce)
{
    m_view.selected = {0};
    CDropTargets targets;
    ASSERT_EQ(CollectInternetDropTargets(Rows(), targets), DropTargetVerdict::Ready);
    CComponentImportSettings remembered;
    remembered.productionGroupId = "1";
    remembered.productionGroupName = "Display Ads";
    CDroppedFileOps ops;
    PreflightSkipAnswer answer;
    ops.preflightAnswer = &answer;
    m_prompt->Answer(wxYES);
    for (const char* name : {"all-1.eps", "all-2.eps", "all-3.eps"})
        EXPECT_TRUE(ImportDroppedFile(DroppedFile(name), false, remembered, targets, ops)) << name;
    int asked = 0;
    for (const auto& shown : m_prompt->Shown())
        asked += shown.message == "Do you want to skip component's Preflight?";
    EXPECT_EQ(asked, 1);
    // The one answer holds for every file: each one's preflight is skipped.
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_SERVICEACTIONS WHERE OPERATION = 'WS_DoCompPreflight' AND STATUSID = 6"),
              "3");
}

INSTANTIATE_TEST_SUITE_P(Dialects, InternetDropServiceTest, ::testing::Values("oracle", "sqlserver"));
