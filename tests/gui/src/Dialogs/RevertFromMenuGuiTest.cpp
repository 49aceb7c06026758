// Revert to Version end to end: the real program against the local test
// service, a demo ad with a saved version on the file server, the Actions
// menu's command, and the files and history entries that follow.
#include "Common/Base/CommandIds.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "src/Dialogs/CReverttoVersionDlg.h"
#include "src/lists/ui/AdListView.h"
#include "src/search/SearchRun.h"
#include "src/search/ui/CSearchPanel.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiQuickSearch.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/LocalPaths.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace
{
const wxString kAd = "0000000982-01";

class RevertFromMenuGuiTest : public ProgramGuiTest
{
protected:
    void TearDown() override
    {
        QuitProgram(m_frame);
        ProgramGuiTest::TearDown();
    }

    /// The demo ad's folder on the file server, with its document and one
    /// saved version of two files; the local path of the folder.
    wxString PutAdFiles()
    {
        CReadPrefs::Instance()->SelectProdGroup(1);
        const wxString local = LocalPathOf(BuildAdFolderPath(kAd, "Quayside Florist", 1, false));
        // Where scripts/run.sh puts the same files for a demo run.
        EXPECT_TRUE(local.EndsWith("/drives/S/Ads/Display/0000000982-01/0000000982-01/")) << local;
        EXPECT_TRUE(wxFileName::Mkdir(local + "/" + kAd + "_1", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        EXPECT_TRUE(WriteFileBytes(local + "/" + kAd + ".indd", "current"));
        EXPECT_TRUE(WriteFileBytes(local + "/" + kAd + "_1/" + kAd + ".indd", "saved"));
        EXPECT_TRUE(WriteFileBytes(local + "/" + kAd + "_1/" + kAd + ".pdf", "saved pdf"));
        return local;
    }

    CFrame* m_frame = nullptr;
};
}  // namespace

TEST_P(RevertFromMenuGuiTest, TheActionsMenuPutsTheSavedVersionBackWithAHistoryEntryPerFile)
{
    ASSERT_TRUE(StartProgram());
    m_frame = dynamic_cast<CFrame*>(m_app->GetMainFrame());
    ASSERT_NE(nullptr, m_frame);
    SettleEvents(25);
    const wxString folder = PutAdFiles();

    // The quick panel finds the demo ad.
    ASSERT_GE(QuickSearchAndSelect("982", kAd), 0);

    // Versioning is offered for an ad with a saved version.
    wxMenuBar* bar = m_frame->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->GetMenu(i));
        m_frame->GetEventHandler()->ProcessEvent(open);
    }
    EXPECT_TRUE(bar->IsEnabled(KV_ID_MENU_VERSIONING));

    m_prompt->Answer(wxYES);
    bool shown = false;
    OnceShown act([&] {
        CReverttoVersionDlg* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<CReverttoVersionDlg*>(window))
                dialog = found;
        ASSERT_NE(nullptr, dialog);
        shown = true;
        ASSERT_EQ(dialog->GetVersionChoice()->GetCount(), 1u);
        dialog->GetVersionChoice()->SetSelection(0);
        wxCommandEvent chosen(wxEVT_CHOICE, 10085);
        dialog->GetEventHandler()->ProcessEvent(chosen);
        SaveScreenshot(dialog, "revert_to_version_demo_ad");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->GetOkButton());
        dialog->GetOkButton()->GetEventHandler()->ProcessEvent(ok);
    });
    wxCommandEvent revert(wxEVT_MENU, KV_ID_REVERT_TO_VERSION);
    m_frame->GetEventHandler()->ProcessEvent(revert);
    SettleEvents();

    EXPECT_TRUE(shown);
    EXPECT_EQ(ReadFileBytes(folder + "/" + kAd + ".indd"), "saved");
    EXPECT_EQ(ReadFileBytes(folder + "/" + kAd + ".pdf"), "saved pdf");
    const TestServiceProcess::Rows rows = m_service.RunSql(
        "SELECT COUNT(*), MIN(COMMENTS) FROM KV_HISTORY WHERE OBJECTID = 1600 AND ACTIONID = 20");
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][0], "2");
    EXPECT_EQ(rows[0][1], "Ad File successfully revert to version: " + std::string(kAd.utf8_str()) + "_1");
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Revert version message");
}

INSTANTIATE_TEST_SUITE_P(Dialects, RevertFromMenuGuiTest, ::testing::Values("oracle", "sqlserver"));
