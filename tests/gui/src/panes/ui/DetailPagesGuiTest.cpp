// The ad preview and the Order Info, Schedule and Proofing pages in the real
// program against the local test service, as a user works them: a search,
// a click on a demo ad shows its stored preview and fills the page on show;
// the preview opens its dialog; an internet ad shows its flights.
#include "Common/Base/CommandIds.h"
#include "src/Dialogs/CPrevDlg.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/panes/ui/CEProofInfoPane.h"
#include "src/panes/ui/COrderInfoPanel.h"
#include "src/panes/ui/CPreviewPane.h"
#include "src/panes/ui/CScheduleInfoPane.h"
#include "src/prefs/PrefsApply.h"
#include "src/prefs/PrefsHost.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/lists/ui/AdListView.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/ListColumns.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <functional>
#include <wx/choice.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace
{
class DetailPagesGuiTest : public ProgramGuiTest
{
protected:
    /// Shows page `page` of the detail notebook, as a click on its tab does.
    static void ShowPage(int page)
    {
        CMainPropertySheet::Instance()->SetSelection(page);
        SettleEvents(5);
    }
};
} // namespace

TEST_P(DetailPagesGuiTest, ASelectedAdShowsItsPreviewAndItsPages)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CPreviewPane* preview = CPreviewPane::Get();
    ASSERT_NE(preview, nullptr);
    ShowPage(kDetailOrderInfo);

    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([] { return CPrintAdController::Instance()->FindRowByAdNumber("A1000") >= 0; }, 30000));
    SettleEvents(10);
    ClickMouse(CellPoint(*view, CPrintAdController::Instance()->FindRowByAdNumber("A1000"), 1));
    // The stored JPEG of A1000 (240 x 160) replaces the no-preview picture.
    ASSERT_TRUE(WaitUntil([&] { return preview->GetImage().IsOk() && preview->GetImage().GetWidth() == 240; }, 30000));
    SettleEvents(5);
    COrderInfoPanel* order = COrderInfoPanel::Get();
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return order->ValueText(0)->GetLabel() == "O-500"; }, 30000));
    EXPECT_EQ(order->Model().Person(kPersonCustomer), "Harbour Bakery");
    SaveScreenshot(frame, wxString("order_info_page_") + GetParam());
    // A new status written into the selected row shows on the order page; one
    // written into another row does not.
    {
        const int row = CPrintAdController::Instance()->FindRowByAdNumber("A1000");
        const wxString before = order->Model().Value(8);
        const wxString chosen = before == "Approved" ? "In Production" : "Approved";
        view->SetCellText(row == 0 ? 1 : 0, "Status", chosen);
        EXPECT_EQ(order->Model().Value(8), before);
        view->SetCellText(row, "Status", chosen);
        EXPECT_EQ(order->Model().Value(8), chosen);
        view->SetCellText(row, "Status", before);
    }

    // A double click opens the preview dialog with the same picture.
    wxSize shown;
    wxTimer closeDialog;
    closeDialog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CPrevDlg*>(window))
                if (dialog->IsModal())
                {
                    closeDialog.Stop();
                    SettleEvents(3);
                    SaveScreenshot(dialog, wxString("preview_dialog_") + GetParam());
                    shown = dialog->GetPicture()->GetBitmap().GetSize();
                    dialog->EndModal(wxID_OK);
                }
    });
    closeDialog.Start(200);
    wxUIActionSimulator sim;
    sim.MouseMove(preview->GetBitmapControl()->GetScreenRect().GetPosition() + wxPoint(5, 5));
    SettleEvents(2);
    sim.MouseDblClick();
    ASSERT_TRUE(WaitUntil([&] { return shown.x > 0; }, 10000));

    ShowPage(kDetailSchedule);
    CScheduleInfoPane* schedule = CScheduleInfoPane::Get();
    ASSERT_NE(schedule, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return schedule->List(kScheduleList)->Data().GetItemCount() == 2; }, 30000));
    EXPECT_EQ(ColumnTexts(schedule->List(kScheduleList)->Data(), "Product"), "Daily Courier|Sunday Courier");
    EXPECT_EQ(CMainPropertySheet::Instance()->GetPageText(kDetailSchedule), "Schedule Explosion");
    SaveScreenshot(frame, wxString("schedule_page_") + GetParam());

    ShowPage(kDetailProofing);
    CEProofInfoPane* proofing = CEProofInfoPane::Get();
    ASSERT_NE(proofing, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return proofing->List()->Data().GetItemCount() == 3; }, 30000));
    SaveScreenshot(frame, wxString("proofing_page_") + GetParam());

    // An internet ad of an All Ads search: no preview, its flights on the schedule page.
    ShowPage(kDetailSchedule);
    CSearchState::Instance().SetSearchCriteria({{"Status", "", "", "", "(1,3,4,5)"}});
    StartAllAdsSearch();
    WaitForSearch();
    SettleEvents(25);
    ASSERT_TRUE(WaitUntil([] { return CInternetAdController::Instance()->FindRowByCampaign("W4000") >= 0; }, 30000));
    CCatalogNoteBook::Instance()->SetSelection(kCatalogInternetAds);
    SettleEvents(5);
    CInternetAdView* internet = CInternetAdView::Instance();
    ASSERT_NE(internet, nullptr);
    const int campaign = CInternetAdController::Instance()->FindRowByCampaign("W4000");
    ASSERT_GE(campaign, 0);
    ClickMouse(CellPoint(*internet, campaign, 1));
    ASSERT_TRUE(WaitUntil([&] { return schedule->List(kFlightsList)->IsShown() &&
                                       schedule->List(kFlightsList)->Data().GetItemCount() == 1; }, 30000));
    EXPECT_EQ(ColumnTexts(schedule->List(kFlightsList)->Data(), "Quantity Requested"), "2500");
    EXPECT_EQ(CMainPropertySheet::Instance()->GetPageText(kDetailSchedule), "Flights");
    EXPECT_NE(preview->GetImage().GetWidth(), 240);
    SaveScreenshot(frame, wxString("flights_page_") + GetParam());

    // A status an action wrote into the internet list reaches the order
    // panel's colours only while the order page is in view.
    const auto another = [&] { return order->Model().Value(8) == "Approved" ? "In Production" : "Approved"; };
    const wxString before = order->Model().Value(8);
    internet->SetCellByColumnTitle(campaign, "Status", another());
    EXPECT_EQ(order->Model().Value(8), before);
    ShowPage(kDetailOrderInfo);
    SettleEvents(10);
    const wxString chosen = another();
    internet->SetCellByColumnTitle(campaign, "Status", chosen);
    EXPECT_EQ(order->Model().Value(8), chosen);
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

// A click on a row reads the page on show once, and so does Shift+F5; a
// click whose read fails leaves the Order Info page empty, saying so, with
// one box, where it showed another ad's or half of this one's.
TEST_P(DetailPagesGuiTest, AClickLoadsThePageOnceAndAFailedLoadShowsNothingOfAnotherAd)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    ShowPage(kDetailOrderInfo);
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0 && rows.GetRowCount() > 1; }, 30000));
    SettleEvents(10);
    const auto orderReads = [this] {
        int reads = 0;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            reads += request.text == "PI_KV_FetchOrderInfo" ? 1 : 0;
        return reads;
    };
    COrderInfoPanel* order = COrderInfoPanel::Get();
    ASSERT_NE(order, nullptr);

    ASSERT_TRUE(m_service.ClearLog());
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1000"), 1));
    ASSERT_TRUE(WaitUntil([&] { return order->ValueText(0)->GetLabel() == "O-500"; }, 30000));
    SettleEvents(20);
    EXPECT_EQ(orderReads(), 1) << "one click";

    ASSERT_TRUE(m_service.ClearLog());
    view->SetFocus();
    SettleEvents(3);
    wxUIActionSimulator().Char(WXK_F5, wxMOD_SHIFT);
    SettleEvents(5);
    WaitForSearch();
    SettleEvents(25);
    EXPECT_EQ(orderReads(), 1) << "Shift+F5";

    const int other = rows.FindRowByAdNumber("A1000") == 0 ? 1 : 0;
    m_prompt->Clear();
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Http500, 1, 0,
                                      "PI_KV_FetchOrderInfo"));
    ClickMouse(CellPoint(*view, other, 1));
    ASSERT_TRUE(WaitUntil([&] { return !order->Model().NotReadText().empty(); }, 30000));
    SettleEvents(20);
    m_service.ClearFaults();
    EXPECT_EQ(order->ValueText(0)->GetLabel(), "");
    EXPECT_EQ(order->Model().Person(kPersonCustomer), "");
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    SaveScreenshot(m_app->GetMainFrame(), wxString("order_info_not_read_") + GetParam());
}

// Every ad page whose read fails says so over its list, as Order Info does,
// where an empty list would read as an ad without any; the next ad read
// drops the word.
TEST_P(DetailPagesGuiTest, EveryAdPageWhoseReadFailsSaysSo)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0 && rows.GetRowCount() > 1; }, 30000));
    SettleEvents(10);
    // Each page is shown with A1000 read, then another ad's read fails.
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1000"), 1));
    SettleEvents(20);
    const struct
    {
        int page;
        const char* word;
    } pages[] = {
        {kDetailHistory, "The history of this ad could not be read"},
        {kDetailSchedule, "The schedule of this ad could not be read"},
        {kDetailProofing, "The proofing information of this ad could not be read"},
        {kDetailComponents, "The components of this ad could not be read"},
        {kDetailCustomerInfo, "The customers of this ad could not be read"},
    };
    const int other = rows.FindRowByAdNumber("A1000") == 0 ? 1 : 0;
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.word);
        ShowPage(p.page);
        wxWindow* page = CMainPropertySheet::Instance()->GetPage(static_cast<size_t>(p.page));
        ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Http500, 0));
        ClickMouse(CellPoint(*view, other, 1));
        wxWindow* note = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            note = wxWindow::FindWindowByLabel(p.word, page);
            return note && note->IsShown();
        }, 30000));
        SettleEvents(10);
        m_service.ClearFaults();
        if (p.page == kDetailComponents)
            SaveScreenshot(m_app->GetMainFrame(), wxString("components_not_read_") + GetParam());
        ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1000"), 1));
        EXPECT_TRUE(WaitUntil([&] { return note && !note->IsShown(); }, 30000));
        SettleEvents(10);
    }
    m_prompt->Clear();
}

// Every way of picking an ad reads the page on show once: a search, the
// keys of the print list, a turn of the catalog's page and a click on "All
// Ads", where a new search, a turn and a pick there read it twice or three
// times.
TEST_P(DetailPagesGuiTest, EveryWayOfPickingAnAdReadsThePageOnce)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    ShowPage(kDetailOrderInfo);
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.GetRowCount() > 3; }, 30000));
    SettleEvents(10);
    const auto orderReads = [this] {
        int reads = 0;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            reads += request.text == "PI_KV_FetchOrderInfo" ? 1 : 0;
        return reads;
    };
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    ASSERT_NE(catalog, nullptr);
    const auto key = [view](int code) {
        return [view, code] {
            view->SetFocus();
            SettleEvents(3);
            wxUIActionSimulator().Char(code);
        };
    };
    const struct
    {
        const char* what;
        std::function<void()> act;
    } gestures[] = {
        {"a new search",
         [this] {
             CSearchState::Instance().SetSearchCriteria(
                 {{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+1"}});
             StartSearch();
             WaitForSearch();
         }},
        {"Down", key(WXK_DOWN)},
        {"End", key(WXK_END)},
        {"Home", key(WXK_HOME)},
        {"Page Down", key(WXK_PAGEDOWN)},
        {"the All Ads page", [catalog] { catalog->SetSelection(kCatalogAllAds); }},
        {"a click on All Ads",
         [catalog] {
             auto* all = dynamic_cast<CKvListCtrl*>(catalog->GetAllAdsPage()->GetWindow());
             ASSERT_NE(all, nullptr);
             ClickMouse(CellPoint(*all, all->GetNumberRows() - 2, 1));
         }},
        {"the Print Ads page", [catalog] { catalog->SetSelection(kCatalogPrintAds); }},
    };
    for (const auto& gesture : gestures)
    {
        SCOPED_TRACE(gesture.what);
        ASSERT_TRUE(m_service.ClearLog());
        gesture.act();
        SettleEvents(25);
        EXPECT_EQ(orderReads(), 1);
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// The Order Info page shows the row selected in the list on show, filled,
// whichever way the selection came (a search from the toolbar, Remove Search
// Filter, a tab), and an empty list shows an empty page of its own kind: no
// values, captions or status colour left from an ad of the other list.
TEST_P(DetailPagesGuiTest, OrderInfoFollowsTheListOnShowAfterEverySearchAndTab)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ShowPage(kDetailOrderInfo);
    COrderInfoPanel* order = COrderInfoPanel::Get();
    ASSERT_NE(order, nullptr);
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    CInternetAdController& units = *CInternetAdController::Instance();
    CPrintAdController& rows = *CPrintAdController::Instance();
    const auto command = [frame](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
        SettleEvents(5);
    };
    const auto search = [&] {
        WaitForSearch();
        SettleEvents(25);
    };
    const auto quickSearch = [&](const char* kind, const char* number) {
        auto* kinds = dynamic_cast<wxChoice*>(frame->FindWindow(KV_ID_AD_KIND));
        auto* by = dynamic_cast<wxChoice*>(frame->FindWindow(KV_ID_SEARCH_BY));
        auto* text = dynamic_cast<wxTextCtrl*>(frame->FindWindow(KV_ID_QUICK_SEARCH_TEXT));
        ASSERT_TRUE(kinds && by && text);
        kinds->SetStringSelection(kind);
        by->SetStringSelection("Ad Number");
        text->SetValue(number);
        command(KV_ID_TOOL_QUICK_SEARCH);
        search();
    };
    const auto tab = [catalog](int page) {
        catalog->SetSelection(page);
        SettleEvents(10);
    };
    const struct
    {
        const char* what;
        std::function<void()> act;
        int page;
        const char* caption;  // row 2's caption: "Ad Type" print, "Campaign Type" internet
        const char* selects;  // the ad the list on show selects; "" for an empty list
    } steps[] = {
        {"a click on A1000",
         [&] { ClickMouse(CellPoint(*CPrintAdView::Instance(), rows.FindRowByAdNumber("A1000"), 1)); SettleEvents(10); },
         kCatalogPrintAds, "Ad Type", "A1000"},
        {"the empty Internet Ads page", [&] { tab(kCatalogInternetAds); }, kCatalogInternetAds, "Campaign Type", ""},
        {"W4000 searched from the toolbar on the Internet Ads page", [&] { quickSearch("Internet Ads", "W4000"); },
         kCatalogInternetAds, "Campaign Type", "W4000"},
        {"the Print Ads page the search emptied", [&] { tab(kCatalogPrintAds); }, kCatalogPrintAds, "Ad Type", ""},
        {"the Internet Ads page again", [&] { tab(kCatalogInternetAds); }, kCatalogInternetAds, "Campaign Type",
         "W4000"},
        {"Remove Search Filter on the Internet Ads page", [&] { command(KV_ID_TOOL_REMOVE_FILTER); search(); },
         -1, nullptr, nullptr},
        {"the Print Ads page after it", [&] { tab(kCatalogPrintAds); }, kCatalogPrintAds, "Ad Type", "*"},
        {"the Internet Ads page it emptied", [&] { tab(kCatalogInternetAds); }, kCatalogInternetAds,
         "Campaign Type", ""},
        {"W4000 searched from the toolbar on the Print Ads page",
         [&] { tab(kCatalogPrintAds); quickSearch("Internet Ads", "W4000"); }, kCatalogInternetAds, "Campaign Type",
         "W4000"},
    };
    int shot = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        ++shot;
        step.act();
        if (step.page < 0)
            continue;
        ASSERT_EQ(catalog->GetCurrentPage(), step.page);
        const wxString selects = step.selects;
        if (selects == "W4000")
        {
            ASSERT_TRUE(WaitUntil([&] { return units.FindRowByCampaign("W4000") >= 0; }, 30000));
        }
        IAdListView* list = catalog->ListOfPage(step.page);
        ASSERT_NE(list, nullptr);
        const std::vector<int> selected = list->GetSelectedRows();
        if (selects.empty())
        {
            ASSERT_EQ(list->GetItemCount(), 0);
        }
        else
        {
            ASSERT_EQ(selected.size(), 1u);
        }
        if (selects == "W4000" || selects == "A1000")
        {
            EXPECT_TRUE(list->GetAdReference(selected.front()).adNumber.StartsWith(selects))
                << list->GetAdReference(selected.front()).adNumber;
        }
        SettleEvents(10);
        EXPECT_EQ(order->Model().Caption(1), wxString(step.caption));
        if (selects.empty())
        {
            EXPECT_EQ(order->ValueText(0)->GetLabel(), wxString());
            EXPECT_EQ(order->ValueText(8)->GetLabel(), wxString());
            EXPECT_FALSE(order->Model().StatusBackground().set) << "a status colour without its status";
        }
        else
        {
            // The page shows the selected row's own order.
            const AdReference ad = list->GetAdReference(selected.front());
            EXPECT_EQ(order->Model().ShownKind(), ad.IsInternet() ? 2 : 1);
            EXPECT_NE(order->ValueText(0)->GetLabel(), wxString());
            if (selects != "*")
            {
                EXPECT_EQ(order->ValueText(0)->GetLabel(), wxString("O-500"));
            }
        }
        SaveScreenshot(frame, wxString::Format("order_info_follows_%d_%s", shot, GetParam()));
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// Column layouts in the preference file that the pages cannot use (a
// column past the list's, one twice, a width no screen holds, no numbers):
// each page shows its built-in layout, and a run in which the user changed
// none of them leaves the file's texts as they were.
TEST_P(DetailPagesGuiTest, LayoutsThePagesCannotUseStayInTheFileUntilTheUserChangesThem)
{
    const std::pair<std::string, std::string> layouts[] = {
        {"KV-HISTORY-COL-SETTINGS", "0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,80#0,"
                                    "80#0,80#0,80#"},
        {"KV-SCHEDULE-COL-SETTINGS", "0,80#0,80#"},
        {"KV-INTERNET-SCHEDULE-COL-SETTINGS", "junk"},
        {"KV-EPROOF-COL-SETTINGS", "9,80#"},
        {"KV-COMPONENTS-COL-SETTINGS", "0,2147483647#"},
        {"KV-CUSTOMER-INFO-COL-SETTINGS", "0,80#0,80#"},
    };
    ASSERT_TRUE(StartProgram());
    QuitProgram(m_app->GetMainFrame());
    std::string file = ReadFileBytes(CReadPrefs::AppPrefFilePath());
    for (const auto& layout : layouts)
    {
        const std::string open = "<" + layout.first + ">";
        const size_t from = file.find(open);
        const size_t to = file.find("</" + layout.first + ">");
        const size_t empty = file.find("<" + layout.first + "/>");
        if (empty != std::string::npos)
            file.replace(empty, layout.first.size() + 3, open + layout.second + "</" + layout.first + ">");
        else
        {
            ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << layout.first << "\n" << file;
            file.replace(from + open.size(), to - from - open.size(), layout.second);
        }
    }
    ASSERT_TRUE(WriteFileBytes(CReadPrefs::AppPrefFilePath(), file));

    ASSERT_TRUE(StartAndSearchDemoAds());
    for (int page : {kDetailHistory, kDetailSchedule, kDetailProofing, kDetailComponents, kDetailCustomerInfo})
        ShowPage(page);
    ASSERT_NE(CScheduleInfoPane::Get(), nullptr);
    ASSERT_NE(CEProofInfoPane::Get(), nullptr);
    SaveScreenshot(m_app->GetMainFrame(), wxString("detail_layouts_not_used_") + GetParam());
    QuitProgram(m_app->GetMainFrame());
    EXPECT_EQ(ReadFileBytes(CReadPrefs::AppPrefFilePath()), file);
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

// The list refilled for another reason than a search (new columns after
// Preferences' OK, the assignment's rerun of the last search) selects the
// user's row again and reads its page once: not first the page of the ad on
// the first row, the one a stalled service would have the user wait for.
TEST_P(DetailPagesGuiTest, ARefillKeepingTheSelectionReadsOnlyTheSelectedAdsPage)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    ShowPage(kDetailOrderInfo);
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") > 0; }, 30000));
    SettleEvents(10);
    COrderInfoPanel* order = COrderInfoPanel::Get();
    ASSERT_NE(order, nullptr);
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1000"), 1));
    ASSERT_TRUE(WaitUntil([&] { return order->ValueText(0)->GetLabel() == "O-500"; }, 30000));
    SettleEvents(20);
    const auto orderReads = [this] {
        int reads = 0;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            reads += request.text == "PI_KV_FetchOrderInfo" ? 1 : 0;
        return reads;
    };
    const struct
    {
        const char* road;
        std::function<void()> refill;
    } roads[] = {
        {"columns changed in Preferences",
         [] {
             CPrefsChanges changes;
             changes.printColumns = true;
             RefreshListsAfterPrefs(changes, CPrefsHost::Instance().lists);
         }},
        {"assignment's rerun",
         [&] { view->ShowAssignment(CAdRowChanges(), true, {rows.FindRowByAdNumber("A1000")}); }},
    };
    for (const auto& road : roads)
    {
        ASSERT_TRUE(m_service.ClearLog());
        road.refill();
        SettleEvents(25);
        const std::vector<int> selected = view->GetSelectedItems();
        ASSERT_EQ(selected.size(), 1u) << road.road;
        EXPECT_EQ(selected.front(), rows.FindRowByAdNumber("A1000")) << road.road;
        EXPECT_EQ(order->ValueText(0)->GetLabel(), "O-500") << road.road;
        EXPECT_EQ(orderReads(), 1) << road.road;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, DetailPagesGuiTest, ::testing::Values("oracle", "sqlserver"));
