// The commands of the internet-ad list against the local test service, used
// as a user would: the context menu's state for the clicked row, Modify Status, Start
// Ad with its application choice (the desktop opener records the script and
// its argument; the ad's lock row appears), Restart Ad and Locate Ad on a
// file server in a temporary folder; a status changed while a search refills
// the rows stays on its ad, as does the proof mail prepared under the order's
// lock question, and the menu waits while a search runs.
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "platform/PathMap.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/Dialogs/CEProofMailDlg.h"
#include "src/dblayer/SearchFetches.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/InternetAdRules.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/lists/AdReference.h"
#include "src/printlist/PrintListHost.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/SearchRun.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace
{
// Drives the internet-ad list's commands from a clicked row through to the service's tables, the
// recorded desktop opener and the files on disk. The fixture sets preferences, statuses and
// folders first, then builds the list and runs a search whose refill event brings the rows into
// the grid. A test picks its row with Select, registers what to do in a dialog before it calls the
// command that opens it, and afterwards compares the controller's row with the stored one. The
// host answers the list's questions and lets a test pretend that a search is running.
class InetHost : public IPrintListHost
{
public:
    int GetAdKindSelection() const override { return -1; }
    bool IsSearchRunning() const override { return searching || ::IsSearchRunning(); }
    void ShowAdDetails(const AdReference&) override {}
    void ShowStatusInOrderInfo(const wxString&) override {}
    /// A search runs, as far as the list can tell.
    bool searching = false;
};

/// The first shown dialog of type T, or null.
template <class T>
T* ShownDialog()
{
    // Hidden dialogs of the type are passed over, so one that was closed but not yet destroyed is
    // not taken for the one on screen. Callers assert on the result, as it is null when no such
    // dialog shows.
    for (wxWindow* window : wxTopLevelWindows)
        if (T* dialog = dynamic_cast<T*>(window))
            if (dialog->IsShown())
                return dialog;
    return nullptr;
}

class InternetCommandsGuiTest : public SearchServiceFixture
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
        prefs->SetText(CReadPrefs::PrefsAppShowPriority, "1");
        // A Photoshop version chosen in the preferences.
        prefs->SetPhotoshopVersion(1);
        // Comes before the user is asked for, so that none left by an earlier test is used.
        CUser::Reset();
        ASSERT_TRUE(CUser::Instance("1")->CanAccessInternetAds());
        // The ids 1, 3, 4 and 5 are the ones the search criteria at the end of SetUp ask for, and
        // the names are what the status dialog and the status column are checked against.
        CAoAdProdStatusTbl::Instance()->Insert(1, {"New", 255, 255, 255, 0}, 0);
        CAoAdProdStatusTbl::Instance()->Insert(3, {"Proof Sent", 255, 255, 0, 0}, 1);
        CAoAdProdStatusTbl::Instance()->Insert(4, {"Approved", 0, 128, 0, 0}, 2);
        CAoAdProdStatusTbl::Instance()->Insert(5, {"Final", 128, 128, 128, 0}, 3);
        LoadInternetColumnHeaders();
        CInternetAdController::Reset();

        // The demo groups' folders on a file server in a temporary folder.
        CPathMap::SetTable({{"S:\\", m_share.Path() + "/"}});
        // The groups are built afresh here and emptied again in TearDown, as the list is shared by
        // the whole program.
        ProdGroupSettingsList.clear();
        for (const char* folder : {"Display", "Classified"})
        {
            CProdGroupPrefs group;
            group.Set(CProdGroupPrefs::RootPath, wxString("S:\\Ads\\") + folder);
            group.Set(CProdGroupPrefs::AdFolderStruct, "%Y\\%m\\%d");
            group.Set(CProdGroupPrefs::PrefsAdFolderArchivePath, wxString("S:\\Archive\\") + folder);
            group.Set(CProdGroupPrefs::Specified, wxString("S:\\Output\\") + folder + "\\Specified");
            ProdGroupSettingsList.push_back(group);
        }
        // Runs after the loop, so the groups just added are there to load.
        CReadPrefs::Instance()->LoadGroupSettings(0);
        wxFileName::Mkdir(m_share.Path() + "/Ads/Display", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(m_share.Path() + "/Ads/Classified", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Needs the path map and the groups from above, since the folder is built from the group's
        // layout and then turned into a local path.
        m_documentFolder = LocalAdFolder("W4001-4110", 1);
        // Only unit 4110 gets a document. Unit 4111 is left without one, and the tests of Start Ad
        // and of the menu's disabled commands rest on that.
        Touch(m_documentFolder + "W4001-4110.psd");
        Touch(m_documentFolder + "W4001-4110_PROOF.pdf");
        for (const char* script : {"runjavascript.vbs", "Kestrovan.jsfl"})
            Touch(wxString("scripts/JSFL/") + script);
        SetProgramScriptFolder(m_share.Path() + "/scripts");

        m_frame = new wxFrame(nullptr, wxID_ANY, "Internet ads", wxPoint(10, 10), wxSize(1000, 420));
        std::function<IAdListView*(wxWindow*)> slot;
        // Fills the slot with the function that makes the list; calling it with the frame as
        // parent builds the view, which Instance then finds.
        InstallInternetAdList(m_host, slot);
        slot(m_frame);
        m_view = CInternetAdView::Instance();
        ASSERT_TRUE(m_view);
        SearchRunTargets& targets = SearchTargets();
        targets.fetchers = {FetchCatalogData, FetchJointData, FetchPrePrintData, FetchInternetData};
        // The search's way to tell the grid that its rows have changed. It captures the fixture,
        // so TearDown has to reset the targets before the view goes.
        targets.refillInternetList = [this] {
            wxCommandEvent event(wxEVT_MENU, KV_ID_LISTS_REFILL);
            m_view->GetEventHandler()->ProcessEvent(event);
        };
        m_frame->Show();
        // Select uses real mouse moves and clicks, so the frame has to be on screen and in front.
        m_frame->Raise();
        SettleEvents();
        CSearchState::Instance().SetSearchCriteria({{"Status", "", "", "", "(1,3,4,5)"}});
        StartAllAdsSearch();
        // The search has to be over before a test starts: the rows must be there, and the menu
        // does not open while one runs.
        WaitForSearch();
        SettleEvents();
    }
    void TearDown() override
    {
        // First of all, because the refill function still points to this fixture and its view.
        ResetSearchTargets();
        SetProgramScriptFolder(wxString());
        // Null when an ASSERT stopped SetUp early; gtest calls TearDown even then.
        if (m_frame)
            m_frame->Destroy();
        SettleEvents(2);
        CPathMap::SetTable({});
        ProdGroupSettingsList.clear();
        CInternetAdController::Reset();
        CUser::Reset();
        SearchServiceFixture::TearDown();
    }
    /// The ad's folder on the file server as the group lays it out, local.
    static wxString LocalAdFolder(const wxString& adNumber, int32_t group)
    {
        // Selecting the group changes the shared preferences, so the group stays selected after
        // the call.
        CReadPrefs::Instance()->SelectProdGroup(group);
        // The group's path begins with S:\, which the path map leads to the temporary folder:
        // S:\Ads\Display is Ads/Display below m_share.
        return LocalPathOf(BuildAdFolderPath(adNumber, wxString(), group, false));
    }
    void Touch(const wxString& pathOrRelative)
    {
        // A path with a leading slash is taken as it is, any other as lying below the share:
        // "scripts/JSFL/Kestrovan.jsfl" ends up in the share's scripts folder.
        const wxString path =
            pathOrRelative.StartsWith("/") ? pathOrRelative : m_share.Path() + "/" + pathOrRelative;
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The temporary file object closes at the end of the statement, so the one byte is on disk
        // when this returns.
        wxFFile(path, "w").Write("x");
    }

    static CInternetAdController& Rows() { return *CInternetAdController::Instance(); }
    /// A search that ends now and delivers the rows each one place up.
    static void RefillRowsOnePlaceUp()
    {
        // With three rows, i runs 1, 2, 3 and i % count gives 1, 2, 0: the order 0 1 2 becomes 1 2
        // 0. Each ad moves up by one and the first goes to the end. A single row would stay where
        // it is, which is why the tests ask for at least two.
        const int32_t count = Rows().GetRowCount();
        std::vector<CInternetAdSearch> rows;
        for (int32_t i = 1; i <= count; ++i)
            rows.push_back(*Rows().GetRow(i % count));
        SearchRunTargets& search = SearchTargets();
        // The rows were copied above, before this clears the controller's own. The refill goes
        // last, so the grid reads the new rows.
        search.clearInternetRows();
        search.takeInternetRows(std::move(rows));
        search.refillInternetList();
    }
    /// Selects the row of this ad number alone, by a click on it.
    int Select(const wxString& adNumber)
    {
        int row = -1;
        for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
            if (Rows().GetAdNumber(i) == adNumber)
                row = i;
        // Records the failure and hands back -1 instead of clicking at random; callers that need
        // the row assert that it is not negative.
        EXPECT_GE(row, 0) << adNumber;
        if (row < 0)
            return row;
        // The mouse can only hit a cell that is in view, and scrolling moves the cell, so this
        // comes before its place is worked out.
        m_view->MakeCellVisible(row, 0);
        SettleEvents(2);
        const wxRect cell = m_view->CellToRect(row, 0);
        // CellToRect counts from the top of the whole grid; CalcScrolledPosition takes off what is
        // scrolled away, which gives the place within the window.
        const wxPoint device = m_view->CalcScrolledPosition(wxPoint(cell.x + 10, cell.y + cell.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(m_view->GetGridWindow()->ClientToScreen(device));
        wxMilliSleep(300);
        sim.MouseClick();
        SettleEvents();
        // Exactly this row is selected, so a command that follows acts on one ad.
        EXPECT_EQ(m_view->GetSelectedItems(), std::vector<int>{row});
        return row;
    }
    // The first cell of the first row. An empty result gives "(none)", so a comparison fails with
    // a readable text instead of reading past the end.
    std::string One(const std::string& sql)
    {
        const auto rows = Service().RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string("(none)") : rows[0][0];
    }

    TempDir m_share;
    wxString m_documentFolder;
    wxFrame* m_frame = nullptr;
    // Handed to the list in SetUp and kept here, so a test can switch its search flag while the
    // list is in use.
    InetHost m_host;
    CInternetAdView* m_view = nullptr;
    ScopedTestPrompt m_prompt;
    // Records what would be opened on the desktop, with path and arguments, for the tests to
    // compare.
    ScopedFakeShellOpen m_opened;
};
}  // namespace

TEST_P(InternetCommandsGuiTest, TheMenuFollowsTheSelectedRow)
{
    ASSERT_GE(Select("W4001-4110"), 0);
    m_view->PrepareAdMenu();
    wxMenu* menu = m_view->GetAdMenu();
    // The title (GTK draws none of its own) and a separator over the 11 commands.
    EXPECT_EQ(menu->GetMenuItemCount(), 13u);
    // The first item is the menu's title, so it is never enabled.
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Quote Ad");
    EXPECT_FALSE(menu->FindItemByPosition(0)->IsEnabled());
    // The document made in SetUp is why the command reads "Open Ad" here and not "Start Ad".
    EXPECT_EQ(menu->GetLabel(kInetMenuStartAd), "Open Ad\tAlt-B");
    EXPECT_TRUE(menu->IsEnabled(kInetMenuLocateAd));
    EXPECT_TRUE(menu->IsEnabled(kInetMenuRestartAd));
    EXPECT_TRUE(menu->IsEnabled(kInetMenuAssignPriority));
    SaveScreenshot(m_frame, "internet_ad_list_selected");

    // A unit without its document offers Start Ad, and no Locate Ad.
    ASSERT_GE(Select("W4001-4111"), 0);
    // Labels and states are worked out anew for the selected row; the menu object stays the same,
    // so the pointer from above still serves.
    m_view->PrepareAdMenu();
    EXPECT_EQ(menu->GetLabel(kInetMenuStartAd), "Start Ad\tAlt-B");
    EXPECT_FALSE(menu->IsEnabled(kInetMenuLocateAd));
    EXPECT_FALSE(menu->IsEnabled(kInetMenuRestartAd));
}

TEST_P(InternetCommandsGuiTest, ModifyStatusOpensTheDialogOnTheRowsStatus)
{
    const int row = Select("W4001-4110");
    ASSERT_GE(row, 0);
    bool seen = false;
    // Registered before the command, because OnChangeStatus does not return until the dialog is
    // closed.
    OnceShown act([&] {
        CChangeStatusDlg* dialog = ShownDialog<CChangeStatusDlg>();
        ASSERT_TRUE(dialog);
        seen = true;
        EXPECT_EQ(dialog->GetTitle(), "Change Status");
        // The label shows the order's number without the unit: W4001, not W4001-4110.
        EXPECT_EQ(dialog->GetAdLabel()->GetLabel(), "W4001");
        EXPECT_EQ(dialog->GetChoice()->GetStringSelection(), "Proof Sent");
        dialog->EndModal(wxID_CANCEL);
    });
    m_view->OnChangeStatus();
    // Without this the test would pass even if no dialog had opened, since the checks above would
    // never have run.
    EXPECT_TRUE(seen);
}

TEST_P(InternetCommandsGuiTest, AStatusChangedWhileASearchRefillsTheRowsLandsOnItsOwnAd)
{
    const int row = Select("W4001-4110");
    ASSERT_GE(row, 0);
    const int32_t count = Rows().GetRowCount();
    ASSERT_GE(count, 2);
    // The ad the search puts at the row after the refill, and where the chosen ad goes.
    const wxString next = Rows().GetAdNumber((row + 1) % count);
    // The remainder wraps round: when the chosen ad is in the last row, the first row's ad is the
    // one that arrives there.
    const int32_t nextStatus = Rows().GetStatusId((row + 1) % count);
    int moved = -1;
    bool shown = false;
    WhenShown<CChangeStatusDlg> status([&](CChangeStatusDlg& dialog) {
        shown = true;
        // The rows move while the dialog is open, after the command has chosen its ad and before
        // OK is pressed. If the ad was in row 2, it is in row 1 now and row 2 holds the ad from
        // row 3. A command that remembered only the row number would write to the wrong ad.
        RefillRowsOnePlaceUp();
        moved = Rows().FindRowByUnit(4110);
        Choose(dialog.GetChoice(), "Final");
        Press(&dialog, wxID_OK);
    });
    m_view->OnChangeStatus();
    ASSERT_TRUE(shown);
    ASSERT_GE(moved, 0);
    // Makes sure the ad really changed its row; otherwise the checks below would prove nothing.
    ASSERT_NE(moved, row);
    // Status 5 is "Final", as SetUp registered it. The service, the controller's row and the
    // grid's text are each checked.
    EXPECT_EQ(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "5");
    const int col = m_view->FindColumnByTitle("Status");
    ASSERT_GE(col, 0);
    EXPECT_EQ(Rows().GetStatusId(moved), 5);
    EXPECT_EQ(m_view->Data().GetItemText(moved, col), "Final");
    // The ad now at the old row keeps its own status.
    ASSERT_EQ(Rows().GetAdNumber(row), next);
    EXPECT_EQ(Rows().GetStatusId(row), nextStatus);
    EXPECT_NE(m_view->Data().GetItemText(row, col), "Final");
}

TEST_P(InternetCommandsGuiTest, TheProofMailIsOfItsOwnAdWhenASearchRefillsTheRowsUnderTheLockQuestion)
{
    // Mary has W4002's order open in the booking application: the user is asked.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "1");
    const int row = Select("W4002-4120");
    ASSERT_GE(row, 0);
    // With fewer than two rows the refill would leave the ad in its place.
    const int32_t count = Rows().GetRowCount();
    ASSERT_GE(count, 2);
    const wxString customer = Rows().GetCustomerNumber(row);
    const int32_t status = Rows().GetStatusId(row);
    // The sales rep, whom the mail goes to.
    CUsrUsersRow rep;
    rep.emailAddress = "rep@example.invalid";
    // Entered under the row's own sales rep id before the command runs, so that the mail finds its
    // address.
    CUsrUsersTbl::Instance()->Insert(Rows().GetSalesRepId(row), rep);
    m_prompt->Answer(wxYES);
    // The refill happens while the lock question is open, that is, between choosing the ad and
    // preparing its mail.
    m_prompt->WhileOpen(RefillRowsOnePlaceUp);
    wxString adNumber, customerNumber;
    std::vector<wxString> mailTo, cc, bcc;
    WhenShown<CEProofMailDlg> mail([&](CEProofMailDlg& dialog) {
        // Addresses and request are copied out while the dialog exists, as it is gone when the
        // checks below run.
        dialog.CollectAddresses(mailTo, cc, bcc);
        adNumber = dialog.Request().adNumber;
        customerNumber = dialog.Request().customerNumber;
        SaveScreenshot(&dialog, "internet_proof_mail_to_sales_rep");
        Press(&dialog, dialog.GetSendButton()->GetId());
        // A send that keeps the dialog open fails the test below instead of hanging it.
        if (dialog.IsModal())
            dialog.EndModal(-1);
    });
    m_view->OnEmailProof(false, true);
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_NE(m_prompt->Shown()[0].message.Find("open in Quillery"), wxNOT_FOUND);
    // Only the lock question was shown, so the sending itself raised no message.
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(mailTo, std::vector<wxString>{"rep@example.invalid"});
    // The row now holds another customer's ad; the mail is W4002's.
    ASSERT_NE(Rows().GetAdNumber(row), "W4002-4120");
    // The customers have to differ, or a mail made from the wrong row could not be told from the
    // right one.
    ASSERT_NE(Rows().GetCustomerNumber(row), customer);
    EXPECT_EQ(adNumber, "W4002-4120");
    EXPECT_EQ(customerNumber, customer);
    // Sent; the mail alone changes no status.
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_SERVICEMAILS WHERE BODY LIKE '%W4002-4120%'"), "1");
    // The status was read before the refill and is compared both in the service and on the row the
    // ad has moved to.
    EXPECT_EQ(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4120"), std::to_string(status));
    EXPECT_EQ(Rows().GetStatusId(Rows().FindRowByUnit(4120)), status);
}

TEST_P(InternetCommandsGuiTest, TheAdMenuWaitsWhileASearchRuns)
{
    const int row = Select("W4001-4110");
    ASSERT_GE(row, 0);
    int opened = 0;
    // Counts the openings of the ad menu; Skip lets the view's own handling of the event go on.
    m_view->GetAdMenu()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++opened;
        event.Skip();
        // Closes the menu the right click opened.
        m_view->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    const auto rightClick = [&] {
        m_view->MakeCellVisible(row, 0);
        SettleEvents(2);
        const wxRect cell = m_view->CellToRect(row, 0);
        wxUIActionSimulator sim;
        // The same way from cell to screen as in Select, but with the right button.
        sim.MouseMove(m_view->GetGridWindow()->ClientToScreen(
            m_view->CalcScrolledPosition(wxPoint(cell.x + 10, cell.y + cell.height / 2))));
        wxMilliSleep(300);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        SettleEvents();
    };
    m_host.searching = true;
    rightClick();
    EXPECT_EQ(opened, 0);
    m_host.searching = false;
    // The same click now opens the menu, which shows that the first one was held back by the
    // running search and did not simply miss the row.
    rightClick();
    EXPECT_EQ(opened, 1);
}

// The list takes its keys itself, and the keyboard still opens its menus:
// the Menu key and Shift+F10 the ad menu of the row selected, with Ctrl the
// column menu.
TEST_P(InternetCommandsGuiTest, TheAdMenuAndTheColumnMenuOpenByKeys)
{
    ASSERT_GE(Select("W4001-4110"), 0);
    int ads = 0;
    int columns = 0;
    // Makes a handler that adds to the given counter and closes the menu again by Escape.
    // CallAfter puts the key off until the menu is open, and without it the menu would wait for a
    // user.
    const auto counting = [this](int& opened) {
        return [this, &opened](wxMenuEvent& event) {
            ++opened;
            event.Skip();
            m_view->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        };
    };
    m_view->GetAdMenu()->Bind(wxEVT_MENU_OPEN, counting(ads));
    m_view->GetColumnMenu()->Bind(wxEVT_MENU_OPEN, counting(columns));
    wxUIActionSimulator sim;
    // Both keys open the same menu, so the count of ad menus is 2 after the loop and that of
    // column menus is still 0.
    for (const auto& [key, modifiers] : {std::pair<int, int>{WXK_MENU, wxMOD_NONE}, {WXK_F10, wxMOD_SHIFT}})
    {
        sim.Char(key, modifiers);
        SettleEvents();
    }
    EXPECT_EQ(ads, 2);
    EXPECT_EQ(columns, 0);
    sim.Char(WXK_MENU, wxMOD_CONTROL);
    SettleEvents();
    // The ad menu's count has not moved: with Ctrl the key opens the column menu instead of it,
    // not both.
    EXPECT_EQ(ads, 2);
    EXPECT_EQ(columns, 1);
}

TEST_P(InternetCommandsGuiTest, StartAdAsksForTheApplicationThenLocksAndOpensTheScript)
{
    Select("W4001-4111");
    bool seen = false;
    // The choice is answered from here while OnStartAdLaunch waits for it.
    OnceShown act([&] {
        wxSingleChoiceDialog* choice = ShownDialog<wxSingleChoiceDialog>();
        ASSERT_TRUE(choice);
        seen = true;
        EXPECT_EQ(choice->GetTitle(), "Select Launch Application");
        SaveScreenshot(choice, "internet_launch_choice");
        // The first application leads to runjavascript.vbs; the second, used in the next test,
        // leads to Kestrovan.jsfl.
        choice->SetSelection(0);
        choice->EndModal(wxID_OK);
    });
    m_view->OnStartAdLaunch();
    ASSERT_TRUE(seen);
    const std::vector<RecordedOpen> opened = m_opened->Opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].path.EndsWith("/JSFL/runjavascript.vbs")) << opened[0].path;
    ASSERT_EQ(opened[0].args.size(), 2u);
    const wxString folder = LocalAdFolder("W4001-4111", 2);
    // The script is told the path of the document, although unit 4111 had none before this
    // command.
    EXPECT_EQ(opened[0].args[0], folder + "W4001-4111.psd");
    // The second argument is XML with its angle brackets escaped: "<" is %3C and ">" is %3E, while
    // "?" and "/" stay as they are. So <AdNumber>W4001-4111</AdNumber> appears as in the next
    // check.
    EXPECT_TRUE(opened[0].args[1].StartsWith("%3C?xml")) << opened[0].args[1];
    EXPECT_TRUE(opened[0].args[1].Contains("%3CAdNumber%3EW4001-4111%3C/AdNumber%3E"));
    EXPECT_TRUE(opened[0].args[1].EndsWith("%3C/Kestrovan%3E"));
    // The ad folder was made, and the ad is locked for the user.
    EXPECT_TRUE(wxDirExists(folder));
    // The lock belongs to user 1, the one SetUp signed in.
    EXPECT_EQ(One("SELECT USERID FROM KV_LOCKOBJECT WHERE ISPREPRINT = 2 AND CAMPAIGNUNITID = 4111"), "1");
    // Takes the lock back, so the unit does not stay locked in the service.
    Service().RunSql("DELETE FROM KV_LOCKOBJECT WHERE ISPREPRINT = 2 AND CAMPAIGNUNITID = 4111");
}

TEST_P(InternetCommandsGuiTest, AFlashScriptThatCannotBeOpenedIsSaidSo)
{
    const wxString script = m_share.Path() + "/scripts/JSFL/Kestrovan.jsfl";
    struct Case
    {
        const char* what;
        bool scriptThere;
        wxString message;
    };
    // The order matters: the second case deletes the script and nothing puts it back, so the case
    // that needs it comes first.
    const Case cases[] = {
        {"no program opens it", true,
         "Flash could not be started: no program on this computer opens \"" + script + "\"."},
        {"the script is missing", false, "Flash could not be started: \"" + script + "\" is missing."},
    };
    // Holds for both cases. In the second the missing file is what the user is told, although no
    // program would open it either.
    m_opened->SetCanOpen(false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.scriptThere)
            wxRemoveFile(script);
        // Drops the messages of the case before, so that shown[0] is this case's own.
        m_prompt->Clear();
        Select("W4001-4111");
        OnceShown act([&] {
            wxSingleChoiceDialog* choice = ShownDialog<wxSingleChoiceDialog>();
            ASSERT_TRUE(choice);
            choice->SetSelection(1);
            choice->EndModal(wxID_OK);
        });
        m_view->OnStartAdLaunch();
        const std::vector<RecordedPrompt> shown = m_prompt->Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].message, c.message);
        EXPECT_EQ(shown[0].caption, "Application Error");
    }
}

TEST_P(InternetCommandsGuiTest, RestartAndLocate)
{
    Select("W4001-4110");
    m_view->OnLocateAd();
    ASSERT_EQ(m_opened->Opened().size(), 1u);
    // Locate Ad opens the ad's folder and not the document in it.
    EXPECT_EQ(m_opened->Opened()[0].path, m_documentFolder);

    // The answer to the question whether the ad's contents may be deleted; it has to be set before
    // the command asks.
    m_prompt->Answer(wxYES);
    m_view->OnRestartAd();
    EXPECT_FALSE(wxFileExists(m_documentFolder + "W4001-4110.psd"));
    EXPECT_FALSE(wxFileExists(m_documentFolder + "W4001-4110_PROOF.pdf"));
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_EQ(m_prompt->Shown()[0].message, "Are you sure you want to delete all previous Ad Contents");
    // With the document deleted there is nothing left to restart, so the command is off once the
    // menu is prepared again.
    m_view->PrepareAdMenu();
    EXPECT_FALSE(m_view->GetAdMenu()->IsEnabled(kInetMenuRestartAd));
}

// The group asks for the restart's status; Cancel in that dialog leaves the
// status as it is and the restart completes: the ad's files are gone, nothing
// is told, and the service holds the ad's status and history as they were,
// with its lock given back.
TEST_P(InternetCommandsGuiTest, CancelInTheRestartsStatusDialogKeepsTheStatusAndCompletesTheRestart)
{
    for (CProdGroupPrefs& group : ProdGroupSettingsList)
    {
        group.Set(CProdGroupPrefs::PrefsIsRestartAdCheck, "1");
        // Status 4 is "Approved". The ad must not have it already, which is asserted below, or a
        // change made in spite of Cancel would go unseen.
        group.Set(CProdGroupPrefs::PrefsRestartAdStatus, "4");
        group.Set(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "0");
    }
    // Loads the settings again after the change, as SetUp does once its list is filled.
    CReadPrefs::Instance()->LoadGroupSettings(0);
    const int row = Select("W4001-4110");
    ASSERT_GE(row, 0);
    const int32_t shownStatus = Rows().GetStatusId(row);
    const std::string stored = One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110");
    // Row and service agree before the restart, so a difference afterwards comes from the command.
    ASSERT_EQ(stored, std::to_string(shownStatus));
    ASSERT_NE(stored, "4");
    // Both history counts are taken before the restart and compared after it, so the test does not
    // depend on how many entries the service starts with.
    const std::string entries = One("SELECT COUNT(*) FROM KV_INTERNETADHISTORY WHERE CAMPAIGNUNITID = 4110");
    const std::string calls = One("SELECT COUNT(*) FROM KV_HISTORY");
    m_prompt->Answer(wxYES);
    bool shown = false;
    WhenShown<CChangeStatusDlg> status([&](CChangeStatusDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Change Status");
        EXPECT_EQ(dialog.GetAdLabel()->GetLabel(), "W4001");
        SaveScreenshot(&dialog, "internet_restart_status_dialog");
        // Cancels the status alone; the deletion was agreed to in the prompt before.
        Press(&dialog, wxID_CANCEL);
    });
    m_view->OnRestartAd();
    SettleEvents();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(wxFileExists(m_documentFolder + "W4001-4110.psd"));
    EXPECT_FALSE(wxFileExists(m_documentFolder + "W4001-4110_PROOF.pdf"));
    const std::vector<RecordedPrompt> told = m_prompt->Shown();
    // One message in all, the question itself: neither the Cancel nor the restart told the user
    // anything more.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].message, "Are you sure you want to delete all previous Ad Contents");
    EXPECT_EQ(Rows().GetStatusId(row), shownStatus);
    EXPECT_EQ(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), stored);
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_INTERNETADHISTORY WHERE CAMPAIGNUNITID = 4110"), entries);
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_HISTORY"), calls);
    // No lock row is left for the unit, so the ad is free for others after the restart.
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE ISPREPRINT = 2 AND CAMPAIGNUNITID = 4110"), "0");
    SaveScreenshot(m_frame, "internet_restart_status_cancelled");
}

// Every TEST_P of this fixture runs once with "oracle", including the tests written below this
// line, as gtest puts tests and values together only when the program starts.
INSTANTIATE_TEST_SUITE_P(Dialects, InternetCommandsGuiTest, ::testing::Values("oracle"));

TEST_P(InternetCommandsGuiTest, ModifyAssignedToWritesTheUserAndKeepsItOnTheRow)
{
    const int row = Select("W4001-4110");
    ASSERT_GE(row, 0);
    wxString chosenText;
    int32_t chosenUser = -1;
    WhenShown<CAssignedToDlg> assign([&](CAssignedToDlg& dialog) {
        wxChoice* users = dialog.GetChoice();
        ASSERT_GE(users->GetCount(), 2u);
        const int last = static_cast<int>(users->GetCount()) - 1;
        ChooseIndex(users, last);
        // The entry carries the user's id as its client data. It is read here because the control
        // and its data go with the dialog.
        auto* data = dynamic_cast<CComboCtrlData*>(users->GetClientObject(last));
        ASSERT_NE(data, nullptr);
        chosenUser = data->GetValue();
        chosenText = users->GetString(last);
        Press(&dialog, wxID_OK);
    });
    m_view->OnModifyAssignedTo();
    SettleEvents();
    ASSERT_FALSE(chosenText.empty());
    // The id taken from the dialog has to be in the service and on the list's row.
    EXPECT_EQ(One("SELECT ASSIGNEDTO FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"),
              std::to_string(chosenUser));
    // The row is fetched after the command, not kept from before, so the check reads what the
    // controller holds now.
    const CInternetAdSearch* ad = CInternetAdController::Instance()->GetRow(row);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->m_nAssignedToId, chosenUser);
}

TEST_P(InternetCommandsGuiTest, AnAssignmentTheServiceRefusesIsTold)
{
    ASSERT_GE(Select("W4001-4110"), 0);
    WhenShown<CAssignedToDlg> assign([&](CAssignedToDlg& dialog) {
        wxChoice* users = dialog.GetChoice();
        ASSERT_GE(users->GetCount(), 2u);
        ChooseIndex(users, static_cast<int>(users->GetCount()) - 1);
        // The booking side removes the unit while the dialog is open.
        Service().RunSql("DELETE FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110");
        // The service no longer has the unit when OK is pressed, so the assignment cannot be
        // stored.
        Press(&dialog, wxID_OK);
    });
    // Clears earlier messages, so the count of one below is this command's alone.
    m_prompt->Clear();
    m_view->OnModifyAssignedTo();
    SettleEvents();
    const std::vector<RecordedPrompt> shown = m_prompt->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Unable to Update Comments in Database");
}
