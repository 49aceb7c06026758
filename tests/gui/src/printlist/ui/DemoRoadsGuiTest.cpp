// The roads README names, on the demo as shipped (no setting changed): Start
// Ad is offered, A1000's e-proof is found under its ad number, a comment
// stays in the History page after a reselect, and the statuses an opened or
// restarted ad gets and the ad column's width are real ones. Then the demo
// as scripts/run.sh starts it (the plug-in peer, the demo files, the
// outsourcers' FTP server) walked road by road in README's order: each road
// still works after the ones before it.
#include "Common/Base/CommandIds.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/actions/ResizeCalc.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/panes/ui/CHistoryPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ProofDocuments.h"
#include "src/printlist/ProofFiles.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "platform/AtomicFile.h"
#include "platform/LinuxProcesses.h"
#include "platform/MemoryRegistry.h"
#include "platform/PluginConnector.h"
#include "platform/SystemPaths.h"
#include "src/actions/ui/CBleedInfoDlg.h"
#include "src/internetads/CInternetAdController.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/Dialogs/CEProofMailDlg.h"
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/customers/ui/CCustomerInfoView.h"
#include "src/importing/ui/CImportJobJacket.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/SendOnce.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/ListColumns.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/choicdlg.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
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
        m_peer = std::make_unique<CPluginPeerProcess>(m_sockets.Path(), m_log);
        ASSERT_TRUE(m_peer->IsRunning());
        ASSERT_TRUE(wxFileName::Exists(CSystemPaths::FromSystemBytes(CPluginEndpoints::SocketPath(cc).c_str())));
    }
    void TearDown() override
    {
        ProgramGuiTest::TearDown();
        m_peer.reset();
        CPluginEndpoints::SetFolder("");
        IRegistry::Replace(m_previousRegistry);
    }
    /// Calls the program's callback server as the plug-in does, from another
    /// process, while this thread keeps the program's events going. The
    /// call is given up after 20 s, the process ended with it.
    bool CallAsPlugin(int kind, const std::string& xml)
    {
        std::atomic<bool> done{false};
        int rc = -1;
        const std::string command = std::string("timeout -s KILL 20 '") + KV_PLUGIN_PEER + "' --folder '" +
                                    m_sockets.Path().utf8_string() + "' --call " + std::to_string(kind) +
                                    " --xml '" + xml + "' >/dev/null";
        std::thread caller([&] {
            rc = std::system(command.c_str());
            done = true;
        });
        WaitUntil([&] { return done.load(); }, 30000);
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
        SettleEvents(5);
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
        SettleEvents(5);
        return row;
    }
    /// Opens every menu of the menu bar, as the user does before choosing.
    void OpenMenus()
    {
        wxFrame* frame = m_app->GetMainFrame();
        wxMenuBar* bar = frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        {
            wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->GetMenu(i));
            frame->GetEventHandler()->ProcessEvent(open);
        }
    }
    bool Enabled(int id) { return m_app->GetMainFrame()->GetMenuBar()->IsEnabled(id); }
    /// What the print list shows in the ad's cell under this header.
    static wxString Cell(const wxString& adNumber, const wxString& header)
    {
        CPrintAdView* view = CPrintAdView::Instance();
        const int row = CPrintAdController::Instance()->FindRowByAdNumber(adNumber);
        const int col = view ? view->FindColumnByHeader(header) : -1;
        return row < 0 || col < 0 ? wxString() : view->GetCellValue(row, col);
    }
    /// Closes the ad's document as InDesign's plug-in reports it.
    bool CloseInPeer(const wxString& adNumber)
    {
        return CallAsPlugin(9, "<QxpIndnDocQuitRequest><QXPINDN>1</QXPINDN><IsPrePrint>0</IsPrePrint><Order>" +
                                   adNumber.ToStdString() +
                                   "</Order><Revert>false</Revert><AdIdleTime>0</AdIdleTime></QxpIndnDocQuitRequest>");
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
    std::unique_ptr<CPluginPeerProcess> m_peer;
};

/// Waits until the History page lists the comment.
::testing::AssertionResult HistoryShows(const wxString& comment)
{
    CHistoryPane* history = CHistoryPane::Get();
    if (!history)
        return ::testing::AssertionFailure() << "no History page";
    const auto comments = [history] { return ColumnTexts(history->List(kHistoryComments)->Data(), "Comments"); };
    if (WaitUntil([&] { return comments().Contains(comment); }, 30000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << comments();
}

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
    const wxString eproofs = LocalPathOf(prefs.GetPrefsEProofPath());
    ASSERT_TRUE(wxFileName::Mkdir(eproofs, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile(eproofs + "/A1000.jpg", "w").Write("demo e-proof\n");
    EXPECT_TRUE(FindEProofDocument("A1000", "", 1, "Harbour Bakery", false));

    // A comment written through the status procedure shows in History, and
    // still does after another ad was selected in between.
    CMainPropertySheet::Instance()->SetSelection(kDetailHistory);
    SettleEvents(5);
    int32_t historyId = 0;
    ASSERT_TRUE(SendOnceForId(ChangeAdStatusCall("1000,", -1, "Demo road comment", 36, 0, 1), historyId));
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1001"), 1));
    SettleEvents(10);
    ClickMouse(CellPoint(*view, rows.FindRowByAdNumber("A1000"), 1));
    EXPECT_TRUE(HistoryShows("Demo road comment"));
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(DemoPeerRoadsGuiTest, ReadmeRoadsHoldInReadmeOrderOnOneDemo)
{
    // The outsourcers' FTP server, and the demo user's default search, as
    // scripts/run.sh sets them before the program starts.
    TempDir ftp;
    LoopbackFtpServer server(ftp.Path());
    ASSERT_TRUE(server.Ok());
    const std::pair<const char*, wxString> outsourcer[] = {{"OSConnectivityPath", "127.0.0.1"},
                                                           {"OSftpPort", server.Port()},
                                                           {"OSftpUsername", kFtpTestUser},
                                                           {"OSftpPassword", kFtpTestPassword}};
    for (const auto& [name, value] : outsourcer)
        m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '" + value.ToStdString() + "' WHERE VARNAME = '" +
                         name + "'");
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, "
                     "'SavedDefaultSearchName', '2')");
    ASSERT_TRUE(StartProgram());
    const wxString script = wxString(KV_SOURCE_DIR) + "/testservice/demo_files.py";
    wxArrayString output, errors;
    ASSERT_EQ(wxExecute(wxString(KV_PYTHON) + " \"" + script + "\" \"" + LocalDrivesRoot() + "\" --ads --job-jacket \"" +
                            ftp.File("in/proof") + "\"",
                        output, errors, wxEXEC_SYNC),
              0);
    ASSERT_TRUE(output.empty()) << output[0];  // nothing skipped
    const wxString drive = LocalPathOf("S:\\");
    wxFrame* frame = m_app->GetMainFrame();

    // Start Ad on an ad without a document: so the entry reads; the peer
    // is asked to open it, the ad is locked and in production. Closed in
    // the peer, it is free again.
    ASSERT_GE(SelectPrintAd("0000011008-01"), 0);
    OpenMenus();
    EXPECT_EQ(wxMenuItem::GetLabelText(frame->GetMenuBar()->GetLabel(KV_ID_START_AD)), "Start Ad");
    m_prompt->Clear();
    Command(KV_ID_START_AD);
    ASSERT_TRUE(WaitUntil([&] { return PeerLog().Contains("<Order>0000011008-01</Order>"); }, 20000))
        << PromptsShown();
    // One 117 pt column with its 9 pt gutters, one inch deep.
    EXPECT_TRUE(PeerLog().Contains("Open Ad 0000011008-01: ProdWidth 117.00000000 pt, ProdDepth 72.00000000 pt"))
        << PeerLog();
    EXPECT_EQ(LockCount(m_service, "1508"), 1);
    EXPECT_EQ(Cell("0000011008-01", "Status"), "In Production");
    ASSERT_TRUE(CloseInPeer("0000011008-01"));
    EXPECT_TRUE(WaitUntil([&] { return LockCount(m_service, "1508") == 0; }, 15000));

    // Open Ad on the ad whose document is there; while it is open Resize Ad
    // refuses it; closed, Restart Ad sets it back and a new search agrees.
    ASSERT_GE(SelectPrintAd("0000011000-01"), 0);
    OpenMenus();
    EXPECT_EQ(wxMenuItem::GetLabelText(frame->GetMenuBar()->GetLabel(KV_ID_START_AD)), "Open Ad");
    Command(KV_ID_START_AD);
    ASSERT_TRUE(WaitUntil([&] { return PeerLog().Contains("<Order>0000011000-01</Order>"); }, 20000))
        << PromptsShown();
    EXPECT_TRUE(InDesignOpenDocs.Contains("0000011000-01"));
    EXPECT_EQ(LockCount(m_service, "1500"), 1);
    m_prompt->Clear();
    Command(KV_ID_RESIZE_AD);
    ASSERT_EQ(m_prompt->Shown().size(), 1u) << PromptsShown();
    EXPECT_EQ(m_prompt->Shown()[0].caption, "File Error");
    ASSERT_TRUE(CloseInPeer("0000011000-01"));
    EXPECT_TRUE(WaitUntil([&] { return LockCount(m_service, "1500") == 0; }, 15000));
    EXPECT_FALSE(InDesignOpenDocs.Contains("0000011000-01"));
    m_prompt->Clear();
    m_prompt->Answer(wxYES);
    SelectPrintAd("0000011000-01");
    Command(KV_ID_RESTART_AD);
    EXPECT_TRUE(WaitUntil([&] { return Cell("0000011000-01", "Status") == "New"; }, 15000)) << PromptsShown();
    // Nobody, as the list shows an ad without a user it read.
    EXPECT_EQ(Cell("0000011000-01", "Assigned To"), " ");
    EXPECT_FALSE(wxFileExists(drive + "Ads/Display/0000011000-01/0000011000-01/0000011000-01.indd"));
    EXPECT_FALSE(wxFileExists(drive + "Output/Display/ProofColor/0000011000-01.pdf"));
    // The search again: the rows as the database holds them.
    StartSearch();
    WaitForSearch();
    SettleEvents(5);
    EXPECT_EQ(Cell("0000011000-01", "Status"), "New");
    EXPECT_EQ(Cell("0000011000-01", "Assigned To"), " ");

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
    SettleEvents(5);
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

    // The internet search showed internet ads only: the print search again.
    EXPECT_EQ(CPrintAdController::Instance()->GetRowCount(), 0);
    StartSearch();
    WaitForSearch();
    SettleEvents(5);

    // Email as Eproof finds A1000's e-proof and opens the mail.
    ASSERT_GE(SelectPrintAd("A1000"), 0);
    m_prompt->Clear();
    bool mailShown = false;
    WhenShown<CEProofMailDlg> mail([&](CEProofMailDlg& dialog) {
        mailShown = true;
        dialog.EndModal(wxID_CANCEL);
    });
    Command(KV_ID_EMAIL_AS_EPROOF);
    EXPECT_TRUE(mailShown) << PromptsShown();

    // A comment shows on the History page, also after another ad and back.
    CMainPropertySheet::Instance()->SetSelection(kDetailHistory);
    SettleEvents(5);
    WhenShown<CAddCommentDlg> comment([](CAddCommentDlg& dialog) {
        dialog.GetComment()->SetValue("Demo road comment");
        Press(&dialog, wxID_OK);
    });
    Command(KV_ID_ADD_COMMENT);
    ASSERT_GE(SelectPrintAd("A1001"), 0);
    ASSERT_GE(SelectPrintAd("A1000"), 0);
    EXPECT_TRUE(HistoryShows("Demo road comment"));

    // Import JobJacket fetches A1000's job jacket with its Components page
    // in view; the row shows the status the import stored, the page the
    // component it brought.
    CMainPropertySheet::Instance()->SetSelection(kDetailComponents);
    SettleEvents(5);
    ASSERT_GE(SelectPrintAd("A1000"), 0);
    CComponentsPane* components = CComponentsPane::Get();
    ASSERT_NE(components, nullptr);
    const auto componentNames = [components] {
        return ColumnTexts(components->List(kComponentsSmall)->Data(), "Name");
    };
    EXPECT_TRUE(WaitUntil([&] { return componentNames() == "Bakery logo"; }, 30000)) << componentNames();
    m_prompt->Clear();
    bool imported = false;
    WhenShown<CImportJobJacket> jacket([&](CImportJobJacket& dialog) {
        Press(&dialog, 1802);
        imported = !dialog.GetImportButton()->IsEnabled();
        // The keys still reach the dialog: the focus is on Close, not lost
        // with the button the import disabled.
        EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(wxID_OK));
        dialog.EndModal(wxID_OK);
    });
    Command(KV_ID_IMPORT_JOB_JACKET);
    EXPECT_TRUE(imported) << PromptsShown();
    EXPECT_EQ(m_service.RunSql("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000").at(0).at(0), "3");
    EXPECT_EQ(Cell("A1000", "Status"), "Proof Sent");
    EXPECT_EQ(componentNames(), "Bakery logo|logo.jpg");

    // Create Final Output on the Classified ad a station takes.
    ASSERT_GE(SelectPrintAd("0000011001-01"), 0);
    m_prompt->Clear();
    Command(KV_ID_CREATE_FINAL_OUTPUT);
    EXPECT_TRUE(WaitUntil([&] { return Cell("0000011001-01", "Status") == "Approved"; }, 15000)) << PromptsShown();
    EXPECT_TRUE(wxFileExists(drive + "Output/Classified/Specified/0000011001-01.pdf"));

    // The pickup number the README names is taken.
    ASSERT_GE(SelectPrintAd("A1000"), 0);
    m_prompt->Clear();
    WhenShown<wxTextEntryDialog> pickup([](wxTextEntryDialog& dialog) {
        dialog.SetValue("11003");
        dialog.EndModal(wxID_OK);
    });
    Command(KV_ID_EDIT_PICKUP);
    EXPECT_TRUE(m_prompt->Shown().empty()) << PromptsShown();
    EXPECT_EQ(m_service.RunSql("SELECT PICKUPNUMBER FROM AOADINFO WHERE ID = 1000").at(0).at(0), "11003");

    // A1000 bleeds: Bleed Info opens for it.
    OpenMenus();
    EXPECT_TRUE(Enabled(KV_ID_BLEED_INFO));
    EXPECT_TRUE(Enabled(KV_ID_MENU_REMINDER));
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

    // Proof Print Preview makes a picture of A1000's proof, the one the job
    // jacket brought.
    const std::vector<wxString> proofs = CPrintAdView::Instance()->CollectProofFiles();
    ASSERT_EQ(proofs.size(), 1u);
    EXPECT_FALSE(proofs[0].empty());
    for (const wxString& image : proofs)
        wxRemoveFile(image);
    // With the temporary folder full the good proof is told as that, not as
    // one no picture could be made of.
    {
        const CTestFolderRoom full(CSystemPaths::TempFolder(), 0);
        std::vector<wxString> told;
        const std::vector<wxString> none = CPrintAdView::Instance()->CollectProofFiles(&told);
        ASSERT_EQ(none, std::vector<wxString>{wxString()});
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].StartsWith("There is no room left in " + CSystemPaths::TempFolder())) << told[0];
    }
    // The same work ended by the user in the wait of its drawing shows and
    // prints nothing, rather than a page without its picture.
    {
        CancelPressedWait wait;
        const ScopedCallWait installed(&wait);
        auto& maker = ProofImageMaker();
        const auto drawing = maker;
        maker = [&wait](const wxString&, wxString&) {
            wait.Press();
            return wxString();
        };
        const std::vector<wxString> ended = CPrintAdView::Instance()->CollectProofFiles();
        maker = drawing;
        EXPECT_EQ(ended, std::vector<wxString>{});
    }

    // The florist's ad: a saved version, its components, its customers.
    CMainPropertySheet::Instance()->SetSelection(kDetailComponents);
    SettleEvents(5);
    ASSERT_GE(SelectPrintAd("0000000982-01"), 0);
    OpenMenus();
    EXPECT_TRUE(Enabled(KV_ID_MENU_VERSIONING));
    EXPECT_TRUE(WaitUntil(
        [&] { return ColumnTexts(components->List(kComponentsSmall)->Data(), "ID") == "7001|7002|7003"; }, 30000))
        << ColumnTexts(components->List(kComponentsSmall)->Data(), "ID");
    CMainPropertySheet::Instance()->SetSelection(kDetailCustomerInfo);
    SettleEvents(5);
    ASSERT_GE(SelectPrintAd("0000000982-01"), 0);
    CCustomerInfoView* customers = CCustomerInfoView::Get();
    ASSERT_NE(customers, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return customers->List()->Data().GetItemCount() == 3; }, 30000));
    // The bakery's ad holds its logo and the one the job jacket brought.
    CMainPropertySheet::Instance()->SetSelection(kDetailComponents);
    SettleEvents(5);
    ASSERT_GE(SelectPrintAd("A1000"), 0);
    EXPECT_TRUE(WaitUntil(
        [&] { return ColumnTexts(components->List(kComponentsSmall)->Data(), "Name") == "Bakery logo|logo.jpg"; },
        30000))
        << ColumnTexts(components->List(kComponentsSmall)->Data(), "Name");
}

INSTANTIATE_TEST_SUITE_P(Dialects, DemoRoadsGuiTest, ::testing::Values("oracle", "sqlserver"));
INSTANTIATE_TEST_SUITE_P(Dialects, DemoPeerRoadsGuiTest, ::testing::Values("oracle", "sqlserver"));
