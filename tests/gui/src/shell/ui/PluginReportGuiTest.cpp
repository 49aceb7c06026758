// A status a layout application's plug-in reports reaches the database and
// the print list's row through the program's callback server, as a plug-in
// on the same machine sends it.
#include "platform/PluginConnector.h"
#include "src/layoutapps/PluginRequests.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
class PluginReportGuiTest : public ProgramGuiTest
{
protected:
    // The program's callback socket goes into a folder of the test's own.
    void SetUp() override
    {
        ProgramGuiTest::SetUp();
        CPluginEndpoints::SetFolder(m_sockets.Path());
    }
    void TearDown() override
    {
        ProgramGuiTest::TearDown();
        CPluginEndpoints::SetFolder(wxString());
    }
    TempDir m_sockets;
};
}  // namespace

TEST_P(PluginReportGuiTest, AReportedStatusReachesTheDatabaseAndTheRow)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0; }, 30000));
    const int row = rows.FindRowByAdNumber("A1000");

    CChangeStatusRequest report(CHANGESTATUS_REQUEST);
    report.m_order = "A1000";
    report.m_action = "Create Output";
    report.m_prodStatus = "Approved";
    report.m_prodComments = "output made";
    CPluginCaller plugin;
    ASSERT_TRUE(WaitUntil([&] { return plugin.Connect(); }, 10000));
    int32_t status = -1, result = -1;
    ASSERT_TRUE(plugin.Call(CHANGESTATUS_REQUEST, report.ToXml(), status, result));
    plugin.Close();

    CPrintAdView* view = CPrintAdView::Instance();
    const int statusCol = view->FindColumnByHeader("Status");
    ASSERT_GE(statusCol, 0);
    EXPECT_TRUE(WaitUntil([&] { return view->GetCellValue(row, statusCol) == "Approved"; }, 15000));
    EXPECT_EQ(m_service.RunSql("SELECT S.NAME FROM AOADINFO A, AOADPRODSTATUS S WHERE A.PRODSTATUSID = S.ID AND "
                               "A.ADNUMBER = 'A1000'")
                  .at(0)
                  .at(0),
              "Approved");
}

INSTANTIATE_TEST_SUITE_P(Dialects, PluginReportGuiTest, ::testing::Values("oracle", "sqlserver"));
