// The searches tree against the local service: a saved search shows up,
// runs from the tree, becomes the default (drawn blue), and the default
// search runs when the main window is built.
#include "src/search/ui/CTreeCntrlPane.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/Clock.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTreeModel.h"
#include "src/shell/CAppTimers.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CServiceWait.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiRawInput.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

namespace
{
class SearchTreeGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        ResetShellPanes();
        CReadPrefs::Reset();
        CReadPrefs* prefs = CReadPrefs::Instance();
        prefs->SetWebserviceUrl(m_service.Url());
        prefs->SetText(CReadPrefs::TodoSearchOn, "Deadline");
        prefs->SetText(CReadPrefs::PrefsAppIsDisablePlugins, "0");
        IsOracleDialect = true;
        CorvexDbVersion = 240;
        LoggedInUserId = 1;
        SetUserProductionGroups({{1, {"Display Ads", 1}}});
        SetGroupLinkWriter(SaveProdGroupShAppSettings);
        CClock::Replace([] { return wxDateTime(10, wxDateTime::Dec, 2026, 9, 30); });

        CSearchTreeHooks::Reset();
        auto& hooks = CSearchTreeHooks::Instance();
        hooks.isSearchRunning = [this] { return m_running; };
        hooks.hasRight9 = [] { return true; };
        hooks.startSearch = [this](const CSearchAdsHelper* helper) {
            ++m_starts;
            m_startCriteria = CSearchState::Instance().GetSearchCriteria();
            m_builtFromCriteria = helper == nullptr;
        };

        // A user search and a group search, stored as the panels store them.
        CSearchCriterion deadline;
        deadline.key = "Deadline";
        deadline.value = "1";
        CSearchState::Instance().SetSearchCriteria({deadline});
        ASSERT_EQ(StoreSavedSearch("Late ads.kvx", BuildSavedSearchXml(kSaveNormalSearch, "Late ads.kvx"), -1, false),
                  SaveSearchResult::Saved);
        ASSERT_EQ(StoreSavedSearch("Team.kvx", BuildSavedSearchXml(kSaveAdvanceSearch, "Team.kvx"), 1, false),
                  SaveSearchResult::Saved);
        CSearchState::Instance().SetSearchCriteria({});
        m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE USERID = 1 AND VARNAME = 'SavedDefaultSearchName'");
        m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, "
                         "'SavedDefaultSearchName', '0')");
    }
    void TearDown() override
    {
        if (CFrame::Get())
            delete CFrame::Get();
        delete m_frame;
        SettleEvents(2);
        CSearchTreeHooks::Reset();
        CClock::Replace(nullptr);
        SetGroupLinkWriter(nullptr);
        ResetShellPanes();
        CKvProdGroupUsersTbl::Reset();
        CProductionGroupTbl::Reset();
        CReadPrefs::Reset();
    }

    // The searches tree in a raised frame of its own, whose status bar it
    // tells what it did not take.
    CTreeCntrlPane* ShowTreeWithAStatusBar()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Searches", wxPoint(40, 40), wxSize(360, 560));
        m_frame->CreateStatusBar();
        CTreeCntrlPane* tree = CTreeCntrlPane::Instance(m_frame);
        m_frame->Show();
        m_frame->Raise();
        SettleEvents();
        return tree;
    }

    // The middle of an item's text on the screen, scrolled into view first.
    static wxPoint ScreenPointOf(CTreeCntrlPane* tree, const wxTreeItemId& item)
    {
        tree->EnsureVisible(item);
        SettleEvents(3);
        wxRect rect;
        if (!tree->GetBoundingRect(item, rect, true))
            return wxDefaultPosition;
        return tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }
    // A reload of the saved searches whose first call the service holds a
    // few seconds, with a click at `at` once the wait's window shows (moved
    // off the tree); whether the click was sent.
    bool ReloadWithAClickInItsWait(CTreeCntrlPane* tree, const wxPoint& at)
    {
        bool sent = false;
        if (!m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, 3))
            return false;
        CServiceWait::SetShownHook([&](wxDialog& window) {
            window.Move(500, 600);
            sent = SendRawClick(at.x, at.y);
        });
        wxCommandEvent reload(wxEVT_MENU, CTreeCntrlPane::kRefreshSearches);
        tree->GetEventHandler()->ProcessEvent(reload);
        CServiceWait::SetShownHook(nullptr);
        SettleEvents(10);
        return sent;
    }

    static wxTreeItemId Find(CTreeCntrlPane* tree, const wxTreeItemId& parent, const wxString& label)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie))
            if (tree->GetItemText(item) == label)
                return item;
        return wxTreeItemId();
    }

    TestServiceProcess m_service{"oracle"};
    ScopedTestPrompt m_prompt;
    wxFrame* m_frame = nullptr;
    int m_starts = 0;
    bool m_running = false;
    bool m_builtFromCriteria = false;
    std::vector<CSearchCriterion> m_startCriteria;
};

TEST_F(SearchTreeGuiTest, SavedSearchShowsRunsAndBecomesTheDefault)
{
    m_frame = new wxFrame(nullptr, wxID_ANY, "Searches", wxPoint(40, 40), wxSize(360, 560));
    CTreeCntrlPane* tree = CTreeCntrlPane::Instance(m_frame);
    EXPECT_EQ(tree->GetName(), "treeCtrl");
    EXPECT_EQ(tree->GetId(), CTreeCntrlPane::kWindowId);
    m_frame->Show();
    SettleEvents();

    const wxTreeItemId toDo = tree->GetToDoNode();
    EXPECT_EQ(tree->GetItemText(toDo), "ToDo (Deadline)");
    // A changed TodoSearchOn relabels the node in place.
    CReadPrefs::Instance()->SetText(CReadPrefs::TodoSearchOn, "Start Date");
    tree->UpdateToDoLabel();
    EXPECT_EQ(tree->GetItemText(toDo), "ToDo (Start Date)");
    CReadPrefs::Instance()->SetText(CReadPrefs::TodoSearchOn, "Deadline");
    tree->UpdateToDoLabel();
    ASSERT_EQ(tree->GetDayItems().size(), 15u);
    EXPECT_EQ(tree->GetItemText(tree->GetDayItems()[0]), "Today           (10-Dec-2026 )");
    const wxTreeItemId user = Find(tree, tree->GetMySearchesNode(), "User Searches");
    const wxTreeItemId group = Find(tree, tree->GetMySearchesNode(), "Display Ads");
    ASSERT_TRUE(user.IsOk() && group.IsOk());
    const wxTreeItemId late = Find(tree, user, "Late ads.kvx");
    ASSERT_TRUE(late.IsOk());
    EXPECT_TRUE(Find(tree, group, "Team.kvx").IsOk());
    std::vector<wxString> names;
    tree->CollectSearchNames(names);
    EXPECT_EQ(names, (std::vector<wxString>{"Late ads.kvx", "Team.kvx"}));

    // Run: a double click on the item.
    tree->SetFocus();
    tree->SelectItem(late);
    tree->EnsureVisible(late);
    SettleEvents();
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(late, rect, true));
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    SettleEvents(3);
    sim.MouseDblClick();
    SettleEvents();
    ASSERT_EQ(m_starts, 1);
    EXPECT_TRUE(m_builtFromCriteria);
    EXPECT_EQ(CSearchState::Instance().GetSearchOrigin(), 2);  // a saved quick search
    ASSERT_EQ(m_startCriteria.size(), 3u);
    EXPECT_EQ(m_startCriteria[2].key, "Deadline");

    // Set as Default from the search menu: stored, and the item turns blue.
    wxCommandEvent setDefault(wxEVT_MENU, CTreeCntrlPane::kSetDefault);
    tree->GetEventHandler()->ProcessEvent(setDefault);
    EXPECT_EQ(CReadPrefs::Instance()->GetSavedDefaultSearchName(), "Late ads.kvx");
    EXPECT_EQ(ReadDefaultSearchName(), "Late ads.kvx");
    EXPECT_EQ(tree->GetItemTextColour(late), wxColour("Blue"));
    EXPECT_EQ(tree->GetItemTextColour(Find(tree, group, "Team.kvx")), wxColour("Black"));
    SettleEvents();
    SaveScreenshot(m_frame, "SearchTree");

    // A day item runs its day window.
    tree->SelectItem(tree->GetDayItems()[2]);
    wxCommandEvent run(wxEVT_MENU, CTreeCntrlPane::kRun);
    tree->GetEventHandler()->ProcessEvent(run);
    EXPECT_EQ(m_starts, 2);
    EXPECT_FALSE(m_builtFromCriteria);
    EXPECT_TRUE(m_prompt->Shown().empty());

    // While a search runs a click waits for its end, and is then taken by
    // the item it was given to, though a reload moved that item meanwhile.
    tree->SelectItem(late);
    SettleEvents();
    const wxTreeItemId team = Find(tree, group, "Team.kvx");
    tree->EnsureVisible(team);
    SettleEvents(3);
    ASSERT_TRUE(tree->GetBoundingRect(team, rect, true));
    m_running = true;
    sim.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    SettleEvents(3);
    sim.MouseClick();
    SettleEvents();
    EXPECT_EQ(tree->GetSelection(), late);
    ASSERT_EQ(StoreSavedSearch("Early.kvx", BuildSavedSearchXml(kSaveNormalSearch, "Early.kvx"), -1, false),
              SaveSearchResult::Saved);
    tree->ReloadSearches();
    SettleEvents();
    EXPECT_NE(tree->GetItemText(tree->GetSelection()), "Team.kvx");
    m_running = false;
    EXPECT_TRUE(WaitUntil([&] { return tree->GetItemText(tree->GetSelection()) == "Team.kvx"; }, 3000));
    tree->SelectItem(Find(tree, user, "Late ads.kvx"));

    // The Delete key on the user's own search, confirmed, deletes it, also
    // after an automatic refresh of the lists.
    CAppTimers::RunAutomaticRefresh([] {}, [] { return false; });
    tree->SetFocus();
    SettleEvents(3);
    m_prompt->Answer(wxOK);
    sim.Char(WXK_DELETE);
    SettleEvents();
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Search Deletion");
    EXPECT_FALSE(Find(tree, user, "Late ads.kvx").IsOk());
    EXPECT_FALSE(SavedSearchExists("Late ads.kvx"));
    EXPECT_EQ(ReadDefaultSearchName(), "0");
}

TEST_F(SearchTreeGuiTest, DefaultSearchRunsWhenTheMainWindowIsBuilt)
{
    ASSERT_TRUE(WriteDefaultSearchName("Late ads.kvx"));
    KvShellPanes().savedSearchTree = [](wxWindow* parent) { return CTreeCntrlPane::Instance(parent); };
    CFrame* frame = CFrame::Instance("Kestrovan - tester");
    ASSERT_NE(frame, nullptr);
    frame->ShowAtStartup();
    SettleEvents();

    EXPECT_EQ(m_starts, 1);
    EXPECT_FALSE(m_builtFromCriteria);  // a search object built from the saved criteria
    ASSERT_EQ(m_startCriteria.size(), 3u);
    EXPECT_EQ(m_startCriteria[0].value, "Late ads.kvx");
    EXPECT_EQ(GetDefaultSearchDays(), 0);
    CTreeCntrlPane* tree = CTreeCntrlPane::Get();
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId user = Find(tree, tree->GetMySearchesNode(), "User Searches");
    EXPECT_EQ(tree->GetItemTextColour(Find(tree, user, "Late ads.kvx")), wxColour("Blue"));
    SaveScreenshot(frame, "MainWindowWithSearchTree");
}

TEST_F(SearchTreeGuiTest, AReloadWhoseReadsFailKeepsEveryFolderAndTheDefault)
{
    ASSERT_TRUE(WriteDefaultSearchName("Team.kvx"));
    m_frame = new wxFrame(nullptr, wxID_ANY, "Searches", wxPoint(40, 40), wxSize(360, 560));
    CTreeCntrlPane* tree = CTreeCntrlPane::Instance(m_frame);
    m_frame->Show();
    SettleEvents();
    tree->ReloadSearches();
    const wxTreeItemId user = Find(tree, tree->GetMySearchesNode(), "User Searches");
    const wxTreeItemId group = Find(tree, tree->GetMySearchesNode(), "Display Ads");
    ASSERT_TRUE(user.IsOk() && group.IsOk());
    ASSERT_TRUE(Find(tree, group, "Team.kvx").IsOk());
    ASSERT_EQ(tree->GetItemTextColour(Find(tree, group, "Team.kvx")), wxColour("Blue"));

    // Each of the reload's reads fails its own way: no folder it did not
    // read is emptied, and the default stays marked.
    for (const auto mode : {TestServiceProcess::FaultMode::Http500, TestServiceProcess::FaultMode::SoapFault,
                            TestServiceProcess::FaultMode::Truncate})
    {
        ASSERT_TRUE(m_service.InjectFault("*", mode));
        tree->ReloadSearches();
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_TRUE(Find(tree, user, "Late ads.kvx").IsOk()) << static_cast<int>(mode);
        ASSERT_TRUE(Find(tree, group, "Team.kvx").IsOk()) << static_cast<int>(mode);
        EXPECT_EQ(tree->GetItemTextColour(Find(tree, group, "Team.kvx")), wxColour("Blue")) << static_cast<int>(mode);
        EXPECT_EQ(CReadPrefs::Instance()->GetSavedDefaultSearchName(), "Team.kvx") << static_cast<int>(mode);
    }
    EXPECT_FALSE(m_prompt->Shown().empty());
}

// A click given while a reload of the saved searches waits on the service is
// taken once the reload is over, by the search it was given to, though the
// reload moved that search; a search another workstation deleted meanwhile
// takes no click, and the status bar says so.
TEST_F(SearchTreeGuiTest, AClickHeldByAReloadGoesToTheSearchItWasGivenTo)
{
    CServiceWait wait;
    CTreeCntrlPane* tree = ShowTreeWithAStatusBar();
    const wxTreeItemId user = Find(tree, tree->GetMySearchesNode(), "User Searches");
    const wxTreeItemId group = Find(tree, tree->GetMySearchesNode(), "Display Ads");
    ASSERT_TRUE(user.IsOk() && group.IsOk());
    const auto selected = [&] {
        const wxTreeItemId item = tree->GetSelection();
        return item.IsOk() ? tree->GetItemText(item) : wxString();
    };

    const struct
    {
        const char* otherWorkstation;  // what another workstation changes before the reload
        const char* taken;             // the selection after it
        bool told;
        bool readLate;                 // the click is read only once the answer has come
    } cases[] = {
        // A new user search above it moves the group's search one row down.
        {"add", "Team.kvx", false, false},
        // The clicked search is gone: the click is told, and the search
        // selected before stays selected through the reload.
        {"delete", "Late ads.kvx", true, false},
        // Given during the wait, read after it: still the click the user gave.
        {"delete", "Late ads.kvx", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.otherWorkstation);
        SCOPED_TRACE(c.readLate ? "read late" : "read during the wait");
        if (!Find(tree, group, "Team.kvx").IsOk())
        {
            ASSERT_EQ(StoreSavedSearch("Team.kvx", BuildSavedSearchXml(kSaveAdvanceSearch, "Team.kvx"), 1, false),
                      SaveSearchResult::Saved);
            wxCommandEvent reload(wxEVT_MENU, CTreeCntrlPane::kRefreshSearches);
            tree->GetEventHandler()->ProcessEvent(reload);
        }
        tree->SetFocus();
        tree->SelectItem(Find(tree, user, "Late ads.kvx"));
        m_frame->SetStatusText(wxString());
        SettleEvents(3);
        const wxTreeItemId team = Find(tree, group, "Team.kvx");
        ASSERT_TRUE(team.IsOk());
        const wxPoint at = ScreenPointOf(tree, team);
        ASSERT_NE(at, wxDefaultPosition);
        if (std::string(c.otherWorkstation) == "add")
            ASSERT_EQ(StoreSavedSearch("Aaa.kvx", BuildSavedSearchXml(kSaveNormalSearch, "Aaa.kvx"), -1, false),
                      SaveSearchResult::Saved);
        else
            ASSERT_TRUE(m_service.RunScript(
                "DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (SELECT ID FROM SHAPPSETTINGS "
                "WHERE lower(VARNAME) = 'team.kvx');"
                "DELETE FROM SHAPPSETTINGS WHERE lower(VARNAME) = 'team.kvx';"));

        bool sent = false;
        if (c.readLate)
        {
            // The reload's first call is kept; the click reaches the window's
            // queue, then the answer comes before the wait reads it again.
            ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1));
            CServiceWait::SetShownHook([&](wxDialog& window) {
                window.Move(500, 600);
                sent = SendRawClick(at.x, at.y) && m_service.ReleaseHeld();
                // No event is read here: the click stays queued.
                for (int n = 0; n < 200 && m_service.HeldCalls() != 0; ++n)
                    wxMilliSleep(50);
                wxMilliSleep(500);
            });
            wxCommandEvent reload(wxEVT_MENU, CTreeCntrlPane::kRefreshSearches);
            tree->GetEventHandler()->ProcessEvent(reload);
            CServiceWait::SetShownHook(nullptr);
            SettleEvents(10);
        }
        else
            sent = ReloadWithAClickInItsWait(tree, at);
        ASSERT_TRUE(sent);
        EXPECT_EQ(selected(), c.taken);
        // The folders the user opened stay open.
        EXPECT_TRUE(tree->IsExpanded(group));
        EXPECT_TRUE(tree->IsExpanded(user));
        const wxString status = m_frame->GetStatusBar()->GetStatusText();
        EXPECT_EQ(status.Contains("Team.kvx"), c.told) << status;
        SaveScreenshot(m_frame, wxString("SearchTreeHeldClick-") + c.otherWorkstation);
    }
}
} // namespace

// A key given on a saved search while a search runs waits for the search's
// end and is then taken on that search, though a reload refilled the tree
// meanwhile; on a search another workstation deleted meanwhile it is not
// taken, and the status bar says so.
TEST_F(SearchTreeGuiTest, AKeyGivenWhileASearchRunsGoesToTheSearchItWasGivenOn)
{
    CTreeCntrlPane* tree = ShowTreeWithAStatusBar();
    const wxTreeItemId user = Find(tree, tree->GetMySearchesNode(), "User Searches");
    const wxTreeItemId group = Find(tree, tree->GetMySearchesNode(), "Display Ads");
    ASSERT_TRUE(user.IsOk() && group.IsOk());
    wxUIActionSimulator sim;

    const struct
    {
        int key;
        const char* otherWorkstation;  // what another workstation changes while the search runs
        int starts;                    // searches started once it ends
        bool teamDeleted;              // here, with a confirmed prompt
        bool told;
    } cases[] = {
        // Enter runs the search it was given on.
        {WXK_RETURN, "add", 1, false, false},
        // Delete deletes it, though the reload moved it.
        {WXK_DELETE, "add", 0, true, false},
        // Gone meanwhile: nothing is deleted in its place.
        {WXK_DELETE, "delete", 0, false, true},
    };
    int added = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.otherWorkstation);
        if (!Find(tree, group, "Team.kvx").IsOk())
        {
            ASSERT_EQ(StoreSavedSearch("Team.kvx", BuildSavedSearchXml(kSaveAdvanceSearch, "Team.kvx"), 1, false),
                      SaveSearchResult::Saved);
            tree->ReloadSearches();
        }
        m_prompt->Clear();
        m_prompt->Answer(wxOK);
        m_frame->SetStatusText(wxString());
        m_starts = 0;
        tree->SetFocus();
        tree->SelectItem(Find(tree, group, "Team.kvx"));
        SettleEvents(3);

        m_running = true;
        sim.Char(c.key);
        SettleEvents();
        EXPECT_TRUE(m_prompt->Shown().empty());
        EXPECT_EQ(m_starts, 0);
        EXPECT_TRUE(SavedSearchExists("Team.kvx"));
        if (std::string(c.otherWorkstation) == "add")
        {
            const std::string name = "Aaa" + std::to_string(++added) + ".kvx";
            ASSERT_EQ(StoreSavedSearch(name, BuildSavedSearchXml(kSaveNormalSearch, name), 1, false),
                      SaveSearchResult::Saved);
        }
        else
            ASSERT_TRUE(m_service.RunScript(
                "DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (SELECT ID FROM SHAPPSETTINGS "
                "WHERE lower(VARNAME) = 'team.kvx');"
                "DELETE FROM SHAPPSETTINGS WHERE lower(VARNAME) = 'team.kvx';"));
        tree->SelectItem(Find(tree, user, "Late ads.kvx"));
        tree->ReloadSearches();
        SettleEvents();
        m_running = false;
        WaitUntil(
            [&] {
                return m_starts == c.starts && m_prompt->Shown().size() == (c.teamDeleted ? 1u : 0u) &&
                       m_frame->GetStatusBar()->GetStatusText().Contains("Team.kvx") == c.told;
            },
            3000);
        SettleEvents();

        EXPECT_EQ(m_starts, c.starts);
        EXPECT_EQ(m_prompt->Shown().size(), c.teamDeleted ? 1u : 0u);
        EXPECT_EQ(Find(tree, group, "Team.kvx").IsOk(), c.key == WXK_RETURN);
        EXPECT_TRUE(SavedSearchExists("Late ads.kvx"));
        EXPECT_TRUE(Find(tree, user, "Late ads.kvx").IsOk());
        const wxString status = m_frame->GetStatusBar()->GetStatusText();
        EXPECT_EQ(status.Contains("Team.kvx"), c.told) << status;
    }
    SaveScreenshot(m_frame, "SearchTreeHeldKey");
}

// A click held by a reload while a search runs: the reload moved the search
// clicked, and the tree holds the click again until the search ends, named
// by that search; another reload meanwhile moves it once more, and the
// click still goes to it.
TEST_F(SearchTreeGuiTest, AClickHeldByAReloadWhileASearchRunsGoesToTheSearchItWasGivenTo)
{
    CServiceWait wait;
    CTreeCntrlPane* tree = ShowTreeWithAStatusBar();
    const wxTreeItemId user = Find(tree, tree->GetMySearchesNode(), "User Searches");
    const wxTreeItemId group = Find(tree, tree->GetMySearchesNode(), "Display Ads");
    ASSERT_TRUE(user.IsOk() && group.IsOk());
    tree->SetFocus();
    tree->SelectItem(Find(tree, user, "Late ads.kvx"));
    SettleEvents(3);
    const wxTreeItemId team = Find(tree, group, "Team.kvx");
    ASSERT_TRUE(team.IsOk());
    const wxPoint at = ScreenPointOf(tree, team);
    ASSERT_NE(at, wxDefaultPosition);

    // A user search above it comes: the group's search moves one row down.
    ASSERT_EQ(StoreSavedSearch("Aaa.kvx", BuildSavedSearchXml(kSaveNormalSearch, "Aaa.kvx"), -1, false),
              SaveSearchResult::Saved);
    m_running = true;
    ASSERT_TRUE(ReloadWithAClickInItsWait(tree, at));
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Late ads.kvx") << "taken while the search ran";

    // Another comes while the search still runs, and the search ends.
    ASSERT_EQ(StoreSavedSearch("Aab.kvx", BuildSavedSearchXml(kSaveNormalSearch, "Aab.kvx"), -1, false),
              SaveSearchResult::Saved);
    tree->ReloadSearches();
    SettleEvents();
    m_running = false;
    WaitUntil([&] { return tree->GetItemText(tree->GetSelection()) != "Late ads.kvx"; }, 3000);
    SettleEvents();
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Team.kvx");
}
