#include "src/shell/ui/CFrame.h"
#include "tests/support/GuiSettle.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/CStatusBar.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"
#include "Common/Base/CommandIds.h"
#include "Common/Base/StatusTextGuard.h"
#include "src/shell/CAppTimers.h"
#include "src/shell/ShellRules.h"
#include "Common/Base/SessionState.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "src/printlist/CPrintAdController.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/FakeWsBackend.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/search/SearchState.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>


#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace
{

// A result list standing in for the print, internet or all-ads list.
class FakeList : public wxPanel, public IAdListView
{
public:
    FakeList(wxWindow* parent, int rows) : wxPanel(parent), rows(rows) {}
    wxWindow* GetWindow() override { return this; }
    int GetItemCount() const override { return rows; }
    std::vector<int> GetSelectedRows() const override { return selected; }
    void SelectRow(int row) override
    {
        if (std::find(selected.begin(), selected.end(), row) == selected.end())
            selected.push_back(row);
        std::sort(selected.begin(), selected.end());
    }
    void FocusRow(int row) override { focused = row; }
    void OnRowSelected(int row) override { rowSelected = row; }
    /// The all-ads list names rows 100 further on in the page lists.
    AdReference GetAdReference(int row) const override
    {
        AdReference ad;
        ad.kind = row < static_cast<int>(kinds.size()) ? kinds[row] : -1;
        ad.row = row + pageRowOffset;
        return ad;
    }
    void RefreshList() override { events->push_back(name + " refreshed"); }

    int rows;
    std::vector<int> selected;
    std::vector<long> kinds;
    int focused = -1;
    int rowSelected = -1;
    int pageRowOffset = 0;
    std::string name;
    std::vector<std::string>* events = nullptr;
};

class FakeDetail : public wxPanel, public IDetailPage
{
public:
    explicit FakeDetail(wxWindow* parent) : wxPanel(parent) {}
    wxWindow* GetWindow() override { return this; }
    void LoadAd(const AdReference& ad) override { loads.push_back(ad.row); }
    std::vector<int> loads;
};

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSessionState();
        ResetShellPanes();
        CKvProdGroupUsersTbl::Reset();
        CProductionGroupTbl::Reset();
        prefs = CReadPrefs::Instance();
        prefs->SetFrameXCoordinate(30);
        prefs->SetFrameYCoordinate(20);
        prefs->SetFrameWidth(1240);
        prefs->SetFrameHeight(760);
        prefs->SetIsMaximizedWindow(false);
        prefs->SetText(CReadPrefs::SavedDefaultSearchName, "0");
        prefs->SetText(CReadPrefs::PrefsAppIsDisablePlugins, "0");
    }

    void TearDown() override
    {
        DestroyFrame();
        ResetShellPanes();
        CReadPrefs::Reset();
    }

    CFrame* MakeFrame(bool show = true)
    {
        frame = CFrame::Instance("Kestrovan - tester");
        if (show)
        {
            frame->ShowAtStartup();
            RestoreSplitterSashes();
            NudgeSearchSash();
            SettleEvents();
        }
        return frame;
    }

    void DestroyFrame()
    {
        if (CFrame::Get())
        {
            delete CFrame::Get();
            SettleEvents(2);
        }
        frame = nullptr;
    }

    // Installs fake lists; the pointers stay valid while the frame lives.
    void UseFakeLists(int allRows, int printRows, int internetRows)
    {
        KvShellPanes().allAds = [this, allRows](wxWindow* p) { return all = Made(new FakeList(p, allRows), "all"); };
        KvShellPanes().printAds = [this, printRows](wxWindow* p) {
            return print = Made(new FakeList(p, printRows), "print");
        };
        KvShellPanes().internetAds = [this, internetRows](wxWindow* p) {
            return internet = Made(new FakeList(p, internetRows), "internet");
        };
        KvShellPanes().services.runDefaultSearch = [this] { ++defaultSearches; };
    }

    FakeList* Made(FakeList* list, const std::string& name)
    {
        list->name = name;
        list->events = &events;
        if (name == "all")
            list->pageRowOffset = 100;
        return list;
    }

    CReadPrefs* prefs = nullptr;
    CFrame* frame = nullptr;
    FakeList* all = nullptr;
    FakeList* print = nullptr;
    FakeList* internet = nullptr;
    int defaultSearches = 0;
    std::vector<std::string> events;
};

// The menu tables as the user sees them: id, label with accelerator, help text.
struct MenuRow
{
    int id;
    const char* label;  // "-" a separator; ">" prefix a submenu, "<" its end
    const char* help;
};

const MenuRow kExpectedFile[] = {
    {10054, "Start Ad\tAlt-B", "Used for Building an Ad."},
    {10055, "Restart Ad\tAlt-R", "Used for Building an Ad."},
    {10056, "Locate Ad\tAlt-L", "Used for Locating an Ad."},
    {10057, "Resize Ad\tAlt-Z", "Used for Locating an Ad."},
    {10081, "Mark Resolved\tAlt-K", "Mark Resolved\tAlt-K"},
    {10082, "Edit Pickup \tAlt-E", "Edit Pickup \tAlt-E"},
    {10083, "Export PDF \tAlt-O", "Export PDF \tAlt-O"},
    {10089, "Log Path \tCtrl-L", "Log Path"},
    {10095, "Bleed Information\tAlt-8", "Bleed Info"},
    {10101, "Change Password\tCtrl-Alt-C", "Change Password"},
    {0, "-", ""},
    {5013, "About", "Used for showing the Application Information."},
    {10053, ">Print", ""},
    {10062, "Page Setup", "Used for setting the page settings."},
    {5010, "Print Ads\tAlt-P", "Used for getting the print out of the search results."},
    {10063, "Preview...\tAlt-N", "Used for showing the print preview before actual printing."},
    {0, "<", ""},
    {10053, ">Print Proof", ""},
    {10079, "Print Proof", "Used for getting the print out of the search results."},
    {10080, "Proof Print Preview", "Used for showing the print preview before actual printing."},
    {0, "<", ""},
    {10058, ">Export", ""},
    {10059, "Export HTML", "Used for saving the search results as HTML on file server."},
    {10060, "Export CSV", "Used for saving the search results as Comma Seperated values on file server."},
    {0, "<", ""},
    {0, "-", ""},
    {5006, "Exit\tAlt-X", "Used for Exiting from Kestrovan."},
};
const MenuRow kExpectedView[] = {
    {5019, "Preferences\tAlt-Q", "Shortcut for Preferences Dialog."},
    {0, "-", ""},
    {10064, "Order Info\tAlt-1", "Shortcut for displaying Order Info Pane.\n"},
    {10065, "History\tAlt-2", "Shortcut for displaying History Pane.\n\n"},
    {10066, "Schedule Explosion\tAlt-3", "Shortcut for displaying Schedule Explosion Pane.\n"},
    {10067, "Proofing\tAlt-4", "Shortcut for displaying Schedule Explosion Pane.\n"},
    {10068, "Components\tAlt-5", "Shortcut for displaying Schedule Explosion Pane.\n"},
    {10069, "Search\tAlt-6", "Shortcut for displaying Search Pane.\n"},
    {10070, "Advanced Search\tAlt-7", "Shortcut for displaying Advanced Search Pane.\n"},
    {10111, "Customer Info\tAlt-I", "Shortcut for displaying Customer Info Pane.\n"},
    {0, "-", ""},
    {10071, "Select All Ads\tCtrl-A", "Selects all of the ads in catalog pane\n"},
    {10072, "Refresh Selected Ads\tF5", "Refresh the Application "},
    {10073, "Refresh Kestrovan\tShift-F5", "Refresh the Application "},
};
const MenuRow kExpectedActions[] = {
    {10074, "Modify AssignedTo\tAlt-A", "Shortcut for displaying Modify AssignedTo\n"},
    {10075, "Modify Status\tAlt-S", "Shortcut for displaying History Pane.\n\n"},
    {10076, "Add Comment\tAlt-Y", "Shortcut for displaying Search Pane.\n"},
    {10078, "Assign Complexity\tAlt-D", "Shortcut for modifying complexity.\n"},
    {10077, "&Email as Eproof\tAlt-M", "Shortcut for displaying Search Pane.\n"},
    {10099, "&Email as CameraReady\tAlt-C", "Shortcut for displaying Search Pane.\n"},
    {10084, "Email Proof To Sales Rep\tAlt-0", "Email Proof To Sales Rep"},
    {10102, "Email Proof To Customer\tCtrl-Alt-M", "Email Proof To Customer"},
    {10106, "CameraReady Email To Customer\tCtrl-Alt-E", "CameraReady Email To Customer"},
    {10096, "Assign Priority\tAlt-9", "Assign Priority"},
    {10097, "Change Production Method\tAlt-U", "Change Production Method"},
    {10098, "Create Final Output\tAlt-T", "Create Final Output"},
    {0, "-", ""},
    {10087, ">Preflight", ""},
    {10086, "Open Preflight File\tAlt-H", "Opens Preflight File"},
    {10085, "Open Preflight Log\tAlt-G", "Opens Preflight Log"},
    {0, "<", ""},
    {0, "-", ""},
    {10103, ">Reminder Service", ""},
    {10104, "Send Reminder\tCtrl-Alt-R", "Send Reminder Manually"},
    {10105, "Disable Reminder\tCtrl-Alt-O", "Apply Reminder OverRule Manually"},
    {0, "<", ""},
    {0, "-", ""},
    {10107, "Outsourcer\tCtrl-Alt-S", "Outsourcer"},
    {10108, "Import JobJacket\tCtrl-Alt-J", "Import JobJacket"},
    {0, "-", ""},
    {10109, ">Versioning", ""},
    {10110, "Revert to Version", "Revert to Version"},
    {0, "<", ""},
};

// The menu as rows of the same form as the expected tables.
void Flatten(const wxMenu& menu, std::vector<std::string>& rows)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
        {
            rows.push_back("0|-|");
        }
        else if (item->IsSubMenu())
        {
            rows.push_back(std::to_string(item->GetId()) + "|>" + item->GetItemLabel().ToStdString() + "|" +
                           item->GetHelp().ToStdString());
            Flatten(*item->GetSubMenu(), rows);
            rows.push_back("0|<|");
        }
        else
        {
            rows.push_back(std::to_string(item->GetId()) + "|" + item->GetItemLabel().ToStdString() + "|" +
                           item->GetHelp().ToStdString());
        }
    }
}

template <size_t N>
std::vector<std::string> Expected(const MenuRow (&table)[N])
{
    std::vector<std::string> rows;
    for (const auto& r : table)
        rows.push_back(std::to_string(r.id) + "|" + r.label + "|" + r.help);
    return rows;
}

TEST_F(MainFrameTest, OpensWithItsTitleStatusTextPanesAndScreenshot)
{
    UseFakeLists(0, 3, 2);
    CProductionGroupTbl::Instance()->Insert(4, {"Display", 2});
    CProductionGroupTbl::Instance()->Insert(7, {"Classified", 1});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(4);
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(7);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    MakeFrame();
    EXPECT_EQ(frame->GetTitle(), "Kestrovan - tester");
    EXPECT_EQ(frame->GetMinSize(), wxSize(400, 300));
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_FALSE(frame->IsIconized());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Welcome to Kestrovan !!");
    EXPECT_EQ(frame->GetStatusBar()->GetName(), "statusBar");
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 4);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(1), 140);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(2), 60);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(3), 150);

    // Panes in their places.
    CVerticalSplitter* vertical = CVerticalSplitter::Instance();
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(vertical->GetWindow1(), CPreviewPaneSplitter::Instance());
    EXPECT_EQ(vertical->GetWindow2(), CSearchPaneSplitter::Instance());
    EXPECT_EQ(CPreviewPaneSplitter::Instance()->GetName(), "SplitterWnd2");
    EXPECT_EQ(CSearchPaneSplitter::Instance()->GetWindow1(), CCatalogNoteBook::Instance());
    EXPECT_EQ(CSearchPaneSplitter::Instance()->GetWindow2(), CMainPropertySheet::Instance());

    wxNotebook* catalog = CCatalogNoteBook::Instance()->GetNotebook();
    ASSERT_EQ(catalog->GetPageCount(), 3u);
    EXPECT_EQ(catalog->GetPageText(0), "All Ads");
    EXPECT_EQ(catalog->GetPageText(1), "Print Ads");
    EXPECT_EQ(catalog->GetPageText(2), "Internet Ads");
    EXPECT_EQ(catalog->GetPage(1), print);
    EXPECT_EQ(CCatalogNoteBook::Instance()->GetCurrentPage(), 0);

    CMainPropertySheet* details = CMainPropertySheet::Instance();
    const char* titles[] = {"Order Info", "History", "Schedule Explosion", "Proofing",
                            "Components", "Search", "Advanced Search", "Customer Info"};
    ASSERT_EQ(details->GetPageCount(), 8u);
    for (int p = 0; p < 8; ++p)
    {
        EXPECT_EQ(details->GetPageText(p), titles[p]);
        EXPECT_EQ(details->GetPageImage(p), p);
    }
    EXPECT_EQ(details->GetName(), "NoteBook");
    // The first page of the All Ads list counts all ads: 3 print and 2 internet.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "5 Ads");
    wxChoice* groups = frame->GetProdGroupChoice();
    ASSERT_EQ(groups->GetCount(), 3u);
    EXPECT_EQ(groups->GetString(0), "All");
    EXPECT_EQ(groups->GetString(1), "Classified");  // by priority
    EXPECT_EQ(groups->GetSelection(), 0);
    // The group controls sit at the toolbar's right end.
    EXPECT_GT(groups->GetScreenRect().GetRight(), frame->GetScreenRect().GetRight() - 60);
    EXPECT_LE(groups->GetScreenRect().GetRight(), frame->GetScreenRect().GetRight());

    SaveScreenshot(frame, "MainFrame");
}

TEST_F(MainFrameTest, MenusAreThoseOfTheTables)
{
    MakeFrame(false);
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    const char* titles[] = {"File", "View", "Actions"};
    const std::vector<std::string> expected[] = {Expected(kExpectedFile), Expected(kExpectedView),
                                                 Expected(kExpectedActions)};
    for (size_t m = 0; m < 3; ++m)
    {
        SCOPED_TRACE(titles[m]);
        EXPECT_EQ(bar->GetMenuLabelText(m), titles[m]);
        std::vector<std::string> rows;
        Flatten(*bar->GetMenu(m), rows);
        EXPECT_EQ(rows, expected[m]);
    }
    EXPECT_TRUE(bar->IsEnabled(KV_ID_START_AD));
}

TEST_F(MainFrameTest, ToolbarHoldsItsToolsAndControlsInTheirFirstStates)
{
    prefs->SetText(CReadPrefs::PrefsAppShowComplexity, "0");
    CKvProdGroupUsersTbl::Instance();  // the user has no group: the choice is off
    MakeFrame(false);
    wxToolBar* bar = frame->GetMainToolBar();
    wxToolBar* quick = frame->GetQuickSearchToolBar();
    ASSERT_EQ(bar->GetId(), KV_ID_TOOLBAR);
    // The tools, then the quick-search controls on a toolbar of their own
    // (beside the tools, or below them in a narrow window).
    ASSERT_EQ(bar->GetToolsCount(), 15u);
    ASSERT_EQ(quick->GetToolsCount(), 9u);
    const int ids[] = {10002, -1, 10007, 10005, 10009, 10010, 10014, -1, 10090, 10091, 10092, 10093,
                       10094, 10100, -1, 5105, 10004, 10003, 10006, 10008, -1, 10020, 10021, 10022};
    for (size_t i = 0; i < 24; ++i)
    {
        const wxToolBarToolBase* tool =
            i < 15 ? bar->GetToolByPos(static_cast<int>(i)) : quick->GetToolByPos(static_cast<int>(i - 15));
        if (ids[i] == -1)
        {
            EXPECT_TRUE(tool->IsSeparator()) << i;
            continue;
        }
        EXPECT_EQ(tool->GetId(), ids[i]) << i;
    }
    EXPECT_EQ(bar->GetToolShortHelp(10007), "Open Ad");
    EXPECT_EQ(quick->GetToolShortHelp(10008), "Search");
    EXPECT_EQ(quick->GetToolLongHelp(10008), "Quick Search !!");
    EXPECT_EQ(bar->GetToolShortHelp(10090), "Modify AssignedTo\tAlt-A");
    EXPECT_TRUE(bar->FindById(10002)->GetNormalBitmap().IsOk());

    EXPECT_FALSE(bar->GetToolEnabled(KV_ID_TOOL_STOP_SEARCH));
    EXPECT_TRUE(bar->GetToolEnabled(KV_ID_TOOL_START_AD));
    EXPECT_FALSE(bar->GetToolEnabled(KV_ID_TOOL_ASSIGN_COMPLEXITY));
    EXPECT_TRUE(bar->GetToolEnabled(KV_ID_TOOL_PRINT));

    wxChoice* kind = frame->GetAdKindChoice();
    ASSERT_EQ(kind->GetCount(), 7u);
    EXPECT_EQ(kind->GetString(4), "External and Corvex");
    EXPECT_EQ(frame->GetAdKindSelection(), 0);
    EXPECT_EQ(frame->GetSearchByChoice()->GetCount(), 4u);
    EXPECT_EQ(frame->GetSearchByChoice()->GetStringSelection(), "Ad Number");
    EXPECT_EQ(frame->GetProdGroupChoice()->GetCount(), 0u);
    EXPECT_FALSE(frame->GetProdGroupChoice()->IsEnabled());
    EXPECT_EQ(frame->GetQuickSearchLimit(), 20);

    // Choosing the search-by kind sets the text's limit and clears it.
    frame->GetQuickSearchText()->ChangeValue("12345");
    frame->GetSearchByChoice()->SetSelection(0);
    wxCommandEvent chosen(wxEVT_CHOICE, KV_ID_SEARCH_BY);
    chosen.SetEventObject(frame->GetSearchByChoice());
    frame->GetSearchByChoice()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(frame->GetQuickSearchLimit(), 13);
    EXPECT_TRUE(frame->GetQuickSearchText()->IsEmpty());
    frame->GetSearchByChoice()->SetSelection(3);  // "Order No." keeps it
    frame->GetSearchByChoice()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(frame->GetQuickSearchLimit(), 13);

    // A running search swaps the tools round, and back.
    frame->SetSearchState(true);
    EXPECT_TRUE(frame->IsStopSearchEnabled());
    EXPECT_FALSE(quick->GetToolEnabled(KV_ID_TOOL_QUICK_SEARCH));
    EXPECT_FALSE(frame->GetQuickSearchText()->IsEnabled());
    frame->SetSearchState(false);
    EXPECT_FALSE(frame->IsStopSearchEnabled());
    EXPECT_TRUE(quick->GetToolEnabled(KV_ID_TOOL_QUICK_SEARCH));
    EXPECT_FALSE(bar->GetToolEnabled(KV_ID_TOOL_ASSIGN_COMPLEXITY));
}

// In a small window every tool and control stays on screen (the controls
// move to a second row), and a tooltip shows no mnemonic marker.
TEST_F(MainFrameTest, ToolbarsFitASmallWindowAndTooltipsShowPlainText)
{
    MakeFrame();
    for (const wxSize& size : {wxSize(800, 600), wxSize(1240, 760)})
    {
        SCOPED_TRACE(size.x);
        frame->SetSize(size);
        SettleEvents(5);
        const wxRect window = frame->GetScreenRect();
        for (wxToolBar* bar : {frame->GetMainToolBar(), frame->GetQuickSearchToolBar()})
        {
            EXPECT_LE(bar->GetBestSize().x, bar->GetSize().x);
            EXPECT_TRUE(window.Contains(bar->GetScreenRect())) << bar->GetScreenRect().GetRight();
        }
        for (wxWindow* control : {static_cast<wxWindow*>(frame->GetAdKindChoice()),
                                  static_cast<wxWindow*>(frame->GetSearchByChoice()),
                                  static_cast<wxWindow*>(frame->GetQuickSearchText()),
                                  static_cast<wxWindow*>(frame->GetProdGroupChoice())})
        {
            EXPECT_TRUE(control->IsShownOnScreen());
            EXPECT_TRUE(window.Contains(control->GetScreenRect())) << control->GetScreenRect().GetRight();
        }
        if (size.x == 800)
            SaveScreenshot(frame, "MainFrame800x600");
    }
    for (wxToolBar* bar : {frame->GetMainToolBar(), frame->GetQuickSearchToolBar()})
        for (size_t i = 0; i < bar->GetToolsCount(); ++i)
            EXPECT_EQ(bar->GetToolByPos(static_cast<int>(i))->GetShortHelp().Find('&'), wxNOT_FOUND) << i;
    EXPECT_EQ(frame->GetMainToolBar()->GetToolShortHelp(KV_ID_TOOL_EMAIL_AS_EPROOF), "Email as Eproof\tAlt-M");
}

TEST_F(MainFrameTest, ToolbarsTakeTheirRowsAtStartAndKeepThem)
{
    // The window opens wide enough for one row; the quick search must sit
    // beside the tools from the start, and a later layout (as the first
    // page change makes) must move nothing: else every pane jumps.
    MakeFrame();
    wxToolBar* tools = frame->GetMainToolBar();
    wxToolBar* quick = frame->GetQuickSearchToolBar();
    const wxRect toolsAtStart = tools->GetScreenRect();
    const wxRect quickAtStart = quick->GetScreenRect();
    const wxRect panesAtStart = CVerticalSplitter::Instance()->GetScreenRect();
    SCOPED_TRACE(frame->GetSize().x);
    EXPECT_EQ(quickAtStart.y, toolsAtStart.y);
    frame->SendSizeEvent();
    SettleEvents(5);
    CMainPropertySheet::Instance()->SetSelection(kDetailHistory);
    SettleEvents(5);
    EXPECT_EQ(tools->GetScreenRect(), toolsAtStart);
    EXPECT_EQ(quick->GetScreenRect(), quickAtStart);
    EXPECT_EQ(CVerticalSplitter::Instance()->GetScreenRect(), panesAtStart);
}

// The status texts fit their fields, and the dots stay inside theirs.
TEST_F(MainFrameTest, StatusFieldsHoldTheirTexts)
{
    MakeFrame();
    CStatusBar* status = CStatusBar::Instance();
    status->SetStatusText("12345 Ads", 2);
    status->SetStatusText("Accessing Webmethods .....", 3);
    SettleEvents(3);
    for (int field : {2, 3})
    {
        wxRect rect;
        ASSERT_TRUE(status->GetFieldRect(field, rect));
        EXPECT_LT(status->GetTextExtent(status->GetStatusText(field)).x, rect.width) << field;
    }
    wxRect dots;
    ASSERT_TRUE(status->GetFieldRect(1, dots));
    for (int button = 1; button <= 8; ++button)
    {
        const wxRect r = status->GetServiceButton(button)->GetRect();
        EXPECT_GE(r.GetLeft(), dots.GetLeft()) << button;
        EXPECT_LE(r.GetRight(), dots.GetRight()) << button;
    }
    SaveScreenshot(frame, "MainFrameStatusBar");

    // A guard made on another thread (the plug-in client's) puts the text
    // it found back when it ends.
    std::thread([] {
        CStatusTextGuard guard("Talking to Graphic Application !!", 3);
    }).join();
    SettleEvents(3);
    EXPECT_EQ(status->GetStatusText(3), "Accessing Webmethods .....");
}

TEST_F(MainFrameTest, PluginsOffDisableStartAdAndGroupsFillTheChoice)
{
    prefs->SetText(CReadPrefs::PrefsAppIsDisablePlugins, "1");
    MakeFrame(false);
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(KV_ID_START_AD));
    EXPECT_FALSE(frame->GetMainToolBar()->GetToolEnabled(KV_ID_TOOL_START_AD));
}

TEST_F(MainFrameTest, ServiceDotTurnsRedAndGreenWithItsTooltip)
{
    MakeFrame();
    CStatusBar* status = CStatusBar::Instance();
    ASSERT_TRUE(status);
    auto colourOf = [](const wxBitmap& bitmap) {
        wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(5, 4), image.GetGreen(5, 4), image.GetBlue(5, 4));
    };
    for (int button = 1; button <= 8; ++button)
    {
        EXPECT_EQ(status->GetServiceState(button), kServiceRunning);
        EXPECT_EQ(status->GetServiceButton(button)->GetId(), button);
    }
    EXPECT_EQ(status->GetServiceButton(3)->GetToolTipText(), "Kestrovan Ad Change Service  Running on : ");
    EXPECT_EQ(colourOf(status->GetServiceButton(3)->GetBitmapLabel()), *wxGREEN);

    status->SetAdChangeServiceStatus(kServiceStopped, "srv7");
    EXPECT_EQ(colourOf(status->GetServiceButton(3)->GetBitmapLabel()), *wxRED);
    EXPECT_EQ(status->GetServiceButton(3)->GetToolTipText(), "Kestrovan Ad Change Service  Stopped");
    status->SetAdChangeServiceStatus(kServiceRunning, "srv7");
    EXPECT_EQ(colourOf(status->GetServiceButton(3)->GetBitmapLabel()), *wxGREEN);
    EXPECT_EQ(status->GetServiceButton(3)->GetToolTipText(), "Kestrovan Ad Change Service  Running on : srv7");

    // The dots sit in their field; the refresh menu has its one item.
    wxRect field;
    ASSERT_TRUE(status->GetFieldRect(1, field));
    EXPECT_TRUE(status->IsOnServiceField(field.GetPosition() + wxPoint(3, 3)));
    EXPECT_FALSE(status->IsOnServiceField(wxPoint(2, field.y + 3)));
    EXPECT_EQ(status->GetPopupMenu()->GetMenuItemCount(), 1u);
    EXPECT_EQ(status->GetPopupMenu()->FindItem(KV_ID_REFRESH_SERVICE_STATUS)->GetItemLabelText(), "Refresh");

    // Status text from a worker thread arrives through the UI thread.
    std::thread worker([status] { status->SetStatusText("Searching...", 0); });
    worker.join();
    SettleEvents(3);
    EXPECT_EQ(status->GetStatusText(0), "Searching...");
    CFrame* target = frame;
    std::thread other([target] { target->SetStatusText("Done", 0); });
    other.join();
    SettleEvents(3);
    EXPECT_EQ(status->GetStatusText(0), "Done");
}

TEST_F(MainFrameTest, CatalogPagesFollowResultsAndSelectTheFirstRow)
{
    UseFakeLists(4, 3, 1);
    MakeFrame();
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    CStatusBar* status = CStatusBar::Instance();

    // Page 0 had rows and no selection: its first row got selected and focused.
    EXPECT_EQ(all->selected, std::vector<int>{0});
    EXPECT_EQ(all->focused, 0);
    all->kinds = {2, 0, 1, 0};
    EXPECT_EQ(catalog->GetCurrentAdKind(), kAdKindInternet);
    all->selected = {0, 1};
    EXPECT_EQ(catalog->GetCurrentAdKind(), kAdKindNone);

    // Only print results: the print page, with its count.
    CSearchState::Instance().SetListStateBits(1);
    wxCommandEvent finished(wxEVT_MENU, KV_ID_SEARCH_FINISHED);
    frame->GetEventHandler()->ProcessEvent(finished);
    SettleEvents(3);
    EXPECT_EQ(catalog->GetCurrentPage(), kCatalogPrintAds);
    EXPECT_EQ(catalog->GetCurrentAdKind(), kAdKindPrint);
    EXPECT_EQ(CSearchState::Instance().GetListStateBits(), 0u);
    EXPECT_EQ(status->GetStatusText(2), "3 Ads");
    EXPECT_EQ(print->selected, std::vector<int>{0});

    // A selected row is taken as selected again on return to its page.
    internet->selected = {0};
    CSearchState::Instance().SetListStateBits(2);
    frame->GetEventHandler()->ProcessEvent(finished);
    SettleEvents(3);
    EXPECT_EQ(catalog->GetCurrentPage(), kCatalogInternetAds);
    EXPECT_EQ(internet->rowSelected, 0);
    EXPECT_EQ(status->GetStatusText(2), "1 Ad");
    EXPECT_EQ(CMainPropertySheet::Instance()->GetPageText(kDetailSchedule), "Flights");

    // Both kinds of results: All Ads, where the one selected row is a print ad.
    all->selected = {1};
    CSearchState::Instance().SetListStateBits(3);
    frame->GetEventHandler()->ProcessEvent(finished);
    SettleEvents(3);
    EXPECT_EQ(catalog->GetCurrentPage(), kCatalogAllAds);
    EXPECT_EQ(CMainPropertySheet::Instance()->GetPageText(kDetailSchedule), "Schedule Explosion");
}

TEST_F(MainFrameTest, MoreRecordsWarningAfterAFullSearch)
{
    ScopedTestPrompt prompt;
    MakeFrame(false);
    prefs->SetText(CReadPrefs::PrefsShowMaxResultMsg, "1");
    EffectiveMaxResults.Set("50");
    g_bPrintListConstructing = false;
    g_nLargestFetchCount = 49;
    wxCommandEvent finished(wxEVT_MENU, KV_ID_SEARCH_FINISHED);
    frame->GetEventHandler()->ProcessEvent(finished);
    EXPECT_TRUE(prompt->Shown().empty());
    g_nLargestFetchCount = 50;
    frame->GetEventHandler()->ProcessEvent(finished);
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].message, "There may be more records matching search criteria.");
    EXPECT_EQ(prompt->Shown()[0].caption, "Information Alert");
}

TEST_F(MainFrameTest, AutomaticRefreshEndsAndTheWarningComesBack)
{
    ScopedTestPrompt prompt;
    MakeFrame(false);
    prefs->SetText(CReadPrefs::PrefsShowMaxResultMsg, "1");
    EffectiveMaxResults.Set("50");
    g_bPrintListConstructing = false;
    g_nLargestFetchCount = 50;
    wxCommandEvent finished(wxEVT_MENU, KV_ID_SEARCH_FINISHED);

    // A refresh that ended: the next search warns.
    CAppTimers::RunAutomaticRefresh([] {}, [] { return false; });
    frame->GetEventHandler()->ProcessEvent(finished);
    EXPECT_EQ(prompt->Shown().size(), 1u);

    // A refresh whose search ran on: that search does not warn, the next one does.
    CAppTimers::RunAutomaticRefresh([] {}, [] { return true; });
    frame->GetEventHandler()->ProcessEvent(finished);
    EXPECT_EQ(prompt->Shown().size(), 1u);
    frame->GetEventHandler()->ProcessEvent(finished);
    EXPECT_EQ(prompt->Shown().size(), 2u);
}

TEST_F(MainFrameTest, RefreshKestrovanReadsTheSavedSearchesFirst)
{
    UseFakeLists(0, 2, 1);
    KvShellPanes().services.reloadSavedSearches = [this] { events.push_back("searches reloaded"); };
    MakeFrame(false);
    wxCommandEvent refresh(wxEVT_MENU, KV_ID_REFRESH_ALL);
    frame->GetEventHandler()->ProcessEvent(refresh);
    EXPECT_EQ(events, (std::vector<std::string>{"searches reloaded", "print refreshed", "internet refreshed"}));

    // Not while an automatic refresh runs.
    events.clear();
    g_bAutoRefreshing = true;
    frame->GetEventHandler()->ProcessEvent(refresh);
    g_bAutoRefreshing = false;
    EXPECT_EQ(events, (std::vector<std::string>{"print refreshed", "internet refreshed"}));
}

TEST_F(MainFrameTest, CommandsWithoutTheirOwnerSayTheyAreNotAvailable)
{
    ScopedTestPrompt prompt;
    UseFakeLists(0, 3, 0);
    MakeFrame();
    CCatalogNoteBook::Instance()->SetSelection(kCatalogPrintAds);
    SettleEvents(3);
    ASSERT_EQ(CCatalogNoteBook::Instance()->GetCurrentAdKind(), kAdKindPrint);
    print->selected = {1};
    // Start Ad has its owner, the print list's window, which these fake lists lack.
    wxCommandEvent start(wxEVT_MENU, KV_ID_START_AD);
    frame->GetEventHandler()->ProcessEvent(start);
    EXPECT_TRUE(prompt->Shown().empty());
    wxCommandEvent preview(wxEVT_MENU, KV_ID_TOOL_AD_PREVIEW);
    frame->GetEventHandler()->ProcessEvent(preview);
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].message, "\"Ad Preview\" is not available in this version.");
    EXPECT_EQ(prompt->Shown()[0].caption, "Kestrovan");

    // Without a selected row the command does nothing.
    print->selected.clear();
    frame->GetEventHandler()->ProcessEvent(preview);
    EXPECT_EQ(prompt->Shown().size(), 1u);
}

TEST_F(MainFrameTest, DetailPageLoadsOnlyForASingleSelectedRow)
{
    UseFakeLists(0, 5, 0);
    FakeDetail* history = nullptr;
    KvShellPanes().detailPages[kDetailHistory] = [&history](wxWindow* p) { return history = new FakeDetail(p); };
    MakeFrame();
    CCatalogNoteBook::Instance()->SetSelection(kCatalogPrintAds);
    SettleEvents(3);
    CMainPropertySheet* details = CMainPropertySheet::Instance();
    ASSERT_TRUE(history);
    history->loads.clear();

    print->selected = {2};
    details->SetSelection(kDetailHistory);
    SettleEvents(3);
    EXPECT_EQ(history->loads, std::vector<int>{2});

    print->selected = {1, 2};
    details->UpdateScheduleTabTitle(kDetailHistory);
    EXPECT_EQ(history->loads, std::vector<int>{2});  // two rows: nothing loaded

    // The View menu turns the pages.
    wxCommandEvent show(wxEVT_MENU, KV_ID_SHOW_CUSTOMER_INFO);
    frame->GetEventHandler()->ProcessEvent(show);
    EXPECT_EQ(details->GetSelection(), kDetailCustomerInfo);
}

TEST_F(MainFrameTest, SashesAreRestoredAndTheSearchSashDoesNotDrift)
{
    prefs->SetVerSashPos(260);
    prefs->SetPreviewSashPos(320);
    prefs->SetSearchSashPos(300);
    for (int run = 0; run < 3; ++run)
    {
        MakeFrame();
        EXPECT_EQ(CVerticalSplitter::Instance()->GetSashPosition(), 260);
        EXPECT_EQ(CPreviewPaneSplitter::Instance()->GetSashPosition(), 320);
        EXPECT_EQ(CSearchPaneSplitter::Instance()->GetSashPosition(), 290);  // nudged 10 up
        if (run == 0)
            SaveScreenshot(frame, "MainFrameRestored");
        DestroyFrame();
        EXPECT_EQ(prefs->GetSearchSashPos(), 300) << "run " << run;
        EXPECT_EQ(prefs->GetVerSashPos(), 260);
    }
    EXPECT_EQ(prefs->GetFrameWidth(), 1240);
    EXPECT_EQ(prefs->Text(CReadPrefs::IsMaximizedWindow), "0");

    // Nothing stored: the initial positions.
    prefs->SetVerSashPos(0);
    MakeFrame();
    EXPECT_EQ(CVerticalSplitter::Instance()->GetSashPosition(), 200);

    // The search panel's resplit measures from the bottom.
    CSearchPaneSplitter* search = CSearchPaneSplitter::Instance();
    search->Resplit(-130);
    SettleEvents(3);
    EXPECT_EQ(search->GetWindow2()->GetSize().y + search->GetSashSize(), 130);
}

TEST_F(MainFrameTest, CloseWaitsForTheSearchAndAsksAboutOpenDocuments)
{
    ScopedTestPrompt prompt;
    bool searching = true;
    bool documents = true;
    KvShellPanes().services.isSearchRunning = [&] { return searching; };
    KvShellPanes().services.hasOpenDocuments = [&] { return documents; };
    MakeFrame();

    frame->Close();
    SettleEvents(3);
    ASSERT_TRUE(CFrame::Get());
    EXPECT_TRUE(prompt->Shown().empty());

    searching = false;
    prompt->Answer(wxNO);
    EXPECT_FALSE(frame->Close());
    SettleEvents(3);
    ASSERT_TRUE(CFrame::Get());
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].caption, "Warning");

    prompt->Answer(wxYES);
    frame->Close();
    SettleEvents(5);
    EXPECT_EQ(CFrame::Get(), nullptr);
    frame = nullptr;
}

TEST_F(MainFrameTest, AForcedCloseClosesWhateverTheAnswer)
{
    ScopedTestPrompt prompt;
    bool searching = true;
    KvShellPanes().services.isSearchRunning = [&] { return searching; };
    KvShellPanes().services.hasOpenDocuments = [] { return true; };
    for (int round = 0; round < 2; ++round)
    {
        // First while a search runs, then with documents open and "No".
        MakeFrame();
        searching = round == 0;
        prompt->Answer(wxNO);
        frame->Close(true);
        SettleEvents(5);
        EXPECT_EQ(CFrame::Get(), nullptr) << "round " << round;
        frame = nullptr;
    }
}

// A lock insert given up (the wait cancelled) may land before its deadline;
// its delete is remembered for the next lock read. A quit is the last chance
// to send it: the row would stay in the user's name for good.
TEST_F(MainFrameTest, AQuitRemovesTheLockRowsThisClientGaveUp)
{
    const auto service = std::make_shared<FakeWsBackend>();
    const std::shared_ptr<IWsBackend> previous = IWsBackend::Replace(service);
    const std::string remembered =
        "DELETE FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = 1000 AND ISPREPRINT = 0 AND userId = 7";
    LoggedInUserId = 7;
    RememberAbandonedLockInsert(remembered, "2026-01-01 10:10:00");
    ScopedTestPrompt prompt;
    KvShellPanes().services.isSearchRunning = [] { return false; };
    KvShellPanes().services.hasOpenDocuments = [] { return false; };
    MakeFrame();
    frame->Close();
    SettleEvents(5);
    EXPECT_EQ(CFrame::Get(), nullptr);
    frame = nullptr;
    const std::vector<std::string> sent = service->Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), remembered), sent.end());
    ResetAbandonedLockInserts();
    IWsBackend::Replace(previous);
}

TEST_F(MainFrameTest, CommandsOnThePrintList)
{
    UseFakeLists(0, 3, 0);
    // The print rows' production statuses, as the print-ad controller reads them.
    CAoAdProdStatusTbl::Reset();
    CPrintAdController::Reset();
    std::vector<CPrintAdSearch> rows;
    for (int i = 0; i < 3; ++i)
    {
        CAoAdProdStatusTbl::Instance()->Insert(10 + i, {wxString::Format("Status %d", i), 0, 0, 0, 0}, i);
        rows.emplace_back(0);
        rows.back().m_nStatusId = 10 + i;
    }
    CPrintAdController::Instance()->TakeRows(std::move(rows));
    wxString commentStatus = "none";
    KvShellPanes().services.addComment = [&](wxWindow*, const wxString& s) { commentStatus = s; };
    prefs->SetText(CReadPrefs::SavedDefaultSearchName, "");
    MakeFrame(false);
    EXPECT_EQ(defaultSearches, 1);  // any name but "0" runs it, the empty one too

    wxCommandEvent comment(wxEVT_MENU, KV_ID_ADD_COMMENT);
    frame->GetEventHandler()->ProcessEvent(comment);
    EXPECT_EQ(commentStatus, "none");  // nothing selected: no dialog
    print->selected = {1};
    frame->GetEventHandler()->ProcessEvent(comment);
    EXPECT_EQ(commentStatus, "Status 1");
    print->selected = {0, 1};
    frame->GetEventHandler()->ProcessEvent(comment);
    EXPECT_EQ(commentStatus, "");

    wxCommandEvent all(wxEVT_MENU, KV_ID_SELECT_ALL_ADS);
    frame->GetEventHandler()->ProcessEvent(all);
    EXPECT_EQ(print->selected, (std::vector<int>{0, 1, 2}));
}
}  // namespace

namespace
{
TEST_F(MainFrameTest, StopSearchCancelsTheWorkerAndRestoresTheTools)
{
    int cancelled = 0;
    bool ended = true;
    KvShellPanes().services.isSearchRunning = [] { return true; };
    KvShellPanes().services.cancelSearch = [&] {
        ++cancelled;
        return ended;
    };
    MakeFrame();
    // A worker that ended gives the tools back at once; one whose wait the
    // user ended still runs, and its own end gives them back.
    for (const bool workerEnded : {true, false})
    {
        SCOPED_TRACE(workerEnded);
        ended = workerEnded;
        frame->SetSearchState(true);
        CVerticalSplitter::Instance()->Disable();
        wxCommandEvent stop(wxEVT_TOOL, KV_ID_TOOL_STOP_SEARCH);
        frame->GetEventHandler()->ProcessEvent(stop);
        EXPECT_EQ(frame->IsStopSearchEnabled(), !workerEnded);
        EXPECT_EQ(frame->GetQuickSearchText()->IsEnabled(), workerEnded);
        EXPECT_EQ(CVerticalSplitter::Instance()->IsEnabled(), workerEnded);
    }
    EXPECT_EQ(cancelled, 2);
    KvShellPanes().services.isSearchRunning = [] { return false; };
}
}  // namespace
