// The roads README names, on the demo as shipped (no setting changed): Start
// Ad is offered, A1000's e-proof is found under its ad number, a comment
// stays in the History page after a reselect, and the statuses an opened or
// restarted ad gets and the ad column's width are real ones. With the
// plug-in peer running as scripts/run.sh starts it: Open Ad, the document
// closed in the peer, then Restart Ad; Start Ad on the internet ad; Bleed
// Info, a reminder and a pickup number.
#include "Common/Base/CommandIds.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "src/actions/ResizeCalc.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/panes/ui/CHistoryPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ProofDocuments.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "platform/LinuxProcesses.h"
#include "platform/MemoryRegistry.h"
#include "platform/PluginConnector.h"
#include "src/actions/ui/CBleedInfoDlg.h"
#include "src/internetads/CInternetAdController.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/TempDir.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/ListColumns.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <thread>

namespace
{
class DemoRoadsGuiTest : public ProgramGuiTest
{
};

/// The demo as scripts/run.sh starts it: the plug-in peer program running,
/// named in the registry as InDesign CC's automation server and as the
/// process that plays InDesign, and the demo user's InDesign version.
class DemoPeerRoadsGuiTest : public ProgramGuiTest
{
protected:
    void SetUp() override
    {
        ProgramGuiTest::SetUp();
        const wxString cc = "{FB6F0F4B-0467-4F63-88EC-3960B8E1B3EE}";
        m_registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\InDesign.Application.CC\\CLSID", "", cc);
        m_registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\" + cc + "\\LocalServer32", "",
                               KV_PLUGIN_PEER);
        m_registry->WriteValue(CLinuxProcesses::kStandInsKey + "\\kv_plugin_peer", "Plays", "InDesign.exe");
        m_previousRegistry = IRegistry::Replace(m_registry);
        m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, "
                         "'PrefsInDesignVersion', '6')");
        CPluginEndpoints::SetFolder(m_sockets.Path());
        const wxString program = KV_PLUGIN_PEER, folder = m_sockets.Path();
        const wchar_t* command[] = {program.wc_str(), L"--folder", folder.wc_str(), L"--log", m_log.wc_str(), nullptr};
        m_peer = wxExecute(command, wxEXEC_ASYNC);
        ASSERT_GT(m_peer, 0);
        ASSERT_TRUE(WaitUntil([&] { return wxFileName::Exists(CPluginEndpoints::SocketPath(cc)); }, 10000));
    }
    void TearDown() override
    {
        ProgramGuiTest::TearDown();
        if (m_peer > 0)
            wxKill(m_peer, wxSIGTERM);
        CPluginEndpoints::SetFolder("");
        IRegistry::Replace(m_previousRegistry);
    }
    /// Calls the program's callback server as the plug-in does, from another
    /// process, while this thread keeps the program's events going.
    bool CallAsPlugin(int kind, const std::string& xml)
    {
        std::atomic<bool> done{false};
        int rc = -1;
        const std::string command = std::string("'") + KV_PLUGIN_PEER + "' --folder '" +
                                    m_sockets.Path().utf8_string() + "' --call " + std::to_string(kind) +
                                    " --xml '" + xml + "' >/dev/null";
        std::thread caller([&] {
            rc = std::system(command.c_str());
            done = true;
        });
        WaitUntil([&] { return done.load(); }, 20000);
        caller.join();
        return rc == 0;
    }
    wxString PeerLog() const
    {
        wxString text;
        wxFFile file(m_log, "rb");
        if (file.IsOpened())
            file.ReadAll(&text);
        return text;
    }
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_app->GetMainFrame()->GetEventHandler()->ProcessEvent(command);
        Settle(5);
    }
    int SelectPrintAd(const wxString& adNumber)
    {
        CPrintAdController& rows = *CPrintAdController::Instance();
        if (!WaitUntil([&] { return rows.FindRowByAdNumber(adNumber) >= 0; }, 30000))
            return -1;
        const int row = rows.FindRowByAdNumber(adNumber);
        CCatalogNoteBook::Instance()->SetSelection(1);
        CPrintAdView::Instance()->SelectOnly(row);
        CCatalogNoteBook::Instance()->GetPrintPage()->OnRowSelected(row);
        Settle(5);
        return row;
    }
    wxString PromptsShown()
    {
        wxString shown;
        for (const RecordedPrompt& prompt : m_prompt->Shown())
            shown << prompt.caption << ": " << prompt.message << "\n";
        return shown;
    }

    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();
    std::shared_ptr<IRegistry> m_previousRegistry;
    TempDir m_sockets;
    wxString m_log = m_sockets.File("plugin-peer.log");
    long m_peer = 0;
};

int LockCount(TestServiceProcess& service, const std::string& objectId)
{
    return std::stoi(service.RunSql("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = " +
                                    objectId)
                         .at(0)
                         .at(0));
}
}  // namespace

TEST_P(DemoRoadsGuiTest, StartAdEproofCommentsAndStatusesWorkOnTheDemoAsShipped)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0; }, 30000));
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SelectProdGroup(rows.GetProdGroupId(rows.FindRowByAdNumber("A1000")));

    // The plug-ins are in use: Start Ad is offered.
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(KV_ID_START_AD));
    // Opened and restarted ads get real statuses, and the ad column is the
    // 2340 twips the demo ads are wide.
    EXPECT_EQ(prefs.GetPrefsOpenAdStatus(), "In Production");
    EXPECT_EQ(prefs.GetPrefsRestartAdStatus(), "New");
    EXPECT_NEAR(ResizeContext::FromSettings("1").ColumnTwips(), 2340.0, 0.5);

    // A1000's e-proof, where scripts/run.sh puts it, is found by its ad number.
    const wxString eproofs = CPathMap::ToLocal(prefs.GetPrefsEProofPath());
    ASSERT_TRUE(wxFileName::Mkdir(eproofs, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile(eproofs + "/A1000.jpg", "w").Write("demo e-proof\n");
    EXPECT_TRUE(FindEProofDocument("A1000", "", 1, "Harbour Bakery", false));

    // A comment written through the status procedure shows in History, and
    // still does after another ad was selected in between.
    CMainPropertySheet::Instance()->SetSelection(kDetailHistory);
    Settle(5);
    int32_t historyId = 0;
    ASSERT_TRUE(ChangeAdStatus(historyId, "1000,", -1, "Demo road comment", 36, 0, 1));
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1001"), 1));
    Settle(10);
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1000"), 1));
    CHistoryPane* history = CHistoryPane::Get();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(WaitUntil(
        [&] { return ColumnTexts(history->List(kHistoryComments)->Data(), "Comments").Contains("Demo road comment"); },
        30000))
        << ColumnTexts(history->List(kHistoryComments)->Data(), "Comments");
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(DemoPeerRoadsGuiTest, AnAdOpenedInThePeerIsUnlockedWhenItsDocumentClosesAndThenRestarts)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    const int row = SelectPrintAd("A1000");
    ASSERT_GE(row, 0);
    const CPrintAdController& rows = *CPrintAdController::Instance();
    // The ad's document, where scripts/run.sh puts it: Start Ad opens it.
    const wxString folder = CPathMap::ToLocal(GetAdFolder(row));
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile(folder + "/A1000.indd", "w").Write("demo document\n");

    Command(KV_ID_START_AD);
    ASSERT_TRUE(WaitUntil([&] { return PeerLog().Contains("<Order>A1000</Order>"); }, 20000)) << PromptsShown();
    // A 2-column ad of 117 pt columns and 9 pt gutters, 3 inches deep.
    EXPECT_TRUE(PeerLog().Contains("Open Ad A1000: ProdWidth 243.00000000 pt, ProdDepth 216.00000000 pt"))
        << PeerLog();
    EXPECT_TRUE(InDesignOpenDocs.Contains("A1000"));
    EXPECT_EQ(LockCount(m_service, "1000"), 1);
    // The peer plays InDesign: the list of open documents holds.
    PruneOpenDocLists();
    ASSERT_TRUE(InDesignOpenDocs.Contains("A1000"));
    int application = -1;
    EXPECT_TRUE(IsAdOpenInLayoutApp("A1000", application));
    EXPECT_EQ(application, kInDesignApplication);

    // The plug-in reports the document closed: the ad is free again.
    ASSERT_TRUE(CallAsPlugin(9, "<QxpIndnDocQuitRequest><QXPINDN>1</QXPINDN><IsPrePrint>0</IsPrePrint>"
                                "<Order>A1000</Order><Revert>false</Revert><AdIdleTime>0</AdIdleTime>"
                                "</QxpIndnDocQuitRequest>"));
    EXPECT_TRUE(WaitUntil([&] { return LockCount(m_service, "1000") == 0; }, 15000));
    EXPECT_FALSE(InDesignOpenDocs.Contains("A1000"));

    // Restart Ad goes through and sets the restart status.
    m_prompt->Clear();
    m_prompt->Answer(wxYES);
    SelectPrintAd("A1000");
    Command(KV_ID_RESTART_AD);
    const wxString shown = PromptsShown();
    EXPECT_FALSE(shown.Contains("Locked")) << shown;
    EXPECT_TRUE(WaitUntil([&] { return rows.GetColumnText(rows.FindRowByAdNumber("A1000"), 6) == "New"; }, 15000))
        << PromptsShown();
    EXPECT_FALSE(wxFileExists(folder + "/A1000.indd"));
}

TEST_P(DemoPeerRoadsGuiTest, BleedReminderPickupAndInternetRoads)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();

    // A1000 bleeds: Bleed Info opens for it.
    ASSERT_GE(SelectPrintAd("A1000"), 0);
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->GetMenu(i));
        frame->GetEventHandler()->ProcessEvent(open);
    }
    EXPECT_TRUE(bar->IsEnabled(KV_ID_BLEED_INFO));
    EXPECT_TRUE(bar->IsEnabled(KV_ID_MENU_REMINDER));
    bool bleedShown = false;
    WhenShown<CBleedInfoDlg> bleed([&](CBleedInfoDlg& dialog) {
        bleedShown = true;
        SaveScreenshot(&dialog, wxString("demo_bleed_info_") + GetParam());
        dialog.EndModal(wxID_OK);
    });
    m_prompt->Clear();
    Command(KV_ID_BLEED_INFO);
    EXPECT_TRUE(bleedShown) << PromptsShown();

    // The Display group lets reminders through: one is queued for A1000; once
    // switched off, sending says it is disabled.
    m_prompt->Clear();
    Command(KV_ID_SEND_REMINDER);
    ASSERT_EQ(m_prompt->Shown().size(), 1u) << PromptsShown();
    EXPECT_EQ(m_prompt->Shown()[0].message, "Manually Send Reminder is successfully queued.");
    m_prompt->Clear();
    m_prompt->Answer(wxYES);
    Command(KV_ID_DISABLE_REMINDER);
    m_prompt->Clear();
    Command(KV_ID_SEND_REMINDER);
    ASSERT_EQ(m_prompt->Shown().size(), 1u) << PromptsShown();
    EXPECT_EQ(m_prompt->Shown()[0].message, "Reminder is disabled for this Ad.\nyou can not send Reminder Manually.");

    // The pickup number the README names is taken.
    m_prompt->Clear();
    WhenShown<wxTextEntryDialog> pickup([](wxTextEntryDialog& dialog) {
        dialog.SetValue("11003");
        dialog.EndModal(wxID_OK);
    });
    Command(KV_ID_EDIT_PICKUP);
    EXPECT_TRUE(m_prompt->Shown().empty()) << PromptsShown();
    EXPECT_EQ(m_service.RunSql("SELECT PICKUPNUMBER FROM AOADINFO WHERE ID = 1000").at(0).at(0), "11003");

    // The internet ad, listed through the toolbar's search, is free and goes
    // to Photoshop, which is not installed here.
    auto* kind = dynamic_cast<wxChoice*>(frame->FindWindow(KV_ID_AD_KIND));
    auto* by = dynamic_cast<wxChoice*>(frame->FindWindow(KV_ID_SEARCH_BY));
    auto* text = dynamic_cast<wxTextCtrl*>(frame->FindWindow(KV_ID_QUICK_SEARCH_TEXT));
    ASSERT_TRUE(kind && by && text);
    kind->SetStringSelection("Internet Ads");
    by->SetStringSelection("Ad Number");
    text->SetValue("W4000");
    Command(KV_ID_TOOL_QUICK_SEARCH);
    CInternetAdController& units = *CInternetAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return !IsSearchRunning() && units.FindRowByCampaign("W4000") >= 0; }, 30000));
    CCatalogNoteBook::Instance()->SetSelection(2);
    IAdListView* internet = CCatalogNoteBook::Instance()->GetInternetPage();
    const int unit = units.FindRowByCampaign("W4000");
    internet->SelectRow(unit);
    internet->OnRowSelected(unit);
    Settle(5);
    m_prompt->Clear();
    WhenShown<wxSingleChoiceDialog> photoshop([](wxSingleChoiceDialog& dialog) {
        dialog.SetSelection(0);
        dialog.EndModal(wxID_OK);
    });
    // The menu command runs this once it finds the scripts beside the
    // program, which a test program has not.
    units.OnStartAdLaunch();
    ASSERT_EQ(m_prompt->Shown().size(), 1u) << PromptsShown();
    EXPECT_EQ(m_prompt->Shown()[0].message, "Photoshop is not installed on your machine");
}

INSTANTIATE_TEST_SUITE_P(Dialects, DemoRoadsGuiTest, ::testing::Values("oracle", "sqlserver"));
INSTANTIATE_TEST_SUITE_P(Dialects, DemoPeerRoadsGuiTest, ::testing::Values("oracle", "sqlserver"));
