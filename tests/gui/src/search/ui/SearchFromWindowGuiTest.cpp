// Searching from the main window of the real program against the local test
// service, once per dialect: the quick search panel and the toolbar's quick
// search find exactly the matching seeded ads, and Stop Search ends a slow
// search while the window keeps answering.
#include "Common/Base/SessionState.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/SystemPaths.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/panes/ui/CHistoryPane.h"
#include "src/shell/ShellRules.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/search/ui/CSearchPanel.h"
#include "Common/Base/CommandIds.h"
#include "src/shell/ui/CApp.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <set>
#include <thread>

namespace
{
using Numbers = std::set<std::string>;

class SearchFromWindowGuiTest : public ProgramGuiTest
{
protected:
    void SetUp() override
    {
        ProgramGuiTest::SetUp();
        if (HasFatalFailure())
            return;
        const bool started = StartProgram();
        for (const auto& prompt : m_prompt->Shown())
            ADD_FAILURE() << prompt.caption << ": " << prompt.message;
        ASSERT_TRUE(started);
        m_frame = dynamic_cast<CFrame*>(m_app->GetMainFrame());
        ASSERT_NE(nullptr, m_frame);
        SettleEvents(25);

        // What the worker hands to the print list is seen here, then goes on
        // to the list the program has.
        SearchRunTargets& targets = SearchTargets();
        auto listTakes = targets.takePrintRows;
        targets.takePrintRows = [this, listTakes](std::vector<CPrintAdSearch> rows) {
            ++m_handOvers;
            m_found.clear();
            for (const CPrintAdSearch& row : rows)
                m_found.insert(std::string(row.m_strAdNumber.utf8_str()));
            if (listTakes)
                listTakes(std::move(rows));
        };
    }

    void TearDown() override
    {
        QuitProgram(m_frame);
        ProgramGuiTest::TearDown();
    }

    /// Lets the program run until the search it started has finished.
    bool WaitForSearchEnd()
    {
        for (int i = 0; i < 500; ++i)
        {
            SettleEvents(2);
            if (!IsSearchRunning() && !m_frame->IsStopSearchEnabled() && m_handOvers > m_handOversBefore)
                return true;
        }
        return false;
    }

    void Type(wxTextCtrl* field, const wxString& text)
    {
        field->SetFocus();
        field->Clear();
        SettleEvents();
        m_sim.Text(text.utf8_str());
        for (int i = 0; i < 50 && field->GetValue() != text; ++i)
            SettleEvents(2);
        // Keys lost without a window manager: the text goes in as typed text would.
        if (field->GetValue() != text)
            field->SetValue(text);
    }

    void Click(wxWindow* button)
    {
        const wxRect r = button->GetScreenRect();
        m_sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        SettleEvents();
        m_sim.MouseClick();
        SettleEvents();
    }

    /// The ad numbers the print list shows.
    static Numbers ListedAdNumbers()
    {
        Numbers numbers;
        IAdListView* list = CCatalogNoteBook::Instance()->GetPrintPage();
        for (int row = 0; list && row < list->GetItemCount(); ++row)
            numbers.insert(std::string(list->GetAdReference(row).adNumber.utf8_str()));
        return numbers;
    }

    CSearchPanel* ShowQuickPanel()
    {
        CMainPropertySheet::Instance()->SetSelection(kDetailSearch);
        SettleEvents();
        return CSearchPanel::Instance();
    }

    CFrame* m_frame = nullptr;
    wxUIActionSimulator m_sim;
    Numbers m_found;
    int m_handOvers = 0;
    int m_handOversBefore = 0;
};

TEST_P(SearchFromWindowGuiTest, QuickPanelAndToolbarFindTheMatchingAds)
{
    const std::string dialect = GetParam();
    CSearchPanel* panel = ShowQuickPanel();
    ASSERT_NE(nullptr, panel);
    auto* search = dynamic_cast<wxBitmapButton*>(panel->FindWindow(10006));
    auto* adNumber = dynamic_cast<wxTextCtrl*>(panel->FindWindow(10001));
    ASSERT_TRUE(search && adNumber);
    EXPECT_FALSE(search->IsEnabled());

    Type(adNumber, "11000");
    EXPECT_TRUE(search->IsEnabled());
    m_handOversBefore = m_handOvers;
    Click(search);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(m_found, Numbers({"0000011000-01"}));
    EXPECT_EQ(ListedAdNumbers(), m_found);
    SaveScreenshot(m_frame, "quick_panel_search_" + dialect);

    // Clear empties the panel and disables its buttons again.
    Click(panel->FindWindow(10008));
    EXPECT_EQ(adNumber->GetValue(), "");
    EXPECT_FALSE(search->IsEnabled());

    // The toolbar: a customer name, Enter in the search text.
    wxChoice* searchBy = m_frame->GetSearchByChoice();
    searchBy->SetStringSelection(_("All Customers"));
    wxCommandEvent changed(wxEVT_CHOICE, KV_ID_SEARCH_BY);
    changed.SetEventObject(searchBy);
    searchBy->GetEventHandler()->ProcessEvent(changed);
    Type(m_frame->GetQuickSearchText(), "o'brien");
    m_handOversBefore = m_handOvers;
    m_sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitForSearchEnd());
    // The customer's ads; the joint-ad child 11403 and the ad built another
    // way (11004) are left out of a Normal Ads search.
    EXPECT_EQ(m_found, Numbers({"0000011000-01", "0000011002", "0000011003-01"}));
    EXPECT_EQ(ListedAdNumbers(), m_found);
    SaveScreenshot(m_frame, "toolbar_quick_search_" + dialect);

    // A menu opened on the print page with one row selected offers the
    // row's commands.
    IAdListView* list = CCatalogNoteBook::Instance()->GetPrintPage();
    ASSERT_EQ(CCatalogNoteBook::Instance()->GetCurrentPage(), 1);
    list->SelectRow(0);
    ASSERT_EQ(list->GetSelectedRows().size(), 1u);
    wxMenuBar* bar = m_frame->GetMenuBar();
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->GetMenu(2));
    m_frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_TRUE(bar->IsEnabled(KV_ID_MODIFY_STATUS));
    EXPECT_TRUE(bar->IsEnabled(KV_ID_SHOW_HISTORY));
    EXPECT_TRUE(bar->IsEnabled(KV_ID_EXPORT_HTML));
    CCatalogNoteBook::Instance()->SetSelection(0);
    SettleEvents();
    m_frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_FALSE(bar->IsEnabled(KV_ID_MODIFY_STATUS));
    EXPECT_FALSE(bar->IsEnabled(KV_ID_START_AD));
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

// After Remove Search Filter the toolbar shows the search the lists now run
// with: the default search of normal ads, no text; the kind of the quick
// search before it does not stay on show (nor decide how the list opens
// the new results).
TEST_P(SearchFromWindowGuiTest, RemoveSearchFilterShowsTheSearchThatRuns)
{
    auto* kind = dynamic_cast<wxChoice*>(m_frame->FindWindow(KV_ID_AD_KIND));
    ASSERT_NE(nullptr, kind);
    kind->SetStringSelection(_("All Ads"));
    wxChoice* searchBy = m_frame->GetSearchByChoice();
    searchBy->SetStringSelection(_("All Customers"));
    wxCommandEvent changed(wxEVT_CHOICE, KV_ID_SEARCH_BY);
    changed.SetEventObject(searchBy);
    searchBy->GetEventHandler()->ProcessEvent(changed);
    Type(m_frame->GetQuickSearchText(), "o'brien");
    m_handOversBefore = m_handOvers;
    m_sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitForSearchEnd());

    wxCommandEvent removeFilter(wxEVT_TOOL, KV_ID_TOOL_REMOVE_FILTER);
    removeFilter.SetEventObject(m_frame->GetMainToolBar());
    m_handOversBefore = m_handOvers;
    m_frame->GetEventHandler()->ProcessEvent(removeFilter);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(kind->GetStringSelection(), _("Normal Ads"));
    EXPECT_EQ(m_frame->GetAdKindSelection(), 0);
    EXPECT_EQ(m_frame->GetQuickSearchText()->GetValue(), "");
    EXPECT_EQ(CSearchState::Instance().GetSearchOrigin(), -1);
    SaveScreenshot(m_frame, std::string("remove_search_filter_") + GetParam());
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(SearchFromWindowGuiTest, StopSearchEndsASlowSearchAndKeepsTheWindowAnswering)
{
    CSearchPanel* panel = ShowQuickPanel();
    ASSERT_NE(nullptr, panel);
    auto* adNumber = dynamic_cast<wxTextCtrl*>(panel->FindWindow(10001));
    Type(adNumber, "11000");
    // One ad found, its history on show, as a user has it before a search.
    m_handOversBefore = m_handOvers;
    Click(panel->FindWindow(10006));
    ASSERT_TRUE(WaitForSearchEnd());
    CMainPropertySheet::Instance()->SetSelection(kDetailHistory);
    SettleEvents(5);
    ASSERT_NE(CHistoryPane::Get(), nullptr);
    EXPECT_GT(CHistoryPane::Get()->List(kHistoryAll)->GetNumberRows(), 0);

    // Held far past any wait of the test: the stop ends it, not the service.
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteDigitalSelect", TestServiceProcess::FaultMode::Delay, 1, 300));

    int ticks = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    ticker.Start(50);
    const int handOvers = m_handOvers;
    // Remove Search Filter runs the default search.
    wxCommandEvent removeFilter(wxEVT_TOOL, KV_ID_TOOL_REMOVE_FILTER);
    removeFilter.SetEventObject(m_frame->GetMainToolBar());
    m_frame->GetEventHandler()->ProcessEvent(removeFilter);
    for (int i = 0; i < 100 && !m_frame->IsStopSearchEnabled(); ++i)
        SettleEvents(1);
    ASSERT_TRUE(m_frame->IsStopSearchEnabled());
    EXPECT_FALSE(m_frame->GetQuickSearchText()->IsEnabled());
    EXPECT_FALSE(m_frame->GetQuickSearchToolBar()->GetToolEnabled(KV_ID_TOOL_QUICK_SEARCH));
    // The Search page's buttons wait for the search too and show it (the
    // window's content being off leaves them drawn as on), a change of its
    // criteria meanwhile included; a click that got through before they went
    // off leaves the running search's criteria and origin as they are.
    panel = ShowQuickPanel();
    const int searchSaveClear[] = {10006, 10007, 10008};
    for (int id : searchSaveClear)
        EXPECT_FALSE(panel->FindWindow(id)->IsThisEnabled()) << id;
    Type(adNumber, "11002");
    for (int id : searchSaveClear)
        EXPECT_FALSE(panel->FindWindow(id)->IsThisEnabled()) << id;
    SaveScreenshot(m_frame, std::string("search_page_while_searching_") + GetParam());
    const int origin = CSearchState::Instance().GetSearchOrigin();
    const size_t criteria = CSearchState::Instance().GetSearchCriteria().size();
    // (Save would ask for a name: its button being off is what holds it.)
    for (int id : {10006, 10008})
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(panel->FindWindow(id));
        panel->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    // So does the toolbar's Remove Search Filter, whose tool goes off only
    // once the search has told the window it runs.
    m_frame->GetEventHandler()->ProcessEvent(removeFilter);
    EXPECT_EQ(CSearchState::Instance().GetSearchOrigin(), origin);
    EXPECT_EQ(CSearchState::Instance().GetSearchCriteria().size(), criteria);
    EXPECT_EQ(adNumber->GetValue(), "11002");
    CMainPropertySheet::Instance()->SetSelection(kDetailHistory);
    SettleEvents(5);

    // The window answers while the worker waits for the service.
    const int before = ticks;
    WaitUntil([&] { return ticks > before + 3; }, 1500);
    EXPECT_GT(ticks, before + 3);
    EXPECT_TRUE(IsSearchRunning());

    const size_t boxes = m_prompt->Shown().size();
    wxCommandEvent stop(wxEVT_TOOL, KV_ID_TOOL_STOP_SEARCH);
    stop.SetEventObject(m_frame->GetMainToolBar());
    const auto stopped = std::chrono::steady_clock::now();
    m_frame->GetEventHandler()->ProcessEvent(stop);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10));
    SettleEvents(10);
    ticker.Stop();
    SaveScreenshot(m_frame, std::string("stopped_search_") + GetParam());
    // The stop is the user's: nothing is told of the service.
    EXPECT_EQ(m_prompt->Shown().size(), boxes);
    EXPECT_EQ(wxWindow::FindWindowByName("ServiceWait"), nullptr);

    EXPECT_FALSE(IsSearchRunning());
    EXPECT_FALSE(m_frame->IsStopSearchEnabled());
    for (int id : searchSaveClear)
        EXPECT_TRUE(panel->FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(m_frame->GetQuickSearchText()->IsEnabled());
    EXPECT_TRUE(m_frame->GetQuickSearchToolBar()->GetToolEnabled(KV_ID_TOOL_QUICK_SEARCH));
    // A stopped search hands nothing over: the list keeps no half result.
    EXPECT_EQ(m_handOvers, handOvers);
    // No list was filled: the All Ads page shows, its tools as that page's,
    // and the details of the ad shown before are gone with it.
    EXPECT_EQ(CCatalogNoteBook::Instance()->GetCurrentPage(), kCatalogAllAds);
    EXPECT_EQ(ListedAdNumbers(), Numbers());
    EXPECT_EQ(CHistoryPane::Get()->List(kHistoryAll)->GetNumberRows(), 0);

    // The next search runs normally.
    m_service.ClearFaults();
    m_handOversBefore = m_handOvers;
    panel = ShowQuickPanel();
    Type(adNumber, "11000");
    Click(panel->FindWindow(10006));
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(m_found, Numbers({"0000011000-01"}));
    for (int id : searchSaveClear)
        EXPECT_TRUE(panel->FindWindow(id)->IsEnabled()) << id;
}

INSTANTIATE_TEST_SUITE_P(Dialects, SearchFromWindowGuiTest, ::testing::Values("oracle", "sqlserver"));
}  // namespace
