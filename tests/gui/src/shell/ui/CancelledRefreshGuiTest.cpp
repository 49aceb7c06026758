// A refresh whose wait the user ends leaves what the program showed and held
// as it was: a read that did not come is no value, neither a default search
// of "none", nor an order that "could not be read", nor "no preview" for an
// ad whose picture was on show.
#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/panes/ui/COrderInfoPanel.h"
#include "src/panes/ui/CPreviewPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/CServiceWait.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include <array>

namespace
{
class CancelledRefreshGuiTest : public ProgramGuiTest
{
};

std::array<wxString, 12> OrderValues(const COrderInfoModel& model)
{
    std::array<wxString, 12> values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = model.Value(static_cast<int>(i));
    return values;
}
}  // namespace

TEST_P(CancelledRefreshGuiTest, KeepsTheStoredDefaultSearchAndTheDetailPages)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& controller = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return controller.FindRowByAdNumber("A1000") >= 0; }, 30000));
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);

    // The user's default is the day entry "2", stored and held.
    const auto updated = m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '2' WHERE VARNAME = "
                                          "'SavedDefaultSearchName' AND PROGRAMID = 161");
    ASSERT_EQ(updated.size(), 1u);
    ASSERT_NE(updated[0][0], "0");
    CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "2");

    CMainPropertySheet* sheet = CMainPropertySheet::Instance();
    ASSERT_NE(sheet, nullptr);
    sheet->SetSelection(kDetailOrderInfo);
    SettleEvents(10);
    ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1000"), 1));
    SettleEvents(25);
    COrderInfoPanel* orderInfo = COrderInfoPanel::Get();
    ASSERT_NE(orderInfo, nullptr);
    ASSERT_TRUE(orderInfo->Model().NotReadText().empty());
    const std::array<wxString, 12> shown = OrderValues(orderInfo->Model());
    ASSERT_FALSE(shown[0].empty());
    ASSERT_TRUE(m_prompt->Shown().empty());
    // A1000's group takes its previews from the database: its stored JPEG
    // (240 x 160) is on show.
    CPreviewPane* preview = CPreviewPane::Get();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return preview->GetImage().IsOk() && preview->GetImage().GetWidth() == 240; }, 30000));
    SettleEvents(5);

    // Every request held far longer than the test waits; the wait's Cancel
    // pressed once it shows.
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 0, 300));
    int waits = 0;
    wxUIActionSimulator sim;
    CServiceWait::SetShownHook([&](wxDialog& window) {
        ++waits;
        wxWindow* cancel = window.FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        const wxRect at = cancel->GetScreenRect();
        sim.MouseMove(at.x + at.width / 2, at.y + at.height / 2);
        sim.MouseClick();
    });
    wxCommandEvent refresh(wxEVT_MENU, KV_ID_REFRESH_ALL);
    frame->GetEventHandler()->ProcessEvent(refresh);
    SettleEvents(25);
    CServiceWait::SetShownHook(nullptr);
    ASSERT_TRUE(m_service.ClearFaults());

    EXPECT_EQ(waits, 1);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message,
              "The refresh was cancelled: the lists show the ads as they were before it.");
    EXPECT_EQ(CReadPrefs::Instance()->GetSavedDefaultSearchName(), "2");
    EXPECT_EQ(orderInfo->Model().NotReadText(), wxString());
    EXPECT_EQ(OrderValues(orderInfo->Model()), shown);
    EXPECT_TRUE(preview->GetImage().IsOk());
    EXPECT_EQ(preview->GetImage().GetWidth(), 240);
    SaveScreenshot(frame, wxString("cancelled_refresh_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialects, CancelledRefreshGuiTest, ::testing::Values("oracle", "sqlserver"));
