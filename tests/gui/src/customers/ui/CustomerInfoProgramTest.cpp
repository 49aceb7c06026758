// The Customer Info page in the real program: a search, a click on a demo ad,
// the page brought to the front shows the customers of the ad's order, and
// the password command opens the password dialog.
#include "Common/Base/CommandIds.h"
#include "src/Dialogs/CSetKVPasswordDlg.h"
#include "src/customers/ui/CCustomerInfoView.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace
{
using CustomerInfoProgramTest = ProgramGuiTest;

void ClickCell(CKvListCtrl& list, int row, int col)
{
    list.MakeCellVisible(row, col);
    SettleEvents(2);
    const wxRect cell = list.CellToRect(row, col);
    const wxPoint device = list.CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(list.GetGridWindow()->ClientToScreen(device));
    SettleEvents(2);
    sim.MouseClick();
    SettleEvents();
}
}  // namespace

TEST_P(CustomerInfoProgramTest, TheSelectedAdsCustomersAndThePasswordCommand)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    CSearchState::Instance().SetSearchCriteria({{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+1"}});
    StartSearch();
    WaitForSearch();
    SettleEvents(25);
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CMainPropertySheet* details = CMainPropertySheet::Instance();
    ASSERT_NE(details, nullptr);
    details->SetSelection(kDetailCustomerInfo);
    SettleEvents();
    CCustomerInfoView* page = CCustomerInfoView::Get();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(details->GetPage(kDetailCustomerInfo), page);

    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([] { return CPrintAdController::Instance()->FindRowByAdNumber("A1000") >= 0; }, 30000));
    ClickCell(*view, CPrintAdController::Instance()->FindRowByAdNumber("A1000"), 1);
    CKvListData& list = page->List()->Data();
    ASSERT_TRUE(WaitUntil([&] { return list.GetItemCount() == 1; }, 30000));
    EXPECT_EQ(list.GetItemText(0, 1), "Harbour Bakery");
    EXPECT_EQ(list.GetItemText(0, 2), "YES");
    EXPECT_EQ(list.GetItemText(0, 3), "YES");
    SaveScreenshot(frame, "customer_info_in_program");

    bool opened = false;
    OnceShown closer([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CSetKVPasswordDlg*>(window); dialog && dialog->IsModal())
            {
                opened = true;
                dialog->EndModal(wxID_CANCEL);
            }
    });
    wxCommandEvent command(wxEVT_MENU, KV_ID_CHANGE_PASSWORD);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(opened);
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

INSTANTIATE_TEST_SUITE_P(Dialects, CustomerInfoProgramTest, ::testing::Values("sqlserver"));
