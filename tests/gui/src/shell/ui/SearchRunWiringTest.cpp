// The search worker in the main window: while it runs the status field, the
// menus, the splitter and the tools show it; when it ends the lists refill
// before the frame handles the finished search; Stop Search leaves no worker.
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/search/SearchRun.h"
#include "Common/Base/CommandIds.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CServiceWait.h"
#include "src/shell/ui/CStatusBar.h"
#include "src/shell/ui/SearchRunWiring.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/utils.h>

namespace
{
/// A result list that notes when the refill command reaches it.
class RefillList : public wxPanel, public IAdListView
{
public:
    // The panel keeps references to `heard` and `prompt`, so both must outlive it. The fixture
    // owns them and deletes the frame in TearDown, before its own members go.
    RefillList(wxWindow* parent, std::vector<std::string>& heard, const char* name, TestPrompt& prompt)
        : wxPanel(parent)
    {
        // The suffix records order as well as arrival: a refill that comes once a box has been
        // shown is noted as "print after the frame" instead of "print", so a plain comparison of
        // the list fails when the frame was first.
        Bind(wxEVT_MENU, [&heard, name, &prompt](wxCommandEvent&) {
            heard.push_back(std::string(name) + (prompt.Shown().empty() ? "" : " after the frame"));
        }, KV_ID_LISTS_REFILL);
    }
    // The remaining overrides describe an empty list. RefreshList does nothing, so a refill counts
    // here only when it arrives as the menu command bound above; a direct call would leave no
    // trace.
    wxWindow* GetWindow() override { return this; }
    int GetItemCount() const override { return 0; }
    std::vector<int> GetSelectedRows() const override { return {}; }
    void SelectRow(int) override {}
    void FocusRow(int) override {}
    void OnRowSelected(int) override {}
    AdReference GetAdReference(int) const override { return AdReference(); }
    void RefreshList() override {}
};

// Runs a search against a fetch that returns only once m_release is set, so each test decides how
// long the search stays running and can check the window in between.
class SearchRunWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSessionState();
        ResetShellPanes();
        CReadPrefs* prefs = CReadPrefs::Instance();
        prefs->SetFrameXCoordinate(30);
        prefs->SetFrameYCoordinate(20);
        prefs->SetFrameWidth(1100);
        prefs->SetFrameHeight(700);
        prefs->SetIsMaximizedWindow(false);
        prefs->SetText(CReadPrefs::SavedDefaultSearchName, "0");
        prefs->SetText(CReadPrefs::PrefsIsSearchInternetAd, "0");
        prefs->SetText(CReadPrefs::PrefsShowMaxResultMsg, "1");
        g_bPrintListConstructing = false;
        // The limit equals the two rows the fetch below returns, which makes that fetch a full one
        // and brings up the warning about more records. A limit of 3 would leave the same two rows
        // short of full.
        EffectiveMaxResults.Set("2");
        // The factories are in place before CFrame::Instance is called, so that the frame gets
        // these panels as its lists. Each panel belongs to its parent window, and nothing here
        // deletes it.
        KvShellPanes().printAds = [this](wxWindow* p) { return new RefillList(p, m_heard, "print", *m_prompt); };
        KvShellPanes().allAds = [this](wxWindow* p) { return new RefillList(p, m_heard, "all", *m_prompt); };
        KvShellPanes().internetAds = [this](wxWindow* p) { return new RefillList(p, m_heard, "internet", *m_prompt); };
        WireSearchRun();
        // This must run off the UI thread: the tests set m_release only after StartSearch has
        // returned, so a fetch on the UI thread would loop here for good.
        SearchTargets().fetchers.catalog = [this](wxString, std::vector<CPrintAdSearch>& rows) {
            while (!m_release)
                wxMilliSleep(5);
            rows.assign(2, CPrintAdSearch(0));
            g_nLargestFetchCount = 2;
            return true;
        };
        m_frame = CFrame::Instance("Kestrovan - tester");
        m_frame->ShowAtStartup();
        SettleEvents();
    }

    void TearDown() override
    {
        // A test that stopped at a failed ASSERT may leave the fetch still polling; releasing it
        // first lets the worker come to its end.
        m_release = true;
        ResetSearchTargets();
        // The lists write to m_heard and read m_prompt, so the frame goes while both members still
        // exist. Deleting null does no harm if no frame was made.
        delete CFrame::Get();
        SettleEvents(2);
        ResetShellPanes();
        CReadPrefs::Reset();
    }

    bool MenuEnabled(const char* title) const
    {
        // The title has to be one the bar holds: FindMenu answers wxNOT_FOUND for others, which is
        // no position IsEnabledTop accepts.
        wxMenuBar* bar = m_frame->GetMenuBar();
        return bar->IsEnabledTop(bar->FindMenu(title));
    }

    ScopedTestPrompt m_prompt;
    std::vector<std::string> m_heard;
    // Atomic because the worker polls it while the UI thread, or the helper thread of the Stop
    // Search test, sets it.
    std::atomic<bool> m_release{false};
    CFrame* m_frame = nullptr;
};

TEST_F(SearchRunWiringTest, TheWindowShowsTheRunningSearchAndHearsItsEnd)
{
    // A recognisable text, so that the end of the search can be seen to put back what stood there
    // and not merely to clear the field.
    m_frame->SetStatusText("before", kSearchStatusField);
    CSearchAdsHelper search;
    StartSearch(&search);
    SettleEvents();
    EXPECT_TRUE(KvShellPanes().services.isSearchRunning());
    EXPECT_EQ(CStatusBar::Instance()->GetStatusText(kSearchStatusField), "Accessing Webmethods .....");
    EXPECT_FALSE(MenuEnabled("File"));
    EXPECT_FALSE(MenuEnabled("View"));
    EXPECT_FALSE(MenuEnabled("Actions"));
    EXPECT_TRUE(m_frame->IsStopSearchEnabled());
    EXPECT_FALSE(CVerticalSplitter::Instance()->IsEnabled());
    SaveScreenshot(m_frame, "MainFrameSearching");

    m_release = true;
    // Waits for both the refill and the box, since they need not come in the same round. After 100
    // rounds it gives up, and the checks below fail instead of the test hanging.
    for (int i = 0; i < 100 && (m_heard.empty() || m_prompt->Shown().empty()); ++i)
        SettleEvents(1);
    EXPECT_FALSE(KvShellPanes().services.isSearchRunning());
    EXPECT_EQ(CStatusBar::Instance()->GetStatusText(kSearchStatusField), "before");
    EXPECT_TRUE(MenuEnabled("File"));
    EXPECT_TRUE(MenuEnabled("View"));
    EXPECT_TRUE(MenuEnabled("Actions"));
    EXPECT_FALSE(m_frame->IsStopSearchEnabled());
    EXPECT_TRUE(CVerticalSplitter::Instance()->IsEnabled());
    // The lists refill first; then the frame warns that there may be more.
    EXPECT_EQ(m_heard, (std::vector<std::string>{"print", "all"}));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "There may be more records matching search criteria.");
}

TEST_F(SearchRunWiringTest, StopSearchLeavesNoWorkerAndRefillsNothing)
{
    CSearchAdsHelper search;
    StartSearch(&search);
    SettleEvents(3);
    ASSERT_TRUE(KvShellPanes().services.isSearchRunning());

    // The fetch answers while Stop Search waits.
    std::thread answer([this] {
        // The release has to come from another thread, because the UI thread is inside
        // ProcessEvent until the stop is done. The pause gives the stop time to begin waiting
        // first.
        wxMilliSleep(100);
        m_release = true;
    });
    wxCommandEvent stop(wxEVT_TOOL, KV_ID_TOOL_STOP_SEARCH);
    m_frame->GetEventHandler()->ProcessEvent(stop);
    // A std::thread destroyed while still joinable ends the program, so it is joined before any
    // check.
    answer.join();
    // Checked before events are settled again: the worker must already be gone when the stop
    // command returns.
    EXPECT_FALSE(KvShellPanes().services.isSearchRunning());
    SettleEvents(3);
    EXPECT_TRUE(m_heard.empty());
    EXPECT_FALSE(m_frame->IsStopSearchEnabled());
    EXPECT_TRUE(MenuEnabled("View"));
}

// A worker that does not end at the stop (a fetch that ignores it) holds
// the window no longer than the user lets it: the wait shows after a moment,
// and its Cancel leaves the stopped search running until its own end, which
// then gives the window back as any search's end does, handing nothing over.
TEST_F(SearchRunWiringTest, AStopWhoseWaitTheUserEndsLeavesTheSearchRunningToItsEnd)
{
    // No fetch is full: a box after the end is not the warning of one.
    EffectiveMaxResults.Set("3");
    CSearchAdsHelper search;
    StartSearch(&search);
    SettleEvents(3);
    ASSERT_TRUE(KvShellPanes().services.isSearchRunning());

    std::vector<wxString> texts;
    {
        CServiceWait wait;
        // The hook is static and holds a reference to `texts`, so it is cleared again before that
        // vector goes out of scope.
        CServiceWait::SetShownHook([&texts](wxDialog& window) {
            for (wxWindow* child : window.GetChildren())
                if (auto* label = wxDynamicCast(child, wxStaticText))
                    texts.push_back(label->GetLabel());
            SaveScreenshot(&window, "StopSearchWait");
            wxWindow* cancel = window.FindWindow(wxID_CANCEL);
            // A failed ASSERT leaves just this lambda, not the test; the click is then never sent.
            ASSERT_NE(cancel, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(cancel);
            cancel->GetEventHandler()->ProcessEvent(click);
        });
        wxCommandEvent stop(wxEVT_TOOL, KV_ID_TOOL_STOP_SEARCH);
        const auto stopped = std::chrono::steady_clock::now();
        // m_release is still false here, so the fetch cannot end the wait; it is the Cancel sent
        // by the hook that lets this call return within the limit.
        m_frame->GetEventHandler()->ProcessEvent(stop);
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10));
        CServiceWait::SetShownHook(nullptr);
    }
    // Labels are added at each showing, so this match also proves that the window came up once.
    EXPECT_EQ(texts, (std::vector<wxString>{"Stopping Current Search ...........", "Waiting for the search to stop..."}));
    SettleEvents(2);
    EXPECT_EQ(wxWindow::FindWindowByName("ServiceWait"), nullptr);
    EXPECT_TRUE(KvShellPanes().services.isSearchRunning());
    EXPECT_TRUE(m_frame->IsStopSearchEnabled());
    EXPECT_FALSE(MenuEnabled("View"));
    EXPECT_TRUE(m_prompt->Shown().empty());

    m_release = true;
    EXPECT_TRUE(WaitUntil([] { return !KvShellPanes().services.isSearchRunning(); }, 10000));
    SettleEvents(3);
    EXPECT_FALSE(m_frame->IsStopSearchEnabled());
    EXPECT_TRUE(MenuEnabled("View"));
    EXPECT_TRUE(CVerticalSplitter::Instance()->IsEnabled());
    // The fetch did return two rows and true, yet a stopped search passes none of it on to the
    // lists.
    EXPECT_TRUE(m_heard.empty());
    EXPECT_TRUE(m_prompt->Shown().empty());
}
} // namespace
