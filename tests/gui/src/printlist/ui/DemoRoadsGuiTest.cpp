// The roads README names, on the demo as shipped (no setting changed): Start
// Ad is offered, A1000's e-proof is found under its ad number, a comment
// stays in the History page after a reselect, and the statuses an opened or
// restarted ad gets and the ad column's width are real ones.
#include "Common/Base/CommandIds.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "src/actions/ResizeCalc.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/panes/ui/CHistoryPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ProofDocuments.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/ListColumns.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>

namespace
{
class DemoRoadsGuiTest : public ProgramGuiTest
{
};
}  // namespace

TEST_P(DemoRoadsGuiTest, StartAdEproofCommentsAndStatusesWorkOnTheDemoAsShipped)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0; }, 30000));
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SelectProdGroup(rows.GetProdGroupId(rows.FindRowByAdNumber("A1000")));

    // The plug-ins are in use: Start Ad is offered.
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(KV_ID_START_AD));
    // Opened and restarted ads get real statuses, and the ad column is the
    // 2340 twips the demo ads are wide.
    EXPECT_EQ(prefs.GetPrefsOpenAdStatus(), "In Production");
    EXPECT_EQ(prefs.GetPrefsRestartAdStatus(), "New");
    EXPECT_NEAR(ResizeContext::FromSettings("1").ColumnTwips(), 2340.0, 0.5);

    // A1000's e-proof, where scripts/run.sh puts it, is found by its ad number.
    const wxString eproofs = CPathMap::ToLocal(prefs.GetPrefsEProofPath());
    ASSERT_TRUE(wxFileName::Mkdir(eproofs, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile(eproofs + "/A1000.jpg", "w").Write("demo e-proof\n");
    EXPECT_TRUE(FindEProofDocument("A1000", "", 1, "Harbour Bakery", false));

    // A comment written through the status procedure shows in History, and
    // still does after another ad was selected in between.
    CMainPropertySheet::Instance()->SetSelection(kDetailHistory);
    Settle(5);
    int32_t historyId = 0;
    ASSERT_TRUE(ChangeAdStatus(historyId, "1000,", -1, "Demo road comment", 36, 0, 1));
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1001"), 1));
    Settle(10);
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1000"), 1));
    CHistoryPane* history = CHistoryPane::Get();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(WaitUntil(
        [&] { return ColumnTexts(history->List(kHistoryComments)->Data(), "Comments").Contains("Demo road comment"); },
        30000))
        << ColumnTexts(history->List(kHistoryComments)->Data(), "Comments");
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

INSTANTIATE_TEST_SUITE_P(Dialects, DemoRoadsGuiTest, ::testing::Values("oracle", "sqlserver"));
