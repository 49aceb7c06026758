// Comments and assignment in the real program against the local test
// service: Add Comment from the Actions menu, a double-click on a demo ad's
// comment marker with Mark As Read, Modify AssignedTo and Modify Status from
// the print list's popup menu.
#include "Common/Base/CommandIds.h"
#include "src/Dialogs/CCommentDetailDlg.h"
#include "src/actions/CActionManager.h"
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/lists/CKvListData.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListData.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "tests/support/GuiListClicks.h"
#include "tests/gui/src/actions/ui/ActionProgramFixture.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiScreenshot.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
class CommentsGuiTest : public ActionProgramGuiTest
{
protected:
    static wxString Cell(int row, const wxString& header)
    {
        CPrintAdView* view = CPrintAdView::Instance();
        const int col = view ? view->FindColumnByHeader(header) : -1;
        return col < 0 ? wxString() : view->GetCellValue(row, col);
    }
};
}  // namespace

TEST_P(CommentsGuiTest, AddCommentFromTheActionsMenu)
{
    const std::string dialect = GetParam();
    ASSERT_GE(SearchAndSelect("0000011000-01"), 0);
    bool shown = false;
    WhenShown<CAddCommentDlg> add([&](CAddCommentDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Add Comment");
        EXPECT_EQ(dialog.GetAdLabel()->GetLabel(), "0000011000-01");
        EXPECT_FALSE(dialog.GetChoice()->IsEnabled());
        EXPECT_FALSE(dialog.GetChoice()->GetStringSelection().empty());
        EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
        dialog.GetComment()->SetValue(wxString::FromUTF8("Proof to the florist \xE2\x82\xAC"));
        EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
        EXPECT_EQ(dialog.GetCounter()->GetLabel(), "22/255");
        SaveScreenshot(&dialog, "add_comment_dialog_" + dialect);
        Press(&dialog, wxID_OK);
    });
    Command(KV_ID_ADD_COMMENT);
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_CHANGESTATUS' AND OBJECTID = 1500 "
                  "AND COMMENTS LIKE 'Proof to the florist%'"),
              "1");
}

TEST_P(CommentsGuiTest, DoubleClickOnTheCommentMarkerAndMarkAsRead)
{
    const std::string dialect = GetParam();
    const int row = SearchAndSelect("0000011000-01");
    ASSERT_GE(row, 0);
    CPrintAdView* view = CPrintAdView::Instance();
    const int col = view->FindColumnByHeader("Comments");
    ASSERT_GE(col, 0);
    ASSERT_EQ(view->ListData().GetCell(row, col).image, kPrintImgComment);
    bool shown = false;
    WhenShown<CCommentDetailDlg> detail([&](CCommentDetailDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Comments");
        auto* comment = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(10001));
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(comment->GetValue(), "Customer wants the roses in red");
        wxCheckBox* mark = nullptr;
        for (wxWindow* child : dialog.GetChildren())
            for (wxWindow* inner : child->GetChildren())
                if (auto* box = dynamic_cast<wxCheckBox*>(inner))
                    mark = box;
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->IsShown());
        mark->SetValue(true);
        SaveScreenshot(&dialog, "comment_detail_dialog_" + dialect);
        Press(&dialog, 5100);
    });
    ClickMouse(CellPoint(*view, row, col), true);
    SettleEvents(10);
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT COMMENTHISTORYID FROM KV_ADLATESTCHANGES WHERE ADINFOID = 1500"), "0");
    EXPECT_NE(view->ListData().GetCell(row, col).image, kPrintImgComment);
}

TEST_P(CommentsGuiTest, ModifyAssignedToAndModifyStatusFromThePopupMenu)
{
    const std::string dialect = GetParam();
    const int row = SearchAndSelect("0000011000-01");
    ASSERT_GE(row, 0);
    bool shown = false;
    int32_t chosenUser = -1;
    // The entry of the user the database assigns the ad to.
    const auto entryOf = [](wxChoice* users, const wxString& userId) {
        for (unsigned int i = 0; i < users->GetCount(); ++i)
            if (auto* data = dynamic_cast<CComboCtrlData*>(users->GetClientObject(i)))
                if (wxString::Format("%d", data->GetValue()) == userId)
                    return static_cast<int>(i);
        return static_cast<int>(wxNOT_FOUND);
    };
    const wxString assignedBefore = One("SELECT ASSIGNEDTO FROM AOADINFO WHERE ID = 1500");
    WhenShown<CAssignedToDlg> assign([&](CAssignedToDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Change Assigned To");
        EXPECT_EQ(dialog.GetAdLabel()->GetLabel(), "0000011000-01");
        wxChoice* users = dialog.GetChoice();
        ASSERT_GE(users->GetCount(), 2u);
        EXPECT_EQ(users->GetString(0), " ");
        EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
        // The cell read from the database names the row's user by login.
        EXPECT_EQ(users->GetSelection(), entryOf(users, assignedBefore)) << users->GetStringSelection();
        // The last entry: a user with a middle name, whose name both dialects
        // of the service build the same way.
        const int last = static_cast<int>(users->GetCount()) - 1;
        ChooseIndex(users, last);
        EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
        auto* data = dynamic_cast<CComboCtrlData*>(users->GetClientObject(last));
        ASSERT_NE(data, nullptr);
        chosenUser = data->GetValue();
        dialog.GetComment()->SetValue("yours now");
        SaveScreenshot(&dialog, "assigned_to_dialog_" + dialect);
        Press(&dialog, wxID_OK);
    });
    ListCommand(kMenuModifyAssignedTo);
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT ASSIGNEDTO FROM AOADINFO WHERE ID = 1500"), std::to_string(chosenUser));
    // The cell written reads as the same cell read from the database, and
    // the next opening preselects the user by it.
    const wxString written = Cell(row, "Assigned To");
    const int again = SearchAndSelect("0000011000-01");
    ASSERT_GE(again, 0);
    EXPECT_EQ(Cell(again, "Assigned To"), written);
    int preselected = -2;
    WhenShown<CAssignedToDlg> reopen([&](CAssignedToDlg& dialog) {
        preselected = dialog.GetChoice()->GetSelection();
        EXPECT_EQ(preselected, entryOf(dialog.GetChoice(), std::to_string(chosenUser)));
        Press(&dialog, wxID_CANCEL);
    });
    ListCommand(kMenuModifyAssignedTo);
    EXPECT_NE(preselected, wxNOT_FOUND);

    shown = false;
    WhenShown<CChangeStatusDlg> status([&](CChangeStatusDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Change Status");
        EXPECT_EQ(dialog.GetAdLabel()->GetLabel(), "0000011000-01");
        Choose(dialog.GetChoice(), "Proof Sent");
        SaveScreenshot(&dialog, "modify_status_dialog_" + dialect);
        Press(&dialog, wxID_OK);
    });
    ListCommand(kMenuModifyStatus);
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1500"), "3");
}

TEST_P(CommentsGuiTest, MarkResolvedShowsTheFloristsAdWithoutChanges)
{
    const int row = SearchAndSelect("0000000982-01");
    ASSERT_GE(row, 0);
    CPrintAdView* view = CPrintAdView::Instance();
    const int col = view->FindColumnByHeader("Ad Changes");
    ASSERT_GE(col, 0);
    const int marked = view->ListData().GetCell(row, col).image;
    ASSERT_NE(CPrintAdController::Instance()->GetAdChanges(row), 0);
    bool shown = false;
    WhenShown<CChangeStatusDlg> status([&](CChangeStatusDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Mark Resolved");
        Press(&dialog, wxID_OK);
    });
    CActionManager::Instance()->MarkResolved();
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_ADCHANGES WHERE AOADINFOID = 1600"), "0");
    EXPECT_EQ(CPrintAdController::Instance()->GetAdChanges(row), 0);
    EXPECT_NE(view->ListData().GetCell(row, col).image, marked);
}

INSTANTIATE_TEST_SUITE_P(BothDialects, CommentsGuiTest, ::testing::Values("oracle", "sqlserver"));
