// The internet-ad and all-ads lists against the local test service, used as
// a user would: an All-Ads search fills "Internet Ads" and "All Ads", a
// header click sorts with its arrow, a header drag moves a column, Ctrl+C
// copies the campaign numbers, a row selected on "All Ads" is selected
// alone in its own list and a double-click turns to that list's page.
#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/Session/CUser.h"
#include "src/allads/IAllAdsHost.h"
#include "src/allads/ui/CAllAdView.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "Common/Base/CommandIds.h"
#include "src/lists/AdCommands.h"
#include "src/lists/AdReference.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListHost.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/SearchRun.h"
#include "src/dblayer/SearchFetches.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

namespace
{
constexpr int kAllPage = 0, kPrintPage = 1, kInternetPage = 2;

// The main window as the lists see it: a notebook of the three lists.
class Hosts : public IPrintListHost, public IAllAdsHost
{
public:
    int GetAdKindSelection() const override { return -1; }
    bool IsSearchRunning() const override { return ::IsSearchRunning(); }
    void ShowAdDetails(const AdReference& ad) override { shown.push_back(ad); }
    void ShowStatusInOrderInfo(const wxString&) override {}
    void ShowCatalogPage(int page) override { notebook->SetSelection(static_cast<size_t>(page)); }
    void ShowAdCount() override { ++counts; }

    wxNotebook* notebook = nullptr;
    std::vector<AdReference> shown;
    int counts = 0;
};

class ResultListsGuiTest : public SearchServiceFixture
{
protected:
    void SetUp() override
    {
        SearchServiceFixture::SetUp();
        CReadPrefs* prefs = CReadPrefs::Instance();
        prefs->SetText(CReadPrefs::MaxResults, "500");
        prefs->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
        prefs->SetText(CReadPrefs::QuoteAds, "1");
        prefs->SetText(CReadPrefs::UnPublishableAds, "1");
        CUser::Reset();
        ASSERT_TRUE(CUser::Instance("1")->CanAccessInternetAds());
        CAoAdProdStatusTbl::Instance()->Insert(1, {"New", 255, 255, 255, 0}, 0);
        CAoAdProdStatusTbl::Instance()->Insert(3, {"Proof Sent", 255, 255, 0, 0}, 1);
        CAoAdProdStatusTbl::Instance()->Insert(4, {"Approved", 0, 128, 0, 0}, 2);
        CAoAdProdStatusTbl::Instance()->Insert(5, {"Final", 128, 128, 128, 0}, 3);
        LoadPrintColumnHeaders();
        LoadInternetColumnHeaders();
        FillAllAdsColumnSet();
        CPrintAdController::Reset();
        CInternetAdController::Reset();

        m_frame = new wxFrame(nullptr, wxID_ANY, "Result lists", wxPoint(10, 10), wxSize(1200, 500));
        m_hosts.notebook = new wxNotebook(m_frame, wxID_ANY);
        std::function<IAdListView*(wxWindow*)> allSlot, internetSlot;
        InstallAllAdsList(m_hosts, allSlot);
        InstallInternetAdList(m_hosts, internetSlot);
        allSlot(m_hosts.notebook);
        m_all = CAllAdView::Instance();
        m_print = CPrintAdView::Instance(m_hosts.notebook, &m_hosts);
        internetSlot(m_hosts.notebook);
        m_internet = CInternetAdView::Instance();
        ASSERT_TRUE(m_all && m_print && m_internet);
        m_hosts.notebook->AddPage(m_all, "All Ads");
        m_hosts.notebook->AddPage(m_print, "Print Ads");
        m_hosts.notebook->AddPage(m_internet, "Internet Ads");

        SearchRunTargets& targets = SearchTargets();
        targets.fetchers = {FetchCatalogData, FetchJointData, FetchPrePrintData, FetchInternetData};
        targets.takePrintRows = [](std::vector<CPrintAdSearch> rows) {
            CPrintAdController::Instance()->TakeRows(std::move(rows));
        };
        const auto refill = [](wxWindow* list) {
            wxCommandEvent event(wxEVT_MENU, KV_ID_LISTS_REFILL);
            list->GetEventHandler()->ProcessEvent(event);
        };
        targets.refillInternetList = [this, refill] { refill(m_internet); };
        targets.refillPrintList = [this, refill] { refill(m_print); };
        targets.refillAllAdsList = [this, refill] { refill(m_all); };
        m_frame->Show();
        m_frame->Raise();
        SettleEvents();
    }
    void TearDown() override
    {
        ResetSearchTargets();
        CPrintAdController::SetRowsChanged(nullptr);
        CInternetAdController::SetRebuildAfterSort(nullptr);
        if (m_frame)
            m_frame->Destroy();
        SettleEvents(2);
        CPrintAdController::Reset();
        CInternetAdController::Reset();
        CUser::Reset();
        SearchServiceFixture::TearDown();
    }

    void Search()
    {
        CSearchState::Instance().SetSearchCriteria({{"Status", "", "", "", "(1,3,4,5)"}});
        StartAllAdsSearch();
        WaitForSearch();
        SettleEvents();
    }
    void Show(int page)
    {
        m_hosts.notebook->SetSelection(static_cast<size_t>(page));
        SettleEvents();
    }
    static CInternetAdController& Internet() { return *CInternetAdController::Instance(); }
    std::vector<wxString> Campaigns() const
    {
        std::vector<wxString> numbers;
        for (int32_t i = 0; i < Internet().GetRowCount(); ++i)
            numbers.push_back(Internet().GetCampaignNumber(i) + "/" + Internet().GetCustomerName(i));
        return numbers;
    }
    void ClickHeader(CKvListCtrl& list, int col)
    {
        ClickMouse(HeaderPoint(list, col));
    }
    void ClickRow(CKvListCtrl& list, int row, bool twice = false)
    {
        list.MakeCellVisible(row, 0);
        SettleEvents(2);
        const wxRect cell = list.CellToRect(row, 0);
        const wxPoint device = list.CalcScrolledPosition(wxPoint(cell.x + 10, cell.y + cell.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(list.GetGridWindow()->ClientToScreen(device));
        wxMilliSleep(600);
        if (twice)
            sim.MouseDblClick();
        else
            sim.MouseClick();
        SettleEvents();
    }

    wxFrame* m_frame = nullptr;
    Hosts m_hosts;
    CAllAdView* m_all = nullptr;
    CPrintAdView* m_print = nullptr;
    CInternetAdView* m_internet = nullptr;
    ScopedTestPrompt m_prompt;
};
}  // namespace

// The demo's internet units of the searched statuses: W4000, W4001 (two),
// W4002 and the florist's two units.
constexpr int kInternetRows = 6;

TEST_P(ResultListsGuiTest, ASearchFillsBothListsInTheirColours)
{
    Search();
    ASSERT_EQ(Internet().GetRowCount(), kInternetRows);
    const int printRows = CPrintAdController::Instance()->GetRowCount();
    EXPECT_EQ(m_internet->GetNumberRows(), kInternetRows);
    EXPECT_EQ(m_all->GetNumberRows(), kInternetRows + printRows);
    EXPECT_EQ(m_internet->GetSelectedItems(), std::vector<int>{0});
    // The first internet row became the current ad (the print list's first row follows it).
    EXPECT_TRUE(std::any_of(m_hosts.shown.begin(), m_hosts.shown.end(), [](const AdReference& ad) {
        return ad.IsInternet() && ad.row == 0 && ad.adNumber == Internet().GetAdNumber(0);
    }));

    // Internet rows first on "All Ads", each under its ad number.
    const int adCol = m_all->FindColumnByHeader("Ad Number");
    for (int row = 0; row < kInternetRows; ++row)
        EXPECT_EQ(m_all->GetCellValue(row, adCol), Internet().GetAdNumber(row)) << row;
    EXPECT_EQ(m_all->GetCellValue(kInternetRows, adCol), CPrintAdController::Instance()->GetAdNumber(0));

    // W4002 cannot be published; its "Final" status cell keeps the status colour.
    const int row = Internet().FindRowByCampaign("W4002");
    const int statusCol = m_internet->FindColumnByTitle("Status");
    ASSERT_GE(statusCol, 0);
    EXPECT_EQ(m_internet->Data().GetCell(row, 0).backColour, CKvColour(157, 190, 251));
    EXPECT_EQ(m_internet->Data().GetCell(row, statusCol).text, "Final");
    EXPECT_EQ(m_internet->Data().GetCell(row, statusCol).backColour, CKvColour(128, 128, 128));
    const int quote = Internet().FindRowByCampaign("W4001");
    EXPECT_EQ(m_internet->Data().GetCell(quote, 0).backColour, CKvColour(157, 245, 251));

    Show(kInternetPage);
    SaveScreenshot(m_frame, "internet_ad_list");
    Show(kAllPage);
    SaveScreenshot(m_frame, "all_ads_list");

    // Results without internet ads: an empty list, the detail pages cleared.
    m_internet->RefreshIfShown();
    wxCommandEvent refill(wxEVT_MENU, KV_ID_LISTS_REFILL);
    m_internet->GetEventHandler()->ProcessEvent(refill);
    EXPECT_EQ(m_internet->GetNumberRows(), 0);
    EXPECT_TRUE(m_internet->GetSelectedItems().empty());
    EXPECT_EQ(m_hosts.shown.back().kind, kAdRefNone);
}

TEST_P(ResultListsGuiTest, HeaderClicksSortWithTheirArrowAndAHeaderDragMovesAColumn)
{
    Search();
    Show(kInternetPage);
    const int customerCol = m_internet->FindColumnByTitle("Customer");
    ASSERT_GE(customerCol, 0);
    ClickHeader(*m_internet, customerCol);
    EXPECT_EQ(m_internet->GetSortColumnTitle(), "Customer");
    EXPECT_EQ(m_internet->Data().GetColumn(customerCol).arrow, KvSortArrow::Down);
    std::vector<wxString> ascending = Campaigns();
    std::vector<wxString> names;
    for (int32_t i = 0; i < Internet().GetRowCount(); ++i)
        names.push_back(Internet().GetCustomerName(i).Lower());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(m_internet->GetSelectedItems().size(), 1u);
    // The all-ads list follows the new internet order.
    EXPECT_EQ(m_all->GetCellValue(0, 0), Internet().GetAdNumber(0));

    ClickHeader(*m_internet, customerCol);
    EXPECT_EQ(m_internet->Data().GetColumn(customerCol).arrow, KvSortArrow::Up);
    EXPECT_NE(Campaigns(), ascending);

    // "Locked By" sorts nothing and takes every arrow away.
    const int lockedCol = m_internet->FindColumnByTitle("Locked By");
    ASSERT_GE(lockedCol, 0);
    const std::vector<wxString> before = Campaigns();
    ClickHeader(*m_internet, lockedCol);
    EXPECT_EQ(Campaigns(), before);
    for (int col = 0; col < m_internet->Data().GetColumnCount(); ++col)
        EXPECT_EQ(m_internet->Data().GetColumn(col).arrow, KvSortArrow::None) << col;

    // Dragging "Campaign Unit" onto "Campaign Type" moves it with its cells.
    const int unitCol = m_internet->FindColumnByTitle("Campaign Unit");
    const int typeCol = m_internet->FindColumnByTitle("Campaign Type");
    ASSERT_EQ(typeCol, unitCol + 1);
    const wxString unit = m_internet->GetCellValue(0, unitCol);
    const wxPoint from = HeaderPoint(*m_internet, unitCol);
    const wxPoint to = HeaderPoint(*m_internet, typeCol) + wxPoint(m_internet->GetColSize(typeCol) / 3, 0);
    DragMouse(from, to);
    EXPECT_EQ(m_internet->FindColumnByTitle("Campaign Unit"), typeCol);
    EXPECT_EQ(m_internet->GetCellValue(0, typeCol), unit);
    EXPECT_EQ(InternetColumnSet[static_cast<size_t>(typeCol)].m_header, "Campaign Unit");
}

TEST_P(ResultListsGuiTest, CtrlCCopiesTheSelectedCampaignsAndAnAllAdsRowIsSelectedAloneInItsOwnList)
{
    Search();
    Show(kInternetPage);
    m_internet->ClearSelection();
    m_internet->SelectItem(0, true);
    SettleEvents(2);
    EXPECT_TRUE(m_hosts.shown.back().IsInternet());
    // A second selected row clears the detail pages, a third leaves them so.
    m_internet->SelectItem(1, true);
    SettleEvents(2);
    EXPECT_EQ(m_hosts.shown.back().kind, kAdRefNone);
    EXPECT_EQ(m_internet->GetSelectedCampaignNumber(), "");
    const size_t cleared = m_hosts.shown.size();
    m_internet->SelectItem(2, true);
    SettleEvents(2);
    EXPECT_EQ(m_hosts.shown.size(), cleared);
    m_internet->SetFocus();
    SettleEvents(2);
    wxUIActionSimulator sim;
    sim.Char('c', wxMOD_CONTROL);
    SettleEvents();
    const wxString expected = Internet().GetCampaignNumber(0) + "\n" + Internet().GetCampaignNumber(1) + "\n" +
                              Internet().GetCampaignNumber(2);
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), expected);

    // Two print ads selected; a third one picked on "All Ads" is the only one
    // selected there, what the commands of "All Ads" act on, and its details
    // are shown once, with nothing else shown before.
    ASSERT_GE(CPrintAdController::Instance()->GetRowCount(), 4);
    Show(kAllPage);
    const auto picked = [this](int printRow) {
        m_print->ClearSelection();
        m_print->SelectItem(0, true);
        m_print->SelectItem(1, true);
        SettleEvents(2);
        const size_t before = m_hosts.shown.size();
        ClickRow(*m_all, kInternetRows + printRow);
        EXPECT_EQ(m_print->GetSelectedItems(), (std::vector<int>{printRow}));
        EXPECT_EQ(m_hosts.notebook->GetSelection(), kAllPage);
        ASSERT_EQ(m_hosts.shown.size(), before + 1);
        EXPECT_EQ(m_hosts.shown.back().adNumber, CPrintAdController::Instance()->GetAdNumber(printRow));
    };
    picked(2);
    picked(3);
    // A row picked with none selected in its own list.
    m_print->ClearSelection();
    SettleEvents(2);
    const size_t before = m_hosts.shown.size();
    ClickRow(*m_all, kInternetRows + 1);
    EXPECT_EQ(m_print->GetSelectedItems(), (std::vector<int>{1}));
    EXPECT_EQ(m_hosts.shown.size(), before + 1);

    // With two rows selected on "All Ads" its one command, Email as Eproof,
    // has no ad to act on: the print list's selection is none of them.
    m_all->SelectItem(kInternetRows + 3, true);
    SettleEvents(2);
    ASSERT_EQ(m_all->GetSelectedItems().size(), 2u);
    EXPECT_EQ(CAdCommands::Instance().Find(kOtherAdPage, KV_ID_EMAIL_AS_EPROOF), nullptr);

    // A double-click on an internet row turns to the internet page with that
    // row alone selected there.
    ClickRow(*m_all, 1, true);
    EXPECT_EQ(m_hosts.notebook->GetSelection(), kInternetPage);
    EXPECT_EQ(m_internet->GetSelectedItems(), (std::vector<int>{1}));
}

TEST_P(ResultListsGuiTest, TheAllAdsListFollowsThePrintRowsAsAJointAdOpensClosesAndIsRefreshed)
{
    // A plain search of print and internet ads (a refresh repeats it whole).
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "1");
    CSearchState::Instance().SetSearchCriteria({{"Status", "", "", "", "(1,3,4,5)"}});
    StartSearch();
    WaitForSearch();
    SettleEvents();
    ASSERT_GT(Internet().GetRowCount(), 0);
    CPrintAdController& print = *CPrintAdController::Instance();
    // Each all-ads row names the ad of the row it maps to, of its own kind.
    const auto follows = [&] {
        ASSERT_EQ(m_all->GetNumberRows(), Internet().GetRowCount() + print.GetRowCount());
        for (int row = 0; row < m_all->GetNumberRows(); ++row)
        {
            const AdReference ad = m_all->ListData().GetAdReference(row);
            const int own = row - Internet().GetRowCount();
            if (own < 0)
                EXPECT_EQ(ad.adNumber, Internet().GetAdNumber(row)) << row;
            else
            {
                EXPECT_EQ(ad.adNumber, print.GetAdNumber(own)) << row;
                EXPECT_EQ(ad.kind, print.IsPreprint(own) ? kAdRefPreprint : kAdRefPrint) << row;
            }
        }
    };
    const int rows = print.GetRowCount();
    const int parent = print.FindRowByAdNumber("0000011400-01");
    ASSERT_GE(parent, 0);
    const int counts = m_hosts.counts;
    m_print->ExpandJointAds(parent);
    SettleEvents();
    ASSERT_EQ(print.GetRowCount(), rows + 2);
    follows();
    EXPECT_GT(m_hosts.counts, counts);
    Show(kAllPage);
    SaveScreenshot(m_frame, "all_ads_list_joint_ad_open");

    m_print->RefreshAll();
    SettleEvents();
    const int refreshed = print.GetRowCount();
    ASSERT_GE(print.FindRowByAdNumber("0000011400-01"), 0);
    ASSERT_GT(print.GetRow(print.FindRowByAdNumber("0000011400-01")).m_nJointRowsShown, 0);
    follows();
    m_print->ExpandJointAds(print.FindRowByAdNumber("0000011400-01"));
    SettleEvents();
    EXPECT_EQ(print.GetRowCount(), refreshed - 2);
    follows();
}

INSTANTIATE_TEST_SUITE_P(Dialects, ResultListsGuiTest, ::testing::Values("oracle"));
