// The real program against the test service with the plug-in peer playing
// InDesign: an ad given output files and a version folder offers Restart Ad
// and Versioning, and quitting with a document open tells the plug-in.
#include "Common/Base/CommandIds.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "tests/support/GuiPeerProgramFixture.h"
#include "tests/support/LocalPaths.h"

#include <wx/filename.h>
#include <wx/uiaction.h>
#include <wx/menu.h>

namespace
{
class LayoutAppsProgramTest : public InDesignPeerProgramTest
{
protected:
    static void Touch(const wxString& windowsPath)
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteFileBytes(local, "x");
    }
};
}  // namespace

TEST_P(LayoutAppsProgramTest, FilesOfAnAdEnableItsCommandsAndQuittingReachesThePlugin)
{
    ASSERT_TRUE(StartProgram());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    SelectedInDesignVersion.Set(8);  // InDesign CC, as the user's choice would set it
    SettleEvents(10);
    WaitForSearch();
    CSearchState::Instance().SetSearchCriteria({{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+1"}});
    StartSearch();
    WaitForSearch();
    SettleEvents(25);
    CPrintAdController* rows = CPrintAdController::Instance();
    ASSERT_GT(rows->GetRowCount(), 0);
    int row = 0;
    while (row < rows->GetRowCount() && rows->IsPreprint(row))
        ++row;
    ASSERT_LT(row, rows->GetRowCount());
    CCatalogNoteBook::Instance()->SetSelection(1);
    IAdListView* print = CCatalogNoteBook::Instance()->GetPrintPage();
    ASSERT_NE(print, nullptr);
    print->SelectRow(row);
    print->OnRowSelected(row);
    SettleEvents(5);

    auto menuStates = [&] {
        CPrintAdView::Instance()->PrepareAdMenu();
        wxMenu* context = CPrintAdView::Instance()->GetAdMenu();
        wxMenuEvent opened(wxEVT_MENU_OPEN, 0, frame->GetMenuBar()->GetMenu(0));
        frame->GetEventHandler()->ProcessEvent(opened);
        wxMenuBar* bar = frame->GetMenuBar();
        return std::vector<bool>{context->IsEnabled(kMenuRestartAd), context->IsEnabled(kMenuVersioning),
                                 bar->IsEnabled(KV_ID_RESTART_AD), bar->IsEnabled(KV_ID_MENU_VERSIONING)};
    };
    EXPECT_EQ(menuStates(), std::vector<bool>(4, false));

    // The group's root must be there; the ad gets an output and a version folder.
    const wxString adNumber = rows->GetRow(row).m_strAdNumber;
    const wxString folder = GetOutputFolder(row);
    ASSERT_FALSE(folder.empty());
    wxFileName::Mkdir(LocalPathOf(CReadPrefs::Instance()->GetRootPath()), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    Touch(folder + adNumber + ".pdf");
    wxFileName::Mkdir(LocalPathOf(folder + adNumber + "_1"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_EQ(menuStates(), std::vector<bool>(4, true)) << folder;

    // A document is open in InDesign as the program quits, and the user
    // confirms quitting.
    InDesignOpenDocs.Add({adNumber, ""});
    m_prompt->Answer(wxYES);
    QuitProgram(frame);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message,
              "Some Ad Documents are still open. Are you sure you want to continue quit Kestrovan ?");
    const std::vector<CPeerCall> calls = m_peer.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, KESTROVANQUIT_REQUEST);
    EXPECT_TRUE(calls[0].parsed);
    EXPECT_NE(calls[0].xml.find("<KestrovanQuitRequest />"), std::string::npos);
}

// A No to the quit's question stands: Alt+X given again asks again, whether
// the process list names InDesign or only its plug-in answers (a stand-in
// whose name the list does not know); no quit request goes out and the
// program stays, until a Yes.
TEST_P(LayoutAppsProgramTest, ANoToTheQuitStandsWhileADocumentIsOpen)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    SelectedInDesignVersion.Set(8);
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->Raise();
    CPrintAdView* view = CPrintAdView::Instance();
    view->SetFocus();
    const wxRect grid = view->GetGridWindow()->GetScreenRect();
    wxUIActionSimulator sim;
    // Without a window manager the keys go where the pointer is.
    sim.MouseMove(grid.x + grid.width / 2, grid.y + grid.height / 2);
    SettleEvents(5);
    InDesignOpenDocs.Add({"A1000", ""});
    m_prompt->Answer(wxNO);
    const struct
    {
        const char* name;
        bool processListed;
    } cases[] = {{"process listed", true}, {"only the plug-in answers", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_processes->FailSnapshots(!c.processListed);
        for (int quit = 0; quit < 2; ++quit)
        {
            SCOPED_TRACE(quit);
            const size_t before = m_prompt->Shown().size();
            sim.Char('x', wxMOD_ALT);
            SettleEvents(10);
            ASSERT_EQ(m_app->GetMainFrame(), frame);
            ASSERT_EQ(m_prompt->Shown().size(), before + 1);
            EXPECT_EQ(m_prompt->Shown().back().message,
                      "Some Ad Documents are still open. Are you sure you want to continue quit Kestrovan ?");
        }
        EXPECT_TRUE(InDesignOpenDocs.Contains("A1000"));
        EXPECT_TRUE(m_peer.Calls().empty());
    }
    m_processes->FailSnapshots(false);
}

INSTANTIATE_TEST_SUITE_P(Dialects, LayoutAppsProgramTest, ::testing::Values("oracle", "sqlserver"));
