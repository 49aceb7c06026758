// A plug-in's status report reaches the print list's Status cell, and the
// change-status dialog over a selected row, against the local test service.
#include "Common/Db/StoredProcedures.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PluginReports.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/dblayer/SearchFetches.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>

namespace
{
class StatusChangeGuiTest : public SearchServiceFixture
{
protected:
    void SetUp() override
    {
        SearchServiceFixture::SetUp();
        CReadPrefs::Instance()->SetText(CReadPrefs::MaxResults, "500");
        // The service's own statuses, so that what it reads back has a name.
        CAoAdProdStatusTbl::Instance()->Insert(1, {"New", 200, 30, 30, 0}, 0);
        CAoAdProdStatusTbl::Instance()->Insert(2, {"In Production", 250, 250, 200, 0}, 1);
        CAoAdProdStatusTbl::Instance()->Insert(3, {"Proof Sent", 20, 60, 20, 0}, 2);
        LoadPrintColumnHeaders();
        CPrintAdController::Reset();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Print Ads", wxPoint(10, 10), wxSize(1200, 500));
        m_view = CPrintAdView::Instance(m_frame);
        ASSERT_NE(m_view, nullptr);
        SearchRunTargets& targets = SearchTargets();
        targets.fetchers.catalog = FetchCatalogData;
        targets.fetchers.joint = FetchJointData;
        targets.fetchers.preprint = FetchPrePrintData;
        targets.refillPrintList = [this] {
            wxCommandEvent refill(wxEVT_MENU, KV_ID_LISTS_REFILL);
            m_view->GetEventHandler()->ProcessEvent(refill);
        };
        m_frame->Show();
        Settle();
        CSearchState::Instance().SetSearchCriteria({{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+1"}});
        StartSearch();
        WaitForSearch();
        Settle();
        ASSERT_GT(m_view->GetNumberRows(), 0);
    }
    void TearDown() override
    {
        ResetSearchTargets();
        if (m_frame)
            m_frame->Destroy();
        Settle(2);
        CPrintAdController::Reset();
        SearchServiceFixture::TearDown();
    }

    wxFrame* m_frame = nullptr;
    CPrintAdView* m_view = nullptr;
    ScopedTestPrompt m_prompt;
};
}  // namespace

TEST_P(StatusChangeGuiTest, ReportedStatusShowsInTheRow)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    const int row = 0;
    const wxString adNumber = rows.GetAdNumber(row);
    const std::string adId = std::to_string(rows.GetRow(row).m_nAdId);
    const std::string table = rows.IsPreprint(row) ? "KV_PREPRINTINFO" : "AOADINFO";
    const std::string key = rows.IsPreprint(row) ? "PREPRINTINFOID" : "ID";
    const std::string before = Service().RunSql("SELECT PRODSTATUSID FROM " + table + " WHERE " + key + " = " + adId)
                                   .at(0)
                                   .at(0);

    CChangeStatusRequest report(CHANGESTATUS_REQUEST);
    report.m_order = adNumber.ToStdString();
    report.m_isPrePrint = rows.IsPreprint(row) ? 1 : 0;
    report.m_action = "Create Output";
    report.m_prodStatus = "Proof Sent";
    report.m_prodComments = "output made";
    ChangeStatusByAdNumber(&report);
    Settle();

    const int statusCol = m_view->FindColumnByHeader("Status");
    ASSERT_GE(statusCol, 0);
    EXPECT_EQ(m_view->GetCellValue(row, statusCol), "Proof Sent");
    EXPECT_EQ(rows.GetStatusId(row), 3);
    EXPECT_TRUE(m_prompt->Shown().empty());
    SaveScreenshot(m_frame, "print_list_reported_status");
    // The service is shared with the other tests of this program.
    Service().RunSql("UPDATE " + table + " SET PRODSTATUSID = " + before + " WHERE " + key + " = " + adId);
}

TEST_P(StatusChangeGuiTest, ChangeStatusDialogOverTheSelectedRow)
{
    m_view->SelectItem(0, true);
    Settle();
    const wxString adNumber = CPrintAdController::Instance()->GetAdNumber(0);
    const wxString current = CPrintAdController::Instance()->GetColumnText(0, 6);

    CChangeStatusDlg dialog(m_frame, "Change Status", wxString());
    bool seen = false;
    dialog.CallAfter([&] {
        seen = true;
        EXPECT_EQ(dialog.GetTitle(), "Change Status");
        EXPECT_EQ(dialog.GetAdLabel()->GetLabel(), adNumber);
        EXPECT_EQ(dialog.GetStatusChoice()->GetStringSelection(), current);
        EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
        EXPECT_EQ(dialog.GetCounter()->GetLabel(), "0/255");
        SaveScreenshot(&dialog, "change_status_dialog");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(dialog.ShowForAction(current, "Change Status", false));
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Oracle, StatusChangeGuiTest, ::testing::Values("oracle"));
