// The History page in the real program against the local test service, as
// a user works it: a search, a click on a demo ad fills the page, a header
// click sorts, a double click opens the comment, and the inner page and a
// dragged column are there again after a restart.
#include "src/Dialogs/CCommentDetailDlg.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/panes/ui/CHistoryPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/ListColumns.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace
{
class HistoryPaneGuiTest : public ProgramGuiTest
{
};
}  // namespace

TEST_P(HistoryPaneGuiTest, ASelectedAdShowsItsHistorySortedAndTheLayoutIsKept)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CMainPropertySheet* details = CMainPropertySheet::Instance();
    ASSERT_NE(details, nullptr);
    details->SetSelection(kDetailHistory);
    SettleEvents();
    CHistoryPane* pane = CHistoryPane::Get();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(details->GetPage(kDetailHistory), pane);

    // A click on the demo ad A1000 in the print list.
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    // The list refills after the search's end, later on a busy machine.
    ASSERT_TRUE(WaitUntil([] { return CPrintAdController::Instance()->FindRowByAdNumber("A1000") >= 0; }, 30000));
    const int row = CPrintAdController::Instance()->FindRowByAdNumber("A1000");
    SettleEvents(10);
    ClickMouse(CellPoint(*view, row, 1));
    CKvListCtrl& comments = *pane->List(kHistoryComments);
    CKvListCtrl& all = *pane->List(kHistoryAll);
    ASSERT_TRUE(WaitUntil([&] { return all.Data().GetItemCount() == 5; }, 30000));
    EXPECT_EQ(comments.Data().GetItemCount(), 4);
    EXPECT_EQ(pane->List(kHistorySessions)->Data().GetItemCount(), 2);
    // Oldest first at start; a click on "Date & Time" puts the newest first.
    EXPECT_EQ(ColumnTexts(comments.Data(), "Comments").BeforeFirst('|'), "Booked and ready");
    pane->SelectTab(kHistoryComments);
    SettleEvents();
    ClickMouse(HeaderPoint(comments, 0));
    EXPECT_EQ(ColumnTexts(comments.Data(), "Comments").BeforeFirst('|'), "Proof sent by mail");
    EXPECT_EQ(comments.Data().GetColumn(0).arrow, KvSortArrow::Down);
    SaveScreenshot(frame, wxString("history_page_") + GetParam());

    // A double click opens the comment of that line.
    wxString shownComment;
    // Looks for the dialog until it runs (the double click comes later).
    wxTimer closeDialog;
    closeDialog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CCommentDetailDlg*>(window))
                if (dialog->IsModal())
                {
                    closeDialog.Stop();
                    SaveScreenshot(dialog, wxString("history_comment_") + GetParam());
                    if (auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(10001)))
                        shownComment = text->GetValue();
                    dialog->EndModal(wxID_OK);
                }
    });
    closeDialog.Start(200);
    ClickMouse(CellPoint(comments, 0, 1), true);
    ASSERT_TRUE(WaitUntil([&] { return !shownComment.empty(); }, 30000));
    EXPECT_EQ(shownComment, "Proof sent by mail");

    // The Kestrovan History page, its third column dragged to the front.
    pane->SelectTab(kHistoryAll);
    SettleEvents();
    const wxString dragged = all.Data().GetColumn(2).header;
    DragMouse(HeaderPoint(all, 2), HeaderPoint(all, 0) - wxPoint(all.CellToRect(0, 0).width / 2 - 8, 0));
    ASSERT_EQ(all.Data().GetColumn(0).header, dragged);
    EXPECT_EQ(ColumnTexts(all.Data(), dragged).BeforeFirst('|'), "DESK-01");
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;

    // After a restart the page is there as it was left.
    QuitProgram(frame);
    ResetProgram();
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    pane = CHistoryPane::Get();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSelectedTab(), kHistoryAll);
    EXPECT_EQ(pane->List(kHistoryAll)->Data().GetColumn(0).header, dragged);
}

INSTANTIATE_TEST_SUITE_P(Dialects, HistoryPaneGuiTest, ::testing::Values("oracle", "sqlserver"));

