// The print-ad list against the local test service: a search fills it, a
// header click sorts it, the joint ad opens and closes on its expander,
// Ctrl+C copies the selected ad numbers and a refresh keeps the selection.
#include "Common/DialogCommon/HandlerWork.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Base/CommandIds.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "src/lists/AdCommands.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PluginReports.h"
#include "Common/Session/PrintRowNotices.h"
#include "src/lists/HistoryPage.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/dblayer/SearchFetches.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <thread>

namespace
{
const wxString kJointParent = "0000011400-01";

class PrintAdViewGuiTest : public SearchServiceFixture
{
protected:
    void SetUp() override
    {
        SearchServiceFixture::SetUp();
        CReadPrefs::Instance()->SetText(CReadPrefs::MaxResults, "500");
        CAoAdProdStatusTbl::Instance()->Insert(1, {"New", 200, 30, 30, 0}, 0);
        CAoAdProdStatusTbl::Instance()->Insert(2, {"In Work", 250, 250, 200, 0}, 1);
        CAoAdProdStatusTbl::Instance()->Insert(3, {"Proofed", 20, 60, 20, 0}, 2);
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
        SettleEvents();
    }
    void TearDown() override
    {
        ResetSearchTargets();
        if (m_frame)
            m_frame->Destroy();
        SettleEvents(2);
        CPrintAdController::Reset();
        SearchServiceFixture::TearDown();
    }

    // The seeded ads whose deadline lies within the window, as the toolbar would search them.
    void Search()
    {
        CSearchState::Instance().SetSearchCriteria({{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+1"}});
        StartSearch();
        WaitForSearch();
        SettleEvents();
    }

    int RowOf(const wxString& number) { return CPrintAdController::Instance()->FindRowByAdNumber(number); }

    /// The middle of the "[+]" or "[-]" as the grid draws it: behind the
    /// cell's inset (2 pixels, and the grid's own pixel) and four blanks.
    int MarkerX()
    {
        wxClientDC dc(m_view->GetGridWindow());
        dc.SetFont(m_view->GetDefaultCellFont());
        const int left = 3 + dc.GetTextExtent("    ").x;
        return left + dc.GetTextExtent("[+]").x / 2;
    }

    void ClickCell(int row, int col, int xInCell)
    {
        m_view->MakeCellVisible(row, col);
        SettleEvents(2);
        const wxRect cell = m_view->CellToRect(row, col);
        const wxPoint logical(cell.x + xInCell, cell.y + cell.height / 2);
        const wxPoint device = m_view->CalcScrolledPosition(logical);
        wxUIActionSimulator sim;
        sim.MouseMove(m_view->GetGridWindow()->ClientToScreen(device));
        // Apart from the last click, so that two clicks are not a double click.
        wxMilliSleep(600);
        sim.MouseClick();
        SettleEvents();
    }

    void ClickHeader(int col)
    {
        m_view->MakeCellVisible(m_view->GetGridCursorRow(), col);
        SettleEvents(2);
        const wxRect cell = m_view->CellToRect(0, col);
        const wxPoint device = m_view->CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, 0));
        wxWindow* header = m_view->GetGridColLabelWindow();
        wxUIActionSimulator sim;
        const wxPoint at = header->ClientToScreen(wxPoint(device.x, header->GetClientSize().y / 2));
        sim.MouseMove(at - wxPoint(3, 0));
        SettleEvents(2);
        sim.MouseMove(at);
        SettleEvents(2);
        wxMilliSleep(600);
        sim.MouseClick();
        SettleEvents();
    }

    std::vector<wxString> Numbers()
    {
        std::vector<wxString> numbers;
        for (int row = 0; row < CPrintAdController::Instance()->GetRowCount(); ++row)
            numbers.push_back(CPrintAdController::Instance()->GetAdNumber(row));
        return numbers;
    }

    wxFrame* m_frame = nullptr;
    CPrintAdView* m_view = nullptr;
    ScopedTestPrompt m_prompt;
};
}  // namespace

TEST_P(PrintAdViewGuiTest, ASearchFillsTheListSortedByAdNumberAndAHeaderClickSortsAgain)
{
    Search();
    const int rows = CPrintAdController::Instance()->GetRowCount();
    ASSERT_GE(rows, 5);
    EXPECT_EQ(m_view->GetNumberRows(), rows);
    EXPECT_EQ(m_view->GetPane()->GetRowCount(), rows);
    std::vector<wxString> sorted = Numbers();
    std::vector<wxString> ascending = sorted;
    std::sort(ascending.begin(), ascending.end());
    EXPECT_TRUE(sorted == ascending || std::equal(sorted.begin(), sorted.end(), ascending.rbegin()));
    EXPECT_EQ(m_view->GetSelectedItems(), std::vector<int>{0});

    const int adCol = m_view->FindColumnByHeader("Ad Number");
    ASSERT_GE(adCol, 0);
    EXPECT_NE(m_view->Data().GetColumn(adCol).arrow, KvSortArrow::None);
    EXPECT_TRUE(m_view->GetCellValue(0, adCol).EndsWith(sorted[0]));
    const int statusCol = m_view->FindColumnByHeader("Status");
    ASSERT_GE(statusCol, 0);
    const CKvListCell status = m_view->Data().GetCell(RowOf("0000011000-01"), statusCol);
    EXPECT_EQ(status.text, "In Work");
    EXPECT_EQ(status.textColour, CKvColour(0, 0, 0));
    EXPECT_EQ(status.backColour, CKvColour(250, 250, 200));
    SaveScreenshot(m_frame, "print_ad_list");

    // A preprint that shares its number with the selected print ad: each
    // sort keeps the print ad selected, not the first row of that number.
    CPrintAdController& print = *CPrintAdController::Instance();
    int chosen = -1;
    for (int row = print.GetRowCount() - 1; row > 0 && chosen < 0; --row)
        if (print.GetRow(row).m_strCustomerName != print.GetRow(0).m_strCustomerName)
            chosen = row;
    ASSERT_GT(chosen, 0);
    const int32_t chosenId = print.GetRow(chosen).m_nAdId;
    print.GetRow(0).m_strAdNumber = print.GetRow(chosen).m_strAdNumber;
    print.GetRow(0).m_bPreprint = true;
    m_view->SelectOnly(chosen);
    SettleEvents();
    const auto selectedId = [&] {
        const std::vector<int> selected = m_view->GetSelectedItems();
        return selected.size() == 1 ? print.GetRow(selected.front()).m_nAdId : -1;
    };

    // First click on "Customer": flag 1 and the down arrow; the second turns both round.
    const int customerCol = m_view->FindColumnByHeader("Customer");
    ASSERT_GE(customerCol, 0);
    ClickHeader(customerCol);
    EXPECT_EQ(selectedId(), chosenId);
    EXPECT_EQ(m_view->GetSortHeader(), "Customer");
    EXPECT_EQ(m_view->Data().GetColumn(customerCol).arrow, KvSortArrow::Down);
    EXPECT_EQ(m_view->Data().GetColumn(adCol).arrow, KvSortArrow::None);
    const std::vector<wxString> byCustomer = Numbers();
    ClickHeader(customerCol);
    EXPECT_EQ(m_view->Data().GetColumn(customerCol).arrow, KvSortArrow::Up);
    const std::vector<wxString> back = Numbers();
    EXPECT_NE(byCustomer, back);
    EXPECT_EQ(selectedId(), chosenId);
    EXPECT_EQ(m_view->GetSelectedItems().size(), 1u);
}

TEST_P(PrintAdViewGuiTest, TheExpanderOpensAndClosesTheJointAdAndCtrlCCopiesTheSelectedNumbers)
{
    Search();
    int parent = RowOf(kJointParent);
    ASSERT_GE(parent, 0);
    const int rows = CPrintAdController::Instance()->GetRowCount();
    const int adCol = m_view->FindColumnByHeader("Ad Number");
    EXPECT_TRUE(m_view->GetCellValue(parent, adCol).StartsWith("    [+] "));
    // The blanks before the marker are no expander.
    ClickCell(parent, adCol, 4);
    ASSERT_EQ(CPrintAdController::Instance()->GetRowCount(), rows);

    ClickCell(parent, adCol, MarkerX());
    parent = RowOf(kJointParent);
    ASSERT_EQ(CPrintAdController::Instance()->GetRowCount(), rows + 2);
    EXPECT_EQ(m_view->GetNumberRows(), rows + 2);
    EXPECT_TRUE(CPrintAdController::Instance()->IsJointChild(parent + 1));
    EXPECT_TRUE(CPrintAdController::Instance()->IsJointChild(parent + 2));
    EXPECT_TRUE(m_view->GetCellValue(parent, adCol).Contains("[-] "));
    EXPECT_TRUE(m_view->GetCellValue(parent + 1, adCol).StartsWith("            0000011"));
    // The indented numbers of the children show whole: the column widens to them.
    SettleEvents(3);
    {
        wxClientDC dc(m_view->GetGridWindow());
        dc.SetFont(m_view->GetDefaultCellFont());
        for (int child : {parent + 1, parent + 2})
            EXPECT_GE(m_view->GetColSize(adCol), dc.GetTextExtent(m_view->GetCellValue(child, adCol)).x + 4)
                << m_view->GetCellValue(child, adCol);
    }

    // Closed again from the keyboard, opened with the mouse, closed with the mouse.
    ClickCell(parent, adCol + 1, 10);
    EXPECT_EQ(m_view->GetSelectedItems(), std::vector<int>{parent});
    wxUIActionSimulator sim;
    sim.Char(WXK_NUMPAD_SUBTRACT);
    SettleEvents();
    EXPECT_EQ(CPrintAdController::Instance()->GetRowCount(), rows);
    ClickCell(parent, adCol, MarkerX());
    EXPECT_EQ(CPrintAdController::Instance()->GetRowCount(), rows + 2);
    ClickCell(parent, adCol, MarkerX());
    EXPECT_EQ(CPrintAdController::Instance()->GetRowCount(), rows);
    EXPECT_EQ(m_view->GetNumberRows(), rows);

    // Three rows selected: three numbers on three lines.
    m_view->ClearSelection();
    for (int row : {0, 1, 2})
        m_view->SelectItem(row, true);
    m_view->SetFocus();
    SettleEvents(2);
    sim.Char('c', wxMOD_CONTROL);
    SettleEvents();
    const wxString expected = Numbers()[0] + "\n" + Numbers()[1] + "\n" + Numbers()[2];
    EXPECT_EQ(m_view->SelectedAdNumbersText(), expected);
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), expected);
}

TEST_P(PrintAdViewGuiTest, ARefreshKeepsTheOpenJointAdAndTheSelectedAd)
{
    Search();
    const int rows = CPrintAdController::Instance()->GetRowCount();
    const int adCol = m_view->FindColumnByHeader("Ad Number");
    ClickCell(RowOf(kJointParent), adCol, MarkerX());
    wxString chosen;
    for (int row = CPrintAdController::Instance()->GetRowCount() - 1; row >= 0 && chosen.empty(); --row)
        if (!CPrintAdController::Instance()->IsJointChild(row) && row != RowOf(kJointParent))
            chosen = CPrintAdController::Instance()->GetAdNumber(row);
    ClickCell(RowOf(chosen), adCol + 2, 10);
    ASSERT_EQ(m_view->GetSelectedItems(), std::vector<int>{RowOf(chosen)});
    EXPECT_EQ(m_view->GetCurrentAdNumber(), chosen);

    m_view->RefreshAll();
    SettleEvents();
    EXPECT_EQ(CPrintAdController::Instance()->GetRowCount(), rows + 2);
    EXPECT_GT(CPrintAdController::Instance()->GetRow(RowOf(kJointParent)).m_nJointRowsShown, 0);
    EXPECT_EQ(m_view->GetSelectedItems(), std::vector<int>{RowOf(chosen)});

    // An ad that is gone after the refresh leaves the first row selected.
    m_view->ClearSelection();
    m_view->SelectItem(RowOf(chosen), true);
    CPrintAdController::Instance()->GetRow(RowOf(chosen)).m_nAdId = -5;
    m_view->RefreshAll();
    SettleEvents();
    EXPECT_EQ(m_view->GetSelectedItems(), std::vector<int>{0});
}

// A refresh that runs inside a command's box (the timer's, say) and selects
// an ad of another group, as the command's ad left the list: the command
// reads its own group after the box; once it has returned, the selected
// ad's group is the current one.
TEST_P(PrintAdViewGuiTest, ARefreshInsideACommandsBoxLeavesTheCommandItsGroup)
{
    // The user's two groups, as the session reads them.
    CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
    ProdGroupSettingsList = {CProdGroupPrefs(), CProdGroupPrefs()};
    Search();
    CPrintAdController& rows = *CPrintAdController::Instance();
    CReadPrefs& prefs = *CReadPrefs::Instance();
    const int adCol = m_view->FindColumnByHeader("Ad Number");
    ClickCell(0, adCol + 2, 10);
    const int32_t firstGroup = prefs.GetCurrentGroupIndex();
    wxString chosen;
    for (int row = 1; row < rows.GetRowCount() && chosen.empty(); ++row)
        if (!rows.IsJointChild(row) && rows.GetProdGroupId(row) != rows.GetProdGroupId(0))
            chosen = rows.GetAdNumber(row);
    ASSERT_FALSE(chosen.empty());
    ClickCell(RowOf(chosen), adCol + 2, 10);
    const int32_t chosenGroup = prefs.GetCurrentGroupIndex();
    ASSERT_NE(chosenGroup, firstGroup);

    RunAsEventHandler([&] {
        // The command's box: the refresh runs as a handler within it.
        RunAsEventHandler([&] {
            rows.GetRow(RowOf(chosen)).m_nAdId = -5;
            m_view->RefreshAll();
        });
        EXPECT_EQ(m_view->GetSelectedItems(), std::vector<int>{0});
        EXPECT_EQ(prefs.GetCurrentGroupIndex(), chosenGroup);
    });
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), firstGroup);
    ProdGroupSettingsList.clear();
    CReadPrefs::SetReferenceData(nullptr);
}

TEST_P(PrintAdViewGuiTest, TheAdMenuFollowsTheSelectionAndImportJobJacketOpensItsDialog)
{
    Search();
    m_view->ClearSelection();
    m_view->SelectItem(0, true);
    m_view->SelectItem(1, true);
    m_view->PrepareAdMenu();
    wxMenu* menu = m_view->GetAdMenu();
    // GTK draws no menu title: it is the first item, which cannot be chosen.
    const wxMenuItem* title = menu->FindItemByPosition(0);
    EXPECT_EQ(title->GetItemLabelText(), "Multiple Ads...");
    EXPECT_FALSE(title->IsEnabled());
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    const size_t items = menu->GetMenuItemCount();
    EXPECT_FALSE(menu->IsEnabled(kMenuStartAd));
    EXPECT_TRUE(menu->IsEnabled(kMenuAddComment));

    m_view->ClearSelection();
    m_view->SelectItem(RowOf(kJointParent), true);
    m_view->PrepareAdMenu();
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Joint Ad");
    EXPECT_EQ(menu->GetMenuItemCount(), items);
    EXPECT_TRUE(menu->IsEnabled(kMenuViewSchedules));

    wxString shownTitle;
    OnceShown close([&shownTitle] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            {
                shownTitle = dialog->GetTitle();
                dialog->EndModal(wxID_OK);
            }
    });
    wxCommandEvent import(wxEVT_MENU, kMenuImportJobJacket);
    m_view->GetEventHandler()->ProcessEvent(import);
    EXPECT_EQ(shownTitle, "ImportJobJacket Window");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(PrintAdViewGuiTest, AMovedColumnTakesItsCellsAlongAndTheImageColumnsStayFirst)
{
    Search();
    const int customerCol = m_view->FindColumnByHeader("Customer");
    const int adCol = m_view->FindColumnByHeader("Ad Number");
    ASSERT_GT(customerCol, adCol);
    const wxString customer = m_view->GetCellValue(0, customerCol);

    wxCommandEvent moved(wxEVT_MENU, KV_ID_COLUMN_MOVED);
    moved.SetInt(customerCol);
    moved.SetExtraLong(adCol);
    m_view->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(m_view->FindColumnByHeader("Customer"), adCol);
    EXPECT_EQ(m_view->GetCellValue(0, adCol), customer);
    EXPECT_TRUE(m_view->GetCellValue(0, adCol + 1).EndsWith(CPrintAdController::Instance()->GetAdNumber(0)));
    std::vector<wxString> shown;
    for (const CListColumn& column : PrintColumnSet)
        if (column.m_shown)
            shown.push_back(column.m_header);
    EXPECT_EQ(shown[adCol], "Customer");

    // Nothing moves into or out of the first two places.
    moved.SetInt(adCol);
    moved.SetExtraLong(0);
    m_view->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(m_view->Data().GetColumn(0).header, "Prod Icon");
    EXPECT_EQ(m_view->FindColumnByHeader("Customer"), adCol);
}

TEST_P(PrintAdViewGuiTest, TheListHasRulesAndNoBorderAndMarksTheAdsWithComments)
{
    Search();
    EXPECT_TRUE(m_view->GridLinesEnabled());
    EXPECT_EQ(m_view->GetWindowStyleFlag() & wxBORDER_MASK, static_cast<long>(wxBORDER_NONE));

    const int commentsCol = m_view->FindColumnByHeader("Comments");
    ASSERT_GE(commentsCol, 0);
    // The demo data gives two of its ads a comment.
    int commented = 0, plain = 0;
    for (int row = 0; row < m_view->GetNumberRows(); ++row)
    {
        const bool hasComment = CPrintAdController::Instance()->GetRow(row).m_nHistoryId > 0;
        EXPECT_EQ(m_view->Data().GetCell(row, commentsCol).image, hasComment ? kPrintImgComment : kPrintImgBlank)
            << CPrintAdController::Instance()->GetAdNumber(row);
        ++(hasComment ? commented : plain);
    }
    EXPECT_GT(commented, 0);
    EXPECT_GT(plain, 0);
    EXPECT_GT(CPrintAdController::Instance()->GetRow(RowOf(kJointParent)).m_nHistoryId, 0);
}

TEST_P(PrintAdViewGuiTest, TheMainWindowsKeysWorkWithTheListFocused)
{
    // The keys of the main window's menu, as the program's menu bar has them.
    enum
    {
        kRefreshId = wxID_HIGHEST + 1,
        kExitId
    };
    wxMenu* file = new wxMenu;
    file->Append(kRefreshId, "Refresh\tF5");
    file->Append(kExitId, "Exit\tAlt-X");
    wxMenuBar* bar = new wxMenuBar;
    bar->Append(file, "File");
    m_frame->SetMenuBar(bar);
    int refreshed = 0, exited = 0;
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++refreshed; }, kRefreshId);
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++exited; }, kExitId);
    Search();
    m_view->SetFocus();
    SettleEvents(2);
    const wxWindow* focus = wxWindow::FindFocus();
    ASSERT_TRUE(focus == m_view || focus == m_view->GetGridWindow());

    wxUIActionSimulator sim;
    sim.Char(WXK_F5);
    SettleEvents();
    EXPECT_EQ(refreshed, 1);
    sim.Char('x', wxMOD_ALT);
    SettleEvents();
    EXPECT_EQ(exited, 1);
    // The list's own keys stay its own.
    const std::vector<int> before = m_view->GetSelectedItems();
    sim.Char(WXK_DOWN);
    SettleEvents();
    EXPECT_NE(m_view->GetSelectedItems(), before);
    EXPECT_EQ(refreshed, 1);
}

TEST_P(PrintAdViewGuiTest, ReportedStatusShowsInTheRow)
{
    Search();
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_GT(rows.GetRowCount(), 0);
    const int row = 0;
    const std::string adId = std::to_string(rows.GetRow(row).m_nAdId);
    const std::string where = rows.IsPreprint(row) ? "KV_PREPRINTINFO WHERE PREPRINTINFOID = " + adId
                                                   : "AOADINFO WHERE ID = " + adId;
    const std::string before = Service().RunSql("SELECT PRODSTATUSID FROM " + where).at(0).at(0);

    // As the plug-in's callback hands the report to the UI thread.
    CChangeStatusRequest report(CHANGESTATUS_REQUEST);
    report.m_order = rows.GetAdNumber(row).ToStdString();
    report.m_isPrePrint = rows.IsPreprint(row) ? 1 : 0;
    report.m_action = "Create Output";
    report.m_prodStatus = "Proofed";
    report.m_prodComments = "output made";
    ChangeStatusByAdNumber(&report);
    SettleEvents();
    const int statusCol = m_view->FindColumnByHeader("Status");
    ASSERT_GE(statusCol, 0);
    EXPECT_EQ(m_view->GetCellValue(row, statusCol), "Proofed");
    EXPECT_EQ(rows.GetStatusId(row), 3);
    EXPECT_TRUE(m_prompt->Shown().empty());
    // The service is shared with the other tests of this program.
    Service().RunSql("UPDATE " + where.substr(0, where.find(' ')) + " SET PRODSTATUSID = " + before +
                     where.substr(where.find(' ')));
}

namespace
{
/// The History page, shown, keeping the entries it is given.
class RecordingHistoryPage : public IHistoryPage
{
public:
    bool IsShown() override { return true; }
    void LoadSessions(int32_t, bool) override {}
    bool GetHistoryLines(const AdReference&, std::vector<std::string>&, std::vector<std::string>&,
                         std::vector<std::string>&, std::vector<std::string>&, std::vector<std::string>&) override
    {
        return true;
    }
    void AppendLatestHistory(unsigned long historyId, bool, const wxString& infoId) override
    {
        entries.push_back(wxString::Format("latest %lu of ", historyId) + infoId);
    }
    void AppendLatestInternetHistory(unsigned long, uint32_t, const wxString&) override {}
    void InsertLatestHistoryRow(const wxDateTime&, const wxString& userName, const wxString&, const wxString& action,
                                const wxString& comments, const wxString&, const wxString&) override
    {
        entries.push_back(userName + "|" + action + "|" + comments);
    }
    void InsertLatestHistoryRow(const CHistoryRow&) override {}

    std::vector<wxString> entries;
};

}  // namespace

TEST_P(PrintAdViewGuiTest, ANoticeFromAnotherThreadChangesItsRowOnTheUiThread)
{
    Search();
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_GT(rows.GetRowCount(), 1);
    const wxString number = rows.GetAdNumber(0);
    const bool preprint = rows.IsPreprint(0);
    m_view->SelectItem(0, true);
    SettleEvents();
    const int statusCol = m_view->FindColumnByHeader("Status");
    ASSERT_GE(statusCol, 0);
    const wxString statusBefore = m_view->GetCellValue(0, statusCol);
    ASSERT_NE(statusBefore, "Proofed");
    auto history = std::make_shared<RecordingHistoryPage>();
    const std::shared_ptr<IHistoryPage> previousHistory = SetHistoryPage(history);
    // The lock's holder, as the users table knows him.
    const int32_t kHolder = 9901;
    CUsrUsersRow holder;
    holder.loginName = "ada";
    holder.firstName = "Ada";
    holder.lastName = "Admin";
    CUsrUsersTbl::Instance()->Insert(kHolder, holder);

    std::thread plugin([&] {
        CPrintRowNotice changed(number, preprint);
        changed.statusId = 3;
        changed.statusName = "Proofed";
        changed.lockedById = kHolder;
        changed.documentType = "InDn";
        changed.historyEntry = CPrintRowNotice::HistoryEntry{wxDateTime::Now(), "Ada", "ws", "Comments", "hi"};
        PostPrintRowNotice(changed);
        // The same number as the other kind of ad names no row of this list.
        CPrintRowNotice otherKind(number, !preprint);
        otherKind.statusId = 1;
        otherKind.statusName = "New";
        PostPrintRowNotice(otherKind);
        PostPrintRowNotice(CPrintRowNotice("NOSUCHAD", false));
        // A row that isn't selected: its History entry is not shown.
        CPrintRowNotice unselected(rows.GetAdNumber(1), rows.IsPreprint(1));
        unselected.latestHistoryId = 9;
        PostPrintRowNotice(unselected);
    });
    plugin.join();
    // Nothing is shown before the UI thread takes the notices.
    EXPECT_EQ(m_view->GetCellValue(0, statusCol), statusBefore);
    SettleEvents();

    EXPECT_EQ(m_view->GetCellValue(0, statusCol), "Proofed");
    EXPECT_EQ(rows.GetStatusId(0), 3);
    EXPECT_EQ(rows.GetRow(0).m_strDocumentType, "InDn");
    const int lockedCol = m_view->FindColumnByHeader("Locked By");
    ASSERT_GE(lockedCol, 0);
    const wxString lockedBy = "Ada Admin";
    EXPECT_EQ(m_view->GetCellValue(0, lockedCol), lockedBy);
    EXPECT_EQ(history->entries, std::vector<wxString>{"Ada|Comments|hi"});
    // The cells read from the row as a search read it: a redraw that drops
    // what was written over them (a sort, a column move) shows the same.
    m_view->RefreshRows();
    SettleEvents();
    EXPECT_EQ(m_view->GetCellValue(0, statusCol), "Proofed");
    EXPECT_EQ(m_view->GetCellValue(0, lockedCol), lockedBy);

    // With no list the notice goes nowhere.
    m_frame->Destroy();
    m_frame = nullptr;
    SettleEvents(2);
    ASSERT_EQ(CPrintAdView::Instance(), nullptr);
    std::thread late([&] {
        CPrintRowNotice notice(number, preprint);
        notice.historyEntry = CPrintRowNotice::HistoryEntry{wxDateTime::Now(), "Ada", "ws", "Comments", "late"};
        PostPrintRowNotice(notice);
    });
    late.join();
    SettleEvents();
    EXPECT_EQ(history->entries.size(), 1u);
    SetHistoryPage(previousHistory);
}

TEST_P(PrintAdViewGuiTest, ChangeStatusDialogOverTheSelectedRow)
{
    Search();
    ASSERT_GT(CPrintAdController::Instance()->GetRowCount(), 0);
    m_view->SelectItem(0, true);
    SettleEvents();
    const wxString current = CPrintAdController::Instance()->GetColumnText(0, 6);

    CChangeStatusDlg dialog(m_frame, "Change Status", wxString());
    dialog.Model().SetPrintAds(m_view->SelectedAds());
    bool seen = false;
    dialog.CallAfter([&] {
        seen = true;
        EXPECT_EQ(dialog.GetTitle(), "Change Status");
        EXPECT_EQ(dialog.GetAdLabel()->GetLabel(), CPrintAdController::Instance()->GetAdNumber(0));
        EXPECT_EQ(dialog.GetChoice()->GetStringSelection(), current);
        EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
        EXPECT_EQ(dialog.GetCounter()->GetLabel(), "0/255");
        SaveScreenshot(&dialog, "change_status_dialog");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(dialog.ShowForAction(current, "Change Status", false));
    EXPECT_TRUE(seen);
}

TEST_P(PrintAdViewGuiTest, AStatusChangedWhileASearchRefillsTheRowsLandsOnItsOwnAd)
{
    Search();
    CPrintAdController& rows = *CPrintAdController::Instance();
    const int32_t count = rows.GetRowCount();
    ASSERT_GE(count, 3);
    CUser::Reset();
    ASSERT_TRUE(CUser::Instance("1")->CanModifyStatus());
    // The second ad is chosen; the search that ends under the dialog no longer
    // finds the first, so the chosen ad moves up and the third takes its row.
    const int row = 1;
    ClickCell(row, 1, 10);
    ASSERT_EQ(m_view->GetSelectedItems(), std::vector<int>{row});
    const wxString number = rows.GetAdNumber(row);
    const bool preprint = rows.IsPreprint(row);
    const wxString next = rows.GetAdNumber(row + 1);
    const int32_t nextStatus = rows.GetStatusId(row + 1);
    const std::string adId = std::to_string(rows.GetRow(row).m_nAdId);
    const std::string table = preprint ? "KV_PREPRINTINFO" : "AOADINFO";
    const std::string where = preprint ? " WHERE PREPRINTINFOID = " + adId : " WHERE ID = " + adId;
    const std::string before = Service().RunSql("SELECT PRODSTATUSID FROM " + table + where).at(0).at(0);
    // A status neither the chosen ad nor the next one has.
    int32_t chosen = 1;
    while (std::to_string(chosen) == before || chosen == nextStatus)
        ++chosen;
    ASSERT_LE(chosen, 3);
    const wxString chosenName = ProdStatusName(chosen);

    int moved = -1;
    bool shown = false;
    WhenShown<CChangeStatusDlg> status([&](CChangeStatusDlg& dialog) {
        shown = true;
        std::vector<CPrintAdSearch> fresh;
        for (int32_t i = 1; i < count; ++i)
            fresh.push_back(rows.GetRow(i));
        SearchRunTargets& search = SearchTargets();
        search.clearPrintRows();
        search.takePrintRows(std::move(fresh));
        search.refillPrintList();
        moved = rows.FindRowByAdNumberAndKind(number, preprint);
        Choose(dialog.GetChoice(), chosenName);
        Press(&dialog, wxID_OK);
    });
    // From the main menu, which a running search leaves enabled.
    EXPECT_TRUE(CAdCommands::Instance().Run(kPrintAdPage, KV_ID_MODIFY_STATUS));
    SettleEvents();
    ASSERT_TRUE(shown);
    EXPECT_EQ(Service().RunSql("SELECT PRODSTATUSID FROM " + table + where).at(0).at(0), std::to_string(chosen));
    ASSERT_EQ(moved, row - 1);
    const int statusCol = m_view->FindColumnByHeader("Status");
    ASSERT_GE(statusCol, 0);
    EXPECT_EQ(rows.GetStatusId(moved), chosen);
    EXPECT_EQ(m_view->GetCellValue(moved, statusCol), chosenName);
    // The ad that now sits at the chosen ad's old row keeps its own status.
    ASSERT_EQ(rows.GetAdNumber(row), next);
    EXPECT_EQ(rows.GetStatusId(row), nextStatus);
    EXPECT_NE(m_view->GetCellValue(row, statusCol), chosenName);
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
    // The service is shared with the other tests of this program.
    Service().RunSql("UPDATE " + table + " SET PRODSTATUSID = " + before + where);
    CUser::Reset();
}

INSTANTIATE_TEST_SUITE_P(Dialects, PrintAdViewGuiTest, ::testing::Values("oracle"));
