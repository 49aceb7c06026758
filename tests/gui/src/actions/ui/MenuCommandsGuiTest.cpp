// The main menu's ad commands in the real program against the local test
// service: what the selected row allows is what the menu enables (Create
// Final Output where a station takes the ad's status), Assign Complexity and
// the internet ads' mail and outsourcing commands keep out a row from
// outside the user's groups, and Mark Resolved runs from the menu to the
// database.
#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Session/LoginState.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/actions/ui/CProdComplexityDlg.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/AllAdsSearch.h"
#include "src/shell/ShellRules.h"
#include "tests/gui/src/actions/ui/ActionProgramFixture.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiScreenshot.h"

#include <wx/menu.h>
#include <wx/timer.h>

namespace
{
class MenuCommandsGuiTest : public ActionProgramGuiTest
{
protected:
    /// Opens every menu of the menu bar, as the user would before choosing.
    void OpenMenus()
    {
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        {
            wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->GetMenu(i));
            m_frame->GetEventHandler()->ProcessEvent(open);
        }
    }
    bool Enabled(int id) { return m_frame->GetMenuBar()->IsEnabled(id); }
};

/// Closes every modal dialog that opens while it lives, noting its title.
class ClosesDialogs : public wxTimer
{
public:
    ClosesDialogs() { Start(50); }
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            {
                titles.push_back(dialog->GetTitle());
                dialog->EndModal(wxID_CANCEL);
            }
    }
    std::vector<wxString> titles;
};
}  // namespace

TEST_P(MenuCommandsGuiTest, CreateFinalOutputIsOfferedWhereAStationTakesTheAdsStatus)
{
    // Classified creates final output itself and a station takes its ad
    // 0000011001-01's status "Proof Sent"; A1002 of the same group is "New",
    // and Display (A1000) leaves final output to the user.
    const struct
    {
        const char* ad;
        bool offered;
    } cases[] = {{"0000011001-01", true}, {"A1002", false}, {"A1000", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ad);
        ASSERT_GE(SearchAndSelect(c.ad), 0);
        OpenMenus();
        EXPECT_EQ(Enabled(KV_ID_CREATE_FINAL_OUTPUT), c.offered);
        // The list's own menu asks the same.
        const std::vector<int> rows = CPrintAdView::Instance()->GetSelectedItems();
        EXPECT_EQ(CollectAdMenuFacts(std::vector<int32_t>(rows.begin(), rows.end())).finalOutputAllowed, c.offered);
    }
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(MenuCommandsGuiTest, InternetAdOutsideTheUsersGroupsIsNeitherMailedNorSentOut)
{
    CSearchState::Instance().SetSearchCriteria({{"Status", "", "", "", "(1,3,4,5)"}});
    StartAllAdsSearch();
    WaitForSearch();
    SettleEvents(10);
    CInternetAdController& ads = *CInternetAdController::Instance();
    const int row = ads.FindRowByCampaign("W4001");
    ASSERT_GE(row, 0);
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    catalog->SetSelection(kCatalogInternetAds);
    SettleEvents();
    CInternetAdView::Instance()->ClearSelection();
    catalog->GetInternetPage()->SelectRow(row);
    SettleEvents();
    ASSERT_EQ(catalog->GetCurrentAdKind(), kAdKindInternet);
    ASSERT_EQ(catalog->GetInternetPage()->GetSelectedRows(), std::vector<int>{row});

    const int commands[] = {KV_ID_EMAIL_PROOF_TO_SALES_REP, KV_ID_EMAIL_PROOF_TO_CUSTOMER, KV_ID_OUTSOURCER,
                            KV_ID_IMPORT_JOB_JACKET};
    // Each one answers for an ad of the user's groups (a dialog or a box)...
    for (int id : commands)
    {
        SCOPED_TRACE(id);
        m_prompt->Clear();
        ClosesDialogs dialogs;
        OpenMenus();
        ASSERT_TRUE(Enabled(id));
        Command(id);
        EXPECT_GT(dialogs.titles.size() + m_prompt->Shown().size(), 0u);
    }
    // ...and for the same ad as an All Ads search brings it from another
    // group, the menu offers them and they do nothing.
    ads.Model().GetRow(row).m_bInternetOutsideUserGroups = true;
    m_prompt->Clear();
    for (int id : commands)
    {
        SCOPED_TRACE(id);
        ClosesDialogs dialogs;
        OpenMenus();
        EXPECT_TRUE(Enabled(id));
        Command(id);
        EXPECT_TRUE(dialogs.titles.empty()) << dialogs.titles.front();
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(MenuCommandsGuiTest, TheMainMenuEnablesWhatTheSelectedRowAllows)
{
    // Reminders on, and the groups let them through; A1000 bleeds, and the
    // list shows the bleed flag.
    SorwickSettingsEnabled = true;
    const auto groupsAllowReminders = [](const char* overrule) {
        for (CProdGroupPrefs& group : ProdGroupSettingsList)
            group.Set(CProdGroupPrefs::PrefsSorwickReminderOverrule, overrule);
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsSorwickReminderOverrule, overrule);
    };
    groupsAllowReminders("0");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowBleed, "1");
    m_service.RunSql("UPDATE AOADINFO SET BLEEDFLAG = 1 WHERE ID = 1000");

    struct Case
    {
        const char* ad;
        bool markResolved;  // the ad has changes to resolve
        bool bleed;         // the ad bleeds
    };
    const Case cases[] = {{"0000000982-01", true, false}, {"A1000", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ad);
        ASSERT_GE(SearchAndSelect(c.ad), 0);
        OpenMenus();
        EXPECT_EQ(Enabled(KV_ID_MARK_RESOLVED), c.markResolved);
        EXPECT_TRUE(Enabled(KV_ID_MENU_REMINDER)) << "a run date ahead";
        EXPECT_EQ(Enabled(KV_ID_BLEED_INFO), c.bleed);
    }
    // A group that holds its reminders back takes the submenu away.
    groupsAllowReminders("1");
    OpenMenus();
    EXPECT_FALSE(Enabled(KV_ID_MENU_REMINDER));
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(MenuCommandsGuiTest, AssignComplexityLeavesOutARowOutsideTheUsersGroups)
{
    const int row = SearchAndSelect("A1000");
    ASSERT_GE(row, 0);
    int shown = 0;
    WhenShown<CProdComplexityDlg> complexity([&](CProdComplexityDlg& dialog) {
        ++shown;
        Press(&dialog, wxID_CANCEL);
    });
    Command(KV_ID_ASSIGN_COMPLEXITY);
    ASSERT_EQ(shown, 1) << "the dialog opens for a row of the user's groups";

    // The same row as an All Ads search brings it from another group.
    CPrintAdController::Instance()->GetRow(row).m_bOutsideUserGroups = true;
    Command(KV_ID_ASSIGN_COMPLEXITY);
    EXPECT_EQ(shown, 1);
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(MenuCommandsGuiTest, MarkResolvedFromTheMenuClearsTheChanges)
{
    const std::string dialect = GetParam();
    const int row = SearchAndSelect("0000000982-01");
    ASSERT_GE(row, 0);
    ASSERT_EQ(One("SELECT COUNT(*) FROM KV_ADCHANGES WHERE AOADINFOID = 1600"), "1");
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_TRUE(view->CanMarkResolved(row));

    bool shown = false;
    WhenShown<CChangeStatusDlg> confirm([&](CChangeStatusDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Mark Resolved");
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        EXPECT_TRUE(ok && ok->IsEnabled()) << "the ad's status as it stands confirms";
        SaveScreenshot(&dialog, "mark_resolved_dialog_" + dialect);
        Press(&dialog, wxID_OK);
    });
    OpenMenus();
    ASSERT_TRUE(Enabled(KV_ID_MARK_RESOLVED));
    Command(KV_ID_MARK_RESOLVED);
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_ADCHANGES WHERE AOADINFOID = 1600"), "0");
    EXPECT_FALSE(view->CanMarkResolved(row)) << "the row's change marker goes";
    OpenMenus();
    EXPECT_FALSE(Enabled(KV_ID_MARK_RESOLVED));
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

INSTANTIATE_TEST_SUITE_P(Dialects, MenuCommandsGuiTest, ::testing::Values("oracle", "sqlserver"));
